#!/bin/sh
# CPU use, wake-ups and memory of the monitor while it monitors, side by
# side with two Linux temperature monitors from Debian (psensor, GKrellM)
# and a minimal Qt Widgets program (idle, with a menu bar, with a timer as
# frequent as the monitor's poll), all in one run on a private Xvfb desktop
# with openbox. The monitor runs three times: on a joystick FIFO, on the
# processor's sensor as a one-chip fixture tree, and on a fixture of 512
# cores in 64 chips with no package sensor. Every reading changes the
# readout once a second: port readings 500 and 510 on the FIFO (077 and
# 076), and the temperatures they stand for on the chips.
#
# psensor and GKrellM read the same one-chip fixture: each runs in a
# private mount namespace (unshare -m) where the fixture's class folder is
# bind-mounted over /sys/class, so they read a sensor whether or not the
# machine has one. That needs root; without it they are left out.
#
# CPU time and wake-ups come from perf stat on each process, which counts
# every thread, those that start and end within the interval too, in
# nanoseconds; wake-ups are the times a thread of the process left a CPU.
# The interval is cut into windows and each figure is the median of its
# windows: a ratio to another program moves with the machine's load, and
# only figures of the same window are compared. Memory is read at the end:
# resident (RSS) and proportional (PSS, shared pages split among their
# users).
#
# After the interval the peers go, and a probe times each new value from
# its writing, at a random moment of the poll, to the first changed pixel
# of the monitor's window: on the FIFO and on the one-chip sensor.
#
# With "alarm" after the seconds, the monitor on the FIFO runs alone, its
# levels 50 and 60 °F with a continuous alarm and beeps, so at 77 °F it is
# at Level 2 and repeats the alarm at every sample, bringing its window
# forward. Beside it then runs
# `beeper`, which beeps at every poll period and does nothing else, and
# `beeper --silent`, the same without the beep: the difference is what the
# beeps cost by themselves.
#
# The figures end with the goals, from this run's own figures.
#
#   sh bench/process_figures.sh [build-dir] [seconds] [alarm]
set -eu
. "$(dirname "$0")/desktop.sh"
build=${1:-build}
seconds=${2:-40}
mode=${3:-monitoring}
windows=4
trials=30
monitor="$build/src/shell/thermeon"
minimal="$build/bench/minimal_qt_window"
beeper="$build/bench/beeper"
probe="$build/bench/readout_probe"
for tool in Xvfb openbox xdotool xprop perf; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb openbox xdotool x11-utils linux-perf)" >&2; exit 1; }
done
for program in "$monitor" "$minimal" "$beeper" "$probe"; do
  [ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
done
[ "$seconds" -ge "$windows" ] || { echo "at least $windows seconds" >&2; exit 1; }

# The peers, installed here when they are missing and we may.
peers=""
if [ "$(id -u)" = 0 ]; then
  for peer in psensor gkrellm; do
    command -v "$peer" >/dev/null ||
      DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$peer" >/dev/null 2>&1 || true
    if command -v "$peer" >/dev/null; then peers="$peers $peer"; else echo "$peer is missing: its row is left out" >&2; fi
  done
else
  echo "not root: no private mount namespace for psensor and GKrellM to read the fixture in, so they are left out" >&2
fi

start_desktop_run

# A fixture tree laid out as the kernel lays out /sys: each class entry a
# link to its device's folder.
fixture_chip() { # ROOT INDEX NAME: prints the chip's folder
  device="$1/devices/platform/$3.$2/hwmon/hwmon$2"
  mkdir -p "$device" "$1/class/hwmon" "$1/class/thermal"
  ln -s "$device" "$1/class/hwmon/hwmon$2"
  echo "$3" >"$device/name"
  echo "$device"
}
fixture_input() { # CHIP N LABEL MILLIDEGREES
  echo "$3" >"$1/temp$2_label"
  echo "$4" >"$1/temp$2_input"
}
one="$work/sys-one"
chip=$(fixture_chip "$one" 0 k10temp)
fixture_input "$chip" 1 Tctl 25178
one_input="$chip/temp1_input"
big="$work/sys-big"
for index in $(seq 0 63); do
  chip=$(fixture_chip "$big" "$index" coretemp)
  for core in $(seq 0 7); do fixture_input "$chip" $((core + 2)) "Core $core" 20000; done
done
big_input="$chip/temp9_input" # the last chip's last core runs hottest
echo 25178 >"$big_input"

# The readings: 25.178 and 24.748 °C are port readings 500 and 510, which
# the FIFO gives as axis records (time 0, value -736 or -96, type 2, axis
# 0). A sensor file is written in place, never truncated, as the kernel's
# never reads empty.
feed_sensor() { # FILE
  while :; do
    printf '24748\n' 1<>"$1"
    sleep 1
    printf '25178\n' 1<>"$1"
    sleep 1
  done
}
feed_joystick() { # FIFO
  exec 4>"$1"
  while :; do
    printf '\000\000\000\000\240\377\002\000' >&4
    sleep 1
    printf '\000\000\000\000\040\375\002\000' >&4
    sleep 1
  done
}

start_private_desktop 1024x768
export XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config" HOME="$work/home"
mkdir -p "$HOME"

names=""
started() { # NAME PID
  echo "$2" >"$work/$1.pid"
  pids="$pids $2"
  names="$names $1"
}
# Each copy of the monitor has a home of its own, so none is another's
# second start.
start_monitor() { # NAME, then VARIABLE=value for its environment
  name=$1
  shift
  mkdir -p "$work/$name/config/thermeon" "$work/$name/home"
  chmod 700 "$work/$name"
  if [ "$mode" = alarm ]; then
    printf '[Temperature]\nNormal=40\nLevel 1=50\nLevel 2=60\n[Settings]\nWave=0\nContinuous=1\nInterrupt Level 1=1\nInterrupt Level 2=1\n' \
      >"$work/$name/config/thermeon/alarm.ini"
  fi
  env XDG_RUNTIME_DIR="$work/$name" THERMEON_LOCK_DIR="$work/$name" XDG_CONFIG_HOME="$work/$name/config" \
    HOME="$work/$name/home" "$@" "$monitor" 2>"$work/$name.err" &
  started "$name" $!
  # The welcome notice holds the window back until it is answered.
  answer_welcome_notice
}

mkfifo "$work/js0"
start_monitor fifo THERMEON_JOYSTICK="$work/js0"
feed_joystick "$work/js0" &
feeder_fifo=$!
pids="$pids $feeder_fifo"
# Two monitors in an alarm would take the window from each other at every
# sample, waking every program on the desktop: an alarm runs on the FIFO
# alone, and its peers feed the one-chip fixture.
probed="fifo"
feed_sensor "$one_input" &
feeder_cpu=$!
pids="$pids $feeder_cpu"
if [ "$mode" != alarm ]; then
  probed="fifo cpu"
  start_monitor cpu THERMEON_JOYSTICK=cpu THERMEON_SYSFS_ROOT="$one"
  start_monitor big THERMEON_JOYSTICK=cpu THERMEON_SYSFS_ROOT="$big"
  feed_sensor "$big_input" &
  pids="$pids $!"
fi
for peer in $peers; do
  # unshare execs the peer in its own place: the same process.
  unshare -m --propagation private sh -c 'mount --bind "$0" /sys/class && exec "$1"' "$one/class" "$peer" \
    >/dev/null 2>&1 &
  started "$peer" $!
done
"$minimal" &
started minimal $!
"$minimal" --menu &
started menu $!
"$minimal" --timer &
started timer $!
# What a changed readout costs a Qt window, with the shared-memory images
# Qt's X11 platform uses by default and without them (QT_XCB_NO_MITSHM, as
# the monitor asks for).
env -u QT_XCB_NO_MITSHM "$minimal" --readout &
started readout $!
QT_XCB_NO_MITSHM=1 "$minimal" --readout &
started socket $!
if [ "$mode" = alarm ]; then
  "$beeper" &
  started beeper $!
  "$beeper" --silent &
  started silent $!
fi

# Every program settles, then all are counted over the same windows.
sleep 5
window_ms=$((seconds * 1000 / windows))
counting=""
for name in $names; do
  pid=$(cat "$work/$name.pid")
  kill -0 "$pid" 2>/dev/null || { echo "$name is not running" >&2; exit 1; }
  perf stat -x, -I "$window_ms" -e task-clock,context-switches -p "$pid" -o "$work/$name.perf" \
    -- sleep "$seconds" >/dev/null 2>&1 &
  counting="$counting $!"
done
for p in $counting; do wait "$p"; done
for name in $names; do
  awk '/^(Rss|Pss):/ { printf "%s ", $2 } END { printf "\n" }' "/proc/$(cat "$work/$name.pid")/smaps_rollup" \
    >"$work/$name.memory"
done

# "<cpu %> <wake-ups a second>" of each window, one line each.
windows_of() {
  awk -F, -v n="$windows" -v s="$window_ms" '
    $4 == "task-clock" && cpu < n { c[cpu++] = $2 }
    $4 == "context-switches" && sw < n { w[sw++] = $2 }
    END { for (i = 0; i < n; i++) printf "%.6f %.3f\n", 100 * c[i] / s, 1000 * w[i] / s }' "$work/$1.perf"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
cpu_of() { windows_of "$1" | awk '{ print $1 }' | median; }
wakeups_of() { windows_of "$1" | awk '{ print $2 }' | median; }
# The median over the windows of what A's column COLUMN is to B's.
ratio_of() { # A B COLUMN
  windows_of "$1" >"$work/ratio.a"
  windows_of "$2" >"$work/ratio.b"
  paste -d' ' "$work/ratio.a" "$work/ratio.b" | awk -v c="$3" '{ print $c / $(c + 2) }' | median
}
has() { case " $names " in *" $1 "*) return 0 ;; esac; return 1; }

label_of() {
  case $1 in
    fifo) echo "thermeon on a joystick FIFO" ;;
    cpu) echo "thermeon on the processor's sensor (fixture: one chip)" ;;
    big) echo "thermeon on the processor's sensor (fixture: 512 cores in 64 chips, no package sensor)" ;;
    psensor) echo "psensor (Debian), default settings, reading the one-chip fixture" ;;
    gkrellm) echo "GKrellM (Debian), default settings, reading the one-chip fixture" ;;
    minimal) echo "minimal Qt Widgets window, idle" ;;
    menu) echo "the same with the monitor's menu bar, idle" ;;
    timer) echo "the bare window with a 250 ms coarse timer that does nothing" ;;
    readout) echo "the same timer changing three digits once a second, in shared memory (Qt's default)" ;;
    socket) echo "the same through the X connection (QT_XCB_NO_MITSHM=1, as thermeon)" ;;
    beeper) echo "beeper: a beep every 250 ms, nothing else" ;;
    silent) echo "beeper --silent: the same loop without the beep" ;;
  esac
}

