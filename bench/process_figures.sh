#!/bin/sh
# CPU use, wake-ups and resident memory of the monitor while it monitors,
# side by side with two Linux temperature monitors from Debian (psensor,
# GKrellM) and a minimal Qt Widgets program (idle, with a menu bar, with a
# timer as frequent as the monitor's poll), all in one run on a private
# Xvfb desktop with openbox. The monitor reads its joystick from a FIFO whose
# reading changes once a second, so it runs at its joystick's poll period
# exactly as with a real device.
#
# CPU time comes from the scheduler's per-thread nanosecond counters
# (/proc/PID/task/*/schedstat), not from clock ticks, which at 100 Hz cannot
# tell 0.05 % from 0.1 % over a minute; wake-ups are the times a thread of
# the process was put on a CPU.
#
# With "alarm" after the seconds, the monitor's levels are 50 and 60 °F with
# a continuous alarm and beeps, so at 77 °F it is at Level 2 and repeats
# the alarm at every sample, bringing its window forward. Beside it then
# runs `beeper`, which beeps at every poll period and does nothing else, and
# `beeper --silent`, the same without the beep: the difference is what the
# beeps cost by themselves.
#
# The figures end with the goals: the monitor at most half psensor's CPU,
# at most 4.2 wake-ups a second, at most 1.1 times the resident memory of
# the Qt window with the same menu bar; in an alarm at most psensor's CPU
# plus the beeps' own cost.
#
#   sh bench/process_figures.sh [build-dir] [seconds] [alarm]
set -eu
. "$(dirname "$0")/desktop.sh"
build=${1:-build}
seconds=${2:-40}
mode=${3:-monitoring}
monitor="$build/src/shell/thermeon"
minimal="$build/bench/minimal_qt_window"
beeper="$build/bench/beeper"
for tool in Xvfb openbox xdotool xprop psensor gkrellm; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb openbox xdotool x11-utils psensor gkrellm)" >&2; exit 1; }
done
[ -x "$monitor" ] && [ -x "$minimal" ] && [ -x "$beeper" ] ||
  { echo "build $monitor, $minimal and $beeper first" >&2; exit 1; }

start_desktop_run
start_private_desktop 1024x768
export XDG_RUNTIME_DIR="$work" THERMEON_LOCK_DIR="$work" XDG_CONFIG_HOME="$work/config" HOME="$work/home"
mkdir -p "$HOME"
if [ "$mode" = alarm ]; then
  mkdir -p "$XDG_CONFIG_HOME/thermeon"
  printf '[Temperature]\nNormal=40\nLevel 1=50\nLevel 2=60\n[Settings]\nWave=0\nContinuous=1\nInterrupt Level 1=1\nInterrupt Level 2=1\n' \
    >"$XDG_CONFIG_HOME/thermeon/alarm.ini"
fi

# "<cpu ns> <times on a CPU>" summed over every thread of a process.
sched_totals() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1; runs += $3 } END { printf "%d %d\n", ns, runs }'
}
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# The joystick FIFO's writer: one axis-0 event a second, alternating port
# readings 500 and 501 (77 and 76 °F), so the readout changes every second.
mkfifo "$work/js0"
feed_joystick() {
  exec 4>"$work/js0"
  while :; do
    # time 0, value -736 or -672 (readings 500, 501), type 2 (axis), number 0
    printf '\000\000\000\000\040\375\002\000' >&4
    sleep 1
    printf '\000\000\000\000\140\375\002\000' >&4
    sleep 1
  done
}

THERMEON_JOYSTICK="$work/js0" "$monitor" 2>"$work/monitor.err" &
monitor_pid=$!
pids="$pids $monitor_pid"
feed_joystick &
pids="$pids $!"
# The welcome notice holds the window back until it is answered.
answer_welcome_notice
psensor >/dev/null 2>&1 &
psensor_pid=$!
pids="$pids $psensor_pid"
gkrellm >/dev/null 2>&1 &
gkrellm_pid=$!
pids="$pids $gkrellm_pid"
"$minimal" &
minimal_pid=$!
pids="$pids $minimal_pid"
"$minimal" --menu &
menu_pid=$!
pids="$pids $menu_pid"
"$minimal" --timer &
timer_pid=$!
pids="$pids $timer_pid"

