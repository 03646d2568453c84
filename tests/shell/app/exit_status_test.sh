#!/bin/sh
# The program's exit status beside a copy already running: a start that hands its notebook to the
# running copy ends with 0, and so do /SETUP and /UNINSTALLER, which do their work all the same;
# a registration that cannot be written ends with 1 and says why.
# Usage: exit_status_test.sh PROGRAM NOTEBOOK WORK_FOLDER
program=$1
notebook=$2
work=$3
rm -rf "$work"
mkdir -p "$work/runtime" "$work/data" || exit 1
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data/" QT_QPA_PLATFORM=offscreen LC_ALL=C
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

"$program" /NoSplash >"$work/running.log" 2>&1 &
running=$!
tries=0
until ls "$work/runtime" | grep -q '\.sock$'; do
  tries=$((tries + 1))
  if [ $tries -gt 600 ] || ! kill -0 $running 2>/dev/null; then
    echo "the first copy did not come up"
    cat "$work/running.log"
    kill $running 2>/dev/null
    exit 1
  fi
  sleep 0.1
done

# expect STATUS DESCRIPTION ARGUMENTS...: runs a second copy and checks its exit status.
expect() {
  wanted=$1
  shift
  what=$1
  shift
  "$program" "$@" >"$work/out.log" 2>&1
  status=$?
  [ "$status" = "$wanted" ] || fail "$what: exit status $status, not $wanted: $(cat "$work/out.log")"
}

entry="$work/data/applications/zorvanta.desktop"
expect 0 "a notebook handed over" "$notebook"
expect 0 "/SETUP" /SETUP
[ -f "$entry" ] || fail "/SETUP wrote no desktop entry"
expect 0 "/UNINSTALLER" /UNINSTALLER
[ -e "$entry" ] && fail "/UNINSTALLER left the desktop entry"
: >"$work/not-a-folder"
XDG_DATA_HOME="$work/not-a-folder/" expect 1 "/SETUP into a file" /SETUP
grep -q "The desktop registration could not be written in $work/not-a-folder/." "$work/out.log" ||
  fail "/SETUP into a file said: $(cat "$work/out.log")"

kill $running
wait $running 2>/dev/null
[ $failures = 0 ] && echo "exit statuses as expected"
exit $failures
