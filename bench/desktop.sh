# Sourced by the scripts that run the monitor on a private Xvfb
# desktop.

# Starts a private X screen of the given size (WIDTHxHEIGHT) with openbox on
# it, exports DISPLAY (and QT_QPA_PLATFORM=xcb) for it, and waits until
# openbox has taken it. The X server picks a free display number, so runs
# side by side never meet. stop_private_desktop ends both; call it after
# stopping the desktop's own clients, so none sees its display vanish.
start_private_desktop() {
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$display_file" </dev/null >/dev/null 2>&1 &
  desktop_server_pid=$!
  for attempt in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
  done
  if [ ! -s "$display_file" ]; then
    rm -f "$display_file"
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(cat "$display_file")" QT_QPA_PLATFORM=xcb
  rm -f "$display_file"
  openbox --sm-disable </dev/null >/dev/null 2>&1 &
  desktop_wm_pid=$!
  wait_for_window_manager
}

# A run on the private desktop: makes the work folder $work and empties
# $pids, to which the caller adds the desktop's clients as it starts them;
# on any exit the clients stop (stop_desktop_clients), then the desktop,
# and $work is removed.
start_desktop_run() {
  work=$(mktemp -d)
  pids=""
  trap end_desktop_run EXIT INT TERM
}

end_desktop_run() {
  stop_desktop_clients $pids
  stop_private_desktop
  rm -rf "$work"
}

# Stops the desktop's clients, given as process ids oldest first: newest
# first, each waited for, so a client goes before what it talks to (the
# monitor before the joystick writer it reads). Before stop_private_desktop.
stop_desktop_clients() {
  newest_first=""
  for p in "$@"; do newest_first="$p $newest_first"; done
  for p in $newest_first; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
}

# The window manager first, the X server last.
stop_private_desktop() {
  for p in ${desktop_wm_pid:-} ${desktop_server_pid:-}; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  desktop_wm_pid=""
  desktop_server_pid=""
}

# Waits (up to 10 s) until the window manager has taken the desktop: a
# window mapped while it is still starting may never be shown.
wait_for_window_manager() {
  for attempt in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    sleep 0.1
  done
  echo "no window manager came up" >&2
  return 1
}

# Answers the welcome notice that holds the monitor's window back at its
# first start, and makes sure it is gone, so what is measured is a monitor
# that monitors. The key goes to the notice alone as an event sent to it,
# not through the X server's keyboard, so no key is left held for the
# server to repeat into the monitor (or the programs measured beside it).
# Such an event is lost when it comes before the notice has the focus, so
# it is sent again until the notice closes.
answer_welcome_notice() {
  notice_name="^Welcome to Thermeon! for Windows\$"
  seen=no
  for attempt in $(seq 60); do
    welcome=$(xdotool search --onlyvisible --name "$notice_name" 2>/dev/null | head -n 1) || true
    if [ -z "$welcome" ]; then
      # When the notice has the focus, xdotool presses the key through the
      # server, and the notice closes on the press: the release may never
      # be sent, and the server then repeats Return into the monitor 25
      # times a second for the rest of the run. Release it for certain.
      [ "$seen" = yes ] && { xdotool keyup Return 2>/dev/null || true; return 0; }
    else
      seen=yes
      xdotool windowactivate --sync "$welcome" >/dev/null 2>&1 || true
      xdotool key --window "$welcome" Return 2>/dev/null || true
    fi
    sleep 0.5
  done
  [ "$seen" = yes ] && echo "the welcome notice did not close" >&2 || echo "no welcome notice came up" >&2
  return 1
}
