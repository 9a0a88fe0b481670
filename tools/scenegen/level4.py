# Scene 4 of the play scenes (build index 4): the drone lab. The remote control, carried up to each crate in
# turn, works the chain of crates: the first opens the lab's big door, the store's crate (or the key card) arms
# part 779, whose long unlock opens the door to the hall; there a crate sets the plank sliding over the live pit,
# and on the far side three parts arm one another until the last wakes the sensors and the second drone, which
# flies through the window pane: the way out, before the sensors' sweep ends the game.
import math

from common import *
from common import Script
from resources import STAND_Y, vec_keys
from scenes import (begin_level, floor, floor_tiles, walls, zone, shape, solid, item,
                    card_slot, label, stand_for, table, Walker, WALK)

H = 4.2          # wall height
ARMED = "ArmedPart"

# Where things are (world positions; the floor's top is y 0, the player walks north, +z).
START = (0, STAND_Y, -3)
REMOTE = (0.6, 0.725, -0.9)
DRONE1 = (2.6, 0, 2.0)
BOX = (-2.6, 0.4, 5.2)            # the lab's crate: opens "BigDoor (1)"
BOX1 = (3.6, 0.4, 12.4)           # the store's crate: arms "Part779"
PART779 = (-3.4, 0.5, 17.2)       # its unlock opens "Door", out of its reach
CARD = (3.8, 1.025, 17.4)         # the key card, on a pedestal in the store
SLOT = (-4.75, 1.3, 13.2)         # its slot, on the store's west wall
SLOT_TRIGGER = (-4.0, 1.1, 13.2)
BOX3 = (-3.2, 0.4, 23.4)          # the hall's crate: sets the plank going
PIT = (26.0, 31.0)                # the live pit across the hall, z from .. to
PLANK_START = -6.7                # the plank waits in its recess west of the hall, x of its centre
PLANK_DISTANCE = 9.4              # and slides to x 2.7 and back
PLANK_SPEED = 1.5
BOX4 = (3.4, 0.4, 33.6)           # arms "Part428"
PART428 = (-3.4, 0.5, 39.6)       # arms "Part550"
PART550 = (3.4, 0.5, 44.6)        # wakes the sensors and the second drone
PANE = (0, 1.4, 48.0)             # the window pane in the hall's north wall, 2 m square, 0.4 m off the floor
DOCK = (-3.6, 3.0, 46.6)          # where the second drone waits
FINISH = (0, 1.0, 51.0)
SWEEP = 12.0                      # seconds from the last crate to the sensors' game over
RANGE_REACH = 2.3                 # a crate is in the remote's range with the player this far from its middle
PLANK_LAG = 0                     # frames between that estimate and the plank's first move, as measured

MATERIALS = {
    "Glass": {"color": [0.62, 0.86, 1, 0.38], "emission": [0.05, 0.12, 0.18, 1]},
    "LampSight": {"color": [0.35, 0.3, 0.05, 1]},
    "LampRange": {"color": [0.05, 0.3, 0.1, 1]},
    "Beacon": {"color": [1, 0.75, 0.1, 1], "emission": [0.9, 0.6, 0, 1]},
    "Laser": {"color": [1, 0.1, 0.1, 1], "emission": [1, 0.05, 0.05, 1]},
    "SensorEye": {"color": [0.5, 0.05, 0.05, 1], "emission": [0.35, 0, 0, 1]},
    "Plate": {"color": [0.22, 0.24, 0.28, 1]},
}


