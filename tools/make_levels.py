#!/usr/bin/env python3
"""Writes Runshot's templates and level scenes under assets/ (run from anywhere).

The templates are the shared pieces (runner and gun, bullets, pooled effects, screens, cameras,
track pieces); each level scene places them along a track of its own length and layout. Edit the
tables below and run the script again; the JSON it writes is what the game loads and what
`runshot validate` checks.
"""
import json
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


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


def text3d(text, size, color=None):
    return {"type": "Text3D", "text": text, "fontSize": size, "color": color or [1, 1, 1, 1]}


def burst(count, start, end, speed, size=0.25, life=0.7, gravity=1.0, spread=180):
    return {"type": "ParticleSystem", "burstCount": count, "startColor": start, "endColor": end,
            "startSpeed": speed, "startSize": size, "endSize": 0, "lifetime": life, "gravity": gravity,
            "spread": spread}


def screen_text(text, size, box, color=None, align=1):
    return {"type": "ScreenText", "text": text, "fontSize": size, "size": box, "align": align,
            "color": color or [1, 1, 1, 1]}


def image(size, color, radius=0, sprite=""):
    c = {"type": "Image", "size": size, "color": color, "cornerRadius": radius}
    if sprite:
        c["sprite"] = sprite
    return c


GOLD = rgb(255, 200, 40)
BRASS = rgb(236, 178, 62)
TIP_RED = rgb(255, 70, 90)
WHITE = [1, 1, 1, 1]
INK = rgb(24, 28, 60)

# Gun geometry: six drums side by side, filled from the middle outwards.
DRUM_X = [0.0, 0.55, -0.55, 1.1, -1.1, 1.65]
DRUM_RADIUS = 0.26


def drums_centre(n):
    return round(sum(DRUM_X[:n]) / n, 4)


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# --- bullets -------------------------------------------------------------------------------------

def bullet_template(name, show, collider=True, trail=True, body=True):
    comps = [{"type": "BulletScript", "ShowBullet": show}]
    if body:
        comps.append({"type": "Rigidbody", "mass": 0.1, "useGravity": False})
    if collider:
        comps.append({"type": "SphereCollider", "isTrigger": True, "radius": 0.6})
    if trail:
        comps.append({"type": "TrailRenderer", "width": 0.14, "time": 0.22, "color": rgb(255, 236, 150, 0.85)})
    comps.append(mesh("Bullet", mat(BRASS), mat(TIP_RED)))
    return obj(name, tag="Bullet", scale=0.2, components=comps,
               children=[obj("Power", pos=[0, 2.6, 0], components=[text3d("1", 3.6)])])


def case_bullet_template():
    # A bullet standing in a drum: it turns with the drum and never flies.
    return obj("CaseBullet", tag="Bullet", scale=0.34,
               components=[{"type": "BulletScript", "ShowBullet": False}, mesh("Bullet", mat(BRASS), mat(TIP_RED), shadow=False)],
               children=[obj("Power", pos=[0, 0, -0.9], components=[text3d("1", 0.55)])])


def mini_game_case_template():
    # A case standing in the mini game, in the holder that shots hit. It shows once the mini game
    # has collected enough and turns a step with every counted hit.
    return obj("MiniGameCase", components=[
        {"type": "MiniGameCaseParent", "_bulletCase": "@case", "active": False},
        {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1.6, 0.6], "center": [0, 1.2, 0]}],
        children=[obj("Stand", pos=[0, 0.2, 0], scale=[1.3, 0.4, 0.6], components=[mesh("Box", mat(rgb(120, 110, 230)), mat(rgb(90, 80, 200)))]),
                  obj("Case", id="case", pos=[0, 1.2, 0], scale=1.8, components=[{
                      "type": "BulletCase", "bulletAmount": 6, "radius": DRUM_RADIUS, "power": 1, "miniGameCase": True,
                      "throwBackForce": 2, "_bulletTemplate": "CaseBullet", "_bulletTransformReference": "@reference",
                      "bullseyeInside": "@bullseye"}],
                      children=[obj("Reference", id="reference", scale=0.34),
                                obj("Hub", scale=[0.34, 0.34, 0.5], rot=[90, 0, 0], components=[mesh("Cylinder", mat(rgb(60, 64, 90)), mat(rgb(255, 206, 60)), shadow=False)]),
                                obj("Bullseye", id="bullseye", pos=[0, 0, -0.3], scale=0.3, components=[mesh("Coin", mat(rgb(255, 80, 80), "Unlit"), shadow=False)])])])


