#!/bin/sh
# Screenshots of the main window and every dialog, opened from the keyboard,
# on a private Xvfb desktop with openbox, at a whole scale factor: the
# welcome notice, Configure, Alarm Settings, the three calibration steps and
# the About box, one PNG each in the output folder.
#
#   sh scripts/dialog_shots.sh [build-dir] [scale] [output-dir]
set -eu
build=${1:-build}
scale=${2:-1}
out=${3:-dialog-shots}
monitor="$build/src/shell/thermeon"
for tool in Xvfb openbox xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
[ -x "$monitor" ] || { echo "build $monitor first" >&2; exit 1; }
mkdir -p "$out"

work=$(mktemp -d)
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

Xvfb -displayfd 3 -screen 0 $((800 * scale))x$((600 * scale))x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids="$pids $!"
while [ ! -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale"
export XDG_RUNTIME_DIR="$work" THERMEON_LOCK_DIR="$work" XDG_CONFIG_HOME="$work/config" THERMEON_SOUND=null
openbox --sm-disable 2>/dev/null &
pids="$pids $!"
sleep 1

mkfifo "$work/js0"
THERMEON_JOYSTICK="$work/js0" "$monitor" &
pids="$pids $!"
exec 4>"$work/js0"
# One axis-0 event for port reading 500 (77 °F): time 0, value -736, type 2.
printf '\000\000\000\000\040\375\002\000' >&4

# Waits for the window titled $1, then screenshots the screen as $2.
shot() {
  xdotool search --sync --onlyvisible --name "^$1\$" windowactivate --sync >/dev/null
  sleep 0.5
  import -window root -depth 8 "$out/$2.png"
}
keys() { xdotool key --delay 150 "$@"; sleep 0.5; }

shot "Welcome to Thermeon! for Windows" welcome
keys Return
shot "Thermeon!" main
keys alt+o c
shot Configure configure
keys Escape
keys alt+o a
shot "Alarm Settings" alarm-settings
keys Escape
keys alt+o l
shot Calibration calibration-step1
keys Return
shot Calibration calibration-step2
keys Return
shot Calibration calibration-complete
keys Return
keys alt+h a
shot "About Thermeon! " about
keys Return
keys alt+f e
echo "screenshots in $out"
