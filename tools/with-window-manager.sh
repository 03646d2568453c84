#!/usr/bin/env bash
# Runs a command on the X server named by DISPLAY with openbox managing its windows, as on a
# person's desktop: the window manager decorates, stacks and focuses them. ZV_WINDOW_MANAGER
# tells the tests that it is there.
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
ZV_WINDOW_MANAGER=openbox "$@"
