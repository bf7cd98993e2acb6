# Sourced by the scripts that run the game on a real X server (tests/e2e/xwindow/run-on-x.sh,
# bench/run-all.sh). start_xvfb <folder> starts a fresh Xvfb of 1024 x 768, its display number
# and log kept in the folder, sets xvfb_pid and exports DISPLAY once the server answers; it
# returns 1, with the server's log printed, when the server does not start or does not answer.

start_xvfb() {
  local folder=$1
  # Xvfb picks a free display and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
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
  # The server says its number a moment before every client is let in on a busy machine.
  for _ in $(seq 100); do
    xprop -root >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "the X server on $DISPLAY does not answer:"
  cat "$folder/xvfb.log"
  return 1
}