def gun_cylinder_template():
    # One drum of six bullets: the case the gun loads as a cylinder.
    return obj("GunCylinder", components=[{
        "type": "BulletCase", "bulletAmount": 6, "radius": DRUM_RADIUS, "power": 1, "miniGameCase": False,
        "throwBackForce": 2, "_bulletTemplate": "CaseBullet", "_bulletTransformReference": "@reference",
        "bullseyeInside": "@bullseye"}],
        children=[
            obj("Reference", id="reference", scale=0.34),
            obj("Hub", scale=[0.34, 0.34, 0.5], rot=[90, 0, 0], components=[mesh("Cylinder", mat(rgb(60, 64, 90)), mat(rgb(255, 206, 60)), shadow=False)]),
            obj("Bullseye", id="bullseye", pos=[0, 0, -0.3], scale=0.3, components=[mesh("Coin", mat(rgb(255, 80, 80), "Unlit"), shadow=False)]),
        ])


# --- the runner and its gun --------------------------------------------------------------------

def runner_template():
    gun_children = []
    cylinders, slots, muzzles = [], [], []
    for i, x in enumerate(DRUM_X):
        cid, sid = "cyl%d" % i, "slot%d" % i
        cylinders.append("@" + cid)
        slots.append("@" + sid)
        gun_children.append(obj("Cylinder %d" % i, id=cid, pos=[x, 0, 0], rot=[0, -90, 0], scale=100, children=[
            obj("Drum", rot=[0, 0, 90], scale=[0.0062, 0.0056, 0.0062],
                components=[mesh("Cylinder", mat(rgb(70, 76, 110)), mat(rgb(120, 128, 170)), shadow=False)]),
            obj("Slot %d" % i, id=sid, pos=[0, 0, 0], rot=[0, 90, 0], scale=0.01),
        ]))
    for n in range(1, 7):
        mid = "muzzle%d" % n
        muzzles.append("@" + mid)
        gun_children.append(obj("Muzzle %d" % n, id=mid, pos=[drums_centre(n), 0, 0.75]))
    gun_children += [
        obj("Tip", id="tip", pos=[0, 0.02, 0.45], scale=[0.62, 0.22, 0.3],
            components=[mesh("Box", mat(rgb(255, 206, 60)), mat(rgb(230, 160, 40)), shadow=False)]),
        obj("CaseThrow", id="casethrow", pos=[0.45, 0.25, -0.1], rot=[0, 0, 30]),
        obj("MuzzleFlash", id="muzzleflash", pos=[0, 0, 0.8], rot=[90, 0, 0],
            components=[burst(6, rgb(255, 250, 200), rgb(255, 160, 40, 0), 3.5, size=0.16, life=0.18, gravity=0, spread=35)]),
        obj("UpgradeFx", id="upgradefx", components=[burst(30, rgb(120, 255, 160), rgb(60, 200, 255, 0), 4, size=0.22, life=0.7, gravity=-0.5)]),
    ]
    gun = {
        "type": "ShootingScript", "shootPosition": "@muzzle1", "shootForce": 180, "power": 1,
        "powerIncreaseAmount": 0.1, "rotateAnimCurve": "easeInOut", "bulletPunchAmount": 0.35,
        "muzzleParticles": ["@muzzleflash"],
        "trivaneTipXScaleByCount": [round(0.62 + 0.55 * (n - 1) * 0.92, 3) for n in range(1, 7)],
        "trivaneTipXPositionByCount": [drums_centre(n) for n in range(1, 7)],
        "trivaneCylinders": cylinders, "tipObject": "@tip", "basePositions": slots, "shootPositions": muzzles,
        "caseThrowPosition": "@casethrow", "baseTemplate": "GunCylinder", "caseThrowForce": [24, 36, -8],
        "upgradeParticle": "@upgradefx"}
    body = obj("Body", id="body", children=[
        obj("Torso", pos=[0, 0.72, 0], scale=[0.72, 0.36, 0.72], components=[mesh("Capsule", mat(rgb(60, 120, 255)))]),
        obj("Head", pos=[0, 1.36, -0.05], scale=0.4, components=[mesh("Sphere", mat(rgb(255, 214, 170)))]),
        obj("Cap", pos=[0, 1.52, -0.02], scale=[0.42, 0.12, 0.42], components=[mesh("Cylinder", mat(rgb(255, 80, 110)), mat(rgb(255, 80, 110)), shadow=False)]),
        obj("Gun", pos=[0, 1.62, 0.55], scale=1.3, children=gun_children),
    ])
    return obj("Runner", tag="Player", components=[
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "size": [0.9, 1.9, 0.9], "center": [0, 0.95, 0]},
        {"type": "PlayerMovement", "forwardVector": [0, 0, 1],
         "_movementList": [{"MovementType": "Run", "Sensitivity": 5, "Speed": 4, "clamp": [-2.2, 2.2]}],
         "rotateObject": "@body", "roatateSpeed": 14, "roatateBackSpeed": 6, "currentZetAngle": 0},
        gun,
        {"type": "Animator", "states": ["Idle", "ShootAnimation"], "defaultState": "Idle", "speedParameter": "FireRate"},
    ], children=[body, obj("LookAhead", id="lookahead", pos=[0, 1, 9])])