def lamp_controller(on_color, blink):
    """A lamp on the remote: dark while "play" is false; lit (blinking, or steady) while it is true."""
    dark = [c * 0.3 for c in on_color[:3]] + [1]
    lit = {"path": "", "property": "material.color", "keys": vec_keys([(0, on_color), (0.5, on_color)])}
    glow = [(0, on_color), (0.25, on_color), (0.26, [0.05, 0.05, 0.05, 1]), (0.5, [0.05, 0.05, 0.05, 1])] if blink \
        else [(0, on_color), (0.5, on_color)]
    return {
        "parameters": [{"name": "play", "type": "bool", "default": False}],
        "defaultState": "Off",
        "states": [
            {"name": "Off", "clip": {"length": 0.5, "loop": True, "curves": [
                {"path": "", "property": "material.color", "keys": vec_keys([(0, dark), (0.5, dark)])},
                {"path": "", "property": "material.emissionColor", "keys": vec_keys([(0, [0, 0, 0, 1]), (0.5, [0, 0, 0, 1])])}]}},
            {"name": "On", "clip": {"length": 0.5, "loop": True, "curves": [
                lit, {"path": "", "property": "material.emissionColor", "keys": vec_keys(glow)}]}}],
        "transitions": [
            {"from": "Off", "to": "On", "conditions": [{"parameter": "play"}]},
            {"from": "On", "to": "Off", "conditions": [{"parameter": "play", "mode": "false"}]}],
    }


def sensors_controller():
    """"sansors": idle until "play"; then the laser sweeps the hall toward the window for SWEEP seconds and its
    event at the end calls the sensors' game over. The second drone (a child) leaves its dock at once, flies
    through the window pane and on into the exit room."""
    d0 = DOCK
    fly = [(0, d0), (0.6, (d0[0], d0[1] + 0.3, d0[2])), (2.2, (0, 1.2, PANE[2] - 1.2)), (2.9, (0, 1.2, PANE[2] + 1.6)),
           (3.8, (-1.7, 3.8, PANE[2] + 4.6))]
    return {
        "parameters": [{"name": "play", "type": "bool", "default": False}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle"},
            {"name": "Sweep", "clip": {"length": SWEEP + 0.1, "loop": False, "curves": [
                {"path": "Beam", "property": "active", "keys": [[0, True]]},
                {"path": "Beam", "property": "localPosition",
                 "keys": vec_keys([(0, [0, 1.3, PIT[1] + 0.3]), (SWEEP, [0, 1.3, PANE[2] - 0.3])])},
                {"path": "Drone100 (2)", "property": "localPosition", "keys": vec_keys(fly)},
                {"path": "Drone100 (2)/Rotors", "property": "localEulerAngles",
                 "keys": vec_keys([(0, [0, 0, 0]), (SWEEP, [0, 360 * 12, 0])])}],
                "events": [{"time": SWEEP, "function": "gameover"}]}}],
        "transitions": [{"from": "Idle", "to": "Sweep", "conditions": [{"parameter": "play"}]}],
    }


CONTROLLERS = {
    "RemoteSightLamp": lamp_controller([1, 0.85, 0.1, 1], blink=True),
    "RemoteRangeLamp": lamp_controller([0.15, 1, 0.3, 1], blink=False),
    "Sensors": sensors_controller(),
}


def crate(ids, name, tag, pos, text, mat="Materials/Crate", layer=ARMED, beacon=True, size=0.8, sound_clip="Unlock"):
    """A box of the chain: its renderer (turned green when done), its collider, its sound, a beacon as its first
    child (shown by the stages that show one) and a number on its front."""
    kids = []
    if beacon:
        kids.append(shape("Beacon", "Sphere", (0, 0.7, 0), (0.3, 0.3, 0.3), "Materials/Beacon", collider=False,
                          active=False))
    kids.append(label("Label", text, (0, 0.22, -0.51), size=0.16, color=(1, 1, 1, 1)))
    return node(name, id=ids(), tag=tag, layer=layer, pos=pos, scale=(size, size, size),
                comps=[comp("MeshFilter", mesh="Cube"), comp("MeshRenderer", materials=[mat]), box(), sound(sound_clip)],
                children=kids)


def door(ids, name, z, label_text):
    """A sliding door across a 3 m opening at z, opened by its animator's bool "play" (with its sound)."""
    return node(name, id=ids(), pos=(0, 0, z), comps=[
        comp("Animator", controller="Adventure/Animators/BigDoor"), sound("DoorOpen")], children=[
        node("Panel", pos=(0, 1.75, -0.3), comps=mesh("Cube", "Materials/Door") + [box()], scale=(3.0, 3.5, 0.25),
             children=[shape("Stripe %d" % i, "Cube", (0, y, -0.52), (0.92, 0.05, 0.05), "Materials/DoorStripe",
                             collider=False) for i, y in enumerate((-0.3, 0.0, 0.3))] + [
                 ])])


