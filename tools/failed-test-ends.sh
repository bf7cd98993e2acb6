#!/usr/bin/env bash
# After a CTest run that failed: for each test that failed, the GoogleTest test it was running
# when it ended (a "[ RUN ]" line with no result after it: a crash, an abort, a sanitizer's
# report) and the last lines of its output. A long test program's report of what killed it
# then stands at the end of the log, however much the program printed before it.
#
#   tools/failed-test-ends.sh <build folder> [lines, default 60]
set -uo pipefail
log="$1/Testing/Temporary/LastTest.log"
lines=${2:-60}
[ -f "$log" ] || exit 0
awk -v lines="$lines" '
  / Testing: / && !inOutput { name = substr($0, index($0, "Testing: ") + 9) }
  /^Output:$/ { inOutput = 1; n = 0; running = ""; next }
  inOutput && /^-+$/ && n == 0 { next }
  inOutput && $0 == "<end of output>" { inOutput = 0; next }
  inOutput {
    kept[n % lines] = $0; n++
    if ($0 ~ /^\[ RUN      \] /) running = substr($0, 14)
    else if ($0 ~ /^\[       OK \] |^\[  FAILED  \] |^\[  SKIPPED \] /) running = ""
    next
  }
  /^Test Failed\.$/ {
    print "-- " name ": ended inside " (running == "" ? "no test" : running) "; its last lines:"
    for (i = (n > lines ? n - lines : 0); i < n; i++) print "   " kept[i % lines]
  }
' "$log"