# --- pooled kinds ------------------------------------------------------------------------------

def pooled_templates():
    return {
        "Bullet": bullet_template("Bullet", show=True),
        "ShowBullet": bullet_template("ShowBullet", show=True, trail=False),
        "CaseBullet": case_bullet_template(),
        "GunCylinder": gun_cylinder_template(),
        "MiniGameCase": mini_game_case_template(),
        "ThrowCase": obj("ThrowCase", scale=[0.1, 0.16, 0.1], components=[
            {"type": "Rigidbody", "mass": 0.1}, {"type": "BoxCollider", "size": [1, 1, 1]},
            mesh("Cylinder", mat(BRASS), mat(rgb(200, 140, 40)))]),
        "BulletHit": obj("BulletHit", components=[burst(12, rgb(255, 255, 220), rgb(255, 140, 40, 0), 4.5, size=0.18, life=0.35, gravity=0.5)]),
        "HitPowerTexter": obj("HitPowerTexter", components=[text3d("1", 0.7)]),
        "VarilBreakParticle": obj("VarilBreakParticle", components=[burst(28, rgb(255, 150, 70), rgb(255, 220, 120, 0), 6, size=0.3, life=0.8)]),
        "MoneyExplosion": obj("MoneyExplosion", components=[burst(22, rgb(255, 240, 120), rgb(255, 160, 40, 0), 5, size=0.22, life=0.6, gravity=0.8)]),
        "GainText": obj("GainText", components=[screen_text("+10$", 80, [420, 110], rgb(0, 255, 0))]),
        "PowerAddText": obj("PowerAddText", components=[screen_text("+1.0 Power", 70, [520, 100], rgb(0, 255, 0))]),
    }


POOLS = [("Bullet", "Bullet", 60), ("ThrowCase", "ThrowCase", 14), ("BulletHit", "BulletHit", 12),
         ("HitPowerTexter", "HitPowerTexter", 12), ("ShowBullet", "ShowBullet", 8),
         ("VarilBreakParticle", "VarilBreakParticle", 8), ("PowerAddText", "PowerAddText", 4),
         ("GainText", "GainText", 6), ("MoneyExplosion", "MoneyExplosion", 6)]


def pooler_template():
    return obj("Pooler", components=[{"type": "ObjectPooler", "pools": [
        {"tag": tag, "template": template, "poolSize": size} for tag, template, size in POOLS]}])


# --- screens and the game manager ---------------------------------------------------------------

def button(name, action, label, pos, size, colour):
    return obj(name, pos=pos, components=[image(size, colour, radius=size[1] / 2), {"type": "Button", "action": action}],
               children=[obj("Label", components=[screen_text(label, 76, [size[0] - 40, size[1] - 20])])])


