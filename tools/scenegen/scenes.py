# The adventure's boot and title scenes, the first two play scenes, and the pieces every play scene shares.
import math
import os

from common import *
from resources import EYE, STAND_Y, pocket_offset


def add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


# ---- shared pieces -----------------------------------------------------------------------------------

def sun(ids, ambient=(0.42, 0.44, 0.5, 1), rot=(45, 25, 0)):
    return node("Sun", id=ids(), rot=rot, comps=[
        comp("Light", type=1, color=[1, 0.97, 0.9, 1], intensity=1.0),
        comp("RenderSettings", ambientLight=list(ambient))])


def floor_tiles(name, x0, x1, z0, z1, y=0.0, tile=2.0):
    kids = []
    nx, nz = int(round((x1 - x0) / tile)), int(round((z1 - z0) / tile))
    for i in range(nx):
        for j in range(nz):
            mat = "Materials/FloorA" if (i + j) % 2 == 0 else "Materials/FloorB"
            kids.append(node("Tile %d-%d" % (i, j), pos=(x0 + (i + 0.5) * tile, y + 0.001, z0 + (j + 0.5) * tile),
                             scale=(tile / 10, 1, tile / 10), comps=mesh("Plane", mat)))
    return kids


def solid(name, center, size, mat="Materials/Wall", **kw):
    return shape(name, "Cube", center, size, mat, **kw)


def walls(name, ids, pieces):
    # Walls block agents on the navigation mesh too, once an enemy walks the level.
    return node(name, id=ids(), comps=[comp("NavMeshWalkable", obstacle=True)],
                children=[solid(n, c, s, m) for n, c, s, m in pieces])


def floor(name, ids, boxes, tiles):
    return node(name, id=ids(), comps=[comp("NavMeshWalkable")],
                children=[node(n, pos=c, comps=[box(s)]) for n, c, s in boxes] + tiles)


def place_player(ids, pos, rot=(0, 0, 0)):
    """The player template at `pos`, with ids for itself, its camera, the hold point and the pocket."""
    pid, cam, hold, pocket = ids(), ids(), ids(), ids()
    return {"id": pid, "camera": cam, "hold": hold, "pocket": pocket, "pos": list(pos)}, pid, hold, pocket


def player_node(p, panels, extra=None):
    comps = [
        comp("CharacterStateController", externalReference=p["camera"]),
        comp("CharacterLook", cameraPivot=p["camera"]),
        comp("characterControls", player=p["id"], Winpanel=panels["Winpanel"], Gameoverpanel=panels["Gameoverpanel"],
             RewardedVideoPanel=panels["RewardedVideoPanel"], PasuePanel=panels["PasuePanel"],
             Hint_btn=panels["Hint_btn"]),
    ]
    n = {"template": "Adventure/Player", "id": p["id"], "position": r(p["pos"]), "components": comps,
         "set": [{"path": "Main Camera", "id": p["camera"]}, {"path": "Main Camera/HoldPoint", "id": p["hold"]},
                 {"path": "Main Camera/Pocket", "id": p["pocket"]}]}
    return n


def game_canvas(ids, player_id, hint_text):
    """The in-game interface template, its buttons bound to the player's controls."""
    cid = ids()
    panels = {k: ids() for k in ("Winpanel", "Gameoverpanel", "RewardedVideoPanel", "PasuePanel", "Hint_btn", "Hint")}
    click = {"target": cid, "component": "AudioSource", "method": "Play"}

    def op(method, **arg):
        b = {"target": player_id, "component": "characterControls", "method": method}
        b.update(arg)
        return b

    def bind(path, *bindings):
        return {"path": path, "components": [comp("Button", onClick=[click] + list(bindings))]}

    sets = [
        {"path": "HUD/Hint_btn", "id": panels["Hint_btn"]},
        {"path": "HUD/Hint", "id": panels["Hint"]},
        {"path": "PasuePanel", "id": panels["PasuePanel"]},
        {"path": "Winpanel", "id": panels["Winpanel"]},
        {"path": "Gameoverpanel", "id": panels["Gameoverpanel"]},
        {"path": "RewardedVideoPanel", "id": panels["RewardedVideoPanel"]},
        {"path": "HUD/Hint/Text", "components": [comp("Text", text=hint_text)]},
        bind("HUD/PauseButton", op("Pause")),
        bind("HUD/Hint_btn", op("ShowHint", object=panels["Hint"])),
        bind("PasuePanel/Panel/PauseResume", op("Resume")),
        bind("PasuePanel/Panel/PauseRestart", op("Restart")),
        bind("PasuePanel/Panel/PauseHome", op("Home")),
        bind("Winpanel/Panel/WinNext", op("Next")),
        bind("Winpanel/Panel/WinRestart", op("Restart")),
        bind("Winpanel/Panel/WinHome", op("Home")),
        bind("Gameoverpanel/Panel/LoseRestart", op("Restart")),
        bind("Gameoverpanel/Panel/LoseHome", op("Home")),
        bind("RewardedVideoPanel/Panel/NoticeOk",
             {"target": panels["RewardedVideoPanel"], "component": "Animator", "method": "SetTrigger", "value": "close"}),
    ]
    return {"template": "Adventure/GameCanvas", "id": cid, "set": sets}, panels


def begin_level(level, **sun_args):
    """What every play scene starts with: its id counter (`level.ids`), the player at `level.start`
    (`level.p`), the in-game interface bound to it with `level.hint` (`level.panels`) and the sun. Returns
    the ids, the player's hold point and pocket, and the scene's first objects."""
    ids = level.ids = Ids()
    level.p, pid, hold, pocket = place_player(ids, level.start)
    canvas, level.panels = game_canvas(ids, pid, level.hint)
    return ids, hold, pocket, [player_node(level.p, level.panels), canvas, sun(ids, **sun_args)]


