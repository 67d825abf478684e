#!/usr/bin/env bash
# End to end: start the real program under the test run's X server, press the
# palette's Wire tool, draw two wires on the canvas with the mouse, take a
# screenshot and check the wires' colours (conductor and terminals) at their
# places and the canvas colour around them; then quit with SIGTERM.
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
# White canvas, blue unused conductors, red terminals (toolkit colours in decimal).
cat > userset.dat <<'SET'
SUPPRESS_DEMO = 1
TOOLBAR = 1
BACKGROUND_COLOR = 16777215
UNUSED_PART_COLOR = 255
TERMINAL_COLOR = 16711680
MAGNETICS = 0
NEAT_WIRES = 0
SET

"$BIN" >"$WORK/out.txt" 2>&1 &
PID=$!
fail() { echo "$1"; kill -9 "$PID" 2>/dev/null; cat "$WORK/out.txt"; exit 1; }

WIN=""
for _ in $(seq 1 150); do
  WIN="$(xdotool search --onlyvisible --name 'Untitled 0' 2>/dev/null | head -1)"
  [ -n "$WIN" ] && break
  kill -0 "$PID" 2>/dev/null || fail "program ended before showing its window"
  sleep 0.2
done
[ -n "$WIN" ] || fail "no window titled 'Untitled 0' appeared"
sleep 1

pixel() {  # pixel X Y of shot.png as RRGGBB
  convert "$WORK/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}' | tr -d '#'
}
shot() { import -window "$WIN" "$WORK/shot.png" 2>/dev/null || fail "no screenshot"; }

# The canvas starts at the first run of white rows in the column x = 400; the
# toolbar lies just above it.
shot
COLUMN="$(convert "$WORK/shot.png" -crop 1x600+400+0 -depth 8 txt:- | grep -o '^0,[0-9]*: ([^)]*)' )"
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
done <<< "$COLUMN"
[ -n "$TOP" ] || fail "no white canvas found"
echo "canvas starts at y=$TOP"

# Wire tool: after six run tools (24 wide) and a separator (10), 1 pixel
# apart, 2 pixels from the bar's left end.
TOOL_X=$((2 + 6 * 25 + 11 + 12))
TOOL_Y=$((TOP - 15))
click() { xdotool mousemove --window "$WIN" "$1" "$2"; sleep 0.15; xdotool click 1; sleep 0.15; }
wire() {  # wire Y from x=X0 to x=X1 on the canvas
  click "$TOOL_X" "$TOOL_Y"
  xdotool mousemove --window "$WIN" "$2" $(( TOP + $1 )); sleep 0.15
  click "$2" $(( TOP + $1 ))
  xdotool mousemove --window "$WIN" "$3" $(( TOP + $1 )); sleep 0.15
  click "$3" $(( TOP + $1 ))
}
wire 100 200 400
wire 200 250 500
sleep 0.5
shot
if [ -n "${VX_E2E_SHOT:-}" ]; then cp "$WORK/shot.png" "$VX_E2E_SHOT"; fi

check() {  # check X Y RRGGBB what
  local got
  got="$(pixel "$1" $(( TOP + $2 )))"
  echo "$4 at ($1, $2): $got"
  [ "$got" = "$3" ] || fail "$4 at ($1, $2) is $got, expected $3"
}
check 300 100 0000FF "conductor of the first wire"
check 380 200 0000FF "conductor of the second wire"
check 400 100 FF0000 "terminal at the first wire's end"
check 250 200 FF0000 "terminal at the second wire's start"
check 300 150 FFFFFF "canvas between the wires"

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
