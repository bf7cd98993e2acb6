#!/usr/bin/env bash
# The loading screen's threads under ThreadSanitizer: builds the engine and screens tests with
# clang and -fsanitize=thread in build-tsan/, then runs the tests of the load pool, of what it
# reads ahead (pictures, textures, sounds, refused files), of the loading screen and of the
# splash pictures read ahead while the window opens. Not part of
# run-tests.sh (a third whole build does not fit CI's time); run it after changing them.
#
#   tools/tsan-loading.sh
set -euo pipefail
cd "$(dirname "$0")/.."

export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
# A build folder made here is made for Ninja (one made before keeps the generator it has).
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
JOBS=${JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="-O1 -fsanitize=thread" -DCMAKE_CXX_FLAGS="-O1 -fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_C_FLAGS_DEBUG="-gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only" >/dev/null
cmake --build build-tsan -j"$JOBS" --target engine_tests screens_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
build-tsan/bin/engine_tests \
  --gtest_filter='KLoadPool*:FileProblemLog*:KGraphicGLTest.PicturesReadOrMadeAhead*:KSoundTest.SoundsReadAhead*'
build-tsan/bin/screens_tests --gtest_filter='LoadingTest*:SplashTest.PicturesDecodedAhead*'