def stand_for(target):
    """Where the player stands so that the pocket (and what it holds) is at `target`, inside a receiver's zone."""
    o = pocket_offset()
    return [target[0] - o[0], STAND_Y, target[2] - o[2]]


# ---- items and receivers -----------------------------------------------------------------------------

def item(ids, name, tag, pos, prim, scale, mat, hold, rot=None, egg=False, trigger=(1.5, 1.5, 1.5), solid_box=(1, 1, 1),
         one_box=False, children=None, active=None):
    """A carryable item: a body, its box colliders (the first stays on while it is carried and meets the
    receivers; the second, the item's own outline, is switched off while carried), its look, its pick-up sound
    and the item component.

    The body is dynamic with gravity off, and the colliders are triggers: nothing pushes an item, so it rests
    where the scene puts it and the player walks through it; while carried it follows the hold point. A
    receiver that releases an item switches its gravity on, so the hammer that the planks take keeps falling,
    hidden, as released items do."""
    comps = [comp("Rigidbody", mass=1, useGravity=False)]
    if one_box:
        comps.append(box(solid_box, trigger=True))
    else:
        comps += [box(trigger, trigger=True), box(solid_box, trigger=True)]
    comps += mesh(prim, mat)
    comps.append(sound("PickUp", volume=0.9))
    comps.append(comp("PickUpEgg" if egg else "PickUpController", theDest=hold))
    return node(name, id=ids(), tag=tag, pos=pos, rot=rot, scale=scale, comps=comps, children=children, active=active)


def card_slot(ids, name, pos, trigger_center, trigger_size, scale=(0.5, 0.7, 0.12)):
    """A key-card slot: its own renderer is the slot (amber, green once a card is in), its trigger reaches out in
    front of it. The trigger is on "Ignore Raycast", so that taps go through it."""
    local_c = [(trigger_center[i] - pos[i]) / scale[i] for i in range(3)]
    local_s = [trigger_size[i] / scale[i] for i in range(3)]
    return node(name, id=ids(), layer=IGNORE_RAYCAST, pos=pos, scale=scale, comps=mesh("Cube", "Materials/Holder") + [
        box(local_s, local_c, trigger=True), sound("CardIn"), comp("CardHolder", red="Materials/Red")])


def zone(ids, name, tag, center, size, children=None, comps=None):
    """A trigger zone that the player's capsule meets (win, kick, hazard)."""
    return node(name, id=ids(), tag=tag, layer=IGNORE_RAYCAST, pos=center,
                comps=[box(size, trigger=True)] + (comps or []), children=children)


def table(name, pos, size=(0.9, 0.75, 0.6), mat="Materials/Wood"):
    return solid(name, (pos[0], size[1] / 2, pos[2]), size, mat)


def pc(ids, name, pos, shown, screen_text):
    """The computer that takes the USB stick; `shown` are its children 0 and 1, switched on by the stick."""
    trig_c, trig_s = (0, 1.1, -0.95), (2.0, 1.2, 1.1)
    kids = shown + [
        solid("Desk", (0, 0.39, 0), (1.8, 0.78, 0.8), "Materials/Wood"),
        solid("Monitor", (0, 1.22, 0.15), (1.1, 0.7, 0.08), "Materials/Screen"),
        solid("Stand", (0, 0.93, 0.2), (0.12, 0.3, 0.12), "Materials/Metal"),
        label("Label", "PC", (0, 1.8, 0.1), size=0.2, color=(0.85, 0.95, 1, 1)),
    ]
    return node(name, id=ids(), layer=IGNORE_RAYCAST, pos=pos, comps=[
        box(trig_s, trig_c, trigger=True), sound("Usb"), comp("PcUsb")], children=kids)


def screen_on(screen_text, size=0.055):
    """The lit screen: a glowing quad on the monitor with a few words on it."""
    return node("ScreenOn", active=False, pos=(0, 1.22, 0.1), children=[
        node("Glow", scale=(1.0, 0.6, 1), comps=mesh("Quad", "Materials/ScreenOn")),
        label("Text", screen_text, (0, 0, -0.01), size=size, color=(0.02, 0.16, 0.06, 1))])


def lamp():
    """A status lamp on the desk that comes on with the screen."""
    return shape("Lamp", "Sphere", (0.75, 0.84, -0.25), (0.1, 0.1, 0.1), "Materials/ScreenOn", collider=False, active=False)


# ---- boot and title ----------------------------------------------------------------------------------

def boot_scene():
    ids = Ids()
    return {"name": "Boot", "objects": [
        node("Main Camera", id=ids(), tag="MainCamera", pos=(0, 1, -10),
             comps=[comp("Camera", backgroundColor="#0E1320")]),
        node("Boot", id=ids(), comps=[comp("Vornik")]),
        node("SplashCanvas", id=ids(), layer="UI", comps=[comp("Canvas", referenceHeight=960)], children=[
            ui("Glow", (0.5, 0.5), (0.5, 0.5), (420, 8), (0, -20), [comp("Image", color="#E0A526", raycastTarget=False)]),
            text("Studio", "VORNIK", (0.5, 0.5), (0.5, 0.5), (520, 130), (0, 60), font=96, color="#FFFFFF"),
            text("Presents", "presents", (0.5, 0.5), (0.5, 0.5), (400, 50), (0, -60), font=28, color="#9AA7BD"),
            text("Loading", "loading…", (0.5, 0), (0.5, 0), (400, 40), (0, 70), font=20, color="#5F6B80"),
        ]),
    ]}


