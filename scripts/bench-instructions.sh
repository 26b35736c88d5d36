#!/usr/bin/env bash
# The instructions a micro-benchmark runs, counted by callgrind, with the
# functions that run most of them: a figure that does not move with the
# machine's load, for comparing two versions of the code.
#   scripts/bench-instructions.sh BUILD_DIR 'OutputChainRealLine/1'
# Only the benchmark functions are counted; under callgrind each runs its
# loop once or a few times, so compare runs of the same filter.
set -euo pipefail
build=${1:?build directory, e.g. build-bench}
filter=${2:?benchmark filter, e.g. OutputChainRealLine/1}
command -v valgrind >/dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
  --toggle-collect='*BM_*' "$build/door_bench" --micro-only --benchmark_filter="$filter" \
  --benchmark_min_time=0.01 >/dev/null 2>&1
callgrind_annotate "$out" 2>/dev/null | grep -E '^\s*[0-9,]+ ' | head -"${TOP:-12}"
