#!/usr/bin/env bash
# The long reliability runs, with the figures they produce:
#   - every fuzz target for STRESS_FUZZ_SECONDS (60) seconds from its seeds;
#   - the call broken off at STRESS_FAULT_POINTS (330, about every 4 bytes)
#     points by each of the four faults, plus the named points and the
#     faults inside sysop commands, three times over;
#   - 32 nodes at once for STRESS_NODE_ROUNDS (10) rounds on shared files,
#     the host files held by another process, and the bad environments;
#   - the files written back on a failing disk (the fault shim): each fault
#     on EXITINFO.BBS, DOOR.SYS and the result file, every fault at each of
#     the first STRESS_DISK_SWEEP (8) operations on each file, and 32 nodes
#     for STRESS_RESULT_ROUNDS (20) rounds cutting the result file's Ctrl-Z
#     slowly; each file checked old whole or new whole, each failure logged.
# The figures go to standard output and to BUILD/stress-report.txt.
# Usage: scripts/stress.sh BUILD_DIR FUZZ_BUILD_DIR
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR FUZZ_BUILD_DIR" >&2
  exit 2
fi
build=$1
fuzzbuild=$2
root=$(cd "$(dirname "$0")/.." && pwd)
report="$build/stress-report.txt"
tests="$build/kit_tests"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
: > "$report"

say() { echo "$*" | tee -a "$report"; }
started=$(date +%s)

# Runs a part of the test program and keeps its figure lines.
figures() {
  local pattern=$1
  shift
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    grep -E 'Failure|FAILED|problem|: ' "$log" | head -n 60 >&2
    echo "stress part failed: $*" >&2
    rm -f "$log"
    exit 1
  fi
  grep -E "$pattern" "$log" | tee -a "$report"
  rm -f "$log"
}

say "== fuzzing $(ls "$fuzzbuild"/fuzz/*_fuzzer 2>/dev/null | wc -l) targets"
FUZZ_JOBS=$jobs "$root/scripts/run-fuzzers.sh" "$fuzzbuild" "${STRESS_FUZZ_SECONDS:-60}" | tee -a "$report"

say "== faults in the middle of a call"
figures '^fault points tried: [0-9]+ byte' env DOOR_FAULT_POINTS="${STRESS_FAULT_POINTS:-330}" DOOR_FAULT_JOBS="$jobs" \
  "$tests" --gtest_filter='FaultSweep*'
figures '^\[  PASSED  \]' "$tests" --gtest_filter='*FaultAtPoint*:*SysopFault*:*ExitEnd*' --gtest_repeat=3
named=$("$tests" --gtest_list_tests --gtest_filter='*FaultAtPoint*:*SysopFault*' | grep -c '^  ')
say "named fault points: $named runs (process points x faults, and sysop commands x faults), 3 times over"

say "== many nodes, held files, bad environments"
figures '^nodes: ' env DOOR_NODES_ROUNDS="${STRESS_NODE_ROUNDS:-10}" "$tests" --gtest_filter='ManyNodes*'
figures '^\[  PASSED  \]|^full log disk' "$tests" --gtest_filter='*HeldHostFile*:*Environment*:*LineNamedWrongly*'

say "== files written back on a failing disk"
figures '^write-back (fault|killed): ' "$tests" --gtest_filter='Disk/*'
figures '^disk sweep: ' env DOOR_DISK_SWEEP="${STRESS_DISK_SWEEP:-8}" "$tests" --gtest_filter='DiskSweep*'
figures '^result file: ' env DOOR_RESULT_ROUNDS="${STRESS_RESULT_ROUNDS:-20}" "$tests" --gtest_filter='ResultFileLock*'

say "== stress done in $(( $(date +%s) - started ))s on $(nproc 2>/dev/null || echo '?') processors"