# The advertising-id screen: a caption and a value for each of the fifteen stored ids, filled from the
# preference store by `exempleScript` when the screen first opens.
AD_ID_ROWS = [
    ("admobinter", "AdMob inter"), ("admobanner", "AdMob banner"), ("admobreward", "AdMob reward"),
    ("FcbInter", "Facebook inter"), ("Fcbbanner", "Facebook banner"), ("Fcbreward", "Facebook reward"),
    ("engineAdsAppIdtxt", "Ads app id"), ("engineAdsIntertxt", "Ads inter"), ("engineAdsBannertxt", "Ads banner"),
    ("engineAdsrewardtxt", "Ads reward"), ("IronId", "ironSource app"), ("ironBanner", "ironSource banner"),
    ("IronInter", "ironSource inter"), ("IronReward", "ironSource reward"), ("version", "Version"),
]


def ad_ids_panel(ids, back):
    rows, refs = [], {}
    for i, (field, caption) in enumerate(AD_ID_ROWS):
        vid = ids()
        refs[field] = vid
        y = -110 - 42 * i
        rows.append(ui("Row %d" % (i + 1), (0.5, 1), (0.5, 1), (500, 40), (0, y), children=[
            text("Caption", caption, (0, 0), (0, 1), (170, 0), (95, 0), font=17, color="#9AA7BD", align="MiddleLeft"),
            node("Value", id=vid, layer="UI", comps=[
                rect((0, 0), (0, 1), (320, 0), (340, 0)),
                comp("Text", text="", fontSize=16, alignment="MiddleLeft", color="#FFFFFF", raycastTarget=False)]),
        ]))
    # The back key (Escape, the phone's back key) clicks BACK while the screen is shown.
    back_button = button("AdIdsBack", "BACK", (0, 60), size=(220, 68), color="#2E86DE", font=28, anchor=(0.5, 0),
                         onClick=back)
    back_button["components"].append(comp("BackKey"))
    # Below the corner button that opens it, so that the button does not show above the box.
    box = ui("Box", (0.5, 0.5), (0.5, 0.5), (520, 840), (0, -25), [comp("Image", color="#26324A", raycastTarget=True)], [
        text("Heading", "ADVERTISING IDS", (0.5, 1), (0.5, 1), (480, 60), (0, -50), font=34, color="#E0A526"),
    ] + rows + [back_button])
    return stretch("AdIdsPanel", active=False, comps=[
        comp("Image", color="#000000D0", raycastTarget=True), comp("exempleScript", **refs)], children=[box])


def title_scene():
    ids = Ids()
    title_id = 2

    def spin(name, prim, pos, scale, mat, dps, rot=(0, 0, 0), children=None):
        return node(name, id=ids(), pos=pos, rot=rot, comps=[comp("AutoRotate", degreesPerSecond=dps, worldSpace=True)],
                    children=[node("Shape", scale=scale, comps=mesh(prim, mat))] + (children or []))

    def start(method):
        return [{"target": 3, "component": "AudioSource", "method": "Play"},
                {"target": title_id, "component": "StartScene", "method": method}]

    canvas_id = 3
    click = {"target": canvas_id, "component": "AudioSource", "method": "Play"}

    def screen(state):
        return {"target": canvas_id, "component": "Animator", "method": "Play", "value": state}

    objs = [
        node("Main Camera", id=ids(), tag="MainCamera", pos=(0, 1.5, -6),
             comps=[comp("Camera", fieldOfView=60, backgroundColor="#16213A")]),
        node("Title", id=ids(), comps=[comp("StartScene")]),
        node("TitleCanvas", id=ids(), layer="UI", comps=[
            comp("Canvas", referenceHeight=960), sound("Click", volume=0.7),
            comp("Animator", controller="Adventure/Animators/AdIdsScreen", updateMode="UnscaledTime")],
             children=[
                 text("GameTitle", "VORNIK", (0.5, 1), (0.5, 1), (520, 120), (0, -150), font=92, color="#FFFFFF"),
                 text("Subtitle", "a first-person puzzle adventure", (0.5, 1), (0.5, 1), (520, 40), (0, -225), font=26,
                      color="#E0A526"),
                 button("PlayButton", "PLAY", (0, -30), size=(320, 96), color="#27AE60", font=40, onClick=start("Play")),
                 button("RateButton", "RATE US", (0, -150), size=(300, 76), color="#2E86DE", onClick=start("RateUs")),
                 button("MoreButton", "MORE GAMES", (0, -250), size=(300, 76), color="#5B6B86", onClick=start("MoreGame")),
                 text("Footer", "© Vornik", (0.5, 0), (0.5, 0), (400, 30), (0, 30), font=18, color="#5F6B80"),
                 # A small button in the corner opens the advertising-id screen; the canvas's animator shows
                 # and hides it (its states write the screen's "active").
                 button("AdIdsButton", "AD IDS", (-72, -44), size=(120, 50), color="#3A4660", font=20, anchor=(1, 1),
                        onClick=[click, screen("Shown")]),
                 ad_ids_panel(ids, [click, screen("Hidden")]),
             ]),
        sun(ids, ambient=(0.45, 0.47, 0.55, 1), rot=(35, 20, 0)),
        # The things the player will carry, turning slowly behind the title.
        spin("Egg", "Sphere", (-1.7, 3.0, 1), (0.55, 0.7, 0.55), "Materials/Egg", [0, 40, 0], rot=(0, 0, 15)),
        spin("KeyCard", "Cube", (1.8, 3.2, 1.5), (1.0, 0.08, 0.65), "Materials/CardYellow", [20, 60, 0], rot=(60, 0, 0)),
        spin("Usb", "Cube", (0.1, 2.3, 0.5), (0.75, 0.26, 0.3), "Materials/Usb", [0, -50, 30]),
        spin("Remote", "Cube", (-0.3, 3.8, 2.5), (0.45, 0.14, 0.9), "Materials/Remote", [30, 30, 0], rot=(40, 0, 0),
             children=[node("Button", pos=(0, 0.08, 0.25), scale=(0.18, 0.06, 0.18), comps=mesh("Sphere",
                                                                                                 "Materials/RemoteButton"))]),
    ]
    return {"name": "Title", "objects": objs}


