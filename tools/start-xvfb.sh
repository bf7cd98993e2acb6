# Sourced by the scripts that run the game on a real X server (tests/e2e/xwindow/run-on-x.sh,
# tests/engine/run-on-xvfb.sh, bench/run-all.sh). start_xvfb <folder> starts a fresh Xvfb of
# 1024 x 768, its display number and log kept in the folder, sets xvfb_pid and exports DISPLAY
# once the server answers; it returns 1, with the server's log printed, when the server does not
# start or does not answer. The server stays as it is under the programs run on it: it never
# resets when its last client leaves (-noreset, as in tests/support/engine/XServerOfItsOwn.h).
#
# window_manager_command <window manager> sets wm_command, the command that starts it (none for
# none); it returns 1 for a name it does not know. missing_x_tool <window manager> prints why
# the runs on X cannot be made here (Xvfb, xprop, xwininfo, xev or that window manager is not
# installed) and returns 0 then, 1 when they can. start_window_manager <folder> <window manager>
# starts the window manager on the server, its log kept in the folder, sets wm_pid and returns
# once it has framed and shown a probe window, so that it handles the windows of the program run
# next; 1, with its log printed, when it does not.
# The window managers: none; matchbox, which grants full screen and gives every other window
# the whole desktop below its title bar, whatever size the window asked for; openbox, which
# keeps a window at the size it asks for, and a window of fixed size at that size, and grants
# full screen when asked.
#
# start_x <window manager>, for a script that runs a program on X, does all that: it sets
# x_folder, a temporary folder that goes, with the server and the window manager, when the
# script exits; it exits the script with 2 for an unknown window manager, 77 (a skip for CTest,
# with the reason printed) when a tool is missing, so that a machine without X never passes
# silently, and 1 when the server or the window manager does not start.

start_xvfb() {
  local folder=$1
  # Xvfb picks a free display (through its own lock files, so that servers started at once each
  # get their own) and writes its number once it accepts clients. Without -noreset it resets
  # when its last client leaves, as the check below leaves: a program connecting during that
  # reset was refused (13 of 60 connections made right after such a check).
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$folder/display" 2>"$folder/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$folder/display" ] && break
    sleep 0.05
  done
  if [ ! -s "$folder/display" ]; then
    echo "Xvfb did not start:"
    cat "$folder/xvfb.log"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$folder/display")"
  # A guard: that the server answers before the program runs.
  for _ in $(seq 100); do
    xprop -root >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "the X server on $DISPLAY does not answer:"
  cat "$folder/xvfb.log"
  return 1
}

window_manager_command() {
  case $1 in
    none) wm_command=() ;;
    matchbox) wm_command=(matchbox-window-manager -use_titlebar yes) ;;
    openbox) wm_command=(openbox --sm-disable) ;;
    *) return 1 ;;
  esac
}

missing_x_tool() {
  local tool
  window_manager_command "$1" || return 1
  for tool in Xvfb xprop xwininfo xev "${wm_command[@]:0:1}"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is not installed (tools/install-deps.sh installs it)"
      return 0
    fi
  done
  return 1
}

# Whether the probe's window is in a frame of the window manager's (its parent is not the root
# window) and shows.
probe_is_framed() {
  local tree
  tree=$(xwininfo -children -name velmarra-wm-probe 2>/dev/null) || return 1
  [ "$(sed -n 's/^ *Root window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")" != \
    "$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")" ] &&
    xwininfo -name velmarra-wm-probe 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Whether the window manager, which says it manages the screen, handles a window's map request:
# a probe window (xev's) is mapped, and must come back framed and showing within 200 looks 50 ms
# apart: 10 s of sleeps, and each look's own xprop and xwininfo runs add about as much again (a
# probe never framed was given up after 23 s on a machine with other builds running); the probe
# then goes. Saying so is not enough: openbox says it while it is still starting, keeps the map
# requests that come meanwhile in a queue of its own, and handles that queue only when a later
# event wakes it (a program's window mapped then stayed unmapped until the test gave up). A
# property changed on the root window at each look is that event.
window_manager_frames_a_window() {
  local probe look framed=1
  xev -name velmarra-wm-probe >/dev/null 2>&1 &
  probe=$!
  for look in $(seq 200); do
    xprop -root -f _VELMARRA_WM_PROBE 32c -set _VELMARRA_WM_PROBE "$look" 2>/dev/null
    if probe_is_framed; then
      framed=0
      break
    fi
    sleep 0.05
  done
  kill "$probe" 2>/dev/null
  wait "$probe" 2>/dev/null
  xprop -root -remove _VELMARRA_WM_PROBE 2>/dev/null
  # The probe's window goes with its connection: none of it is left for the program run next.
  for _ in $(seq 100); do
    xwininfo -name velmarra-wm-probe >/dev/null 2>&1 || return $framed
    sleep 0.05
  done
  return 1
}

start_window_manager() {
  local folder=$1
  wm_pid=""
  window_manager_command "$2" || return 1
  [ ${#wm_command[@]} -eq 0 ] && return 0
  # Started again once or twice when it gives up at once, as it may when the machine is loaded.
  for _ in 1 2 3; do
    # The server keeps what a window manager ended before left on the root window (it does not
    # reset): its word that it manages the screen goes, so that only this one's counts.
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
    "${wm_command[@]}" >"$folder/wm.log" 2>&1 &
    wm_pid=$!
    # Up to 5 s for it to say on the root window that it manages the screen: it holds the root
    # window's map requests by then (SubstructureRedirect), so that the probe's come to it.
    for _ in $(seq 100); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        window_manager_frames_a_window && return 0
        echo "the window manager did not frame a probe window and let it go:"
        cat "$folder/wm.log"
        return 1
      fi
      sleep 0.05
    done
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
    wm_pid=""
  done
  echo "the window manager did not start:"
  cat "$folder/wm.log"
  return 1
}

start_x() {
  if ! window_manager_command "$1"; then
    echo "unknown window manager: $1"
    exit 2
  fi
  missing_x_tool "$1" && exit 77
  x_folder=$(mktemp -d)
  xvfb_pid="" wm_pid=""
  trap stop_x EXIT
  start_xvfb "$x_folder" || exit 1
  start_window_manager "$x_folder" "$1" || exit 1
}

stop_x() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$x_folder"
}