def level_flow_template():
    start = obj("StartScreen", id="start", children=[
        obj("Title", pos=[0, 560], components=[screen_text("RUNSHOT", 150, [1000, 200], rgb(255, 214, 64))]),
        obj("Hint", pos=[0, 430], components=[screen_text("DRAG TO STEER", 60, [900, 90])]),
        button("StartButton", "start", "TAP TO START", [0, -560], [640, 170], rgb(64, 200, 120)),
    ])
    in_game = obj("InGameScreen", id="ingame", active=False, children=[
        obj("LevelText", id="leveltext", pos=[0, 820], components=[screen_text("Level 1", 84, [700, 110])]),
        obj("CoinPanel", pos=[330, 880], components=[image([330, 96], [0.08, 0.1, 0.22, 0.45], radius=48)], children=[
            obj("Coin", pos=[-112, 0], components=[image([76, 76], GOLD, sprite="coin")]),
            obj("CoinText", id="cointext", pos=[40, 0], components=[screen_text("0", 66, [200, 90], align=0)]),
        ]),
    ])
    win = obj("WinScreen", id="win", active=False, children=[
        obj("Panel", pos=[0, 200], components=[image([900, 520], [0.08, 0.1, 0.25, 0.55], radius=60)], children=[
            obj("Title", pos=[0, 110], components=[screen_text("LEVEL COMPLETE!", 96, [860, 130], rgb(255, 214, 64))]),
            obj("Stars", pos=[0, -60], components=[screen_text("GREAT RUN", 64, [700, 90])]),
        ]),
        button("NextButton", "next", "NEXT", [0, -420], [560, 170], rgb(64, 170, 255)),
    ])
    fail = obj("FailScreen", id="fail", active=False, children=[
        obj("Title", pos=[0, 200], components=[screen_text("TRY AGAIN", 110, [900, 150], rgb(255, 90, 110))]),
        button("RetryButton", "retry", "RETRY", [0, -420], [560, 170], rgb(255, 120, 80)),
    ])
    canvas = obj("Screens", components=[{"type": "Canvas"}], children=[start, in_game, win, fail])
    tips = [rgb(255, 70, 90), rgb(255, 150, 40), rgb(255, 220, 50), rgb(90, 220, 110), rgb(70, 160, 255), rgb(190, 100, 255)]
    manager = obj("GameManager", components=[{
        "type": "GameManager", "startCanvas": "@start", "inGameCanvas": "@ingame", "winCanvas": "@win",
        "failCanvas": "@fail", "coinText": "@cointext", "levelText": "@leveltext", "conveyorSpeed": 3,
        "bulletPowerNeededForNewMaterials": [0, 2, 4, 8, 16, 32],
        "bulletTipColors": [mat(c) for c in tips], "_defaultGameSpecs": "GameSpecs"}])
    return obj("LevelFlow", children=[manager, canvas])


def cameras_template():
    confetti = obj("Confetti", pos=[0, -1, 6], rot=[0, 0, 0], components=[
        burst(60, rgb(255, 90, 160), rgb(90, 200, 255, 0), 7, size=0.22, life=1.6, gravity=1.2, spread=50)])
    return obj("Cameras", children=[
        obj("Main Camera", tag="MainCamera", pos=[0, 7, -7], components=[{"type": "Camera", "fieldOfView": 60}],
            children=[confetti]),
        obj("StartCam", id="startcam", components=[{"type": "VirtualCamera", "priority": 10, "followOffset": [0, 3.4, -5.2], "fieldOfView": 55}]),
        obj("RunCam", id="runcam", components=[{"type": "VirtualCamera", "priority": 10, "followOffset": [0, 6.6, -7.6], "fieldOfView": 60}]),
        obj("FinishCam", id="finishcam", components=[{"type": "VirtualCamera", "priority": 10, "followOffset": [4.5, 4.2, -6.5], "fieldOfView": 58}]),
        obj("CameraRig", components=[{"type": "CameraRigManager", "_cameras": ["@startcam", "@runcam", "@finishcam"]}]),
    ])


def camera_overrides():
    return [{"path": cam, "type": "VirtualCamera", "fields": {"follow": "@player", "lookAt": "@player/LookAhead"}}
            for cam in ("StartCam", "RunCam", "FinishCam")]


# --- track pieces ------------------------------------------------------------------------------