# ---- walking the player in the playthrough ----------------------------------------------------------

WALK = 3.5  # the player's walking speed, metres a second


def say(s, *lines):
    """A comment of several lines in the script, after a blank line."""
    s.note(lines[0])
    s.lines += ["# " + line for line in lines[1:]]


class Walker:
    """Turns, tilts and walks the player as a player does (look drags, a held W) in a playthrough script,
    keeping track of where it stands (x, z) and which way it faces (yaw 0 is +z, turning right is +x).

    `still_frame` adds, to each walk, the first frame of a held key, in which the player does not move yet;
    the drone lab's route was laid out without it and keeps it off (its walks end about 0.06 m short)."""

    def __init__(self, s, pos, yaw=0.0, still_frame=True):
        self.s, self.pos, self.yaw, self.tilt = s, [pos[0], pos[2]], yaw, 0.0
        self.extra = 1 if still_frame else 0

    def x(self):
        return self.pos[0]

    def face(self, target):
        want = math.degrees(math.atan2(target[0] - self.pos[0], target[2] - self.pos[1]))
        turn = (want - self.yaw + 180) % 360 - 180
        if abs(turn) > 0.2:
            self.s.then(2, "look %d 0" % round(turn * 5))
            self.yaw += round(turn * 5) / 5.0
            self.s.t += 2

    def pitch(self, degrees):
        """Looks up (+) or down (-) to `degrees` from level; walking keeps to the floor whatever the tilt."""
        px = round((degrees - self.tilt) * 5)
        if px:
            self.s.then(2, "look 0 %d" % px)
            self.tilt += px / 5.0
            self.s.t += 2

    def walk(self, dist):
        """Holds W for `dist` metres straight ahead."""
        self.s.walk(2, "W", max(1, int(round(dist / WALK * 60)) + self.extra))
        self.s.t += 6
        a = math.radians(self.yaw)
        self.pos = [self.pos[0] + math.sin(a) * dist, self.pos[1] + math.cos(a) * dist]

    def go_to(self, target, stop=0.0, pause=0, within=None):
        """Faces `target` (x, _, z) and walks toward it, stopping `stop` metres short (from the player's middle
        to the target's); `pause` frames are waited first. Returns the frame at which the player comes
        `within` metres of the target (None without `within`)."""
        self.s.t += pause
        self.face(target)
        d = math.hypot(target[0] - self.pos[0], target[2] - self.pos[1])
        first = self.s.t + 2
        if d - stop > 0.05:
            self.walk(d - stop)
        return None if within is None else first + int(round((d - within) / WALK * 60))


# ---- scene 2 -----------------------------------------------------------------------------------------

