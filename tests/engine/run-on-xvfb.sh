#!/usr/bin/env bash
# Runs a command on a fresh Xvfb of 1024 x 768 without a window manager, on SDL's X11 video
# driver: run-on-xvfb.sh <program> <arguments...>. Exits with the program's code; 77 (a skip
# for CTest, with the reason printed) when Xvfb is not installed.
set -u
for tool in Xvfb xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done

tmp=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

. "$(dirname "$0")/../../tools/start-xvfb.sh"
start_xvfb "$tmp" || exit 1
SDL_VIDEODRIVER=x11 "$@"
