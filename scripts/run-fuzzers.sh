#!/usr/bin/env bash
# Runs every fuzz target built in BUILD_DIR/fuzz/ for SECONDS seconds each,
# starting from its seed corpus fuzz/corpus/<name without _fuzzer>/. New
# inputs go to a scratch directory, so the seeds in the tree stay as they
# are; a crash leaves its input under BUILD_DIR/fuzz/artifacts/ and fails.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"
found=0
for target in "$build"/fuzz/*_fuzzer; do
  [ -x "$target" ] || continue
  found=1
  name=$(basename "$target" _fuzzer)
  seeds="$root/fuzz/corpus/$name"
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  echo "fuzzing $name for ${seconds}s" >&2
  dirs=("$scratch")
  [ -d "$seeds" ] && dirs+=("$seeds")
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" "${dirs[@]}" 2>"$build/fuzz/$name.log"; then
    tail -n 40 "$build/fuzz/$name.log" >&2
    echo "fuzz target $name failed; see $build/fuzz/$name.log and $artifacts/" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$build/fuzz/$name.log" >&2 || true
  rm -rf "$scratch"
  trap - EXIT
done
if [ "$found" = 0 ]; then
  echo "no fuzz targets in $build/fuzz/" >&2
  exit 1
fi
