#!/usr/bin/env bash
# Prints the slowest tests of the last run: slowest-tests.sh <build folder> [count]. Reads the
# results every test process writes to <build folder>/test-results.
set -euo pipefail
results="$1/test-results"
count="${2:-10}"
[ -d "$results" ] || { echo "no test results in $results"; exit 0; }
cat "$results"/*.xml 2>/dev/null |
  sed -n 's/.*<testcase name="\([^"]*\)".*time="\([0-9.]*\)".*classname="\([^"]*\)".*/\2 \3.\1/p' |
  sort -rn | awk -v count="$count" 'NR <= count { printf "   %8.2f s  %s\n", $1, $2 }'
