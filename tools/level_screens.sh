#!/usr/bin/env bash
# Takes the README's eight pictures from real runs: the player bot plays the shipped levels from a
# fresh start (`simulate --autoplay --levels K`), and each picture is the bot going on from that
# progress in a copy of it, drawn offscreen at 540x960 (`screenshot --autoplay --frames F`).
# Writes OUT/tour-*.png (default docs/screens). Needs: xvfb (apt-get install -y xvfb) and a release
# build. About four minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runshot="$here/build/release/runshot"
out=${1:-"$here/docs/screens"}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# progress K: the data folder after the bot has played the first K levels (it ends on the next
# level's start screen, its coins not yet spent).
progress() {
    local dir="$work/after$1"
    if [ ! -d "$dir" ]; then
        mkdir -p "$dir"
        if [ "$1" -gt 0 ]; then
            "$runshot" --data-dir "$dir" simulate --autoplay --levels "$1" >/dev/null 2>&1
        fi
    fi
    echo "$dir"
}

# shot NAME K FRAMES [OPTIONS]: the picture FRAMES frames after the start screen of level K + 1.
shot() {
    local name=$1 dir copy
    dir=$(progress "$2")
    copy="$work/$name"
    cp -r "$dir" "$copy"
    xvfb-run -a -s "-screen 0 1080x1920x24" "$runshot" --data-dir "$copy" screenshot \
        --frames "$3" --width 540 --height 960 --out "$out/tour-$name.png" "${@:4}" >/dev/null 2>&1
    rm -rf "$copy"
    echo "$out/tour-$name.png"
}

shot 1-start-shop 5 40                    # level 6's start screen: the shop after five levels
shot 2-doors 2 480 --autoplay             # level 3: a locked rate door beside an open one
shot 3-gate 6 1830 --autoplay             # level 7: the gate's count and power buttons
shot 4-block 6 2760 --autoplay            # level 7: the seven-layer block breaking
shot 5-minigame 3 3090 --autoplay         # level 4: the mini game's cases
shot 6-gun 8 3540 --autoplay              # level 9: six cylinders firing at a gate
shot 7-finale 8 4500 --autoplay           # level 9: the barrel rows being shot
shot 8-win 8 5340 --autoplay              # level 9: the win screen
