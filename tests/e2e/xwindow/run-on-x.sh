#!/usr/bin/env bash
# Plays a run script on a real X server: a fresh Xvfb of 1024 x 768 (the desktop), with a
# window manager or without one, and the driver on SDL's X11 video driver.
#
#   run-on-x.sh <driver> <script> <run folder> none|matchbox|openbox
#
# Exits with the driver's code; 77 (a skip for CTest, with the reason printed) when Xvfb or the
# window manager is not installed, so that a machine without X never passes these silently.
set -u
driver=$1 script=$2 work=$3 wm=$4

for tool in Xvfb xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done
case $wm in
  none) wm_command=() ;;
  # A window manager that grants full screen and gives every other window the whole desktop
  # below its title bar, whatever size the window asked for.
  matchbox) wm_command=(matchbox-window-manager -use_titlebar yes) ;;
  # A window manager that keeps a window at the size it asks for, and a window of fixed size at
  # that size, and grants full screen when asked.
  openbox) wm_command=(openbox --sm-disable) ;;
  *)
    echo "unknown window manager: $wm"
    exit 2
    ;;
esac
if [ ${#wm_command[@]} -gt 0 ] && ! command -v "${wm_command[0]}" >/dev/null 2>&1; then
  echo "skipped: ${wm_command[0]} is not installed (tools/install-deps.sh installs it)"
  exit 77
fi

tmp=$(mktemp -d)
xvfb_pid="" wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

. "$(dirname "$0")/../../../tools/start-xvfb.sh"
start_xvfb "$tmp" || exit 1

# Waits up to 5 s for a command to succeed.
wait_for() {
  for _ in $(seq 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

if [ ${#wm_command[@]} -gt 0 ]; then
  # Started again once or twice when it gives up at once, as it may when the machine is loaded.
  for _ in 1 2 3; do
    "${wm_command[@]}" >"$tmp/wm.log" 2>&1 &
    wm_pid=$!
    wait_for wm_ready && break
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
    wm_pid=""
  done
  if [ -z "$wm_pid" ]; then
    echo "the window manager did not start:"
    cat "$tmp/wm.log"
    exit 1
  fi
fi

# While the game runs, its window is watched: it must be a normal top-level window, never one
# transient for another (which window managers take for a dialog).
(
  while :; do
    if xprop -name Velmarra WM_NAME >/dev/null 2>&1; then
      touch "$tmp/seen"
      xprop -name Velmarra WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && touch "$tmp/transient"
    fi
    sleep 0.1
  done
) &
watch_pid=$!

# The server's process is named for a run that ends the server under the game ("display end").
VELMARRA_X_SERVER_PID=$xvfb_pid SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$driver" "$script" "$work"
result=$?
kill "$watch_pid" 2>/dev/null
wait "$watch_pid" 2>/dev/null
if [ "$result" -eq 0 ] && [ ! -e "$tmp/seen" ]; then
  echo "the game's window was never seen on the X server"
  result=1
fi
if [ -e "$tmp/transient" ]; then
  echo "the game's window is marked transient for another window"
  result=1
fi
exit "$result"
