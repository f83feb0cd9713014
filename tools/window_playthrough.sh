#!/usr/bin/env bash
# Plays level 1 in a real window under Xvfb with the mouse (xdotool): buy a fire-rate upgrade in
# the start screen's shop (the run starts with 100 coins), tap start, drag to the left lane, run to
# the finish, tap next. Leaves screenshots of each stage in OUT (default /tmp).
# Needs: xvfb xdotool imagemagick (apt-get install -y xvfb xdotool imagemagick). Real time: ~80 s.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp}
mkdir -p "$out"
data=$(mktemp -d)
export DISPLAY=:77
Xvfb :77 -screen 0 1080x1920x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$data"' EXIT
sleep 1
"$here/build/release/runshot" --data-dir "$data" play --set-float Coin=100 >"$out/playthrough.log" 2>&1 &
game=$!
sleep 3
win=$(xdotool search --sync --onlyvisible --name Runshot | head -1)
eval "$(xdotool getwindowgeometry --shell "$win")"
shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$out/playthrough-$1.png"; }
cx=$((X + WIDTH / 2))
xdotool mousemove $((X + WIDTH * 38 / 100)) $((Y + HEIGHT * 755 / 1000)) click 1   # the RATE slot
sleep 1
shot 0-bought
xdotool mousemove "$cx" $((Y + HEIGHT * 91 / 100)) click 1   # the start button, pinned to the bottom
sleep 1.5
xdotool mousemove "$cx" $((Y + HEIGHT / 2)) mousedown 1       # a drag of a third of the screen to the left
for i in $(seq 1 32); do xdotool mousemove $((cx - i * WIDTH / 100)) $((Y + HEIGHT / 2)); sleep 0.03; done
xdotool mouseup 1
sleep 2
shot 1-running
sleep 64   # level 1 runs about 65 s
shot 2-won
xdotool mousemove "$cx" $((Y + HEIGHT * 89 / 100)) click 1   # the next button, pinned to the bottom
sleep 2
shot 3-next-level
echo "screenshots in $out/playthrough-*.png"
