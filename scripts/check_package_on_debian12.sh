#!/bin/sh
# The package on a fresh Debian 12 root: lintian first, with no error,
# warning or hardening gap allowed; then debootstrap a minimal bookworm,
# install the package there with apt (which brings its dependencies), start
# the monitor from its launcher on a private Xvfb screen, check that it
# comes up and finds its help, then remove the package and check that
# nothing of it is left. Needs root, the network and a few minutes, so it
# is not part of the test run.
#
#   sh scripts/check_package_on_debian12.sh [build-dir]
set -eu
cd "$(dirname "$0")/.."
build_dir=${1:-build}
[ "$(id -u)" -eq 0 ] || { echo "check_package: run as root (debootstrap, chroot)" >&2; exit 2; }

for tool in debootstrap lintian; do
  command -v "$tool" >/dev/null ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$tool"
done

(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls "$build_dir"/thermeon_*_amd64.deb | head -1)

# Any error or warning, and any gap in the hardening even among the notes,
# fails the check before anything is installed.
echo "check_package: lintian on $(basename "$deb")"
verdict=$(lintian -I --no-tag-display-limit "$deb" 2>&1) || true
if printf '%s\n' "$verdict" | grep -E '^[EW]: | hardening-' >&2; then
  echo "check_package: lintian found the faults above" >&2
  exit 1
fi

root=$(mktemp -d /var/tmp/thermeon-debian12.XXXXXX)
cleanup() {
  for fs in proc dev/pts dev; do umount "$root/$fs" 2>/dev/null || true; done
  # Never into a file system still mounted inside the root (/dev).
  rm -rf --one-file-system "$root" "$root.log"
}
trap cleanup EXIT INT TERM

echo "check_package: making a fresh Debian 12 root in $root"
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$root.log" 2>&1 ||
  { tail -20 "$root.log"; exit 1; }
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp "$deb" "$root/tmp/thermeon.deb"

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

echo "check_package: installing $(basename "$deb") with apt"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  /tmp/thermeon.deb xvfb xauth xdotool x11-utils openbox >/dev/null

echo "check_package: starting the monitor from its launcher"
in_root sh -eu -c '
  export DISPLAY=:77 XDG_RUNTIME_DIR=/tmp/run XDG_CONFIG_HOME=/tmp/config
  export THERMEON_JOYSTICK=sim THERMEON_SOUND=null
  mkdir -p -m 700 /tmp/run
  Xvfb :77 -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
  sleep 1
  openbox >/dev/null 2>&1 & wm=$!
  sleep 1
  command -v thermeon
  thermeon & monitor=$!
  welcome=$(xdotool search --sync --onlyvisible --name "^Welcome to Thermeon! for Windows\$" | head -1)
  xdotool windowactivate --sync "$welcome" key Return
  # The notice closes on the press, and the release may never reach the
  # server, which would then repeat Return into the monitor.
  xdotool keyup Return
  main=$(xdotool search --sync --onlyvisible --name "^Thermeon!\$" | head -1)
  xdotool windowactivate --sync "$main" key --delay 100 alt+h c
  help=$(xdotool search --sync --onlyvisible --name "^Thermeon! Help - Contents\$" | head -1)
  echo "check_package: help viewer shows the contents (window $help)"
  [ "$(readlink -f /proc/$monitor/exe)" = /usr/lib/thermeon/thermeon ]
  xdotool windowactivate --sync "$main" key --delay 100 alt+f e
  wait "$monitor"
  kill "$wm" "$xvfb"
'

echo "check_package: removing the package"
in_root apt-get remove -y -qq thermeon >/dev/null
left=$(cd "$root" && find usr etc -path '*thermeon*' 2>/dev/null || true)
if [ -n "$left" ]; then
  echo "check_package: left behind:" >&2
  echo "$left" >&2
  exit 1
fi
echo "check_package: installs, starts, finds its help and removes cleanly on Debian 12"
