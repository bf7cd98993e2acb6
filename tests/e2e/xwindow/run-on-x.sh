#!/usr/bin/env bash
# Plays a run script on a real X server: a fresh Xvfb of 1024 x 768 (the desktop), with a
# window manager or without one (tools/start-xvfb.sh says what each does), and the driver on
# SDL's X11 video driver.
#
#   run-on-x.sh <driver> <script> <run folder> none|matchbox|openbox
#
# Exits with the driver's code; 77 (a skip for CTest, with the reason printed) when Xvfb or the
# window manager is not installed, so that a machine without X never passes these silently.
set -u
driver=$1 script=$2 work=$3 wm=$4

. "$(dirname "$0")/../../../tools/start-xvfb.sh"
start_x "$wm"
tmp=$x_folder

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
# A failed run says how the server stood then: an end or a refusal of the server's own is told
# apart from the game's.
if [ "$result" -ne 0 ]; then
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "the X server on $DISPLAY is gone"
  elif xprop -root >/dev/null 2>&1; then
    echo "the X server on $DISPLAY still runs and answers"
  else
    echo "the X server on $DISPLAY still runs and does not answer"
  fi
  echo "the X server's log:"
  tail -n 20 "$tmp/xvfb.log"
fi
if [ -e "$tmp/transient" ]; then
  echo "the game's window is marked transient for another window"
  result=1
fi
exit "$result"
