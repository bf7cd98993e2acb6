#!/usr/bin/env bash
# Installs what is missing, checks the format of every source, then builds and runs every test:
#   1. the unit and integration tests, in a Release build with GCC (the tests themselves are
#      compiled unoptimised, a folder a few merged sources at a time: the build is most of CI):
#      each suite in a process of its own, and each test program whole, once in its own order
#      and once shuffled (the seed is printed; VELMARRA_TEST_SEED=<seed> replays that order);
#   2. the benches of that build on tiny counts (--smoke), so that they keep building and
#      working; no figure is judged;
#   3. the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, in a clang build
#      that also makes the fuzz targets;
#   4. every file parser's fuzz target (libFuzzer) for a short, fixed time, several at once.
# Exits non-zero on any failure; the last lines of each failed test (tools/failed-test-ends.sh)
# then close the log. JOBS (default: the core count) sets how many builds, tests and fuzz targets
# run at once.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh
# A build folder made here is made for Ninja (one made before keeps the generator it has).
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}

export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
JOBS=${JOBS:-$(nproc)}
FUZZ_SECONDS=${FUZZ_SECONDS:-10}
# The shuffled runs' seed: given, or taken from the commit, so that a run of the same commit
# shuffles the same way.
if [ -z "${VELMARRA_TEST_SEED:-}" ]; then
  VELMARRA_TEST_SEED=$(( 16#$( (git rev-parse HEAD 2>/dev/null || echo 1) | cut -c1-4) ))
fi
export VELMARRA_TEST_SEED

echo "== format (clang-format-14, the root .clang-format)"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror

# Warnings are errors here (VELMARRA_WERROR), never in a player's build.
echo "== tests (shuffled runs with seed $VELMARRA_TEST_SEED: VELMARRA_TEST_SEED=$VELMARRA_TEST_SEED replays them)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMARRA_WERROR=ON >/dev/null
cmake --build build -j"$JOBS"
ctest --test-dir build --output-on-failure -j"$JOBS" || { status=$?; tools/failed-test-ends.sh build; exit $status; }

echo "== benches, smoke mode (tiny counts: they keep working; no figure is judged)"
bench/run-all.sh build/bin --smoke

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer (clang, with the fuzz targets; seed $VELMARRA_TEST_SEED)"
# Line tables are all a sanitizer's report needs, at a fraction of full debug information's cost.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1" \
  -DCMAKE_C_FLAGS_DEBUG="-gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only" \
  -DVELMARRA_FUZZ=ON -DVELMARRA_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-fuzz --output-on-failure -j"$JOBS" ||
  { status=$?; tools/failed-test-ends.sh build-fuzz; exit $status; }

echo "== fuzz targets (${FUZZ_SECONDS} s each, ${JOBS} at a time)"
rm -rf fuzz-out/results
mkdir -p fuzz-out/results
fuzz_one() {
  local fuzzer=$1 name corpus seeds dict=()
  name=$(basename "$fuzzer")
  corpus="fuzz-out/${name#fuzz_}"
  seeds="tests/fuzz/corpus/${name#fuzz_}"
  mkdir -p "$corpus"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  # A parser's dictionary, when it has one: tests/fuzz/<parser>.dict.
  [ -f "tests/fuzz/${name#fuzz_}.dict" ] && dict=(-dict="tests/fuzz/${name#fuzz_}.dict")
  if "$fuzzer" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 "${dict[@]}" \
       -print_final_stats=0 -artifact_prefix="fuzz-out/$name-" "$corpus" >"fuzz-out/$name.log" 2>&1; then
    touch "fuzz-out/results/$name.passed"
  else
    touch "fuzz-out/results/$name.failed"
  fi
}
for fuzzer in build-fuzz/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
  echo "-- $(basename "$fuzzer")"
  fuzz_one "$fuzzer" &
done
wait
for failed in fuzz-out/results/*.failed; do
  [ -e "$failed" ] || continue
  name=$(basename "$failed" .failed)
  echo "-- $name failed:"
  tail -n 60 "fuzz-out/$name.log"
done
passed=$(find fuzz-out/results -name '*.passed' | wc -l)
failed=$(find fuzz-out/results -name '*.failed' | wc -l)
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
