#!/bin/sh
# Makes the README's picture from the real monitor: the panel and the
# Configure dialog side by side, each as the desktop shows it (openbox on a
# private Xvfb screen), the monitor fed a steady reading of 500 (77 °F)
# through a joystick FIFO.
#
#   sh scripts/screenshot.sh [build-dir] [output.png]
set -eu
cd "$(dirname "$0")/.."
. bench/desktop.sh
build_dir=${1:-build}
output=${2:-docs/thermeon.png}
monitor="$build_dir/src/shell/thermeon"
[ -x "$monitor" ] || { echo "screenshot: no $monitor; build first" >&2; exit 1; }

start_desktop_run
start_private_desktop 640x400

# One js_event: time 0, axis value 500 * 64 + 32 - 32768 = -736, type axis,
# axis 0. The writer stays open, so the device stays present.
mkfifo "$work/js0"
( printf '\000\000\000\000\040\375\002\000'; exec sleep 600 ) > "$work/js0" &
pids="$pids $!"

# Levels a user might choose, so the dialog shows more than the defaults.
mkdir -p "$work/config/thermeon" "$work/runtime"
chmod 700 "$work/runtime"
printf '[Temperature]\nNormal=95\nLevel 1=130\nLevel 2=150\n' > "$work/config/thermeon/alarm.ini"
THERMEON_JOYSTICK="$work/js0" THERMEON_SOUND=null \
  XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" HOME="$work" \
  THERMEON_LOCK_DIR="$work/runtime" \
  "$monitor" &
pids="$pids $!"

wait_for() {  # a visible window whose title is exactly $1
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "screenshot: no window \"$1\" appeared" >&2
  return 1
}

# Frame geometry as WIDTHxHEIGHT+X+Y, decorations included: the client
# window's place on the screen (xwininfo's, which is exact under a
# reparenting window manager) grown by the frame's extents.
frame_of() {
  info=$(xwininfo -id "$1")
  x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  width=$(echo "$info" | sed -n 's/.*Width: *//p')
  height=$(echo "$info" | sed -n 's/.*Height: *//p')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  left=${extents%%,*}; rest=${extents#*,}; right=${rest%%,*}; rest=${rest#*,}
  top=${rest%%,*}; bottom=${rest#*,}
  echo "$((width + left + right))x$((height + top + bottom))+$((x - left))+$((y - top))"
}

answer_welcome_notice
main=$(wait_for "Thermeon!")
xdotool windowmove --sync "$main" 40 40
sleep 1
import -window root "$work/panel.png"
main_frame=$(frame_of "$main")

# The dialog opens over the panel; it is cut from a picture of its own.
xdotool windowactivate --sync "$main" key alt+o c
configure=$(wait_for "Configure")
sleep 1
import -window root "$work/dialog.png"
configure_frame=$(frame_of "$configure")

mkdir -p "$(dirname "$output")"
convert -background '#3a6ea5' \
  \( "$work/panel.png" -crop "$main_frame" +repage \) \
  \( -size 16x1 xc:'#3a6ea5' \) \
  \( "$work/dialog.png" -crop "$configure_frame" +repage \) \
  -gravity north +append -bordercolor '#3a6ea5' -border 12 -depth 8 \
  -define png:exclude-chunks=date,time "$output"
echo "screenshot: wrote $output"