names="thermeon psensor gkrellm minimal menu timer"
set -- "$monitor_pid" "$psensor_pid" "$gkrellm_pid" "$minimal_pid" "$menu_pid" "$timer_pid"
if [ "$mode" = alarm ]; then
  "$beeper" &
  beeper_pid=$!
  "$beeper" --silent &
  silent_pid=$!
  pids="$pids $beeper_pid $silent_pid"
  names="$names beeper silent"
  set -- "$@" "$beeper_pid" "$silent_pid"
fi

# Every program settles, then all are measured over the same interval.
sleep 5
for name in $names; do
  pid=$1
  shift
  kill -0 "$pid" 2>/dev/null || { echo "$name is not running" >&2; exit 1; }
  sched_totals "$pid" >"$work/$name.before"
  echo "$pid" >"$work/$name.pid"
done
sleep "$seconds"
for name in $names; do
  pid=$(cat "$work/$name.pid")
  sched_totals "$pid" >"$work/$name.after"
  resident_kb "$pid" >"$work/$name.rss"
done

# A program's share of one core (%) and its wake-ups a second over the run.
cpu_of() { paste "$work/$1.before" "$work/$1.after" | awk -v s="$seconds" '{ printf "%.6f", 100 * ($3 - $1) / (s * 1e9) }'; }
wakeups_of() { paste "$work/$1.before" "$work/$1.after" | awk -v s="$seconds" '{ printf "%.2f", ($4 - $2) / s }'; }

echo "over $seconds s under Xvfb + openbox, the joystick reading changing once a second:"
echo "| program | CPU (% of one core) | wake-ups per second | resident memory (MiB) |"
echo "|---|---|---|---|"
for name in $names; do
  case $name in
    thermeon) [ "$mode" = alarm ] && label="thermeon, continuous alarm at Level 2" || label="thermeon, monitoring" ;;
    psensor) label="psensor (Debian), default settings" ;;
    gkrellm) label="GKrellM (Debian), default settings" ;;
    minimal) label="minimal Qt Widgets window, idle" ;;
    menu) label="the same with the monitor's menu bar, idle" ;;
    timer) label="the bare window with a 250 ms timer that does nothing" ;;
    beeper) label="beeper: a beep every 250 ms, nothing else" ;;
    silent) label="beeper --silent: the same loop without the beep" ;;
  esac
  awk -v l="$label" -v c="$(cpu_of "$name")" -v w="$(wakeups_of "$name")" -v r="$(cat "$work/$name.rss")" \
    'BEGIN { printf "| %s | %.3f | %.1f | %.1f |\n", l, c, w, r / 1024 }'
done
# The goals, from this run's figures.
echo
if [ "$mode" = alarm ]; then
  awk -v t="$(cpu_of thermeon)" -v p="$(cpu_of psensor)" -v b="$(cpu_of beeper)" -v q="$(cpu_of silent)" 'BEGIN {
    beeps = b - q
    printf "beeps alone: %.3f %% of a core; psensor + beeps: %.3f %%; thermeon: %.3f %% (goal: at most psensor + beeps) %s\n",
      beeps, p + beeps, t, (t <= p + beeps) ? "met" : "NOT MET"
  }'
else
  awk -v t="$(cpu_of thermeon)" -v p="$(cpu_of psensor)" -v w="$(wakeups_of thermeon)" 'BEGIN {
    printf "thermeon CPU / psensor CPU: %.2f (goal: at most 0.5) %s\n", t / p, (t <= 0.5 * p) ? "met" : "NOT MET"
    printf "thermeon wake-ups per second: %.2f (goal: at most 4.2) %s\n", w, (w <= 4.2) ? "met" : "NOT MET"
  }'
fi
# The memory goal is a monitor's that has not sounded: an alarm's beeps
# bring in the sound libraries.
monitor_rss=$(cat "$work/thermeon.rss")
awk -v m="$monitor_rss" -v b="$(cat "$work/menu.rss")" -v goal="$([ "$mode" = alarm ] || echo yes)" 'BEGIN {
  printf "thermeon resident / the window with the same menu bar: %.2f", m / b
  if (goal) printf " (goal: at most 1.1) %s", (m <= 1.1 * b) ? "met" : "NOT MET"
  printf "\n"
}'
awk -v m="$monitor_rss" -v b="$(cat "$work/minimal.rss")" 'BEGIN { printf "thermeon resident / the bare window: %.2f\n", m / b }'
