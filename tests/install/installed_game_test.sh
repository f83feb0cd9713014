#!/usr/bin/env bash
# The installed game stands on its own: `cmake --install` into a fresh prefix, then the installed
# binary, run from another folder with a throwaway HOME and no RUNSHOT_ASSETS, autoplays a level
# from the assets and font it installed. The binary names no folder of the source tree.
set -euo pipefail
build=$1 source=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cmake --install "$build" --prefix "$dir/prefix" --strip >/dev/null
game=$dir/prefix/bin/runshot
for f in share/runshot/assets/scenes.json share/runshot/fonts/DejaVuSans-Bold.ttf \
         share/runshot/fonts/DejaVu-LICENSE share/applications/runshot.desktop \
         share/icons/hicolor/scalable/apps/runshot.svg; do
    [ -s "$dir/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
if grep -q -a -F "$source" "$game"; then
    echo "the installed binary holds the source tree's path $source"
    exit 1
fi
mkdir -p "$dir/home" "$dir/elsewhere"
cd "$dir/elsewhere"
env -u RUNSHOT_ASSETS -u XDG_DATA_HOME HOME="$dir/home" "$game" simulate --autoplay --strict >"$dir/state.json" 2>"$dir/stderr.txt" ||
    { echo "the installed game failed:"; cat "$dir/stderr.txt"; exit 1; }
python3 - "$dir" <<'CHECK'
import json, os, sys
d = sys.argv[1]
state = json.load(open(d + "/state.json"))
assert state["phase"] == "won", "the installed game played its level to the end: %s" % state["phase"]
assert state["scene"] == 1, state["scene"]
assert os.path.isfile(d + "/home/.local/share/runshot/progress.db"), "progress went to the throwaway HOME"
assert os.listdir(d + "/elsewhere") == [], "nothing was written where it was started"
print("the installed game won level 1 from", d + "/elsewhere")
CHECK
"$game" --version
