#!/usr/bin/env bash
# Serves the sample quiz to telnet callers on this machine, with no BBS
# behind it, as the socat recipe of the sysop's guide does: a scratch copy of the
# door's directory, quizdoor -STANDALONE for every connection, until Ctrl-C.
#
#   scripts/demo-telnet.sh [BUILD_DIR] [PORT]     (make demo-telnet does this)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
port="${2:-2323}"
if ! command -v socat >/dev/null 2>&1; then
  echo "socat is not installed: apt-get install socat" >&2
  exit 1
fi
door="$(mktemp -d "${TMPDIR:-/tmp}/quiz-telnet.XXXXXX")"
trap 'rm -rf "$door"' EXIT
"$here/scripts/make-quiz-dir.sh" "$door" "$build" >/dev/null
echo "The quiz answers on 127.0.0.1 port $port: telnet 127.0.0.1 $port (each call a guest with 30 minutes)."
echo "$build/doormon in another terminal watches a call. Ctrl-C here stops it."
socat "TCP-LISTEN:$port,bind=127.0.0.1,reuseaddr,fork" EXEC:"$door/quizdoor -STANDALONE -TIMELEFT 30"
