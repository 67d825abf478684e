#!/usr/bin/env bash
# End to end: a running circuit closed and opened again, round after round,
# under a window manager: File > Save As over its file, File > New, File >
# Close the circuit's window, File > Open it in the new one, F4. The program's resident memory after the
# later rounds stays near what it was after the first ones.
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
e2e_begin "$1"
e2e_wm
cat > userset.dat <<'SET'
SUPPRESS_DEMO = 1
TOOLBAR = 1
SET
mkdir -p Circuits
OTHERS=("Arithmetic" "Meters And Charts" "Analog Demo" "Logic Half Adder" "Array Statistics" "String Length"
        "Operator Inputs" "Water Beaker")
for c in "Signal Light Cycles" "${OTHERS[@]}"; do cp "$SRC/data/Circuits/$c.cct" Circuits/; done

# A sanitizer build keeps its own heap, which neither shrinks nor stays flat
# as the C library's does: there the figures are shown and the rounds run,
# and the bounds hold for other builds.
SANITIZED=0
ldd "$BIN" 2>/dev/null | grep -q libasan && SANITIZED=1
# There the rounds only show that the flows run and leak nothing at the end.
ROUNDS="${VX_E2E_ROUNDS:-$((SANITIZED ? 5 : 10))}"
WARM=3

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$PID/status"; }

# File > Open in the window W of the circuit NAME (a new window when W holds
# one), then F4 in its window, whose id is left in OPENED.
open_and_run() {
  xdotool windowactivate --sync "$1" 2>/dev/null
  sleep 0.3
  open_circuit "$2"
  OPENED="$(waitfor "$2")" || fail "'$2' was not opened"
  xdotool windowactivate --sync "$OPENED" 2>/dev/null
  sleep 0.3
  xdotool key F4
  sleep 0.8
}

# Stops the circuit of window W and closes it with File > Close.
stop_and_close() {
  xdotool windowactivate --sync "$1" 2>/dev/null
  sleep 0.3
  xdotool key F3
  sleep 0.3
  xdotool key alt+f
  sleep 0.4
  xdotool key c
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "File Close left the window of '$2'"
}

# File > Save As over the circuit's own file, replacing it.
save_as() {
  file_dialog a 'Save the circuit.'
  xdotool key Return
  sleep 0.6
  # The question whether to replace it has the dialog's title.
  if xdotool search --onlyvisible --name '^Save the circuit.$' >/dev/null 2>&1; then
    xdotool key alt+y
    sleep 0.5
  fi
  xdotool search --onlyvisible --name '^Save the circuit.$' >/dev/null 2>&1 && fail "the save dialog stayed open"
}

e2e_start
e2e_main_window
sleep 1
open_and_run "$WIN" "Signal Light Cycles"
CIRCUIT="$OPENED"

for round in $(seq 1 "$ROUNDS"); do
  save_as
  # File > New, from the circuit's window.
  xdotool key alt+f
  sleep 0.4
  xdotool key n
  sleep 0.2
  FRESH="$(xdotool search --onlyvisible --name '^Untitled [0-9]+$' 2>/dev/null | tail -1)"
  [ -n "$FRESH" ] || fail "round $round: File New made no window"
  stop_and_close "$CIRCUIT" "Signal Light Cycles"
  open_and_run "$FRESH" "Signal Light Cycles"
  CIRCUIT="$OPENED"
  kb="$(rss_kb)"
  echo "round $round: $kb kB"
  [ "$round" -eq "$WARM" ] && BASE="$kb"
  LAST="$kb"
done

GROWTH=$(( (LAST - BASE) / (ROUNDS - WARM) ))
echo "resident memory per round after round $WARM: $GROWTH kB"
# A closed window's menu and the file dialogs' icons were kept; what Qt
# still fills as it goes is well below the bound.
[ "$SANITIZED" -eq 1 ] || [ "$GROWTH" -lt 300 ] || fail "each round kept $GROWTH kB"

# More circuits, each in a window of its own, then closed back to one.
ONE="$(rss_kb)"
WINDOWS=()
for c in "${OTHERS[@]}"; do
  open_and_run "$CIRCUIT" "$c"
  WINDOWS+=("$OPENED")
done
sleep 1
MANY="$(rss_kb)"
for k in "${!OTHERS[@]}"; do stop_and_close "${WINDOWS[$k]}" "${OTHERS[$k]}"; done
sleep 1
BACK="$(rss_kb)"
echo "one window: $ONE kB, $((${#OTHERS[@]} + 1)) windows: $MANY kB, closed back to one: $BACK kB"
# Before, a program closed back to one window kept most of what the others
# had taken.
[ "$SANITIZED" -eq 1 ] || [ $((BACK - ONE)) -lt $(( (MANY - ONE) / 3 )) ] ||
  fail "closing the windows gave back too little"
e2e_quit