def obstacle_template():
    return obj("Obstacle", tag="Engel", components=[{"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1.2, 0.5], "center": [0, 0.6, 0]}],
               children=[
                   obj("Bar", pos=[0, 0.55, 0], scale=[1.6, 0.5, 0.45], components=[mesh("Box", mat(rgb(255, 90, 60)), mat(rgb(220, 60, 40)))]),
                   obj("Stripe", pos=[0, 0.55, -0.24], scale=[1.62, 0.16, 0.02], components=[mesh("Box", mat(WHITE, "Unlit"), mat(WHITE, "Unlit"), shadow=False)]),
                   # Shots end on an obstacle without a number.
                   obj("BulletStop", pos=[0, 0.6, 0], components=[{"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1.2, 0.5]}, {"type": "BulletDeActivator"}]),
               ])


def money_template():
    return obj("Money", tag="Money", pos=[0, 0.9, 0],
               components=[{"type": "BoxCollider", "isTrigger": True, "size": [0.9, 0.9, 0.4]}, mesh("Coin", mat(GOLD))])


def finish_template():
    return obj("FinishLine", tag="Finish", components=[{"type": "BoxCollider", "isTrigger": True, "size": [7, 3, 0.6], "center": [0, 1.5, 0]}],
               children=[obj("Checker", pos=[0, 0.02, 0], rot=[90, 0, 0], scale=[7, 1.6, 1],
                             components=[mesh("Quad", mat(WHITE, "Unlit", mainTexture="checker", topColor=INK, tiling=[14, 3]), shadow=False)]),
                         obj("Banner", pos=[0, 3.4, 0], scale=[7.4, 0.7, 0.2], components=[mesh("Box", mat(rgb(255, 214, 64)), mat(rgb(240, 180, 40)))],
                             children=[obj("Text", pos=[0, 0, -0.8], scale=[1 / 7.4, 1 / 0.7, 1], components=[text3d("FINISH", 0.9, INK)])]),
                         obj("PostL", pos=[-3.6, 1.7, 0], scale=[0.25, 3.4, 0.25], components=[mesh("Box", mat(WHITE), mat(WHITE))]),
                         obj("PostR", pos=[3.6, 1.7, 0], scale=[0.25, 3.4, 0.25], components=[mesh("Box", mat(WHITE), mat(WHITE))])])


def hard_finish_template():
    return obj("HardFinish", tag="HardFinish", components=[{"type": "BoxCollider", "isTrigger": True, "size": [7, 3, 1], "center": [0, 1.5, 0]}],
               children=[obj("Podium", pos=[0, 0.15, 2.5], scale=[6, 0.3, 4], components=[mesh("Box", mat(rgb(255, 214, 64)), mat(rgb(240, 170, 40)))]),
                         obj("Arch", pos=[0, 4.2, 0.5], scale=[7.6, 0.6, 0.6], components=[mesh("Box", mat(rgb(255, 90, 160)), mat(rgb(220, 60, 130)))])])


def bullet_stop_template():
    return obj("BulletStop", components=[{"type": "BoxCollider", "isTrigger": True, "size": [40, 20, 2]}, {"type": "BulletDeActivator"}])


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


def level_scene(number, length, seed):
    rnd = random.Random(seed)
    palette = PALETTES[(number - 1) % len(PALETTES)]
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


def boot_scene():
    # The first scene the game opens: its game manager moves on to the stored level at once.
    return {"objects": [{"template": "LevelFlow"}, {"template": "Cameras"}, {"template": "Pooler"}]}


LEVELS = [(1, 90, 11), (2, 110, 23), (3, 120, 37), (4, 130, 41), (5, 140, 53), (6, 150, 67), (7, 160, 79)]


def main():
    templates = pooled_templates()
    templates.update({
        "Runner": runner_template(), "Pooler": pooler_template(), "LevelFlow": level_flow_template(),
        "Cameras": cameras_template(), "Obstacle": obstacle_template(), "Money": money_template(),
        "FinishLine": finish_template(), "HardFinish": hard_finish_template(), "BulletStop": bullet_stop_template(),
    })
    for name, tree in templates.items():
        write(os.path.join("templates", name + ".json"), tree)
    write(os.path.join("scenes", "boot.json"), boot_scene())
    names = ["boot"]
    for number, length, seed in LEVELS:
        name = "level%d" % number
        write(os.path.join("scenes", name + ".json"), level_scene(number, length, seed))
        names.append(name)
    write("scenes.json", {"scenes": names})


if __name__ == "__main__":
    main()
