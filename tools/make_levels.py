#!/usr/bin/env python3
"""Scaffolds a new level scene for Runshot: a track of the given length with coins and obstacles
laid out from a seed, the level flow, cameras, pool and runner, the finish line and the hard finish.

The shipped scenes and templates under assets/ are the designers' own, edited by hand: this tool
writes a new file only and refuses to overwrite one that exists. Its output is laid out like the
shipped files (tools/format_json.py). Add the new scene's name to assets/scenes.json to play it,
then check it with `runshot validate`.

    tools/make_levels.py level8 --length 140 --seed 5            writes assets/scenes/level8.json
    tools/make_levels.py trial --length 90 --seed 1 --out /tmp   writes /tmp/trial.json
"""
import argparse
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from format_json import lay_out  # noqa: E402

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes")


def rgb(r, g, b, a=1.0):
    return [round(r / 255.0, 4), round(g / 255.0, 4), round(b / 255.0, 4), a]


def mat(color, shading="Lit", **extra):
    m = {"color": color, "shading": shading}
    m.update(extra)
    return m


def mesh(kind, *materials, shadow=True):
    return {"type": "MeshRenderer", "mesh": kind, "materials": list(materials), "castShadow": shadow}


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, **keys):
    o = {"name": name}
    t = {}
    if pos is not None:
        t["position"] = list(pos) + [0] * (3 - len(pos))  # screen elements give x, y only
    if rot is not None:
        t["rotation"] = rot
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    o.update(keys)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


WHITE = [1, 1, 1, 1]


def camera_overrides():
    return [{"path": cam, "type": "VirtualCamera", "fields": {"follow": "@player", "lookAt": "@player/LookAhead"}}
            for cam in ("StartCam", "RunCam", "FinishCam")]


# --- levels --------------------------------------------------------------------------------------

PALETTES = [
    # track top, track side, kerb, sky bottom, sky top
    (rgb(236, 238, 246), rgb(120, 110, 230), rgb(255, 96, 130), rgb(206, 232, 255), rgb(70, 150, 250)),
    (rgb(244, 240, 230), rgb(255, 150, 60), rgb(80, 200, 160), rgb(255, 230, 205), rgb(255, 140, 120)),
    (rgb(232, 244, 240), rgb(60, 180, 150), rgb(255, 200, 60), rgb(210, 250, 235), rgb(60, 190, 200)),
    (rgb(240, 236, 250), rgb(170, 90, 230), rgb(90, 200, 255), rgb(235, 220, 255), rgb(120, 90, 230)),
    (rgb(246, 240, 236), rgb(240, 90, 90), rgb(255, 210, 80), rgb(255, 226, 214), rgb(240, 110, 140)),
    (rgb(236, 242, 250), rgb(70, 130, 230), rgb(255, 120, 200), rgb(214, 236, 255), rgb(60, 110, 220)),
    (rgb(242, 246, 232), rgb(110, 190, 70), rgb(255, 150, 60), rgb(226, 248, 214), rgb(100, 190, 110)),
]


def track(length, palette):
    top, side, kerb, _, _ = palette
    z = (length - 10) / 2.0
    span = length + 30
    deck = mat(top, mainTexture="grid", topColor=[round(c * 0.94, 4) for c in top[:3]] + [1], tiling=[3, round(span / 2.3, 1)])
    kerb_m = mat(kerb, mainTexture="stripes", topColor=WHITE, tiling=[1, round(span / 2, 1)])
    children = [obj("Deck", pos=[0, -0.5, 0], scale=[7, 1, span], components=[mesh("Box", deck, mat(side), shadow=False)])]
    for s in (-1, 1):
        children.append(obj("Kerb", pos=[s * 3.7, -0.2, 0], scale=[0.5, 0.8, span], components=[mesh("Box", kerb_m, mat(kerb), shadow=False)]))
    children.append(obj("Sea", pos=[0, -4, 40], scale=[400, 1, 500], components=[mesh("Plane", mat(rgb(120, 200, 255), "Unlit"), shadow=False)]))
    return obj("Track", pos=[0, 0, z], components=[{"type": "BoxCollider", "size": [7, 1, span], "center": [0, -0.5, 0]}], children=children)


