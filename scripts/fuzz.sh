#!/bin/sh
# Builds the libFuzzer targets with clang and gives each a short run on top of
# its seeds. A crash, leak or sanitizer report fails the run.
set -eu
cd "$(dirname "$0")/.."
fuzz_dir=${THERMEON_FUZZ_DIR:-build-fuzz}
seconds=${THERMEON_FUZZ_SECONDS:-15}

CC=clang-14 CXX=clang++-14 cmake -S . -B "$fuzz_dir" -G Ninja \
  -DTHERMEON_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$fuzz_dir"

found=0
for fuzzer in "$fuzz_dir"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  found=1
  name=$(basename "$fuzzer")
  corpus="$fuzz_dir/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzzing $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=0 "$corpus" "fuzz/seeds/$name" \
    >"$fuzz_dir/$name.log" 2>&1 || { tail -n 40 "$fuzz_dir/$name.log"; exit 1; }
done
[ "$found" -eq 1 ] || echo "no fuzz targets yet"
