#!/usr/bin/env bash
# Builds a sample node of examples/ (node, remote-node) into DIR: the host
# files from their text descriptions with rafile, the quiz files copied, and
# the door linked in beside its quiz file.
#
#   scripts/make-node.sh EXAMPLE DIR [BUILD_DIR]
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 EXAMPLE DIR [BUILD_DIR]" >&2
  exit 2
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${3:-$here/build}" && pwd)"
examples="$here/examples/$1"
shift
rafile="$build/rafile"
door="$build/quizdoor"
for program in "$rafile" "$door"; do
  if [ ! -x "$program" ]; then
    echo "make-node: $program is missing; run make first" >&2
    exit 1
  fi
done

mkdir -p "$1"
node="$(cd "$1" && pwd)"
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
# One binary serves every node: the door finds its quiz beside the link.
ln -sfn "$door" "$node/quizdoor"
