#!/usr/bin/env bash
# The window-manager wrapper on an X server of its own: an openbox that exits at once, or one that
# never becomes ready, fails the run with a message that says which (the command never runs); the
# real openbox gets ready and the command runs with ZV_WINDOW_MANAGER set.
#   with_window_manager_test.sh <path of with-window-manager.sh>
set -uo pipefail
wrapper=$1
fakes=$(mktemp -d)
trap 'rm -rf "$fakes"' EXIT
mkdir "$fakes/exits" "$fakes/hangs"
printf '#!/bin/sh\nexit 0\n' > "$fakes/exits/openbox"
printf '#!/bin/sh\nexec sleep 600\n' > "$fakes/hangs/openbox"
chmod +x "$fakes/exits/openbox" "$fakes/hangs/openbox"
failed=0

# Runs the wrapper with a fake openbox first on the PATH; expects exit 1 and the message.
expect_failure() {
  local fake=$1 message=$2 output status
  output=$(PATH="$fakes/$fake:$PATH" ZV_WINDOW_MANAGER_WAIT=1 \
           xvfb-run -a "$wrapper" echo "the command ran" 2>&1)
  status=$?
  if [ "$status" -ne 1 ] || ! grep -qF "$message" <<<"$output" ||
     grep -qF "the command ran" <<<"$output"; then
    echo "openbox that $fake: exit $status, output: $output"
    failed=1
  fi
}
expect_failure exits "with-window-manager: openbox exited before it was ready"
expect_failure hangs "with-window-manager: openbox was not ready after 1 s"

output=$(xvfb-run -a "$wrapper" sh -c 'echo "managed by $ZV_WINDOW_MANAGER"' 2>&1)
status=$?
if [ "$status" -ne 0 ] || ! grep -qx "managed by openbox" <<<"$output"; then
  echo "real openbox: exit $status, output: $output"
  failed=1
fi
exit "$failed"
