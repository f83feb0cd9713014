#!/usr/bin/env bash
# Draws the contact sheet of the shipped levels: each level N (1 to 9) played by the player bot
# from a fresh start for F frames (default 600, ten seconds in), at 270x480, side by side in one
# row, written to OUT (default docs/screens/levels-sheet.png). Each level's own number shows in its
# corner. Needs: xvfb imagemagick (apt-get install -y xvfb imagemagick) and a release build.
# About fifteen seconds.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runshot="$here/build/release/runshot"
out=${1:-"$here/docs/screens/levels-sheet.png"}
frames=${FRAMES:-600}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for n in 1 2 3 4 5 6 7 8 9; do
    mkdir -p "$work/data$n"
    xvfb-run -a -s "-screen 0 1080x1920x24" "$runshot" --data-dir "$work/data$n" screenshot \
        --scene "$n" --set-int "Level=$n" --set-int "LevelPref=$n" --autoplay --frames "$frames" \
        --width 270 --height 480 --out "$work/level$n.png" >/dev/null 2>&1 &
done
wait
for n in 1 2 3 4 5 6 7 8 9; do
    [ -s "$work/level$n.png" ] || { echo "levels_sheet: level $n drew nothing" >&2; exit 1; }
done
montage "$work"/level{1,2,3,4,5,6,7,8,9}.png -tile 9x1 -geometry +4+4 -background '#202020' "$out"
echo "$out"
