#!/bin/sh
# Plays a run script with the game installed elsewhere, as a packager or a player might install
# it: the driver (the game with its scripted player) and the data/ and splash/ folders beside it
# (a tree of links to the build's own) in INSTALL, a folder made anew whose path may hold any
# names. Each GIANT names a file below INSTALL ("data/sounds/MainMenu.ogg") that is made a sparse
# file of three gigabytes (nothing on the disk) in place of the one installed.
#
#   run-installed.sh DRIVER SCRIPT RUN_FOLDER INSTALL [GIANT...]
set -eu
if [ $# -lt 4 ]; then
    echo "usage: run-installed.sh DRIVER SCRIPT RUN_FOLDER INSTALL [GIANT...]" >&2
    exit 2
fi
driver=$1
script=$2
run=$3
install=$4
shift 4
bin=$(cd "$(dirname "$driver")" && pwd)
name=$(basename "$driver")

rm -rf "$install"
mkdir -p "$install"
# The driver finds its data beside itself (its own path, which a link would not give).
ln "$bin/$name" "$install/$name" 2>/dev/null || cp "$bin/$name" "$install/$name"
cp -rs "$bin/data" "$bin/splash" "$install/"
for giant in "$@"; do
    rm -f "$install/$giant"
    truncate -s 3G "$install/$giant"
done
exec "$install/$name" "$script" "$run"
