#!/usr/bin/env bash
# Runs every fuzz target built in BUILD_DIR/fuzz/ for SECONDS seconds each,
# starting from its seed corpus fuzz/corpus/<name without _fuzzer>/, and
# FUZZ_JOBS targets at a time (default: the number of processors, at most
# 4). New inputs go to a scratch directory, so the seeds in the tree stay
# as they are; a crash, a broken invariant or an input that runs longer than
# 10 seconds leaves its input under BUILD_DIR/fuzz/artifacts/ and fails.
# Prints one line per target: its executions and the inputs it found.
# FUZZ_SEED fixes libFuzzer's seed.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
# Absolute: the targets work in a scratch directory of their own.
build=$(cd "$1" && pwd)
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 4 ] && jobs=4
scratch_root=$(mktemp -d)
trap 'rm -rf "$scratch_root"' EXIT

run_one() {
  local target=$1 name seeds scratch dirs
  name=$(basename "$target" _fuzzer)
  seeds="$root/fuzz/corpus/$name"
  scratch="$scratch_root/$name"
  mkdir -p "$scratch" "$scratch_root/tmp-$name"
  dirs=("$scratch")
  [ -d "$seeds" ] && dirs+=("$seeds")
  # Host files are images of up to 6331 bytes, and the start-up takes
  # several at once: room for oversized ones.
  local extra=()
  [ "$name" = host_files ] && extra=(-max_len=20000)
  # A fixed seed makes a run repeat the same inputs in the same order, so a
  # shorter run on a slower machine tries a part of what a longer one did.
  [ -n "${FUZZ_SEED:-}" ] && extra+=(-seed="$FUZZ_SEED")
  # The target's own scratch directory goes with the rest when it ends.
  if ! TMPDIR="$scratch_root/tmp-$name" "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${extra[@]}" \
      -artifact_prefix="$artifacts/$name-" "${dirs[@]}" >"$build/fuzz/$name.log" 2>&1; then
    tail -n 40 "$build/fuzz/$name.log" >&2
    echo "fuzz target $name failed; see $build/fuzz/$name.log and $artifacts/" >&2
    return 1
  fi
  local runs added
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz/$name.log")
  added=$(sed -n 's/^stat::new_units_added: *//p' "$build/fuzz/$name.log")
  printf 'fuzz %-16s %10s executions in %ss, %s new inputs\n' "$name" "${runs:-?}" "$seconds" "${added:-?}"
}

targets=()
for target in "$build"/fuzz/*_fuzzer; do
  [ -x "$target" ] && targets+=("$target")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz/" >&2
  exit 1
fi
echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time" >&2
failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