class Level2:
    """Scene 2: the hall with every item and receiver, the side room behind the planks, the big door and the exit.
    Positions are kept here so that the playthrough script walks the player up to each of them. The view is
    narrow (a phone held upright), so the hall's things are laid out within the view from the start."""

    start = (0, STAND_Y, -3)
    hint = ("Hint: the PC tells where the second card is. Six eggs in the nest bring out the key card; "
            "each card goes into a slot.")

    def __init__(self):
        ids, hold, pocket, objs = begin_level(self)

        # Floors and walls: the hall x -6..6, z -4..20; the side room x -12..-6, z 12..20 behind the planks; the
        # exit corridor x -2..2, z 20..26 behind the big door.
        H = 4.2
        objs.append(floor("Floor", ids, [
            ("Hall", (0, -0.5, 8), (12.6, 1, 24.6)),
            ("Side Room", (-9.15, -0.5, 16), (6.3, 1, 8.6)),
            ("Corridor", (0, -0.5, 23.15), (4.6, 1, 6.3))],
            floor_tiles("Hall", -6, 6, -4, 20) + floor_tiles("Side", -12, -6, 12, 20) + floor_tiles("Exit", -2, 2, 20, 26)))
        W, T, C = "Materials/Wall", "Materials/WallTrim", "Materials/Ceiling"
        objs.append(walls("Walls", ids, [
            ("South", (0, H / 2, -4.15), (12.6, H, 0.3), W),
            ("East", (6.15, H / 2, 8), (0.3, H, 24.6), W),
            ("West A", (-6.15, H / 2, 4.75), (0.3, H, 17.5), W),
            ("West B", (-6.15, H / 2, 18.25), (0.3, H, 3.5), W),
            ("West Lintel", (-6.15, 3.35, 15), (0.3, 1.7, 3.0), T),
            ("North A", (-3.75, H / 2, 20.15), (4.5, H, 0.3), W),
            ("North B", (3.75, H / 2, 20.15), (4.5, H, 0.3), W),
            ("Door Lintel", (0, 3.85, 20.15), (3.0, 0.7, 0.3), T),
            ("Side West", (-12.15, H / 2, 16), (0.3, H, 8.6), W),
            ("Side South", (-9.15, H / 2, 11.85), (6.3, H, 0.3), W),
            ("Side North", (-9.15, H / 2, 20.15), (6.3, H, 0.3), W),
            ("Corridor West", (-2.15, H / 2, 23.15), (0.3, H, 6.0), W),
            ("Corridor East", (2.15, H / 2, 23.15), (0.3, H, 6.0), W),
            ("Corridor End", (0, H / 2, 26.15), (4.6, H, 0.3), W),
            ("Hall Ceiling", (0, H + 0.15, 8), (12.6, 0.3, 24.6), C),
            ("Side Ceiling", (-9.15, H + 0.15, 16), (6.3, 0.3, 8.6), C),
            ("Corridor Ceiling", (0, H + 0.15, 23.15), (4.6, 0.3, 6.3), C),
        ] + [("Skirting %s" % n, c, sz, T) for n, c, sz in (
            ("East", (5.99, 0.1, 8), (0.02, 0.2, 24)), ("West", (-5.99, 0.1, 4.75), (0.02, 0.2, 17.5)),
            ("North A", (-3.75, 0.1, 19.99), (4.5, 0.2, 0.02)), ("North B", (3.75, 0.1, 19.99), (4.5, 0.2, 0.02)))]))
        # Ceiling lamps along the hall.
        objs.append(node("Lamps", id=ids(), children=[
            shape("Lamp %d" % i, "Cube", (x, H - 0.03, z), (1.4, 0.05, 0.35), "Materials/Lamp", collider=False)
            for i, (x, z) in enumerate([(-2.5, 2), (2.5, 2), (-2.5, 9), (2.5, 9), (-2.5, 16), (2.5, 16)])]))

        # Furniture the items rest on.
        self.remote_pos = (-1.0, 0.725, 1.8)
        self.usb_pos = (1.0, 0.76, 1.8)
        self.hammer_pos = (2.4, 0.855, 4.6)
        objs += [table("Remote Table", self.remote_pos, size=(0.6, 0.7, 0.45)),
                 table("Usb Table", self.usb_pos, size=(0.6, 0.7, 0.45)),
                 solid("Hammer Crate", (2.4, 0.4, 4.6), (0.8, 0.8, 0.8), "Materials/Crate"),
                 solid("Egg Crate 1", (-4.2, 0.4, 9.6), (0.8, 0.8, 0.8), "Materials/Crate"),
                 solid("Egg Crate 2", (4.2, 0.4, 10.6), (0.8, 0.8, 0.8), "Materials/Crate")]

        # The remote control: visible in the hands; taking it wakes the drone and the spheres.
        objs.append(item(ids, "Remote", "Remot", self.remote_pos, "Cube", (0.14, 0.045, 0.28), "Materials/Remote", hold,
                         one_box=True, children=[node("Button", pos=(0, 0.55, 0.25), scale=(0.35, 0.5, 0.15),
                                                      comps=mesh("Sphere", "Materials/RemoteButton"))]))
        objs.append(item(ids, "Usb Stick", "Usb", self.usb_pos, "Cube", (0.34, 0.12, 0.14), "Materials/Usb", pocket,
                         trigger=(1.3, 2, 2)))
        objs.append(item(ids, "Hammer", "Hammer", self.hammer_pos, "Cylinder", (0.1, 0.33, 0.1), "Materials/Hammer", pocket,
                         rot=(0, 20, 90), trigger=(1.5, 2.3, 1.5), solid_box=(1, 2, 1)))

        # Six eggs about the hall, on the floor and on crates.
        self.eggs = [(-2.0, 0.19, 3.6), (0.1, 0.19, 5.0), (-4.2, 0.99, 9.6), (0.4, 0.19, 8.8), (4.2, 0.99, 10.6),
                     (-1.6, 0.19, 16.5)]
        for i, e in enumerate(self.eggs):
            objs.append(item(ids, "Egg %d" % (i + 1), "Egg", e, "Sphere", (0.3, 0.38, 0.3), "Materials/Egg", pocket, egg=True,
                             trigger=(1.3, 1.2, 1.3), solid_box=(0.9, 1, 0.9)))

        # The PC takes the USB stick and lights its screen with a word on the second card.
        self.pc_pos = (-2.2, 0, 6.0)
        objs.append(pc(ids, "PC", self.pc_pos, [
            screen_on("ACCESS GRANTED\n\nCard 2 lies behind\nthe planks: break\nthem with the hammer."), lamp()], None))

        # The nest takes the eggs; its glow (child 0) pulses at each one.
        self.nest_pos = (2.2, 0, 7.5)
        objs.append(node("Nest", id=ids(), layer=IGNORE_RAYCAST, pos=self.nest_pos, comps=[
            box((2.4, 1.8, 2.6), (0, 0.9, 0), trigger=True), sound("EggIn"), comp("EggHolder")], children=[
            node("NestGlow", pos=(0, 0.3, 0), scale=(0.9, 0.03, 0.9), comps=mesh("Cylinder", "Materials/NestGlow") + [
                comp("Animator", controller="Adventure/Animators/NestGlow")]),
            shape("Bowl", "Cylinder", (0, 0.15, 0), (1.3, 0.15, 1.3), "Materials/Nest"),
            label("Label", "NEST\n6 EGGS", (-1.05, 0.32, -0.95), size=0.2, color=(1, 0.92, 0.7, 1)),
        ]))

        # The key card, brought out by the sixth egg (child 1, inactive).
        self.keycard_pos = (-0.5, 0, 13.0)
        self.card_pos = add(self.keycard_pos, (0, 1.025, 0))
        objs.append(node("KeyCard", id=ids(), pos=self.keycard_pos, children=[
            solid("Stand", (0, 0.5, 0), (0.7, 1.0, 0.7), "Materials/Pedestal"),
            item(ids, "Card", "Card", (0, 1.025, 0), "Cube", (0.44, 0.04, 0.3), "Materials/CardYellow", pocket,
                 trigger=(1.2, 5, 1.2), active=False),
            label("Label", "KEY CARD", (0, 1.3, 0), size=0.2, color=(1, 0.95, 0.6, 1)),
        ]))

        # The drone on its pad and the two spheres beside it, asleep until the remote is taken.
        drone_pos = (2.6, 0, 13.5)
        rotor = lambda i, x, z: shape("Rotor %d" % i, "Cube", (x, 0.12, z), (0.55, 0.025, 0.09), "Materials/Rotor",
                                      collider=False)
        objs.append(node("Drone100 (1)", id=ids(), pos=drone_pos, comps=[
            comp("Animator", enabled=False, controller="Adventure/Animators/Drone"),
            sound("Drone", enabled=False, loop=True, playOnAwake=True, volume=0.35)], children=[
            shape("Pad", "Cylinder", (0, 0.03, 0), (1.7, 0.03, 1.7), "Materials/Pad", collider=False),
            node("Body", pos=(0, 0.2, 0), children=[
                shape("Hull", "Cube", (0, 0, 0), (0.9, 0.18, 0.9), "Materials/Drone", collider=False),
                shape("Eye", "Sphere", (0, -0.04, -0.45), (0.22, 0.22, 0.22), "Materials/DroneEye", collider=False),
                rotor(1, 0.5, 0.5), rotor(2, -0.5, 0.5), rotor(3, 0.5, -0.5), rotor(4, -0.5, -0.5)]),
        ]))
        for n, x in (("Sphere_1", 1.3), ("Sphere_2", 3.9)):
            objs.append(solid("Pylon" + n[-2:], (x, 0.55, drone_pos[2]), (0.12, 1.1, 0.12), "Materials/Metal"))
            objs.append(node(n, id=ids(), pos=(x, 1.4, drone_pos[2]), comps=[
                comp("AutoRotate", enabled=False, degreesPerSecond=[0, 140, 0])], children=[
                shape("Ball", "Sphere", (0, 0, 0), (0.5, 0.5, 0.5), "Materials/Sphere", collider=False),
                shape("Fin A", "Cube", (0.38, 0, 0), (0.3, 0.07, 0.07), "Materials/Fin", collider=False),
                shape("Fin B", "Cube", (-0.38, 0, 0), (0.3, 0.07, 0.07), "Materials/Fin", collider=False)]))

        # "Part779", the drone's next box once "Card" is in: a crate with a beacon (its first child) for that stage.
        objs.append(node("Part779", id=ids(), pos=(1.2, 0.5, 17.0), comps=mesh("Cube", "Materials/Steel") + [
            box(), sound("Unlock")], children=[
            shape("Beacon", "Sphere", (0, 0.65, 0), (0.25, 0.25, 0.25), "Materials/DroneEye", collider=False, active=False),
            label("Label", "779", (0, 0, -0.51), size=0.3, color=(0.9, 0.95, 1, 1))]))

        # The first card slot, beside the drone's box.
        self.slot1 = (2.8, 1.3, 16.9)
        self.slot1_trigger = (2.8, 1.1, 16.1)
        objs.append(card_slot(ids, "CardSlot", self.slot1, self.slot1_trigger, (1.6, 1.4, 1.2)))
        objs.append(solid("CardSlot Post", (2.8, 0.5, 16.98), (0.1, 1.0, 0.1), "Materials/Metal"))
        objs.append(label("CardSlot Label", "CARD SLOT", (2.8, 1.95, 16.85), size=0.2, color=(1, 0.92, 0.6, 1)))

        # The plank barrier of the side room: its first box collider blocks the doorway, its second is the trigger
        # that the hammer meets; the two planks (children 0 and 1) fall when it breaks.
        self.wood_pos = (-6.0, 0, 15.0)
        plank = lambda n, y, rx: node(n, pos=(0.05, y, 0), rot=(rx, 0, 0), scale=(0.1, 0.24, 2.9), comps=mesh(
            "Cube", "Materials/Plank") + [box(), comp("Rigidbody", mass=20, useGravity=False, drag=0.5, angularDrag=1)])
        objs.append(node("Planks", id=ids(), layer=IGNORE_RAYCAST, pos=self.wood_pos, comps=[
            box((0.2, 2.5, 3.0), (-0.35, 1.25, 0)), box((2.2, 2.2, 3.2), (1.1, 1.1, 0), trigger=True),
            sound("PlankBreak"), comp("Wood")], children=[plank("Plank 1", 0.8, 0), plank("Plank 2", 1.65, 7)]))

        # The side room: the second card on a pedestal past a live floor.
        self.card2_pos = (-10.6, 1.025, 18.6)
        objs.append(solid("Card2 Stand", (-10.6, 0.5, 18.6), (0.7, 1.0, 0.7), "Materials/Pedestal"))
        objs.append(item(ids, "Card2", "Card2", self.card2_pos, "Cube", (0.44, 0.04, 0.3), "Materials/CardPurple", pocket,
                         trigger=(1.2, 5, 1.2)))
        objs.append(zone(ids, "Live Floor", "Enemy", (-7.9, 0.3, 18.3), (2.6, 0.6, 2.6), children=[
            shape("Glow", "Cube", (0, -0.28, 0), (2.6, 0.04, 2.6), "Materials/Hazard", collider=False),
            label("Label", "DANGER", (0, 1.3, 0), rot=(0, -90, 0), size=0.3, color=(1, 0.5, 0.4, 1))]))

        # The big door, its card slot, the kick zone in front of it and the exit behind it.
        objs.append(node("BigDoor (2)", id=ids(), pos=(0, 0, 20), comps=[
            comp("Animator", controller="Adventure/Animators/BigDoor"), sound("DoorOpen")], children=[
            node("Panel", pos=(0, 1.75, -0.3), comps=mesh("Cube", "Materials/Door") + [box()], scale=(3.0, 3.5, 0.25),
                 children=[shape("Stripe %d" % i, "Cube", (0, y, -0.52), (0.92, 0.05, 0.05), "Materials/DoorStripe",
                                 collider=False) for i, y in enumerate((-0.3, 0.0, 0.3))]),
        ]))
        self.slot2 = (-2.5, 1.3, 19.75)
        self.slot2_trigger = (-2.5, 1.1, 18.7)
        objs.append(card_slot(ids, "DoorSlot", self.slot2, self.slot2_trigger, (1.6, 1.4, 1.2)))
        objs.append(label("DoorSlot Label", "DOOR CARD", (-2.5, 2.3, 19.8), size=0.2, color=(1, 0.92, 0.6, 1)))
        objs.append(label("Exit Label", "EXIT", (0, 3.85, 19.98), size=0.3, color=(0.5, 1, 0.6, 1)))
        self.kick = (0, 1.0, 19.0)
        objs.append(zone(ids, "Kick Zone", "bigDoor", self.kick, (3.0, 2.0, 1.0)))
        self.finish = (0, 1.0, 23.0)
        objs.append(zone(ids, "Exit", "Finish", self.finish, (3.6, 2.0, 1.6), children=[
            shape("Pad", "Cube", (0, -0.98, 0), (3.6, 0.04, 1.6), "Materials/Exit", collider=False),
            label("Label", "EXIT", (0, 1.4, 2.9), size=0.3, color=(0.5, 1, 0.6, 1))]))

        self.objects = objs

    name = "Level2"

    def scene(self):
        return {"name": self.name, "objects": self.objects}

    def play(self, s):
        """From the scene's first frames to its win panel, as a player plays it: turning, walking up to each item
        and tapping it, and carrying it into the zone of the receiver that takes it."""
        L = self
        me = Walker(s, L.start)
        nest = (L.nest_pos[0], 0, L.nest_pos[2])
        say(s, "The remote (shown in the hand, wakes the drone and the spheres) and the USB stick from the start;",
            "between the tables, then the hammer on its crate.")
        s.then(20, "tap-object Remote")
        s.then(6, "tap-object \"Usb Stick\"")
        me.go_to((0, 0, 2.6))
        me.face(L.hammer_pos)
        s.then(4, "tap-object Hammer")
        s.then(6, "dump pt-carry.json")
        s.note("Pause and resume.")
        s.then(4, "tap-object PauseButton")
        s.then(10, "dump pt-paused.json")
        s.then(2, "tap-object PauseResume")
        s.then(10, "dump pt-resumed.json")
        s.note("Up to the PC's desk with the stick (and the hammer and the remote) carried.")
        me.go_to((L.pc_pos[0], 0, 3.8))
        me.go_to((L.pc_pos[0], 0, 4.8))
        s.then(8, "dump pt-pc.json")
        say(s, "Six eggs into the nest, one at a time, looking down at the floor; a second egg is refused while one",
            "is held. Each is carried up to the nest until it is in the nest's zone.")
        me.pitch(-25)
        # Where the player turns on the way to an egg (before) and back to the nest (after): round the hammer's
        # crate to the nest's south side, past the nest's north side, between the key card's stand and the
        # drone's pylon.
        before = {4: [(L.nest_pos[0], 0, 9.4)], 5: [(0.5, 0, 12.2), (0.5, 0, 14.6)]}
        after = {0: [(L.nest_pos[0], 0, 5.6)], 5: [(0.5, 0, 12.2)]}
        for i, e in enumerate(L.eggs):
            for w in before.get(i, []):
                me.go_to(w)
            me.go_to(e, stop=1.8)
            s.then(4, "tap-object \"Egg %d\"" % (i + 1))
            if i == 0:
                me.face(L.eggs[1])
                s.then(4, "tap-object \"Egg 2\"")
                s.then(4, "dump pt-egg-full.json")
            for w in after.get(i, []):
                me.go_to(w)
            me.go_to(nest, stop=1.3)
            s.t += 6
        s.then(6, "dump pt-eggs.json")
        say(s, "The key card from its stand, between the drone's pylons into the first slot's zone: the slot turns",
            "green, \"Part779\" red as the drone's box.")
        me.go_to(L.card_pos, stop=1.8)
        s.then(6, "tap-object Card")
        me.go_to((L.slot1[0] - 0.2, 0, 12.5))
        me.go_to((L.slot1[0] - 0.2, 0, L.slot1_trigger[2] - 0.4))
        s.then(8, "dump pt-card.json")
        s.note("The hammer into the planks' zone: they break and fall.")
        me.go_to((L.wood_pos[0] + 1.6, 0, L.wood_pos[2]))
        s.then(8, "dump pt-planks.json")
        say(s, "Through the doorway, along the side room's south wall (clear of the live floor), the second card;",
            "back into the door slot's zone: the big door opens.")
        # Half a second for the planks to come down out of the doorway.
        me.go_to((L.wood_pos[0] - 1.5, 0, L.wood_pos[2]), pause=30)
        me.go_to((L.card2_pos[0], 0, 15.5))
        me.go_to(L.card2_pos, stop=2.3)
        s.then(6, "tap-object Card2")
        me.go_to((L.wood_pos[0] - 1.5, 0, L.wood_pos[2]))
        me.go_to((L.wood_pos[0] + 1.0, 0, L.wood_pos[2]))
        me.go_to((L.slot2[0], 0, 17.6))
        me.go_to((L.slot2[0], 0, L.slot2_trigger[2] - 0.4))
        s.then(8, "dump pt-card2.json")
        s.then(110, "dump pt-door.json")
        s.note("The hint, with a video ready.")
        s.then(4, "tap-object Hint_btn")
        s.then(10, "dump pt-hint.json")
        s.note("A kick at the door, then through it to the exit: the win panel at time scale 0.")
        # Back from the slot first: the kick zone reaches out beside it.
        me.go_to((L.slot2[0], 0, L.kick[2] - 1.6))
        me.go_to((L.kick[0], 0, L.kick[2] - 1.6))
        # Just into the kick zone, and the dump while the kick (half a second) plays.
        me.go_to((L.kick[0], 0, L.kick[2] - 0.5))
        s.then(4, "dump pt-kick.json")
        me.go_to((L.finish[0], 0, L.finish[2]))
        s.then(20, "dump pt-win.json")


