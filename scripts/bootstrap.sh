#!/bin/sh
# One command from a fresh Debian 12 or 13 machine to a running monitor or a full
# test run: installs whatever Debian packages are missing (as root, or
# through sudo), configures and builds, then runs the monitor ("run") or
# every test ("test").
set -eu
cd "$(dirname "$0")/.."

mode=${1:-run}
build_dir=${THERMEON_BUILD_DIR:-build}

packages="build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
  libpulse-dev libasound2-dev libxcb1-dev libdbus-1-dev
  pulseaudio pulseaudio-utils
  xvfb xauth xdotool openbox imagemagick x11-utils
  clang libclang-rt-dev
  fonts-dejavu-core libfreetype-dev
  dpkg-dev desktop-file-utils libglib2.0-bin appstream lintian dbus-daemon groff-base
  at-spi2-core python3-pyatspi orca"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then as_root=""; else as_root="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  # shellcheck disable=SC2086
  $as_root apt-get install -y --no-install-recommends $missing ||
    { $as_root apt-get update && $as_root apt-get install -y --no-install-recommends $missing; }
fi

jobs=$(nproc 2>/dev/null || echo 2)
# The test run builds the benchmarks too, so they never rot.
bench=""
[ "$mode" = test ] && bench="-DTHERMEON_BENCH=ON"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $bench
cmake --build "$build_dir" -j "$jobs"

case "$mode" in
  run)
    exec "$build_dir/src/shell/thermeon"
    ;;
  test)
    ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 300
    sh scripts/fuzz.sh
    ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
