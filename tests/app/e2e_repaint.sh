#!/usr/bin/env bash
# End to end, under a window manager, what a window draws again at once:
# a circuit whose Socket Client waits for a peer that never answers; the
# workspace window is enlarged during the wait and its new canvas area shows
# the workspace's background, not white, before the wait ends. Then the peer
# goes, the circuit stops, and a package replaces the function table that a
# Function Generator of the open window draws: its picture changes at once.
# Quit with SIGTERM.
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin "$1"
e2e_wm
command -v python3 >/dev/null || { echo "no python3"; exit 77; }

# A peer that takes the connection and never answers, until it is ended.
python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(4)
print(s.getsockname()[1], flush=True)
held = []
while True:
    c, _ = s.accept()
    held.append(c)
    open(sys.argv[1], "w").close()
' "$WORK/accepted" >"$WORK/port" 2>/dev/null &
PEER=$!
trap 'kill "$PEER" 2>/dev/null; e2e_cleanup' EXIT
for _ in $(seq 1 50); do [ -s "$WORK/port" ] && break; sleep 0.1; done
PORT="$(head -1 "$WORK/port")"
[ -n "$PORT" ] || { echo "no peer"; exit 1; }

# Constant -> Socket Connect (127.0.0.1, the peer's port); its socket and its
# Connected output -> the Socket Client's socket and strobe, so that the
# client sends "PING" once connected and waits for the answer.
cat > userset.dat <<'SET'
SUPPRESS_DEMO = 1
BACKGROUND_COLOR = 255
SET
mkdir -p Circuits Funcgen
printf '2\n0 0\n10 100\nrising\n' > Funcgen/ramp.fun
python3 - > tables.pkg <<'PY'
import struct, sys
data = b"2\n0 100\n10 0\nfalling\n"
name = b"ramp.fun"
sys.stdout.buffer.write(bytes([5]) + struct.pack("<I", len(name)) + name + struct.pack("<I", len(data)) + data + b"!")
PY
python3 - "$PORT" >"Circuits/Waits.cct" <<'PY'
import sys, zlib
port = sys.argv[1]
def part(kind, extra, points, terminals):
    pts = "".join('   <point x="%d" y="%d" />\n' % p for p in points)
    terms = "".join("   <terminal>\n%s   </terminal>\n" % t for t in terminals)
    return "<part>\n   <type>%s</type>\n%s%s%s</part>\n\n" % (kind, extra, pts, terms)
out = "      <isOutput>true</isOutput>\n"
inp = "      <isInput>true</isInput>\n"
body = part("CONSTANT", "   <comment>go </comment>\n   <direction>3</direction>\n   <setting>5</setting>\n", [(80, 150)], [out])
body += part("SOCKETCONNECT", "   <comment>127.0.0.1</comment>\n   <choice>%s</choice>\n" % port, [(300, 150)],
             [inp, out, out, out])
body += part("SOCKETCLIENT", "   <comment>PING</comment>\n   <choice>0</choice>\n", [(600, 60)],
             [inp, inp, out, out, out, inp])
body += part("FUNCGEN", "   <comment>ramp.fun</comment>\n   <version>1</version>\n   <choice>1</choice>\n", [(150, 320)], [inp, out])
body += part("WIRE2", "", [(115, 150), (225, 150)], ["", ""])
body += part("WIRE2", "", [(300, 110), (600, 110)], ["", ""])
body += part("WIRE2", "", [(375, 158), (450, 158), (450, 52), (515, 52)], ["", ""])
text = """<workspace>

<frame>
   <width>10000</width>
   <height>10000</height>
   <timeStep>0</timeStep>
   <timeDelay>1</timeDelay>
   <timeRepeat>1</timeRepeat>
   <latestPartVersion>0</latestPartVersion>
</frame>

""" + body + "</workspace>\n"
data = text[1:].replace("\r", "").replace("\n", "").encode()
crc = zlib.crc32(data, 0xFFFFFFFF) ^ 0xFFFFFFFF
sys.stdout.write('<?xml version="1.0" ?>\n<!-- Circuit 2.1 %08X -->\n\n' % crc + text)
PY

e2e_start
e2e_main_window
sleep 1
# File > Open Waits, then Run (F4): the client waits for its answer.
xdotool windowactivate --sync "$WIN" 2>/dev/null
open_circuit "Waits"
WIN="$(waitfor 'Waits')" || fail "the circuit did not open"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$WIN")"
W0=$WIDTH H0=$HEIGHT
xdotool windowactivate --sync "$WIN" 2>/dev/null
xdotool mousemove --window "$WIN" 100 $((H0 - 100))
xdotool key F4
sleep 1
# Enlarged during the wait: the new area must show the background.
xdotool windowsize --sync "$WIN" $((W0 + 250)) $((H0 + 200)) 2>/dev/null
NEWX=$((W0 + 150)) NEWY=$((H0 + 80))
got=""
for _ in $(seq 1 20); do
  shot
  got="$(pixel "$NEWX" "$NEWY")"
  [ "$got" = "0000FF" ] && break
  sleep 0.2
done
kill -0 "$PEER" 2>/dev/null || fail "the peer went before the check"
[ -e "$WORK/accepted" ] || fail "the circuit did not connect to the peer: no wait"
echo "new area at ($NEWX, $NEWY) during the wait: $got"
[ "$got" = "0000FF" ] || fail "the area a resize added during the wait is not drawn (pixel $got)"
kill "$PEER" 2>/dev/null
wait "$PEER" 2>/dev/null
echo "a window enlarged during a network wait draws its new area at once"

# Stopped (F3), the Function Generator's picture, then File > Import Package...
# (four steps down the menu), the package, Import All, the note closed; the
# same area.
sleep 0.5
xdotool key F3
sleep 0.7
graph() { shot; convert "$WORK/shot.png" -crop 200x200+40+240 +repage "$WORK/$1.png"; }
graph before
xdotool key alt+f
sleep 0.4
for _ in 1 2 3 4; do xdotool key Down; sleep 0.1; done
xdotool key Return
DLG="$(waitfor 'Load a package.')" || fail "no package dialog"
xdotool windowfocus --sync "$DLG" 2>/dev/null
sleep 0.3
xdotool type --delay 20 "tables"
xdotool key Return
CHOICE="$(waitfor 'Files to be Imported')" || fail "no import choice"
sleep 0.4
eval "$(xdotool getwindowgeometry --shell "$CHOICE")"
xdotool mousemove --window "$CHOICE" $((WIDTH / 8)) $((HEIGHT - 22)) click 1  # Import All
for _ in $(seq 1 30); do
  [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "Waits" ] && break
  xdotool key Return  # the note of the files loaded
  sleep 0.3
done
sleep 0.5
graph after
changed="$(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1)"
echo "the Function Generator's picture: $changed pixels changed by the import"
[ "${changed%% *}" -gt 50 ] 2>/dev/null || fail "the window still draws the table it had before the import"
grep -q falling Funcgen/ramp.fun || fail "the package was not imported"
e2e_quit
