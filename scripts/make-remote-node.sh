#!/usr/bin/env bash
# Builds the sample remote node of examples/remote-node into DIR. A launcher
# (socat, inetd, a systemd socket unit) then starts DIR/quizdoor in DIR with
# the caller's connection as standard input and output:
#
#   scripts/make-remote-node.sh DIR [BUILD_DIR]
#   cd DIR && DOS_DRIVE_C=DIR FOSSIL_COM1=fd:0,telnet ./quizdoor
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 DIR [BUILD_DIR]" >&2
  exit 2
fi
exec "$(dirname "${BASH_SOURCE[0]}")/make-node.sh" remote-node "$@"
