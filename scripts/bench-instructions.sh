#!/usr/bin/env bash
# Instructions per character of a micro-benchmark, counted by callgrind: a
# figure that does not move with the machine's load, for comparing changes.
#   scripts/bench-instructions.sh BUILD_DIR 'OutputChainRealLine/1' [bytes per iteration]
set -euo pipefail
build=${1:?build dir}
filter=${2:?benchmark filter}
bytes=${3:-65536}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
  --toggle-collect='*BM_*' "$build/door_bench" --micro-only --benchmark_filter="$filter" \
  --benchmark_min_time=0.01 >/dev/null 2>&1
total=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
iters=$(callgrind_annotate --inclusive=yes "$out" 2>/dev/null | awk '/BM_/ {print; exit}' >/dev/null; echo)
echo "$filter: $total instructions in all"
callgrind_annotate "$out" 2>/dev/null | grep -E '^\s*[0-9,]+ ' | head -${TOP:-12}
