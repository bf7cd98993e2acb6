#!/usr/bin/env bash
# Runs every bench of a build once, offscreen with the dummy audio driver, and prints one table:
# a row per figure with its value, its reference measured in the same run, their ratio and the
# goal. The head gives the core count and the GL renderer. Options go to every bench; with
# --smoke each runs tiny counts, so that the benches keep building and working (CI), and no
# figure is judged. Exits non-zero when a bench fails (a correctness check, or a crash).
#
# When Xvfb is installed the game-frame bench runs once more on a real X server (a fresh Xvfb,
# SDL's X11 video driver), its rows marked "on X", so that the offscreen path is not the only
# one measured.
#
# The blits and the game frame run again with llvmpipe on 2, 4 and 8 threads (LP_NUM_THREADS,
# the process held to as many cores with taskset; ours and SDL2's still side by side in one
# process), their rows marked "on N threads"; a count above the machine's cores is skipped with
# a note. On 4 threads and more the goal is ours <= 1.0 x SDL2's.
#
#   bench/run-all.sh <folder of the executables> [--smoke]
set -uo pipefail
bin=${1:?usage: bench/run-all.sh <folder of the executables> [--smoke]}
shift
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy

BENCHES=(blit_bench frame_bench pathfinder_bench simulation_bench startup_bench memory_bench)

tab=$'\t'
rows=()
launcher=() # what a bench is started through (taskset)
goal=""     # the ratio goal that replaces the bench's own, when set
renderer="unknown"
failed=()
# run_bench <bench> <figure suffix> [options]: runs one bench, gathering its rows.
run_bench() {
  local bench=$1 suffix=$2 output status line
  shift 2
  echo "== $bench$suffix $*"
  if [ ! -x "$bin/$bench" ]; then
    echo "$bench: not built in $bin"
    failed+=("$bench$suffix")
    return
  fi
  output=$("${launcher[@]}" "$bin/$bench" "$@" 2>&1)
  status=$?
  while IFS= read -r line; do
    case "$line" in
      ROW$'\t'*)
        line=${line#ROW"$tab"}
        [ -n "$goal" ] && line=${line/"<= 0.8 (ours / SDL2)"/"$goal"}
        rows+=("${line%%"$tab"*}$suffix$tab${line#*"$tab"}") ;;
      INFO$'\t'"GL renderer"$'\t'*) [ -z "$suffix" ] && renderer=${line##*$'\t'} ;;
      *) echo "   $line" ;;
    esac
  done <<<"$output"
  if [ "$status" -ne 0 ]; then
    echo "$bench$suffix: failed (exit $status)"
    failed+=("$bench$suffix")
  fi
}

# Unpinned, llvmpipe draws with a thread per core: the goal follows the machine's cores.
[ "$(nproc)" -ge 4 ] && goal="<= 1.0 (ours / SDL2)"
for bench in "${BENCHES[@]}"; do
  run_bench "$bench" "" "$@"
done
goal=""

# The blits and the game frame on a rasteriser of so many threads.
for threads in 2 4 8; do
  if [ "$(nproc --all)" -lt "$threads" ]; then
    echo "== blit_bench, frame_bench on $threads threads: skipped, the machine has $(nproc --all) cores"
    continue
  fi
  launcher=(taskset -c "0-$((threads - 1))")
  [ "$threads" -ge 4 ] && goal="<= 1.0 (ours / SDL2)"
  for bench in blit_bench frame_bench; do
    LP_NUM_THREADS=$threads run_bench "$bench" " on $threads threads" "$@"
  done
  launcher=()
  goal=""
done

# The game frame on a real X server, when one can be started.
if command -v Xvfb >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1; then
  xtmp=$(mktemp -d)
  . "$(dirname "$0")/../tools/start-xvfb.sh"
  if start_xvfb "$xtmp"; then
    [ "$(nproc)" -ge 4 ] && goal="<= 1.0 (ours / SDL2)"
    SDL_VIDEODRIVER=x11 run_bench frame_bench " on X" "$@"
    goal=""
  else
    failed+=("frame_bench on X")
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  rm -rf "$xtmp"
else
  echo "== frame_bench on X: skipped, Xvfb or xprop is not installed (tools/install-deps.sh installs them)"
fi

echo
echo "Benches: $(nproc) cores, GL renderer: $renderer${1:+ ($*: figures not judged)}"
printf '%-58s %10s %10s %7s  %s\n' figure value reference ratio target
for row in "${rows[@]}"; do
  IFS=$'\t' read -r figure value reference ratio target <<<"$row"
  printf '%-58s %10s %10s %7s  %s\n' "$figure" "$value" "$reference" "$ratio" "$target"
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
