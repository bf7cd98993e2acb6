#!/usr/bin/env bash
# Installs what is missing, builds the game with its sample data (nothing else: the tests and the
# benches are run-tests.sh's and run-benches.sh's) and starts it. A build that is up to date
# starts the game at once.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
if [ ! -x build/bin/velmarra ]; then
  echo "First start: building the game and its sample data, which takes a few minutes" \
    "(about 1 on 8 cores, 3 on 2). The game starts when the build is done."
fi
# Configured once, for Ninja (a build folder made before keeps the generator it has); the build
# itself configures again when a CMakeLists.txt has changed.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target velmarra -j"$(nproc)"
exec ./build/bin/velmarra "$@"
