#!/usr/bin/env bash
# Runs a command on the X server named by DISPLAY with openbox managing its windows, as on a
# person's desktop: the window manager decorates, stacks and focuses them. ZV_WINDOW_MANAGER
# tells the tests that it is there.
#
# The command starts only once openbox is really ready: it has named its check window and
# announced the hints Qt asks for (_NET_ACTIVE_WINDOW among them). On a loaded machine that can
# take many seconds; if it never happens the run fails with a message instead of running the
# tests against a half-started window manager.
#
# An openbox that exits before it is ready (as one did once on a loaded two-core machine) is
# started again, up to three times in all; the last one's own words are printed with the failure.
set -euo pipefail
wm_log=$(mktemp)
wm=
trap 'kill "$wm" 2>/dev/null || true; rm -f "$wm_log"' EXIT
starts=0
wait_seconds=${ZV_WINDOW_MANAGER_WAIT:-120}
# Each openbox started gets the whole wait to become ready.
start_openbox() {
  starts=$((starts + 1))
  deadline=$((SECONDS + wait_seconds))
  openbox --sm-disable >"$wm_log" 2>&1 &
  wm=$!
}
start_openbox

window_manager_ready() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*' | head -n 1) || return 1
  [ -n "$check" ] || return 1
  xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q '"' || return 1
  xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_ACTIVE_WINDOW'
}

until window_manager_ready; do
  if ! kill -0 "$wm" 2>/dev/null; then
    if [ "$starts" -lt 3 ]; then
      sleep 1
      start_openbox
      continue
    fi
    echo "with-window-manager: openbox exited before it was ready" >&2
    sed 's/^/  openbox: /' "$wm_log" >&2
    exit 1
  fi
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "with-window-manager: openbox was not ready after ${wait_seconds} s" >&2
    exit 1
  fi
  sleep 0.1
done
ZV_WINDOW_MANAGER=openbox "$@"
