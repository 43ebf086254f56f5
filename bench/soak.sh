#!/bin/sh
# The monitor left running on a changing reading: its resident memory at the
# start and at the end (growth must stay under 1 MiB) and its CPU use, from
# the scheduler's per-thread nanosecond counters. The reading cycles through
# eight values four times a second, with levels that make both alarms fire
# and re-arm, so every path a sample takes runs again and again.
#
#   sh bench/soak.sh [build-dir] [seconds]      (default: an hour)
#
# Runs on a private Xvfb desktop with openbox, where xdotool answers the
# welcome notice. Exits 1 when memory grew by 1 MiB or more.
set -eu
. "$(dirname "$0")/desktop.sh"
build=${1:-build}
seconds=${2:-3600}
monitor="$build/src/shell/thermeon"
[ -x "$monitor" ] || { echo "build $monitor first" >&2; exit 1; }

work=$(mktemp -d)
pids=""
nap=""
# The monitor and its feeder first, then the desktop.
cleanup() {
  for p in $pids $nap; do kill "$p" 2>/dev/null || true; done
  for p in $pids $nap; do wait "$p" 2>/dev/null || true; done
  stop_private_desktop
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
start_private_desktop 800x600
export XDG_RUNTIME_DIR="$work" THERMEON_LOCK_DIR="$work" XDG_CONFIG_HOME="$work/config"
# Level 1 at 150 °F and Level 2 at 200 °F, beeps rather than cues.
mkdir -p "$work/config/thermeon"
printf '[Temperature]\nLevel 1=150\nLevel 2=200\nNormal=100\n[Settings]\nWave=0\n' \
  >"$work/config/thermeon/alarm.ini"

# One joystick axis event per port reading: time 0, the signed axis value
# (X position - 32768, the middle of the reading's band), type 2.
for reading in 500 120 60 40 30 45 90 300; do
  printf "$(awk -v r="$reading" 'BEGIN {
    v = (r * 64 + 32 + 32768) % 65536; printf "\\000\\000\\000\\000\\%03o\\%03o\\002\\000", v % 256, int(v / 256) }')" \
    >"$work/event.$reading"
done

mkfifo "$work/js0"
THERMEON_JOYSTICK="$work/js0" "$monitor" 2>"$work/stderr" &
monitor_pid=$!
pids="$pids $monitor_pid"
exec 4>"$work/js0"
(
  while :; do
    for f in "$work"/event.*; do cat "$f" >&4 || exit 0; sleep 0.25; done
  done
) &
pids="$pids $!"
# The welcome notice holds the window back until it is answered.
answer_welcome_notice || {
  echo "the monitor never started monitoring; its messages:" >&2
  cat "$work/stderr" >&2
  exit 1
}

# Nanoseconds the process's threads have run, summed over all of them.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
now_ns() { date +%s%N; }

sleep 10 &  # start-up, first cues and caches
nap=$!
wait $nap
rss_start=$(rss_kb "$monitor_pid")
cpu_start=$(cpu_ns "$monitor_pid")
t_start=$(now_ns)
elapsed=0
while [ "$elapsed" -lt "$seconds" ]; do
  step=$((seconds - elapsed < 60 ? seconds - elapsed : 60))
  sleep "$step" &  # waited for, so a signal ends the soak at once
  nap=$!
  wait $nap
  elapsed=$((elapsed + step))
  kill -0 "$monitor_pid" 2>/dev/null || { echo "the monitor ended early:" >&2; cat "$work/stderr" >&2; exit 1; }
  echo "after ${elapsed} s: resident $(rss_kb "$monitor_pid") kB"
done
rss_end=$(rss_kb "$monitor_pid")
cpu_end=$(cpu_ns "$monitor_pid")
t_end=$(now_ns)

growth=$((rss_end - rss_start))
echo "soak of $seconds s on Xvfb + openbox, reading changing 4 times a second:"
echo "| resident at start | resident at end | growth | CPU (% of one core) |"
echo "|---|---|---|---|"
awk -v a="$rss_start" -v b="$rss_end" -v g="$growth" -v c="$((cpu_end - cpu_start))" \
  -v t="$((t_end - t_start))" \
  'BEGIN { printf "| %d kB | %d kB | %d kB | %.3f |\n", a, b, g, 100 * c / t }'
[ "$growth" -lt 1024 ] || { echo "resident memory grew by 1 MiB or more" >&2; exit 1; }
