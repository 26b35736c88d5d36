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

# The sysop's console is this terminal: its screen is the door's local
# screen and its keys the sysop's. Without one (output into a pipe or a
# file, input from /dev/null) the door would wait for keys nobody can type.
if [ ! -t 0 ] || [ ! -t 1 ]; then
  echo "make demo needs a terminal: it plays the quiz on this one, its standard input and output," >&2
  echo "so run it without a pipe or a redirection (not | tee, not </dev/null)." >&2
  exit 1
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
node="$(mktemp -d "${TMPDIR:-/tmp}/quiz-demo.XXXXXX")"
# The door puts the terminal back as it ends; a door killed outright
# cannot, so the terminal's modes are put back here too, whatever happens.
modes="$(stty -g)"
if [ "${KEEP_DEMO:-}" = 1 ]; then
  trap 'stty "$modes"; echo "The node is kept in $node"' EXIT
else
  trap 'stty "$modes"; rm -rf "$node"' EXIT
fi
"$here/scripts/make-node.sh" node "$node" "$build"

# The door takes the whole terminal and every key: the way out is said
# before it starts, with a moment to read it.
echo
echo "Alt-Q goes back to the BBS; F9 lists the sysop keys."
sleep "${DEMO_PAUSE:-2}"

status=0
(cd "$node" && DOS_DRIVE_C="$node" ./quizdoor) || status=$?
stty "$modes"

echo
echo "The door ended with exit code $status."
for f in RESULT.TXT RA1.LOG; do
  if [ -s "$node/$f" ]; then
    echo "--- $f"
    cat "$node/$f"
  fi
done
exit "$status"
