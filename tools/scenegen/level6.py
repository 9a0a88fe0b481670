# Scene 6 (build index 6), the last play scene: the lab annex. One long hall, walked along +z:
#   the entry, where a sign lights up as the player walks in (a `trigger` zone and its `Info`);
#   a pit too wide to jump: falling in sends the player back to the near side, a lit pad carries them
#   over (two `Teleporter` zones);
#   a press that slams down every couple of seconds and shakes its frame (its animator raises `Shake.start`);
#   a gate that rises and falls at random holds (`WallMovable`): the way on is under it while it is up;
#   the zero-gravity room behind the gate (a `CharacterStateZone`), with the exit hatch high on its far
#   wall: the player floats up to it and walks out onto the hatch floor in normal movement again.
from common import *
from resources import STAND_Y, vec_keys
from scenes import begin_level, floor, floor_tiles, walls, zone, shape, solid, label

H = 6.0            # the hall's height up to the gate
ZH = 10.0          # the zero-gravity room's height
PIT = (8.0, 13.0)  # the pit's near and far edges (z)
GATE_Z = 25.0      # the gate wall's middle (z)
NORTH_Z = 37.0     # the zero-gravity room's far wall (its inner face)
HATCH = (6.0, 9.0)  # the hatch opening's bottom and top (y)
SHAKE_DURATION = 0.6

MATERIALS = {
    "Portal": {"color": [0.62, 0.3, 1, 1], "emission": [0.35, 0.12, 0.7, 1]},
    "PitGlow": {"color": [0.35, 0.15, 0.7, 1], "emission": [0.25, 0.08, 0.5, 1]},
    "SignBoard": {"color": [0.1, 0.2, 0.35, 1], "emission": [0.08, 0.22, 0.42, 1]},
    "Gate": {"color": [0.95, 0.55, 0.1, 1], "emission": [0.25, 0.1, 0, 1]},
    "PressFrame": {"color": [0.3, 0.33, 0.38, 1]},
    "PressRam": {"color": [0.85, 0.18, 0.12, 1], "emission": [0.2, 0.02, 0, 1]},
    "Anvil": {"color": [0.16, 0.17, 0.2, 1]},
    "ZeroG": {"color": [0.3, 0.6, 1, 1], "emission": [0.12, 0.3, 0.6, 1]},
}

CONTROLLERS = {
    # The press: the ram rises slowly, then slams onto the anvil; the frame of the slam's end raises the
    # frame's `Shake.start` once (the frame that leaves the slam writes its last value, true; the rise does
    # not write it at all), so every slam shakes the frame.
    "Press": {
        "parameters": [],
        "defaultState": "Lift",
        "states": [
            {"name": "Lift", "clip": {"length": 1.6, "loop": False, "curves": [
                {"path": "Ram", "property": "localPosition", "keys": vec_keys([(0, [0, 1.25, 0]), (1.6, [0, 2.7, 0])])}]}},
            {"name": "Slam", "clip": {"length": 0.15, "loop": False, "curves": [
                {"path": "Ram", "property": "localPosition", "keys": vec_keys([(0, [0, 2.7, 0]), (0.15, [0, 1.25, 0])])},
                {"path": "Frame", "property": "Shake.start", "keys": [[0, False], [0.15, True]]}]}}],
        "transitions": [
            {"from": "Lift", "to": "Slam", "hasExitTime": True, "exitTime": 1},
            {"from": "Slam", "to": "Lift", "hasExitTime": True, "exitTime": 1}],
    },
}


def glow_label(name, text, pos, size=0.2, color=(1, 1, 1, 1), **kw):
    return label(name, text, pos, size=size, color=color, **kw)


