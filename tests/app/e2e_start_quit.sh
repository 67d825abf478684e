#!/usr/bin/env bash
# End to end: start the real program under the test run's X server in a fresh
# folder, find its window, take a screenshot that is not blank, send SIGTERM
# and expect exit status 0.
set -uo pipefail
BIN="$1"
if [ -z "${VX_E2E_DISPLAY:-}" ]; then
  echo "no X server for end-to-end tests (VX_E2E_DISPLAY unset)"
  exit 77
fi
export DISPLAY="$VX_E2E_DISPLAY"
export QT_QPA_PLATFORM=xcb
WORK="$(mktemp -d /tmp/vorlanix-e2e-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
printf 'SUPPRESS_DEMO = 1\n' > userset.dat

"$BIN" >"$WORK/out.txt" 2>&1 &
PID=$!

WIN=""
for _ in $(seq 1 150); do
  WIN="$(xdotool search --onlyvisible --name 'Untitled 0' 2>/dev/null | head -1)"
  [ -n "$WIN" ] && break
  if ! kill -0 "$PID" 2>/dev/null; then
    echo "program ended before showing its window"; cat "$WORK/out.txt"; exit 1
  fi
  sleep 0.2
done
if [ -z "$WIN" ]; then
  echo "no window titled 'Untitled 0' appeared"; kill -9 "$PID"; cat "$WORK/out.txt"; exit 1
fi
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
  echo "screenshot is blank"; kill -9 "$PID"; exit 1
fi
if [ -n "${VX_E2E_SHOT:-}" ]; then cp "$WORK/shot.png" "$VX_E2E_SHOT"; fi

kill -TERM "$PID"
for _ in $(seq 1 100); do
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$PID" 2>/dev/null; then
  echo "program did not quit on SIGTERM"; kill -9 "$PID"; exit 1
fi
wait "$PID"
STATUS=$?
cat "$WORK/out.txt"
echo "exit status $STATUS"
[ "$STATUS" -eq 0 ]
