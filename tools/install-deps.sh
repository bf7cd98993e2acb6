#!/usr/bin/env bash
# Installs every Debian 12 package the build, the game and the tests need.
# Idempotent: only packages that are missing are installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev clang-format-14
  libsdl2-dev libx11-dev libxau-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  liblua5.1-0-dev
  libtinyxml-dev
  libdumb1-dev
  libvorbis-dev libogg-dev
  libfreetype-dev
  libpng-dev libjpeg-dev libopenjp2-7-dev zlib1g-dev
  fonts-dejavu-core fonts-liberation2
  libgtest-dev libgmock-dev libbenchmark-dev
  # The window's tests on a real X server: the server, a window manager that grants full screen
  # and resizes windows, one that keeps a window at its size, and x11-utils (xprop, xwininfo and
  # xev) to see them started and handling windows.
  xvfb matchbox-window-manager openbox x11-utils
)

# One query for them all: a package that is not installed is missing.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" { sub(/:.*/, "", $1); print $1 }' || true)
missing=()
for p in "${PACKAGES[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