[ "$mode" = alarm ] && state="in a continuous alarm at Level 2" || state="monitoring"
echo "over $seconds s ($windows windows of $((window_ms / 1000)) s, medians) under Xvfb + openbox, thermeon $state, every reading changing once a second:"
[ -n "$peers" ] && echo "psensor and GKrellM read the one-chip fixture in place of /sys/class, through a private mount namespace (unshare -m and a bind mount)"
echo "| program | CPU (% of one core) | wake-ups per second | RSS (MiB) | PSS (MiB) |"
echo "|---|---|---|---|---|"
for name in $names; do
  read -r rss pss <"$work/$name.memory"
  awk -v l="$(label_of "$name")" -v c="$(cpu_of "$name")" -v w="$(wakeups_of "$name")" -v r="$rss" -v p="$pss" \
    'BEGIN { printf "| %s | %.3f | %.1f | %.1f | %.1f |\n", l, c, w, r / 1024, p / 1024 }'
done

# The time to the panel's pixels, with the peers and yardsticks gone so
# nothing covers the window.
for name in $names; do
  case $name in fifo | cpu | big) ;; *) stop_desktop_clients "$(cat "$work/$name.pid")" ;; esac
done
probe_readout() { # NAME KIND PATH FEEDER
  # A search fails outright when a window goes while it looks.
  window=""
  for attempt in $(seq 20); do
    window=$(xdotool search --all --pid "$(cat "$work/$1.pid")" --name '^Thermeon!$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.25
  done
  [ -n "$window" ] || { echo "no window of $1 to probe" >&2; return 1; }
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  xdotool windowraise "$window"
  kill "$4"
  wait "$4" 2>/dev/null || true
  "$probe" "$window" "$2" "$3" "$trials" >"$work/$1.latency"
}
echo
# The FIFO keeps a writer while its feeder makes way for the probe.
exec 5>"$work/js0"
probe_readout fifo joystick "$work/js0" "$feeder_fifo"
has cpu && probe_readout cpu cpu "$one_input" "$feeder_cpu"
echo "a new value to the first changed pixel, over $trials values written at random moments (ms):"
for name in $probed; do
  printf -- "- %s: %s\n  (%s)\n" "$(label_of "$name")" "$(tail -n 1 "$work/$name.latency")" "$(head -n 1 "$work/$name.latency")"
done

# The goals, from this run's figures.
echo
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "met" : "NOT MET" }'; }
goal() { # TEXT VALUE GOAL
  printf "%s: %.2f (goal: at most %s) %s\n" "$1" "$2" "$3" "$(verdict "$2" "$3")"
}
for name in $probed; do
  what=$(label_of "$name")
  if [ "$mode" = alarm ]; then
    has psensor || continue
    beeps=$(windows_of beeper >"$work/b"; windows_of silent >"$work/q"; paste -d' ' "$work/b" "$work/q" | awk '{ print $1 - $3 }' | median)
    p=$(cpu_of psensor)
    t=$(cpu_of "$name")
    awk -v t="$t" -v p="$p" -v b="$beeps" -v w="$what" 'BEGIN {
      printf "%s: %.3f %% of a core; psensor + the beeps alone (%.3f %%): %.3f %% (goal: at most that) %s\n",
        w, t, b, p + b, (t <= p + b) ? "met" : "NOT MET" }'
    continue
  fi
  if has psensor; then goal "$what, CPU / psensor's" "$(ratio_of "$name" psensor 1)" 0.5; fi
  goal "$what, CPU / the bare window with the same timer" "$(ratio_of "$name" timer 1)" 2
  goal "$what, wake-ups per second" "$(wakeups_of "$name")" 4.5
  goal "$what, worst time to the panel (ms)" "$(tail -n 1 "$work/$name.latency" | sed 's/.*worst \([0-9]*\) ms.*/\1/')" 300
