#!/usr/bin/env bash
# A window run recorded with `runshot play --record` replays headless to the same state. The window
# runs under Xvfb and gets real mouse clicks, drags and keys from xdotool; whenever they land in
# the run, the replay must end exactly where the window did. Its files are its own and go at the end.
set -euo pipefail
runshot=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The window's run, inside its own X server.
cat >"$dir/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
runshot=$1 dir=$2
"$runshot" --data-dir "$dir/data" --dev play --mute --frames 720 --set-float Coin=40 \
    --record "$dir/run.json" --state-out "$dir/window.json" &
game=$!
# The window counts once it is mapped and its geometry reads: a window found while it is still being
# made can be gone again (BadWindow) by the time it is asked where it is.
geometry=""
for _ in $(seq 1 200); do
    win=$(xdotool search --onlyvisible --name Runshot 2>/dev/null | head -1 || true)
    if [ -n "$win" ] && geometry=$(xdotool getwindowgeometry --shell "$win" 2>/dev/null); then break; fi
    geometry=""
    sleep 0.1
done
[ -n "$geometry" ] || { echo "no window"; kill $game; exit 1; }
eval "$geometry"
cx=$((X + WIDTH / 2))
sleep 1
xdotool mousemove "$cx" $((Y + HEIGHT * 88 / 100)) click 1    # the start control, pinned to the bottom
sleep 0.8
xdotool mousemove "$cx" $((Y + HEIGHT / 2)) mousedown 1         # a drag to the left
for i in $(seq 1 25); do xdotool mousemove $((cx - i * WIDTH / 100)) $((Y + HEIGHT / 2)); sleep 0.02; done
xdotool mouseup 1
xdotool key g                                                 # one more gun cylinder
sleep 0.5
xdotool mousemove $((X + WIDTH * 8 / 100)) $((Y + HEIGHT * 11 / 100)) click 1   # pause, top left
sleep 0.8
xdotool mousemove "$cx" $((Y + HEIGHT * 53 / 100)) click 1                      # resume, mid screen
wait $game
DRIVE
mkdir -p "$dir/data"
# A display number of its own to start from, so that X servers of tests run side by side do not race.
xvfb-run -a -n $((200 + RANDOM % 700)) -s "-screen 0 1080x1920x24" bash "$dir/drive.sh" "$runshot" "$dir"

"$runshot" simulate --replay "$dir/run.json" --state-out "$dir/replay.json" >/dev/null
# Halfway between the last two presses (pause, then resume) the level stands paused.
between=$(python3 -c "
import json, sys
ups = [e['frame'] for e in json.load(open(sys.argv[1]))['events'] if e.get('pointer') == 'up']
downs = [e['frame'] for e in json.load(open(sys.argv[1]))['events'] if e.get('pointer') == 'down']
print((ups[-2] + downs[-1]) / 2 / 60)" "$dir/run.json")
mkdir -p "$dir/halfway"
"$runshot" --data-dir "$dir/halfway" simulate --script "$dir/run.json" --seconds "$between" \
    --state-out "$dir/paused.json" >/dev/null
python3 - "$dir" <<'CHECK'
import json, sys
d = sys.argv[1]
assert json.load(open(d + "/paused.json"))["paused"], "the pause control paused the level in the window"
run = json.load(open(d + "/run.json"))
window = json.load(open(d + "/window.json"))
replay = json.load(open(d + "/replay.json"))
kinds = {e.get("pointer") or ("key" if "key" in e else "other") for e in run["events"]}
assert {"down", "held", "up", "key"} <= kinds, "the recording holds presses, moves, releases and keys: %s" % kinds
assert run["frames"] == 720 and run["prefs"]["Coin"] == 40, "the run's length and its stored progress"
assert run.get("dev") is True, "the run had the development keys on (--dev), and says so"
assert window["phase"] == "running", "the start control was tapped in the window"
assert window["player"]["x"] < -0.3, "the drag steered the runner"
assert len(window["gun"]["cylinders"]) == 2, "the G key added a cylinder"
assert not window["paused"], "the resume control was pressed while the level was paused"
downs = [e["frame"] for e in run["events"] if e.get("pointer") == "down"]
assert len(downs) >= 4, "start, drag, pause and resume were pressed: %s" % downs
if window != replay:
    for key in sorted(set(window) | set(replay)):
        if window.get(key) != replay.get(key):
            print("differs:", key, window.get(key), "|", replay.get(key))
    sys.exit("the replay did not end where the window did")
print("the replay ends where the window did:", json.dumps(window["player"]))
CHECK
