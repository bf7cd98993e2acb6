#!/usr/bin/env bash
# Installs what is missing, builds the game and its benches in Release (-O2, no sanitizers) in
# build-bench/, and runs every bench once on the generated sample data, offscreen with the dummy
# audio driver, printing one table (bench/run-all.sh). "--smoke" runs tiny counts instead.
#
#   ./run-benches.sh [--smoke]
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh
# A build folder made here is made for Ninja (one made before keeps the generator it has).
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build build-bench -j"$(nproc)" --target benches
exec bench/run-all.sh build-bench/bin "$@"
