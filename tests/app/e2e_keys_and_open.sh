#!/usr/bin/env bash
# End to end: keys reach a new window without a click first (F4 runs, F3
# stops: the palette shrinks to the run tools and grows back), and File Open
# with a name typed without its extension loads that circuit; then quit with
# SIGTERM.
set -uo pipefail
BIN="$1"
if [ -z "${VX_E2E_DISPLAY:-}" ]; then
  echo "no X server for end-to-end tests (VX_E2E_DISPLAY unset)"
  exit 77
fi
export DISPLAY="$VX_E2E_DISPLAY"
export QT_QPA_PLATFORM=xcb
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
WORK="$(mktemp -d /tmp/vorlanix-e2e-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
cat > userset.dat <<'SET'
SUPPRESS_DEMO = 1
TOOLBAR = 1
BACKGROUND_COLOR = 16777215
SET
mkdir -p Circuits
cp "$SRC/data/Circuits/Analog Demo.cct" "Circuits/Demo Copy.cct"

"$BIN" >"$WORK/out.txt" 2>&1 &
PID=$!
fail() { echo "$1"; kill -9 "$PID" 2>/dev/null; cat "$WORK/out.txt"; exit 1; }

waitfor() {  # waitfor TITLE: prints the id of the visible window of that title
  local w=""
  for _ in $(seq 1 150); do
    w="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)"
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$PID" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
WIN="$(waitfor 'Untitled 0')" || fail "no window titled 'Untitled 0' appeared"
sleep 1
shot() { import -window "$WIN" "$WORK/shot.png" 2>/dev/null || fail "no screenshot"; }

# The canvas starts at the first run of white rows in the column x = 400.
shot
TOP=""
RUN=0
while read -r line; do
  y="$(echo "$line" | sed 's/^0,\([0-9]*\):.*/\1/')"
  if echo "$line" | grep -q '(255,255,255'; then
    RUN=$((RUN + 1))
    if [ "$RUN" -ge 20 ]; then TOP=$((y - 19)); break; fi
  else
    RUN=0
  fi
done <<< "$(convert "$WORK/shot.png" -crop 1x600+400+0 -depth 8 txt:- | grep -o '^0,[0-9]*: ([^)]*)')"
[ -n "$TOP" ] || fail "no white canvas found"

# The Wire tool (after six run tools and a separator) has dark pixels while the
# editing palette is shown; the run palette leaves that place empty.
WIRE_X=$((2 + 6 * 25 + 11))
wire_tool_shown() {
  shot
  local min
  min="$(convert "$WORK/shot.png" -crop "24x24+$WIRE_X+$((TOP - 27))" +repage -colorspace gray -format '%[fx:minima]' info:)"
  awk -v m="$min" 'BEGIN { exit !(m < 0.3) }'
}
wire_tool_shown || fail "the editing palette is not shown at the start"
xdotool mousemove --window "$WIN" 400 $((TOP + 200))
sleep 0.2
xdotool key F4
sleep 0.7
wire_tool_shown && fail "F4 typed into the new window did not run the circuit"
xdotool key F3
sleep 0.7
wire_tool_shown || fail "F3 did not stop the circuit"
echo "F4 and F3 reached the window"

# File Open (Alt+F, O), a name without ".cct", Enter.
xdotool key alt+f
sleep 0.5
xdotool key o
DLG="$(waitfor 'Load a circuit.')" || fail "no open dialog"
xdotool windowfocus --sync "$DLG" 2>/dev/null
sleep 0.3
xdotool type --delay 20 "Demo Copy"
xdotool key Return
waitfor 'Demo Copy' >/dev/null || fail "the circuit typed without its extension was not opened"
echo "opened 'Demo Copy'"

kill -TERM "$PID"
for _ in $(seq 1 100); do
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$PID" 2>/dev/null && fail "program did not quit on SIGTERM"
wait "$PID"
STATUS=$?
cat "$WORK/out.txt"
echo "exit status $STATUS"
[ "$STATUS" -eq 0 ]
