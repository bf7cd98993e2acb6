#!/usr/bin/env bash
# Runs a test program's tests in a temporary folder of their own (TMPDIR) and fails when
# anything is left in it afterwards: a test, or a death test's child, that makes a temporary
# file or folder and ends without removing it.
#
#   leaves-no-temporaries.sh <test program> <gtest filter>
set -uo pipefail
program=$1 filter=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
TMPDIR=$tmp "$program" --gtest_filter="$filter" || exit 1
left=$(find "$tmp" -mindepth 1 -maxdepth 1 -printf '%f\n')
if [ -n "$left" ]; then
  echo "left in the temporary folder after the tests ($filter):"
  echo "$left"
  exit 1
fi
