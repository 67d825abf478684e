#!/usr/bin/env bash
# End to end: start the real program under the test run's X server in a fresh
# folder, find its window, take a screenshot that is not blank, send SIGTERM
# and expect exit status 0.
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin "$1"
printf 'SUPPRESS_DEMO = 1\n' > userset.dat

e2e_start
e2e_main_window
# The first picture may come before the window has painted.
COLOURS=0
for _ in $(seq 1 40); do
  sleep 0.25
  import -window "$WIN" "$WORK/shot.png" 2>/dev/null || continue
  COLOURS="$(convert "$WORK/shot.png" -format '%k' info:)"
  [ "${COLOURS:-0}" -ge 2 ] && break
done
echo "window $WIN, screenshot with $COLOURS colours"
if [ "${COLOURS:-0}" -lt 2 ]; then
  fail "screenshot is blank"
fi
if [ -n "${VX_E2E_SHOT:-}" ]; then cp "$WORK/shot.png" "$VX_E2E_SHOT"; fi

e2e_quit
