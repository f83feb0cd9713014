#!/usr/bin/env bash
# Draws every shipped level from above (`runshot overview`) for docs/levels.md: writes
# OUT/overview-levelN.png for each level of assets/scenes.json (default OUT: docs/screens). Needs a
# release build; no display. A second or two.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runshot="$here/build/release/runshot"
out=${1:-"$here/docs/screens"}
mkdir -p "$out"
scenes=$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["scenes"]))' "$here/assets/scenes.json")
for ((n = 1; n < scenes; n++)); do
    "$runshot" overview --scene "$n" --out "$out/overview-level$n.png" >/dev/null
    echo "$out/overview-level$n.png"
done