def drone_body(rotors_path="Body"):
    rotor = lambda i, x, z: shape("Rotor %d" % i, "Cube", (x, 0.12, z), (0.55, 0.025, 0.09), "Materials/Rotor",
                                  collider=False)
    return [shape("Hull", "Cube", (0, 0, 0), (0.9, 0.18, 0.9), "Materials/Drone", collider=False),
            shape("Eye", "Sphere", (0, -0.04, 0.45), (0.22, 0.22, 0.22), "Materials/DroneEye", collider=False),
            node("Rotors", children=[rotor(1, 0.5, 0.5), rotor(2, -0.5, 0.5), rotor(3, 0.5, -0.5),
                                     rotor(4, -0.5, -0.5)])]


class Level4:
    name = "Level4"
    start = START
    finish = FINISH
    hint = ("Hint: carry the remote up to a crate: yellow means one is near, green that it is working. "
            "What turns red is next.")
    MATERIALS = MATERIALS
    CONTROLLERS = CONTROLLERS

    def __init__(self):
        ids, hold, pocket, objs = begin_level(self)
        W, T, C = "Materials/Wall", "Materials/WallTrim", "Materials/Ceiling"
        pit0, pit1 = PIT

        # Floors: the lab (z -4..8), the store (8..20), the hall (20..48) with the pit across it, the plank's
        # recess west of the pit, and the exit room behind the window (48..53).
        objs.append(floor("Floor", ids, [
            ("Lab", (0, -0.5, 2), (10.6, 1, 12.6)),
            ("Store", (0, -0.5, 14), (10.6, 1, 12)),
            ("Hall Near", (0, -0.5, (20 + pit0) / 2), (10.6, 1, pit0 - 20)),
            ("Hall Far", (0, -0.5, (pit1 + 48) / 2), (10.6, 1, 48 - pit1)),
            ("Pit Bottom", (-1.45, -2.1, (pit0 + pit1) / 2), (13.5, 1, pit1 - pit0)),
            ("Exit Room", (0, -0.5, 50.6), (5.6, 1, 5.2))],
            floor_tiles("Lab", -5, 5, -4, 8) + floor_tiles("Store", -5, 5, 8, 20) + floor_tiles("Near", -5, 5, 20, 26)
            + floor_tiles("Far", -5, 5, 32, 48) + floor_tiles("Exit", -2, 2, 48, 52)))
        wall_pieces = [
            ("Lab South", (0, H / 2, -4.15), (10.6, H, 0.3), W),
            ("Lab East", (5.15, H / 2, 8), (0.3, H, 24.6), W),
            ("Lab West", (-5.15, H / 2, 8), (0.3, H, 24.6), W),
            ("Lab North A", (-3.35, H / 2, 8), (3.7, H, 0.3), W),
            ("Lab North B", (3.35, H / 2, 8), (3.7, H, 0.3), W),
            ("Lab Lintel", (0, 3.85, 8), (3.0, 0.7, 0.3), T),
            ("Store North A", (-3.35, H / 2, 20), (3.7, H, 0.3), W),
            ("Store North B", (3.35, H / 2, 20), (3.7, H, 0.3), W),
            ("Store Lintel", (0, 3.85, 20), (3.0, 0.7, 0.3), T),
            ("Hall East", (5.15, H / 2 - 1, 34), (0.3, H + 2, 28.3), W),
            ("Hall West Near", (-5.15, H / 2, (20 + pit0) / 2), (0.3, H, pit0 - 20), W),
            ("Hall West Far", (-5.15, H / 2, (pit1 + 48) / 2), (0.3, H, 48 - pit1), W),
            # Over the plank's slot: low enough that nobody walks into the recess.
            ("Hall West Slot", (-5.15, 2.45, (pit0 + pit1) / 2), (0.3, 3.5, pit1 - pit0), W),
            ("Recess West", (-8.3, H / 2 - 1, (pit0 + pit1) / 2), (0.3, H + 2, pit1 - pit0 + 0.6), T),
            ("Recess South", (-6.7, H / 2 - 1, pit0 - 0.15), (3.5, H + 2, 0.3), T),
            ("Recess North", (-6.7, H / 2 - 1, pit1 + 0.15), (3.5, H + 2, 0.3), T),
            # The window's opening is wider and taller than its pane by the splinters' spread (up to one
            # cell, 0.4 m, beyond the pane's edges), so that no splinter starts inside a wall or the floor; the
            # gaps around the pane are too narrow for the player.
            ("Hall North A", (-3.35, H / 2, 48.15), (3.9, H, 0.3), W),
            ("Hall North B", (3.35, H / 2, 48.15), (3.9, H, 0.3), W),
            ("Window Lintel", (0, 3.5, 48.15), (2.8, 1.4, 0.3), T),
            ("Exit East", (2.15, H / 2, 50.6), (0.3, H, 5.2), W),
            ("Exit West", (-2.15, H / 2, 50.6), (0.3, H, 5.2), W),
            ("Exit End", (0, H / 2, 53.15), (4.6, H, 0.3), W),
            ("Ceiling", (0, H + 0.15, 24), (10.6, 0.3, 56.6), C),
            ("Pit Near Wall", (0, -1.05, pit0 + 0.05), (10.0, 2.1, 0.1), "Materials/Plate"),
            ("Pit Far Wall", (0, -1.05, pit1 - 0.05), (10.0, 2.1, 0.1), "Materials/Plate"),
            ("Near Edge", (0, -0.02, pit0 - 0.25), (10.0, 0.04, 0.5), "Materials/DoorStripe"),
            ("Far Edge", (0, -0.02, pit1 + 0.25), (10.0, 0.04, 0.5), "Materials/DoorStripe"),
        ]
        objs.append(walls("Walls", ids, wall_pieces))
        objs.append(node("Lamps", id=ids(), children=[
            shape("Lamp %d" % i, "Cube", (0, H - 0.03, z), (1.4, 0.05, 0.35), "Materials/Lamp", collider=False)
            for i, z in enumerate((0, 13, 23, 35, 44))]))

        # The lab: the remote on its table, the first drone on its pad between two spheres, the first crate.
        objs.append(table("Remote Table", REMOTE, size=(0.6, 0.7, 0.45)))
        sight_id, range_id = ids(), ids()
        lamp = lambda name, id_, x, mat, ctrl: node(name, id=id_, pos=(x, 0.75, -0.2), scale=(0.32, 1.1, 0.16),
                                                    comps=mesh("Sphere", mat) + [comp("Animator", controller=ctrl)])
        remote = item(ids, "Remote", "Remot", REMOTE, "Cube", (0.14, 0.045, 0.28), "Materials/Remote", hold,
                      one_box=True, children=[
                          node("Button", pos=(0, 0.55, 0.25), scale=(0.35, 0.5, 0.15),
                               comps=mesh("Sphere", "Materials/RemoteButton")),
                          lamp("SightLamp", sight_id, -0.25, "Materials/LampSight", "Adventure/Animators/RemoteSightLamp"),
                          lamp("RangeLamp", range_id, 0.25, "Materials/LampRange", "Adventure/Animators/RemoteRangeLamp")])
        remote["components"].append(comp("Remot", sightRange=3.5, attackRange=1.0, Animation1=sight_id,
                                         Animation2=range_id, red="Materials/Red", Box=[ARMED], BoxOpen=[ARMED]))
        objs.append(remote)
        objs.append(node("Drone100 (1)", id=ids(), pos=DRONE1, comps=[
            comp("Animator", enabled=False, controller="Adventure/Animators/Drone"),
            sound("Drone", enabled=False, loop=True, playOnAwake=True, volume=0.35)], children=[
            shape("Pad", "Cylinder", (0, 0.03, 0), (1.7, 0.03, 1.7), "Materials/Pad", collider=False),
            node("Body", pos=(0, 0.2, 0), children=[
                shape("Hull", "Cube", (0, 0, 0), (0.9, 0.18, 0.9), "Materials/Drone", collider=False),
                shape("Eye", "Sphere", (0, -0.04, -0.45), (0.22, 0.22, 0.22), "Materials/DroneEye", collider=False)] + [
                shape("Rotor %d" % (i + 1), "Cube", (x, 0.12, z), (0.55, 0.025, 0.09), "Materials/Rotor", collider=False)
                for i, (x, z) in enumerate(((0.5, 0.5), (-0.5, 0.5), (0.5, -0.5), (-0.5, -0.5)))])]))
        for n, x in (("Sphere_1", DRONE1[0] - 1.3), ("Sphere_2", DRONE1[0] + 1.3)):
            objs.append(solid("Pylon" + n[-2:], (x, 0.55, DRONE1[2]), (0.12, 1.1, 0.12), "Materials/Metal"))
            objs.append(node(n, id=ids(), pos=(x, 1.4, DRONE1[2]), comps=[
                comp("AutoRotate", enabled=False, degreesPerSecond=[0, 140, 0])], children=[
                shape("Ball", "Sphere", (0, 0, 0), (0.5, 0.5, 0.5), "Materials/Sphere", collider=False),
                shape("Fin A", "Cube", (0.38, 0, 0), (0.3, 0.07, 0.07), "Materials/Fin", collider=False),
                shape("Fin B", "Cube", (-0.38, 0, 0), (0.3, 0.07, 0.07), "Materials/Fin", collider=False)]))
        objs.append(crate(ids, "Crate A", "Box", BOX, "A"))
        objs.append(door(ids, "BigDoor (1)", 8, "LAB"))

        # The store: its crate and the key card both arm part 779, which unlocks the door to the hall.
        objs.append(crate(ids, "Crate B", "Box1", BOX1, "B", beacon=False))
        objs.append(crate(ids, "Part779", "Untagged", PART779, "779", mat="Materials/Steel", layer=0, size=1.0))
        objs.append(solid("Card Stand", (CARD[0], 0.5, CARD[2]), (0.7, 1.0, 0.7), "Materials/Pedestal"))
        objs.append(item(ids, "Card", "Card", CARD, "Cube", (0.44, 0.04, 0.3), "Materials/CardYellow", pocket,
                         trigger=(1.2, 5, 1.2)))
        objs.append(card_slot(ids, "CardSlot", SLOT, SLOT_TRIGGER, (1.6, 1.4, 1.4), scale=(0.12, 0.7, 0.5)))
        objs.append(label("CardSlot Label", "CARD SLOT", (-4.97, 1.95, SLOT[2]), rot=(0, -90, 0), size=0.16,
                          color=(1, 0.92, 0.6, 1)))
        objs.append(door(ids, "Door", 20, "HALL"))

        # The hall: its crate, the pit with its live floor, the plank in its recess.
        objs.append(crate(ids, "Crate C", "Box3", BOX3, "C", beacon=False))
        objs.append(zone(ids, "Live Pit", "Enemy", (-1.45, -1.2, (pit0 + pit1) / 2), (13.5, 0.8, pit1 - pit0), children=[
            shape("Glow", "Cube", (0, -0.38, 0), (13.5, 0.04, pit1 - pit0), "Materials/Hazard", collider=False),
            # On the pit's far wall, below the floor: seen when looking down into the pit.
            label("Label", "DANGER", (1.45, 0.75, (pit1 - pit0) / 2 - 0.12), size=0.3, color=(1, 0.5, 0.4, 1))]))
        objs.append(node("MovingWood", id=ids(), pos=(PLANK_START, -0.1, (pit0 + pit1) / 2),
                         scale=(2.4, 0.2, pit1 - pit0 - 0.1), comps=mesh("Cube", "Materials/Plank") + [
            box(), comp("MovableObs", enabled=False, distance=PLANK_DISTANCE, horizontal=True, speed=PLANK_SPEED,
                        offset=0)]))

        # The far side: the crate and the two parts it leads to, the sensors with the second drone, the window.
        objs.append(crate(ids, "Crate D", "Box4", BOX4, "D", beacon=False))
        objs.append(crate(ids, "Part428", "Untagged", PART428, "428", mat="Materials/Steel", layer=0, size=1.0))
        objs.append(crate(ids, "Part550", "Untagged", PART550, "550", mat="Materials/Steel", layer=0, size=1.0,
                          beacon=False))
        objs.append(node("sansors", id=ids(), comps=[
            comp("Animator", controller="Adventure/Animators/Sensors"),
            comp("sansor", characterControls=self.p["id"])], children=[
            shape("Beam", "Cube", (0, 1.3, PIT[1] + 0.3), (9.9, 0.05, 0.05), "Materials/Laser", collider=False,
                  active=False),
            node("Drone100 (2)", tag="Drone", pos=DOCK, comps=[
                box((1.0, 0.4, 1.0), trigger=True), comp("Rigidbody", isKinematic=True, useGravity=False),
                sound("Drone", loop=True, playOnAwake=True, volume=0.3)], children=drone_body())] + [
            shape("Eye %d" % i, "Sphere", (x, 3.2, z), (0.2, 0.2, 0.2), "Materials/SensorEye", collider=False)
            for i, (x, z) in enumerate(((-4.95, 36), (4.95, 36), (-4.95, 42), (4.95, 42)))]))
        objs.append(solid("Dock", (DOCK[0], DOCK[1] - 0.35, DOCK[2]), (1.3, 0.1, 1.3), "Materials/Plate"))
        objs.append(solid("Dock Arm", (DOCK[0] - 0.8, DOCK[1] - 0.35, DOCK[2]), (0.4, 0.1, 0.2), "Materials/Metal"))
        # The window's frame: no colliders, so that splinters starting in it are not thrown about.
        objs.append(node("Window Frame", id=ids(), children=[
            shape(n, "Cube", c, sz, "Materials/Metal", collider=False) for n, c, sz in (
                ("Post West", (-1.2, 1.4, 48.2), (0.4, 2.8, 0.2)), ("Post East", (1.2, 1.4, 48.2), (0.4, 2.8, 0.2)),
                ("Top", (0, 2.6, 48.2), (2.0, 0.4, 0.2)))]))
        objs.append(node("Window", id=ids(), layer="Glass", pos=PANE, scale=(2, 2, 1), comps=[
            box((1, 1, 0.05)), comp("MeshFilter", mesh="Quad"), comp("MeshRenderer", materials=["Materials/Glass"]),
            sound("GlassBreak"),
            comp("BreakableWindow", layer=11, partsX=5, partsY=5, preCalculate=True, addTorques=True,
                 useCollision=False, breakingSound="Sounds/Adventure/GlassBreak")]))
        objs.append(zone(ids, "Exit", "Finish", FINISH, (3.6, 2.0, 1.6), children=[
            shape("Pad", "Cube", (0, -0.98, 0), (3.6, 0.04, 1.6), "Materials/Exit", collider=False),
            label("Label", "EXIT", (0, 1.6, 1.9), size=0.3, color=(0.5, 1, 0.6, 1))]))
        self.objects = objs

    def scene(self):
        return {"name": self.name, "objects": self.objects}

    # ---- the playthrough ------------------------------------------------------------------------------

    def play(self, s):
        self.solve(s, "pt-level4-")

    def solve(self, s, prefix, leave=True, card=False):
        """From the scene's first frames: the remote, each crate in turn, the plank, the window, the exit. Waits
        are what a player waits for: a crate's routine, a door, the plank coming by."""
        me = Walker(s, START, still_frame=False)
        d = lambda name, gap=2: s.then(gap, "dump %s%s.json" % (prefix, name))
        s.note("The remote from its table (it wakes the first drone).")
        s.then(20, "tap-object Remote")
        d("remote", 6)
        s.note("Toward crate A: its yellow lamp (in sight); up to it: the green one (in range), and its routine")
        s.note("opens the lab's big door three seconds later.")
        me.go_to(BOX, stop=3.6)
        d("sight", 10)
        me.go_to(BOX, stop=0.9)
        d("box", 10)
        s.t += 250
        d("bigdoor")
        if card:
            s.note("Into the store; the key card from its stand into the slot: part 779 is armed and turns red.")
            me.go_to((0, 0, 9.6))
            me.go_to((1.0, 0, 15.0))
            me.go_to(CARD, stop=1.9)
            s.then(10, "tap-object Card")
            d("card", 6)
            me.go_to((1.0, 0, 15.0))
            me.go_to((-1.0, 0, SLOT_TRIGGER[2]))
            me.go_to(SLOT_TRIGGER, stop=0.3)
            d("slot", 10)
        else:
            s.note("Into the store, up to crate B: part 779 is armed and turns red.")
            me.go_to((0, 0, 9.6))
            me.go_to(BOX1, stop=0.9)
            s.t += 150
            d("box1")
        s.note("Up to part 779, then to the door to the hall to wait for its long unlock.")
        me.go_to((0, 0, 14.0))
        me.go_to(PART779, stop=1.0)
        d("part779", 60)
        me.go_to((0, 0, 18.6))
        s.t += 540
        d("door")
        s.note("Into the hall, up to crate C: the plank starts sliding over the pit.")
        me.go_to((0, 0, 21.6))
        match = me.go_to(BOX3, stop=0.9, within=RANGE_REACH)
        s.t += 150
        d("plank")
        s.note("To the pit's edge; onto the plank as it comes by, and across on it.")
        me.go_to((0, 0, PIT[0] - 0.6))
        me.face((0, 0, PIT[1] + 3))
        self.board(s, me, match + 120 + PLANK_LAG)
        d("across")
        s.note("Crate D arms part 428; part 428 arms part 550.")
        me.go_to(BOX4, stop=0.9)
        s.t += 150
        d("box4")
        me.go_to((0, 0, 37.6))
        me.go_to(PART428, stop=1.0)
        s.t += 170
        d("part428")
        s.note("Part 550 wakes the sensors and the second drone, which flies through the window pane.")
        me.go_to((0, 0, 42.6))
        me.go_to(PART550, stop=1.0)
        d("sensors", 6)
        s.t += 200
        d("broken")
        if not leave:
            s.t += 240
            d("settled")
            return
        s.note("Out through the broken window to the exit before the sweep ends.")
        me.go_to((0, 0, 46.8))
        # Past the middle of the exit's zone: the splinters underfoot slow the player a little.
        me.go_to((0, 0, FINISH[2] + 1.4))
        s.t += 40
        d("win")

    def board(self, s, me, started):
        """Waits at the pit's edge until the plank comes by (it started moving at frame `started`, outward from
        its recess at PLANK_SPEED), then walks across on it; the plank carries the player along."""
        reach = 0.6 / WALK * 60 + 4          # frames from the first step to standing on the plank
        passes = started + (me.x() - PLANK_START) / PLANK_SPEED * 60
        s.t = max(s.t, int(round(passes - reach)) - 2)
        dist = PIT[1] - PIT[0] + 1.8
        me.walk(dist)
        # Carried east while on it (from the near edge to the far one).
        me.pos[0] += PLANK_SPEED * (PIT[1] - PIT[0]) / WALK

    def scripts(self):
        caught = Script()
        caught.lines.append("# Scene 4 alone (--scene Level4): the chain solved up to its last crate, with the key card for")
        caught.lines.append("# part 779 this time; then the player stays, and the sensors' sweep ends the game (game-over panel,")
        caught.lines.append("# time scale 0).")
        Level4().solve(caught, "level4-caught-", leave=False, card=True)
        caught.t += int(SWEEP * 60)
        caught.then(2, "dump level4-caught-over.json")
        return {"level4-caught.script": caught}
