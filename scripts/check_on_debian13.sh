#!/bin/sh
# The README's test command on a fresh Debian 13 root, then the package
# built there installed in a second fresh root, where the monitor starts
# under Xvfb and ends with SIGTERM (exit 0). Roots come from debootstrap,
# from the package mirror the machine's own apt sources name. Needs root,
# the network and a good quarter of an hour, so it is not part of the test
# run.
#
#   sh scripts/check_on_debian13.sh
#   THERMEON_DEBIAN13_KEEP=1 ...   keep the roots for a look afterwards
set -eu
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "check_on_debian13: run as root (debootstrap, chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null ||
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap

# The first Debian archive the machine's apt sources name, in either format.
mirror=$(
  {
    cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '/^URIs:/ { for (i = 2; i <= NF; i++) print $i }'
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) { print $i; break } }'
  } | grep -v -e security -e '^$' | head -1
)
[ -n "$mirror" ] || { echo "check_on_debian13: no Debian mirror in the apt sources" >&2; exit 1; }

work=$(mktemp -d /var/tmp/thermeon-debian13.XXXXXX)
# Every mount below a root, deepest first, so a removal never crosses one.
unmount_all() {
  findmnt -rn -o TARGET | awk -v root="$1" 'index($0, root "/") == 1' | sort -r |
    while read -r target; do umount "$target" || umount -l "$target"; done
}
cleanup() {
  status=$?
  for root in "$work/build-root" "$work/install-root"; do [ -d "$root" ] && unmount_all "$root"; done
  if [ "${THERMEON_DEBIAN13_KEEP:-0}" = 1 ]; then
    echo "check_on_debian13: roots kept in $work"
  elif findmnt -rn -o TARGET | grep -q "^$work/"; then
    echo "check_on_debian13: $work still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step_started=$(date +%s)
step() {
  now=$(date +%s)
  echo "check_on_debian13: [$((now - step_started)) s] $*"
  step_started=$now
}

fresh_root() {
  step "debootstrap trixie into $1 from $mirror"
  debootstrap --variant=minbase trixie "$1" "$mirror" >"$1.log" 2>&1 || { tail -20 "$1.log"; exit 1; }
  mount -t proc proc "$1/proc"
  mount -t sysfs sysfs "$1/sys"
  mount --bind /dev "$1/dev"
  mount --bind /dev/pts "$1/dev/pts"
  mount -t tmpfs tmpfs "$1/dev/shm"
  mount -t tmpfs tmpfs "$1/tmp"
  cp /etc/resolv.conf "$1/etc/resolv.conf" 2>/dev/null || true
}
in_root() {
  root=$1
  shift
  chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root \
    LANG=C.UTF-8 "$@"
}

build_root=$work/build-root
fresh_root "$build_root"
step "copying the sources (the work tree as it is, without build folders)"
mkdir -p "$build_root/src/thermeon"
tar -C . --exclude='./build*' --exclude=./.git --exclude=./.cache -cf - . |
  tar -C "$build_root/src/thermeon" -xf -

step "the README's test command in the Debian 13 root"
in_root "$build_root" sh -c 'cd /src/thermeon && sh scripts/bootstrap.sh test' >"$work/test.log" 2>&1 ||
  { tail -60 "$work/test.log"; echo "check_on_debian13: the test command failed (log: $work/test.log)" >&2; THERMEON_DEBIAN13_KEEP=1; exit 1; }
grep -E 'tests passed|tests failed' "$work/test.log" | tail -1
step "building the package"
in_root "$build_root" sh -c 'cd /src/thermeon/build && cpack -G DEB' >/dev/null
deb=$(ls "$build_root"/src/thermeon/build/thermeon_*_amd64.deb | head -1)
cp "$deb" "$work/thermeon.deb"

install_root=$work/install-root
fresh_root "$install_root"
cp "$work/thermeon.deb" "$install_root/tmp/thermeon.deb"
step "installing $(basename "$deb") with apt in a second fresh root"
in_root "$install_root" apt-get update -qq
in_root "$install_root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  /tmp/thermeon.deb xvfb xauth xdotool >/dev/null

step "starting the monitor under Xvfb and ending it with SIGTERM"
in_root "$install_root" sh -eu -c '
  export DISPLAY=:77 XDG_RUNTIME_DIR=/tmp/run XDG_CONFIG_HOME=/tmp/config
  export THERMEON_JOYSTICK=sim THERMEON_SOUND=null
  mkdir -p -m 700 /tmp/run
  Xvfb :77 -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.2; done
  thermeon & monitor=$!
  xdotool search --sync --onlyvisible --name "^Welcome to Thermeon! for Windows\$" >/dev/null
  kill -TERM "$monitor"
  status=0
  wait "$monitor" || status=$?
  kill "$xvfb"
  echo "check_on_debian13: the installed monitor ended with exit code $status after SIGTERM"
  [ "$status" -eq 0 ]
'
step "done: the test command, the package and the installed monitor hold on Debian 13"
