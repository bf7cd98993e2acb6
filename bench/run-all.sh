#!/usr/bin/env bash
# Runs every bench of a build once, offscreen with the dummy audio driver, and prints one table:
# a row per figure with its value, its reference measured in the same run, their ratio and the
# goal. The head gives the core count and the GL renderer. Options go to every bench; with
# --smoke each runs tiny counts, so that the benches keep building and working (CI), and no
# figure is judged. Exits non-zero when a bench fails (a correctness check, or a crash).
#
#   bench/run-all.sh <folder of the executables> [--smoke]
set -uo pipefail
bin=${1:?usage: bench/run-all.sh <folder of the executables> [--smoke]}
shift
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy

BENCHES=(blit_bench frame_bench pathfinder_bench simulation_bench startup_bench memory_bench)

rows=()
renderer="unknown"
failed=()
for bench in "${BENCHES[@]}"; do
  echo "== $bench $*"
  if [ ! -x "$bin/$bench" ]; then
    echo "$bench: not built in $bin"
    failed+=("$bench")
    continue
  fi
  output=$("$bin/$bench" "$@" 2>&1)
  status=$?
  while IFS= read -r line; do
    case "$line" in
      ROW$'\t'*) rows+=("${line#ROW$'\t'}") ;;
      INFO$'\t'"GL renderer"$'\t'*) renderer=${line##*$'\t'} ;;
      *) echo "   $line" ;;
    esac
  done <<<"$output"
  if [ "$status" -ne 0 ]; then
    echo "$bench: failed (exit $status)"
    failed+=("$bench")
  fi
done

echo
echo "Benches: $(nproc) cores, GL renderer: $renderer${1:+ ($*: figures not judged)}"
printf '%-52s %10s %10s %7s  %s\n' figure value reference ratio target
for row in "${rows[@]}"; do
  IFS=$'\t' read -r figure value reference ratio target <<<"$row"
  printf '%-52s %10s %10s %7s  %s\n' "$figure" "$value" "$reference" "$ratio" "$target"
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
