#!/usr/bin/env bash
# Makes the quiz door's own directory for serving callers with no BBS
# (quizdoor -STANDALONE under socat, inetd or systemd): the program, the
# sample quiz and its screens, an empty result file. The door writes the
# result file and its log (TALV.LOG) there, so the user the launcher runs it
# as must own the directory; as root, name that user and it gets it.
#
#   scripts/make-quiz-dir.sh DIR [BUILD_DIR] [USER]
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 3 ]; then
  echo "usage: $0 DIR [BUILD_DIR] [USER]" >&2
  exit 2
fi
dir=$1
build=${2:-build}
user=${3:-}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ ! -x "$build/quizdoor" ]; then
  echo "$0: $build/quizdoor is not built (make)" >&2
  exit 1
fi
mkdir -p "$dir"
install -m 0755 "$build/quizdoor" "$dir/quizdoor"
install -m 0644 "$root/examples/node/QUIZ.CFG" "$root/examples/node/QUIZ.ANS" "$root/examples/node/QUIZ.ASC" "$dir/"
[ -e "$dir/RESULT.TXT" ] || : > "$dir/RESULT.TXT"
if [ -n "$user" ]; then
  chown -R "$user": "$dir"
fi
echo "$dir: quizdoor, QUIZ.CFG, QUIZ.ANS, QUIZ.ASC, RESULT.TXT${user:+, owned by $user}"
