#!/usr/bin/env bash
# Runs test programs on X servers of their own (Xvfb), as many at a time as there are cores:
#   run-x11-tests.sh <program>... [--window-manager <program>...]
# The programs after --window-manager run with openbox managing their server's windows. Each
# program gets a server with a number of its own and settings and data folders of its own, so
# that programs running side by side never share a display or a file. They start in the order
# given, a new one as soon as any ends, so that a long program never holds back the ones behind
# it. The output of a program that fails is printed; the script fails when any program does.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wrapper=()
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
slots=$(nproc)
failed=0
declare -A running=()
# Waits for whichever program ends first.
finish_any() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  local run=${running[$pid]}
  unset "running[$pid]"
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "FAILED on X11: ${run%-*}"
    cat "$logs/$run.log"
  fi
}
server=$((100 + $$ % 400))
for program in "$@"; do
  if [ "$program" = "--window-manager" ]; then
    wrapper=("$here/with-window-manager.sh")
    continue
  fi
  [ ${#running[@]} -ge "$slots" ] && finish_any
  server=$((server + 1))
  run="$(basename "$program")-$server"
  mkdir -p "$logs/$run/config" "$logs/$run/data"
  XDG_CONFIG_HOME="$logs/$run/config" XDG_DATA_HOME="$logs/$run/data" \
    xvfb-run -a -n "$server" "${wrapper[@]}" "./$program" --gtest_brief=1 \
    > "$logs/$run.log" 2>&1 &
  running[$!]=$run
done
while [ ${#running[@]} -gt 0 ]; do finish_any; done
exit $failed
