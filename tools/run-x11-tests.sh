#!/usr/bin/env bash
# Runs test programs on X servers of their own (Xvfb), as many at a time as there are cores:
#   run-x11-tests.sh [--window-manager] <program>...
# Each program gets a server with a number of its own and settings and data folders of its own, so
# that programs running side by side never share a display or a file; with --window-manager, openbox manages the server's windows. The output of a
# program that fails is printed; the script fails when any program does.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wrapper=()
if [ "${1:-}" = "--window-manager" ]; then
  wrapper=("$here/with-window-manager.sh")
  shift
fi
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
slots=$(nproc)
failed=0
pids=()
names=()
finish_first() {
  if ! wait "${pids[0]}"; then
    failed=1
    echo "FAILED on X11: ${names[0]}"
    cat "$logs/$(basename "${names[0]}").log"
  fi
  pids=("${pids[@]:1}")
  names=("${names[@]:1}")
}
server=$((100 + $$ % 400))
for program in "$@"; do
  server=$((server + 1))
  home="$logs/$(basename "$program").home"
  mkdir -p "$home/config" "$home/data"
  XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    xvfb-run -a -n "$server" "${wrapper[@]}" "./$program" --gtest_brief=1 \
    > "$logs/$(basename "$program").log" 2>&1 &
  pids+=($!)
  names+=("$program")
  [ ${#pids[@]} -ge "$slots" ] && finish_first
done
while [ ${#pids[@]} -gt 0 ]; do finish_first; done
exit $failed
