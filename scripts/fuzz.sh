#!/bin/sh
# Builds the libFuzzer targets with clang and runs each on top of its seeds.
# A crash, leak, sanitizer report, or an input over a target's own time or
# memory bound (fuzz/<target>.options, libFuzzer flags) fails the run.
#
#   sh scripts/fuzz.sh          a short run of each (CI): THERMEON_FUZZ_SECONDS, 15 s
#   sh scripts/fuzz.sh long     at least THERMEON_FUZZ_RUNS executions of each,
#                               a million unless set, with the counts reported
set -eu
cd "$(dirname "$0")/.."
mode=${1:-short}
fuzz_dir=${THERMEON_FUZZ_DIR:-build-fuzz}
seconds=${THERMEON_FUZZ_SECONDS:-15}
runs=${THERMEON_FUZZ_RUNS:-1000000}
case "$mode" in
  short) limit="-max_total_time=$seconds" ;;
  long) limit="-runs=$runs" ;;
  *) echo "usage: $0 [short|long]" >&2; exit 2 ;;
esac

CC=clang CXX=clang++ cmake -S . -B "$fuzz_dir" -G Ninja \
  -DTHERMEON_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$fuzz_dir"

found=0
for fuzzer in "$fuzz_dir"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  found=1
  name=$(basename "$fuzzer")
  corpus="$fuzz_dir/corpus/$name"
  mkdir -p "$corpus"
  options=""
  [ -f "fuzz/$name.options" ] && options=$(cat "fuzz/$name.options")
  echo "fuzzing $name ($limit $options)"
  # shellcheck disable=SC2086
  "$fuzzer" "$limit" $options -print_final_stats=1 "$corpus" "fuzz/seeds/$name" \
    >"$fuzz_dir/$name.log" 2>&1 || { tail -n 40 "$fuzz_dir/$name.log"; exit 1; }
  executed=$(awk '/stat::number_of_executed_units/ { print $2 }' "$fuzz_dir/$name.log")
  echo "  $name: $executed executions, no fault"
  if [ "$mode" = long ] && [ "${executed:-0}" -lt "$runs" ]; then
    echo "  $name ran fewer than $runs executions" >&2
    exit 1
  fi
done
[ "$found" -eq 1 ] || echo "no fuzz targets yet"
