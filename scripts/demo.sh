#!/usr/bin/env bash
# Plays the sample quiz in local mode on this terminal, as a sysop would at
# the node's console: the sample node of examples/node is built into a
# scratch directory (host files from their text descriptions with rafile),
# the door is linked in beside its quiz file, and it is started there the
# way the BBS starts it.
#
#   scripts/demo.sh [BUILD_DIR]     (make demo does this)
#
# KEEP_DEMO=1 keeps the scratch node for a look afterwards.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
examples="$here/examples/node"
rafile="$build/rafile"
door="$build/quizdoor"
for program in "$rafile" "$door"; do
  if [ ! -x "$program" ]; then
    echo "demo: $program is missing; run make first" >&2
    exit 1
  fi
done

node="$(mktemp -d "${TMPDIR:-/tmp}/quiz-demo.XXXXXX")"
if [ "${KEEP_DEMO:-}" = 1 ]; then
  trap 'echo "The node is kept in $node"' EXIT
else
  trap 'rm -rf "$node"' EXIT
fi

build_file() {  # TYPE DESCRIPTION FILE
  "$rafile" build "$1" "$node/$3" <"$examples/$2"
}
build_file config config.ra.txt CONFIG.RA
build_file modem modem.ra.txt MODEM.RA
build_file exitinfo exitinfo.bbs.txt EXITINFO.BBS
build_file useron useron.bbs.txt USERON.BBS
build_file language language.ra.txt LANGUAGE.RA
build_file ral english.ral.txt ENGLISH.RAL
cp "$examples/DORINFO1.DEF" "$examples/QUIZ.CFG" "$examples/QUIZ.ANS" "$examples/QUIZ.ASC" \
  "$examples/RESULT.TXT" "$node/"
# The door finds its quiz file beside the path it was started by, so a link
# is enough: one binary can serve every node.
ln -s "$door" "$node/quizdoor"

status=0
(cd "$node" && DOS_DRIVE_C="$node" ./quizdoor) || status=$?

echo "The door ended with exit code $status."
for f in RESULT.TXT RA1.LOG; do
  if [ -s "$node/$f" ]; then
    echo "--- $f"
    cat "$node/$f"
  fi
done
exit "$status"
