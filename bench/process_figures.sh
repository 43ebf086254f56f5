#!/bin/sh
# CPU use and resident memory of the monitor while it monitors, next to a
# minimal Qt Widgets program, both on a private Xvfb desktop with openbox.
# The monitor reads its joystick from a FIFO holding one steady position,
# so it runs at its joystick's poll period exactly as with a real device.
#
#   sh bench/process_figures.sh [build-dir] [seconds]
set -eu
build=${1:-build}
seconds=${2:-30}
monitor="$build/src/shell/thermeon"
minimal="$build/bench/minimal_qt_window"
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
[ -x "$monitor" ] && [ -x "$minimal" ] || { echo "build $monitor and $minimal first" >&2; exit 1; }

work=$(mktemp -d)
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids="$pids $!"
while [ ! -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config"
openbox --sm-disable 2>/dev/null &
pids="$pids $!"
sleep 1

ticks=$(getconf CLK_TCK)
# CPU time (user + system) of a process in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# "<cpu %> <resident kB>" of a running process over $seconds, after it
# has settled.
measure() {
  sleep 3
  before=$(cpu_ticks "$1")
  sleep "$seconds"
  after=$(cpu_ticks "$1")
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$1/status")
  awk -v d=$((after - before)) -v t="$ticks" -v s="$seconds" -v r="$rss" \
    'BEGIN { printf "%.2f %d\n", 100 * d / (t * s), r }'
}

mkfifo "$work/js0"
THERMEON_JOYSTICK="$work/js0" "$monitor" &
monitor_pid=$!
pids="$pids $monitor_pid"
exec 4>"$work/js0"
# One axis-0 event for port reading 500 (77 °F): time 0, value -736, type 2.
printf '\000\000\000\000\040\375\002\000' >&4
# The welcome notice holds the window back until it is answered.
xdotool search --sync --onlyvisible --name "^Welcome to Thermeon! for Windows\$" \
  windowactivate --sync key Return >/dev/null
monitor_figures=$(measure "$monitor_pid")
kill "$monitor_pid"

"$minimal" &
minimal_pid=$!
pids="$pids $minimal_pid"
minimal_figures=$(measure "$minimal_pid")
kill "$minimal_pid"

echo "over $seconds s under Xvfb + openbox:"
echo "| program | CPU (% of one core) | resident memory (kB) |"
echo "|---|---|---|"
echo "$monitor_figures" | awk '{ printf "| thermeon, monitoring | %s | %s |\n", $1, $2 }'
echo "$minimal_figures" | awk '{ printf "| minimal Qt Widgets window | %s | %s |\n", $1, $2 }'
