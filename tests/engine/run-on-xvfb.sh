#!/usr/bin/env bash
# Runs a test program on a fresh Xvfb of 1024 x 768, on SDL's X11 video driver, without a window
# manager or with one (tools/start-xvfb.sh says what each does):
#
#   run-on-xvfb.sh [--wm none|matchbox|openbox] <program> <arguments...>
#
# Exits with the program's code; 77 (a skip for CTest, with the reason printed) when Xvfb or the
# window manager is not installed.
set -u
wm=none
if [ "${1:-}" = --wm ]; then
  wm=$2
  shift 2
fi
. "$(dirname "$0")/../../tools/start-xvfb.sh"
start_x "$wm"
SDL_VIDEODRIVER=x11 "$@"