done
if [ "$mode" != alarm ]; then
  goal "the 512-core fixture's CPU / the one-chip fixture's" "$(ratio_of big cpu 1)" 1.5
  printf "a changed readout's wake-ups per second in a Qt window: %.2f in shared memory, %.2f through the X connection\n" \
    "$(awk -v a="$(wakeups_of readout)" -v b="$(wakeups_of timer)" 'BEGIN { print a - b }')" \
    "$(awk -v a="$(wakeups_of socket)" -v b="$(wakeups_of timer)" 'BEGIN { print a - b }')"
fi
# The memory goal is a monitor's that has not sounded: an alarm's beeps
# bring in the sound libraries.
read -r fifo_rss fifo_pss <"$work/fifo.memory"
read -r menu_rss menu_pss <"$work/menu.memory"
read -r bare_rss bare_pss <"$work/minimal.memory"
if [ "$mode" = alarm ]; then
  printf "thermeon's RSS / the window with the same menu bar: %.2f (PSS %.2f)\n" \
    "$(awk -v a="$fifo_rss" -v b="$menu_rss" 'BEGIN { print a / b }')" "$(awk -v a="$fifo_pss" -v b="$menu_pss" 'BEGIN { print a / b }')"
else
  goal "thermeon's RSS / the window with the same menu bar" "$(awk -v a="$fifo_rss" -v b="$menu_rss" 'BEGIN { print a / b }')" 1.1
  printf "thermeon's PSS / the same window's: %.2f\n" "$(awk -v a="$fifo_pss" -v b="$menu_pss" 'BEGIN { print a / b }')"
fi
printf "thermeon's RSS / the bare window's: %.2f (PSS %.2f)\n" \
  "$(awk -v a="$fifo_rss" -v b="$bare_rss" 'BEGIN { print a / b }')" "$(awk -v a="$fifo_pss" -v b="$bare_pss" 'BEGIN { print a / b }')"