class Level6:
    name = "Level6"
    start = (0, STAND_Y, -3)
    return_point = (0, STAND_Y + 0.05, 5.5)
    pad = (2.0, 0, 6.0)
    far_point = (0, STAND_Y + 0.05, 15.5)
    press = (-1.7, 0, 22.5)
    finish = (0, HATCH[0] + 1.0, NORTH_Z + 4.6)
    hint = "Hint: the lit pad carries you over the pit. Go under the gate while it is up; past it, hold Space."

    MATERIALS = MATERIALS
    CONTROLLERS = CONTROLLERS

    def __init__(self):
        ids, hold, pocket, objs = begin_level(self)
        W, C, T = "Materials/Wall", "Materials/Ceiling", "Materials/WallTrim"

        # Floors: the near floor, the pit's bottom 3 m down, the far floor on to the zero-gravity room's far
        # wall, and the hatch corridor's floor at the hatch's bottom.
        near, far = PIT
        hz0, hz1 = NORTH_Z + 0.3, NORTH_Z + 6.0
        objs.append(floor("Floor", ids, [
            ("Near", (0, -1.5, (near - 4) / 2), (6, 3, near + 4)),
            ("Pit Bottom", (0, -3.5, (near + far) / 2), (6, 1, far - near)),
            ("Far", (0, -1.5, (far + NORTH_Z) / 2), (6, 3, NORTH_Z - far)),
            ("Hatch Floor", (0, HATCH[0] - 0.25, (hz0 + hz1) / 2), (2.4, 0.5, hz1 - hz0))],
            floor_tiles("Near", -3, 3, -4, 8) + floor_tiles("Far", -3, 3, 13, 37) +
            floor_tiles("Hatch", -1.2, 1.2, 37.3, 42.1, y=HATCH[0], tile=1.2)))

        gz0, gz1 = GATE_Z - 0.3, GATE_Z + 0.3
        zlen = NORTH_Z - gz1
        objs.append(walls("Walls", ids, [
            ("South", (0, H / 2, -4.15), (6.6, H, 0.3), W),
            ("West", (-3.15, H / 2, (GATE_Z - 4) / 2), (0.3, H, GATE_Z + 4), W),
            ("East", (3.15, H / 2, (GATE_Z - 4) / 2), (0.3, H, GATE_Z + 4), W),
            ("Ceiling", (0, H + 0.15, (GATE_Z - 4) / 2), (6.6, 0.3, GATE_Z + 4), C),
            # The gate wall: two sides, and over the opening a lintel split in two with the gate's slot between.
            ("Gate West", (-2.25, H / 2, GATE_Z), (1.5, H, 0.6), T),
            ("Gate East", (2.25, H / 2, GATE_Z), (1.5, H, 0.6), T),
            ("Lintel Front", (0, 4.5, GATE_Z - 0.225), (3.0, 3.0, 0.15), T),
            ("Lintel Back", (0, 4.5, GATE_Z + 0.225), (3.0, 3.0, 0.15), T),
            ("Gate Wall Top", (0, (H + ZH) / 2, GATE_Z), (6.6, ZH - H, 0.6), W),
            # The zero-gravity room; its far wall darker, so that the hatch's frame stands out.
            ("ZG West", (-3.15, ZH / 2, gz1 + zlen / 2), (0.3, ZH, zlen), W),
            ("ZG East", (3.15, ZH / 2, gz1 + zlen / 2), (0.3, ZH, zlen), W),
            ("ZG Ceiling", (0, ZH + 0.15, gz1 + zlen / 2), (6.6, 0.3, zlen), C),
            ("North Low", (0, HATCH[0] / 2, NORTH_Z + 0.15), (6.6, HATCH[0], 0.3), T),
            ("North West", (-2.15, (HATCH[0] + ZH) / 2, NORTH_Z + 0.15), (1.9, ZH - HATCH[0], 0.3), T),
            ("North East", (2.15, (HATCH[0] + ZH) / 2, NORTH_Z + 0.15), (1.9, ZH - HATCH[0], 0.3), T),
            ("North Top", (0, (HATCH[1] + ZH) / 2, NORTH_Z + 0.15), (2.4, ZH - HATCH[1], 0.3), T),
            # The hatch corridor.
            ("Hatch West", (-1.35, (HATCH[0] + HATCH[1]) / 2, (hz0 + hz1) / 2), (0.3, HATCH[1] - HATCH[0], hz1 - hz0), W),
            ("Hatch East", (1.35, (HATCH[0] + HATCH[1]) / 2, (hz0 + hz1) / 2), (0.3, HATCH[1] - HATCH[0], hz1 - hz0), W),
            ("Hatch Ceiling", (0, HATCH[1] + 0.15, (hz0 + hz1) / 2), (3.0, 0.3, hz1 - hz0), C),
            ("Hatch End", (0, (HATCH[0] + HATCH[1]) / 2, hz1 + 0.15), (3.0, HATCH[1] - HATCH[0], 0.3), W),
            # The hatch's glowing frame.
            ("Hatch Sill", (0, HATCH[0] - 0.05, NORTH_Z - 0.02), (2.6, 0.1, 0.06), "Materials/Exit"),
            ("Hatch Lintel", (0, HATCH[1] + 0.05, NORTH_Z - 0.02), (2.6, 0.1, 0.06), "Materials/Exit"),
            ("Hatch Jamb West", (-1.25, (HATCH[0] + HATCH[1]) / 2, NORTH_Z - 0.02), (0.1, HATCH[1] - HATCH[0], 0.06),
             "Materials/Exit"),
            ("Hatch Jamb East", (1.25, (HATCH[0] + HATCH[1]) / 2, NORTH_Z - 0.02), (0.1, HATCH[1] - HATCH[0], 0.06),
             "Materials/Exit"),
            # The pit's rims.
            ("Near Rim", (0, 0.01, near - 0.2), (6.0, 0.02, 0.4), "Materials/DoorStripe"),
            ("Far Rim", (0, 0.01, far + 0.2), (6.0, 0.02, 0.4), "Materials/DoorStripe"),
        ]))
        objs.append(node("Lamps", id=ids(), children=[
            shape("Lamp %d" % i, "Cube", (0, H - 0.03, z), (1.4, 0.05, 0.35), "Materials/Lamp", collider=False)
            for i, z in enumerate((0, 10, 19))] + [
            shape("ZG Lamp %d" % i, "Cube", (0, ZH - 0.03, z), (1.4, 0.05, 0.35), "Materials/Lamp", collider=False)
            for i, z in enumerate((28.5, 34))]))

        # 1. The entry: walking in lights the sign at the pit's edge (the zone switches itself off).
        # The sign hangs over the pit's near edge from two cables, in the middle of the view.
        self.info_sign = (0, 3.1, near - 0.4)
        sign = node("Info Sign", id=ids(), active=False, pos=self.info_sign, children=[
            shape("Cable West", "Cube", (-0.9, (H - 3.1) / 2 + 0.6, 0), (0.03, H - 3.1 - 1.2, 0.03), "Materials/Metal",
                  collider=False),
            shape("Cable East", "Cube", (0.9, (H - 3.1) / 2 + 0.6, 0), (0.03, H - 3.1 - 1.2, 0.03), "Materials/Metal",
                  collider=False),
            shape("Board", "Cube", (0, 0, 0), (2.3, 1.3, 0.06), "Materials/SignBoard", collider=False),
            label("Text", "LAB ANNEX\n\nThe pit sends you back.\nA lit pad carries you on.\n"
                          "The gate rises and falls.\nNo gravity past the gate:\nSpace up, C down.",
                  (0, 0, -0.04), size=0.085, color=(0.85, 0.95, 1, 1))])
        objs.append(sign)
        self.info_zone = (0, 1.0, 1.5)
        objs.append(node("Info Zone", id=ids(), layer=IGNORE_RAYCAST, pos=self.info_zone, comps=[
            box((6, 2, 1.5), trigger=True), comp("trigger", Info=sign["id"])], children=[
            shape("Strip", "Cube", (0, -0.99, 0), (6.0, 0.02, 0.2), "Materials/SignBoard", collider=False)]))

        # 2. The pit: its bottom returns a fallen player to the near side; the lit pad carries them over.
        ret = node("Return Point", id=ids(), pos=self.return_point)
        over = node("Far Point", id=ids(), pos=self.far_point)
        objs += [ret, over]
        objs.append(node("Pit", id=ids(), layer=IGNORE_RAYCAST, pos=(0, -2.4, (near + far) / 2), comps=[
            box((6, 1.2, far - near), trigger=True), comp("Teleporter", target=ret["id"])], children=[
            shape("Glow", "Cube", (0, -0.59, 0), (6.0, 0.02, far - near), "Materials/PitGlow", collider=False)]))
        objs.append(node("Pad", id=ids(), layer=IGNORE_RAYCAST, pos=add3(self.pad, (0, 1.0, 0)), comps=[
            box((1.4, 2, 1.4), trigger=True), comp("Teleporter", target=over["id"])], children=[
            shape("Disc", "Cylinder", (0, -0.98, 0), (1.3, 0.02, 1.3), "Materials/Portal", collider=False),
            label("Label", "PAD", (0, 0.9, 0), size=0.2, color=(0.9, 0.8, 1, 1))]))
        objs.append(shape("Far Disc", "Cylinder", (0, 0.02, self.far_point[2]), (1.3, 0.02, 1.3), "Materials/Portal",
                          collider=False))

        # 3. The press: its animator lifts and slams the ram and raises the frame's shake at each slam.
        shake_curve = [[0, 0.12, -0.12, -0.12], [1, 0, -0.12, -0.12]]
        objs.append(node("Press", id=ids(), pos=self.press, comps=[comp("Animator", controller="Adventure/Animators/Press")],
                         children=[
            node("Frame", comps=[comp("Shake", curve=shake_curve, duration=SHAKE_DURATION)], children=[
                solid("Base", (0, 0.25, 0), (1.4, 0.5, 1.4), "Materials/PressFrame"),
                solid("Anvil", (0, 0.65, 0), (0.9, 0.3, 0.9), "Materials/Anvil"),
                solid("Pillar West", (-0.6, 1.85, 0), (0.15, 2.7, 0.15), "Materials/PressFrame"),
                solid("Pillar East", (0.6, 1.85, 0), (0.15, 2.7, 0.15), "Materials/PressFrame"),
                solid("Beam", (0, 3.3, 0), (1.4, 0.2, 0.3), "Materials/PressFrame"),
                label("Label", "PRESS", (0, 3.65, 0), size=0.2, color=(1, 0.85, 0.6, 1))]),
            shape("Ram", "Cube", (0, 1.25, 0), (0.8, 0.8, 0.8), "Materials/PressRam", collider=False)]))

        # 4. The gate: it starts down (closed), rises over its width (3 m) into the lintel's slot and comes
        # back down, sometimes holding at the top. A kinematic body, so that it pushes a player aside.
        self.gate = (0, 1.5, GATE_Z)
        objs.append(node("Gate", id=ids(), pos=self.gate, scale=(3.0, 3.0, 0.3), comps=mesh("Cube", "Materials/Gate") + [
            box(), comp("Rigidbody", mass=100, useGravity=False, isKinematic=True),
            comp("WallMovable", isDown=True, isRandom=True, speed=2)]))
        objs.append(label("Gate Label", "GATE", (0, 3.4, GATE_Z - 0.32), size=0.25, color=(1, 0.85, 0.5, 1)))

        # 5. The zero-gravity room: its zone floats the player and gives normal movement back at the hatch.
        objs.append(node("Zero-G Zone", id=ids(), layer=IGNORE_RAYCAST, pos=(0, ZH / 2, gz1 + zlen / 2), comps=[
            box((6, ZH, zlen - 0.1), trigger=True),
            comp("CharacterStateZone", enterState="ZeroGravity", exitState="NormalMovement")]))
        objs.append(glow_label("ZG Label", "NO GRAVITY\nSpace: up   C: down", (0, 3.2, NORTH_Z - 0.03), size=0.2,
                               color=(0.55, 0.8, 1, 1)))
        objs.append(glow_label("Hatch Label", "HATCH", (0, HATCH[1] + 0.45, NORTH_Z - 0.05), size=0.3,
                               color=(0.5, 1, 0.6, 1)))
        # Crates that float in the room, turning slowly.
        for i, (x, y, z, dps) in enumerate(((-1.8, 2.2, 30.5, [20, 35, 0]), (1.8, 3.8, 32.5, [0, -25, 30]),
                                            (-1.6, 5.6, 34.5, [30, 0, 15]))):
            objs.append(node("Floating Crate %d" % (i + 1), id=ids(), pos=(x, y, z),
                             comps=[comp("AutoRotate", degreesPerSecond=dps, worldSpace=True)],
                             children=[shape("Box", "Cube", (0, 0, 0), (0.6, 0.6, 0.6), "Materials/ZeroG", collider=False)]))

        # The exit, on the hatch corridor's floor.
        objs.append(zone(ids, "Exit", "Finish", self.finish, (1.8, 2.0, 1.6), children=[
            shape("Pad", "Cube", (0, -0.98, 0), (1.8, 0.04, 1.6), "Materials/Exit", collider=False)]))
        self.objects = objs

    def scene(self):
        return {"name": self.name, "objects": self.objects}

    def play(self, s):
        """From the scene's first frames to its win panel, on foot, with Space in the zero-gravity room."""
        s.note("The entry: walking in lights the sign, and the zone switches itself off.")
        s.walk(4, "W", 70)
        s.then(4, "dump pt-level6-info.json")
        s.note("On into the pit: its bottom sends the player back to the near side.")
        s.walk(2, "W", 80)
        s.then(70, "dump pt-level6-returned.json")
        s.note("The lit pad to the right carries the player over the pit.")
        s.walk(4, "D", 22)
        s.then(20, "dump pt-level6-teleport.json")
        s.note("The press slams and its frame shakes, then rests where it stood.")
        s.then(PRESS_SHAKING_GAP, "dump pt-level6-shake.json")
        s.then(50, "dump pt-level6-shaken.json")
        s.note("The gate: the player walks up to it and goes under it when it is up (it holds at random). A dump every")
        s.note("6 frames shows the gate's height and where the player is.")
        s.then(4, "key-down W")
        start = s.t
        for i in range(40):
            s.then(6 if i else 150, "dump pt-level6-wall-%02d.json" % i)
        s.note("Whenever the gate let the player through, the player is now at the zero-gravity room's far wall.")
        s.then(300, "dump pt-level6-floor.json")
        s.note("Space pushes the floating player up the wall to the hatch; W carries them in.")
        s.then(2, "look 0 125")
        s.then(2, "key-down Space")
        s.then(40, "dump pt-level6-float-a.json")
        s.then(30, "dump pt-level6-float-b.json")
        s.then(60, "key-up Space")
        s.note("Out through the hatch: normal movement again, standing on the hatch's floor; on to the exit.")
        s.then(65, "dump pt-level6-normal.json")
        s.then(2, "look 0 -125")
        s.then(78, "key-up W")
        s.then(4, "dump pt-level6-win.json")

    def scripts(self):
        """The level on its own (`--scene Level6`): the same part, from the scene's first frame."""
        own = Script()
        own.lines.append("# Level6 on its own: the playthrough's part of it, timed from the scene's start as there.")
        own.t = 8
        self.play(own)
        # The title's advertising-id screen, run with `--scene Title` over a data folder whose preferences
        # hold some of the ids: opened by its corner button, left by its back button and by the back key.
        ads = Script()
        ads.lines.append("# The title's advertising-id screen: opened from the corner button, closed by BACK.")
        ads.at(20, "dump pt-adids-title.json")
        ads.then(10, "tap-object AdIdsButton")
        ads.then(10, "dump pt-adids-open.json")
        ads.then(10, "tap-object AdIdsBack")
        ads.then(10, "dump pt-adids-closed.json")
        ads.then(10, "tap-object AdIdsButton")
        ads.then(10, "dump pt-adids-again.json")
        ads.then(10, "key Escape")
        ads.then(10, "dump pt-adids-escaped.json")
        return {"level6.script": own, "adids.script": ads}


PRESS_SHAKING_GAP = 46


def add3(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]
