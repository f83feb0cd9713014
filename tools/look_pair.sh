#!/usr/bin/env bash
# Draws one before/after pair of docs/look.md: the same frames of the same level, played by the
# player bot from the same stored progress, once with RUNSHOT (a build from before the fix) and once
# with this worktree's release build, each cut to where the fix shows and written to
# OUT/NAME-before.png and OUT/NAME-after.png (OUT defaults to docs/screens).
#   tools/look_pair.sh NAME BEFORE_RUNSHOT [OUT]
# NAME is one of the pairs below; BEFORE_RUNSHOT is the runshot of a build of the commit before the
# fix (git worktree add /tmp/before <fix>^, then cmake --preset release && cmake --build --preset
# release there). Needs: xvfb imagemagick (apt-get install -y xvfb imagemagick). A few seconds.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
name=${1:?"usage: look_pair.sh NAME BEFORE_RUNSHOT [OUT]"}
before=${2:?"usage: look_pair.sh NAME BEFORE_RUNSHOT [OUT]"}
out=${3:-"$here/docs/screens"}
after="$here/build/release/runshot"

# Each pair: level, frames (several are drawn side by side), extra stored values, the crop of each
# 540x960 frame (WxH+X+Y) and how much it is enlarged.
extra=()
case "$name" in
block-label) level=7 frames="2700" crop=320x320+110+230 scale=100% ;;
best-sign) level=2 frames="3200" crop=300x260+120+170 scale=200% extra=(--set-int HighScore=13) ;;
spread-label) level=7 frames="2900" crop=240x220+170+440 scale=200% ;;
coin-burst) level=2 frames="3190" crop=300x280+120+540 scale=150% ;;
padlock-debris) level=3 frames="600 660" crop=540x580+0+380 scale=100% ;;
minigame-copy) level=5 frames="2950 3050" crop=540x500+0+380 scale=100% ;;
*)
    echo "look_pair: no pair called '$name'" >&2
    exit 2
    ;;
esac

for bin in "$before" "$after"; do
    [ -x "$bin" ] || { echo "look_pair: $bin is not a built runshot" >&2; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for side in before after; do
    bin=$before
    [ "$side" = after ] && bin=$after
    for f in $frames; do
        mkdir -p "$work/data-$side-$f"
        xvfb-run -a -s "-screen 0 1080x1920x24" "$bin" --data-dir "$work/data-$side-$f" screenshot \
            --scene "$level" --set-int "Level=$level" --set-int "LevelPref=$level" "${extra[@]}" \
            --autoplay --frames "$f" --width 540 --height 960 --out "$work/$side-$f.png" >/dev/null 2>&1 &
    done
done
wait
for side in before after; do
    parts=()
    for f in $frames; do
        [ -s "$work/$side-$f.png" ] || { echo "look_pair: the $side build drew nothing at frame $f" >&2; exit 1; }
        convert "$work/$side-$f.png" -crop "$crop" +repage -resize "$scale" "$work/cut-$side-$f.png"
        parts+=("$work/cut-$side-$f.png")
    done
    if [ "${#parts[@]}" -eq 1 ]; then
        cp "${parts[0]}" "$out/$name-$side.png"
    else
        montage "${parts[@]}" -tile "${#parts[@]}x1" -geometry +3+0 -background '#202020' "$out/$name-$side.png"
    fi
    echo "$out/$name-$side.png"
done