# ---- scene 3 -----------------------------------------------------------------------------------------

class Level3:
    """Scene 3: a short room split by a live pit; the USB stick in the PC raises a bridge over it."""

    start = (0, STAND_Y, -2)
    hint = "Hint: plug the USB stick into the PC. It raises a bridge over the live pit."
    usb_pos = (1.0, 0.76, 1.2)
    pc_pos = (-1.5, 0, 2.6)
    finish = (0, 1.0, 12)

    def __init__(self):
        ids, hold, pocket, objs = begin_level(self)
        H = 4.2
        # The near floor ends at z 4.5, the far one starts at 8.5; between them a pit 0.6 deep with a live floor.
        objs.append(floor("Floor", ids, [
            ("Near", (0, -1, 0.25), (8.6, 2, 8.5)),
            ("Far", (0, -1, 11.25), (8.6, 2, 5.5)),
            ("Pit Bottom", (0, -1.3, 6.5), (8.6, 1.4, 4))],
            floor_tiles("Near", -4, 4, -4, 4) + floor_tiles("Far", -4, 4, 9, 15)))
        W, C = "Materials/Wall", "Materials/Ceiling"
        objs.append(walls("Walls", ids, [
            ("South", (0, H / 2 - 1, -4.15), (8.6, H + 2, 0.3), W),
            ("North", (0, H / 2 - 1, 14.15), (8.6, H + 2, 0.3), W),
            ("East", (4.15, H / 2 - 1, 5), (0.3, H + 2, 18.6), W),
            ("West", (-4.15, H / 2 - 1, 5), (0.3, H + 2, 18.6), W),
            ("Ceiling", (0, H + 0.15, 5), (8.6, 0.3, 18.6), C),
            ("Near Edge", (0, -0.02, 4.25), (8.0, 0.04, 0.5), "Materials/DoorStripe"),
            ("Far Edge", (0, -0.02, 8.75), (8.0, 0.04, 0.5), "Materials/DoorStripe"),
        ]))
        objs.append(node("Lamps", id=ids(), children=[
            shape("Lamp %d" % i, "Cube", (0, H - 0.03, z), (1.4, 0.05, 0.35), "Materials/Lamp", collider=False)
            for i, z in enumerate((1, 6.5, 11))]))
        objs.append(zone(ids, "Live Pit", "Enemy", (0, -0.35, 6.5), (8.6, 0.5, 4.0), children=[
            shape("Glow", "Cube", (0, -0.23, 0), (8.0, 0.04, 4.0), "Materials/Hazard", collider=False),
            shape("Far Glow", "Cube", (0, 0.05, 1.98), (8.0, 0.6, 0.04), "Materials/Hazard", collider=False),
            label("Label", "DANGER", (1.6, 1.55, -2.2), size=0.22, color=(1, 0.5, 0.4, 1))]))
        objs.append(table("Usb Table", self.usb_pos, size=(0.6, 0.7, 0.45)))
        objs.append(item(ids, "Usb Stick", "Usb", self.usb_pos, "Cube", (0.34, 0.12, 0.14), "Materials/Usb", pocket,
                         trigger=(1.3, 2, 2)))
        bridge = shape("Bridge", "Cube", sub((0, -0.1, 6.5), self.pc_pos), (2.2, 0.2, 4.4), "Materials/Bridge",
                       active=False)
        objs.append(pc(ids, "PC", self.pc_pos, [bridge, screen_on("BRIDGE\nONLINE", size=0.1)], None))
        objs.append(zone(ids, "Exit", "Finish", self.finish, (3.0, 2.0, 1.6), children=[
            shape("Pad", "Cube", (0, -0.98, 0), (3.0, 0.04, 1.6), "Materials/Exit", collider=False),
            label("Label", "EXIT", (0, 1.4, 1.9), size=0.3, color=(0.5, 1, 0.6, 1))]))
        objs.append(label("Level Label", "LEVEL 3", (0, 3.55, 13.98), size=0.25, color=(0.85, 0.9, 1, 1)))
        self.objects = objs

    name = "Level3"

    def scene(self):
        return {"name": self.name, "objects": self.objects}

    def play(self, s):
        """The USB stick into the PC raises the bridge; the player walks over the live pit to the exit."""
        me = Walker(s, self.start)
        say(s, "The USB stick from the start; up to the PC's desk with it: the bridge rises. Back clear of the desk,",
            "then over the bridge to the exit.")
        s.then(10, "tap-object \"Usb Stick\"")
        me.go_to((self.pc_pos[0], 0, 0.6))
        me.go_to((self.pc_pos[0], 0, 1.4))
        s.then(8, "dump pt-bridge.json")
        me.go_to((0, 0, 1.4))
        me.go_to((0, 0, self.finish[2]))
        s.then(4, "dump pt-level3-win.json")
