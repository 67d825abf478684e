#!/usr/bin/env bash
# End to end: the program started directly in a folder of no program of its
# own (no settings there, no shipped files) finds its shipped data beside the
# executable, fills the user's data folder with it and starts there: the
# demo circuit is merged into the first window without a "Can't open file"
# box; then quit with SIGTERM.
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin "$1"
export HOME="$WORK/home"
unset XDG_DATA_HOME
mkdir -p "$HOME" "$WORK/elsewhere"
cd "$WORK/elsewhere" || exit 1
USER_DATA="$HOME/.local/share/vorlanix"

e2e_start
# The first start merges the demo into the first window, which takes its name.
WIN="$(waitfor 'Analog Demo')" || fail "the demo circuit was not opened in the first window"
sleep 1.5
for w in $(xdotool search --onlyvisible --pid "$PID" --name '.' 2>/dev/null); do
  name="$(xdotool getwindowname "$w" 2>/dev/null)"
  [ "$name" = "Analog Demo" ] || fail "an unexpected window '$name' appeared"
done
[ -f "$USER_DATA/Circuits/Analog Demo.cct" ] || fail "the demo circuit was not copied into $USER_DATA"
[ -d "$USER_DATA/Lessons" ] || fail "the lessons were not copied into $USER_DATA"
[ -z "$(ls -A "$WORK/elsewhere")" ] || fail "files were written into the start folder"
echo "started in $USER_DATA"
e2e_quit