def level_scene(length, seed):
    rnd = random.Random(seed)
    palette = PALETTES[seed % len(PALETTES)]
    _, _, _, sky_bottom, sky_top = palette
    objects = [
        obj("Environment", components=[{"type": "Environment", "skyBottom": sky_bottom, "skyTop": sky_top,
                                        "fogColor": [round(0.5 * (a + b), 4) for a, b in zip(sky_bottom[:3], [1, 1, 1])] + [1],
                                        "fogStart": 40, "fogEnd": 130}]),
        {"template": "LevelFlow"},
        {"template": "Cameras", "overrides": camera_overrides()},
        {"template": "Pooler"},
        {"template": "Runner", "id": "player", "name": "Player"},
        track(length, palette),
    ]
    things = []
    z = 14.0
    lanes = [-1.6, 0.0, 1.6]
    finish_z = length - 14
    while z < finish_z - 10:
        pattern = rnd.choice(["coins", "coins", "obstacle", "obstacle", "pair", "gap"])
        if pattern == "coins":
            lane = rnd.choice(lanes)
            for k in range(rnd.randint(3, 5)):
                things.append({"template": "Money", "transform": {"position": [lane, 0.9, round(z + k * 1.6, 2)]}})
            z += 12
        elif pattern == "obstacle":
            lane = rnd.choice(lanes)
            things.append({"template": "Obstacle", "transform": {"position": [lane, 0, round(z, 2)]}})
            other = rnd.choice([l for l in lanes if l != lane])
            things.append({"template": "Money", "transform": {"position": [other, 0.9, round(z, 2)]}})
            z += 13
        elif pattern == "pair":
            free = rnd.choice(lanes)
            for l in lanes:
                if l != free:
                    things.append({"template": "Obstacle", "transform": {"position": [l, 0, round(z, 2)]}})
            things.append({"template": "Money", "transform": {"position": [free, 0.9, round(z + 2, 2)]}})
            z += 15
        else:
            z += 8
    objects.append(obj("Course", children=things))
    objects.append({"template": "FinishLine", "transform": {"position": [0, 0, finish_z]}})
    objects.append({"template": "HardFinish", "transform": {"position": [0, 0, length]}})
    objects.append({"template": "BulletStop", "transform": {"position": [0, 2, length + 8]}})
    return {"objects": objects}


def main(argv):
    parser = argparse.ArgumentParser(description="Scaffold a new level scene (never overwrites a file).")
    parser.add_argument("name", help="the scene's name: letters, digits, '_' and '-'")
    parser.add_argument("--length", type=int, default=120, help="track length in metres (40 to 1000)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the course layout and palette")
    parser.add_argument("--out", default=SCENES, help="folder to write NAME.json into (default assets/scenes)")
    args = parser.parse_args(argv)
    if not args.name or len(args.name) > 100 or not all(c.isalnum() or c in "_-" for c in args.name):
        parser.error("the name must be letters, digits, '_' and '-' only")
    if not 40 <= args.length <= 1000:
        parser.error("the length must be from 40 to 1000 metres")
    path = os.path.join(args.out, args.name + ".json")
    text = lay_out(level_scene(args.length, args.seed)) + "\n"
    os.makedirs(args.out, exist_ok=True)
    try:
        with open(path, "x", encoding="utf-8") as f:
            f.write(text)
    except FileExistsError:
        print(f"make_levels: {path} exists; nothing written (edit it by hand, or pick another name)",
              file=sys.stderr)
        return 1
    print(f"make_levels: wrote {path}; add \"{args.name}\" to assets/scenes.json to play it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
