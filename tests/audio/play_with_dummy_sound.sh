#!/bin/sh
# A short `runshot play` under Xvfb with SDL's dummy sound driver: it must open the sound device
# and end well. Its data folder is its own and is removed afterwards.
runshot="$1"
d=$(mktemp -d)
out=$(SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1080x1920x24' "$runshot" play --frames 20 --data-dir "$d" -v 2>&1)
rc=$?
rm -rf "$d"
echo "$out"
[ "$rc" -eq 0 ] || { echo "play ended with $rc"; exit 1; }
echo "$out" | grep -q "audio: playing through 'dummy' at 48000 Hz" || { echo "no sound device was opened"; exit 1; }
