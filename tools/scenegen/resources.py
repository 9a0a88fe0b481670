# Materials, animator controllers and templates of the adventure.
import os

from common import *

MATERIALS = {
    # The shared `red` of the key-card slots (and of the drone chain's parts): red with a glow.
    "Red": {"color": [0.86, 0.12, 0.1, 1], "emission": [0.45, 0.02, 0, 1]},
    "FloorA": {"color": [0.34, 0.36, 0.41, 1]},
    "FloorB": {"color": [0.27, 0.29, 0.34, 1]},
    "Wall": {"color": [0.74, 0.77, 0.82, 1]},
    "Ceiling": {"color": [0.8, 0.82, 0.86, 1]},
    "Lamp": {"color": [1, 0.98, 0.9, 1], "emission": [0.8, 0.78, 0.7, 1]},
    "WallTrim": {"color": [0.36, 0.4, 0.5, 1]},
    "Wood": {"color": [0.62, 0.42, 0.23, 1]},
    "Plank": {"color": [0.74, 0.52, 0.28, 1]},
    "Crate": {"color": [0.55, 0.4, 0.22, 1]},
    "Metal": {"color": [0.58, 0.61, 0.66, 1]},
    "Steel": {"color": [0.33, 0.5, 0.68, 1]},
    "Pedestal": {"color": [0.86, 0.87, 0.9, 1]},
    "Remote": {"color": [0.13, 0.13, 0.16, 1]},
    "RemoteButton": {"color": [1, 0.2, 0.15, 1], "emission": [0.6, 0.05, 0, 1]},
    "Usb": {"color": [0.12, 0.45, 1, 1], "emission": [0.03, 0.12, 0.35, 1]},
    "Hammer": {"color": [1, 0.55, 0.08, 1], "emission": [0.2, 0.08, 0, 1]},
    "Egg": {"color": [1, 0.96, 0.84, 1], "emission": [0.22, 0.2, 0.15, 1]},
    "Nest": {"color": [0.5, 0.33, 0.15, 1]},
    "NestGlow": {"color": [1, 0.85, 0.3, 1], "emission": [0.45, 0.32, 0, 1]},
    "CardYellow": {"color": [1, 0.86, 0.1, 1], "emission": [0.4, 0.3, 0, 1]},
    "CardPurple": {"color": [0.78, 0.25, 1, 1], "emission": [0.3, 0.05, 0.42, 1]},
    # The card slots start amber and glow once a card is in (green, or `red` for the door's card).
    "Holder": {"color": [0.95, 0.7, 0.2, 1], "emission": [0.15, 0.09, 0, 1]},
    "Screen": {"color": [0.04, 0.05, 0.07, 1]},
    "ScreenOn": {"color": [0.1, 0.85, 0.45, 1], "emission": [0.08, 0.6, 0.3, 1]},
    "Drone": {"color": [0.24, 0.26, 0.3, 1]},
    "Rotor": {"color": [0.08, 0.08, 0.09, 1]},
    "DroneEye": {"color": [0.2, 0.85, 1, 1], "emission": [0.1, 0.5, 0.7, 1]},
    "Pad": {"color": [0.2, 0.22, 0.26, 1], "emission": [0.02, 0.08, 0.1, 1]},
    "Sphere": {"color": [0.2, 0.75, 0.95, 1], "emission": [0.05, 0.3, 0.45, 1]},
    "Fin": {"color": [1, 1, 1, 1], "emission": [0.3, 0.3, 0.3, 1]},
    "Hazard": {"color": [1, 0.12, 0.05, 1], "emission": [0.85, 0.08, 0, 1]},
    "Exit": {"color": [0.2, 1, 0.45, 1], "emission": [0.1, 0.7, 0.25, 1]},
    "Door": {"color": [0.2, 0.3, 0.45, 1]},
    "DoorStripe": {"color": [1, 0.78, 0.12, 1], "emission": [0.3, 0.2, 0, 1]},
    "Bridge": {"color": [0.3, 0.9, 1, 1], "emission": [0.1, 0.45, 0.6, 1]},
}


def vec_keys(pairs):
    return [{"time": t, "value": r(v)} for t, v in pairs]


def controllers():
    c = {}
    # "BigDoor (2)": the bool "play" slides the door panel to the right, along the wall.
    c["BigDoor"] = {
        "parameters": [{"name": "play", "type": "bool", "default": False}],
        "defaultState": "Closed",
        "states": [
            {"name": "Closed"},
            {"name": "Open", "clip": {"length": 1.6, "loop": False, "curves": [
                {"path": "Panel", "property": "localPosition",
                 "keys": vec_keys([(0, [0, 1.75, -0.3]), (0.3, [0.15, 1.75, -0.3]), (1.6, [3.2, 1.75, -0.3])])}]}}],
        "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"parameter": "play"}]}],
    }
    # The player: the bool "kick" swings a foot into view (its sound plays when it appears).
    c["Player"] = {
        "parameters": [{"name": "kick", "type": "bool", "default": False}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle"},
            {"name": "Kick", "clip": {"length": 0.6, "loop": False, "curves": [
                {"path": "Main Camera/Foot", "property": "active", "keys": [[0, True], [0.55, False]]},
                {"path": "Main Camera/Foot", "property": "localPosition",
                 "keys": vec_keys([(0, [0.12, -0.95, 0.35]), (0.18, [0.12, -0.55, 0.95]), (0.5, [0.12, -0.95, 0.35])])}]}}],
        "transitions": [{"from": "Idle", "to": "Kick", "conditions": [{"parameter": "kick"}]}],
    }
    # The nest's glow (child 0 of the egg holder): the trigger "play" makes it pulse once per egg.
    c["NestGlow"] = {
        "parameters": [{"name": "play", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle"},
            {"name": "Pulse", "clip": {"length": 0.6, "loop": False, "curves": [
                {"path": "", "property": "localScale",
                 "keys": vec_keys([(0, [0.9, 0.03, 0.9]), (0.2, [1.25, 0.3, 1.25]), (0.6, [0.9, 0.03, 0.9])])},
                {"path": "", "property": "material.emissionColor",
                 "keys": vec_keys([(0, [0.45, 0.32, 0, 1]), (0.2, [1, 0.9, 0.4, 1]), (0.6, [0.45, 0.32, 0, 1])])}]}}],
        "transitions": [
            {"from": "Idle", "to": "Pulse", "conditions": [{"parameter": "play"}]},
            {"from": "Pulse", "to": "Idle", "hasExitTime": True, "exitTime": 1}],
    }
    # "Drone100 (1)": enabled when the remote is taken, it takes off from its pad and hovers, rotors spinning.
    rotors = ["Body/Rotor 1", "Body/Rotor 2", "Body/Rotor 3", "Body/Rotor 4"]
    spin = [{"path": p, "property": "localEulerAngles", "keys": vec_keys([(0, [0, 0, 0]), (2, [0, 1440, 0])])}
            for p in rotors]
    c["Drone"] = {
        "parameters": [{"name": "play", "type": "bool", "default": False}],
        "defaultState": "TakeOff",
        "states": [
            {"name": "TakeOff", "clip": {"length": 1.5, "loop": False, "curves": [
                {"path": "Body", "property": "localPosition",
                 "keys": vec_keys([(0, [0, 0.2, 0]), (1.5, [0, 2.3, 0])])}] +
                [{"path": p, "property": "localEulerAngles", "keys": vec_keys([(0, [0, 0, 0]), (1.5, [0, 1080, 0])])}
                 for p in rotors]}},
            {"name": "Hover", "clip": {"length": 2, "loop": True, "curves": [
                {"path": "Body", "property": "localPosition",
                 "keys": vec_keys([(0, [0, 2.3, 0]), (1, [0, 2.6, 0]), (2, [0, 2.3, 0])])},
                {"path": "Body", "property": "localEulerAngles",
                 "keys": vec_keys([(0, [0, 0, 0]), (1, [0, 20, 0]), (2, [0, 0, 0])])}] + spin}}],
        "transitions": [{"from": "TakeOff", "to": "Hover", "hasExitTime": True, "exitTime": 1}],
    }
    # Panels pop in when shown; they run on real time, since most are shown with the game stopped.
    c["PanelPop"] = {
        "parameters": [],
        "defaultState": "Pop",
        "states": [
            {"name": "Pop", "clip": {"length": 0.25, "loop": False, "curves": [
                {"path": "Panel", "property": "localScale",
                 "keys": vec_keys([(0, [0.7, 0.7, 1]), (0.15, [1.05, 1.05, 1]), (0.25, [1, 1, 1])])}]}}],
        "transitions": [],
    }
    # The no-video notice: shown for three seconds (or until its button), then it hides itself.
    c["Notice"] = {
        "parameters": [{"name": "close", "type": "trigger"}],
        "defaultState": "Shown",
        "states": [
            {"name": "Shown", "clip": {"length": 3, "loop": False, "curves": [
                {"path": "Panel", "property": "localScale",
                 "keys": vec_keys([(0, [0.7, 0.7, 1]), (0.15, [1, 1, 1])])}]}},
            {"name": "Hidden", "clip": {"length": 0.05, "loop": False, "curves": [
                {"path": "", "property": "active", "keys": [[0, False]]}]}}],
        "transitions": [
            {"from": "Shown", "to": "Hidden", "hasExitTime": True, "exitTime": 1},
            {"from": "Shown", "to": "Hidden", "conditions": [{"parameter": "close"}]}],
    }
    # The title's advertising-id screen: each state holds the screen's "active", so playing one shows or hides it.
    c["AdIdsScreen"] = {
        "parameters": [],
        "defaultState": "Hidden",
        "states": [
            {"name": "Hidden", "clip": {"length": 0.1, "loop": False, "curves": [
                {"path": "AdIdsPanel", "property": "active", "keys": [[0, False]]}]}},
            {"name": "Shown", "clip": {"length": 0.1, "loop": False, "curves": [
                {"path": "AdIdsPanel", "property": "active", "keys": [[0, True]]}]}}],
        "transitions": [],
    }
    return c


# ---- the player --------------------------------------------------------------------------------------

# Where things sit relative to the player object (the capsule's centre).
EYE = 0.7
# The remote control is held where it shows, low on the right. The items that are hidden while carried go
# to a pocket below the view, so that they never catch a tap meant for the world; the pocket sits in
# front of the player's middle, so walking into a receiver's zone brings them in.
HOLD = (0.16, -0.32, 1.1)
POCKET = (0, -0.9, 0.3)
STAND_Y = 0.95                    # the player's height standing on the floor (capsule 1.8 tall)


def pocket_offset():
    return (POCKET[0], EYE + POCKET[1], POCKET[2])


def player_template():
    # No reference fields here: the scenes that place the player set them (camera, panels, animator).
    return node("Player", tag="Player", layer="Player", comps=[
        comp("CapsuleCollider", height=1.8, radius=0.35),
        comp("Rigidbody", mass=70, freezeRotation=True),
        comp("CharacterActor", groundCheckDistance=0.15),
        comp("CharacterBrain", lookSensitivity=2.0, lookNeedsRightButton=True),
        comp("NormalMovement", walkSpeed=3.5, jumpSpeed=4.5),
        # Floating, for the rooms whose state zone switches gravity off: slower than walking, so that a room
        # a few metres long can be crossed and a hatch reached by holding Space (up) or C (down). It comes
        # after NormalMovement, which stays the state a player starts in.
        comp("ZeroGravity", baseSpeed=3, acceleration=4, deceleration=3),
        comp("CharacterStateController"),
        comp("CharacterLook", minPitch=-70, maxPitch=70),
        comp("Animator", controller="Adventure/Animators/Player"),
        comp("characterControls"),
    ], children=[
        node("Main Camera", tag="MainCamera", pos=(0, EYE, 0), comps=[
            comp("Camera", fieldOfView=70, nearClipPlane=0.1, farClipPlane=120, backgroundColor="#1B2436"),
        ], children=[
            node("HoldPoint", pos=HOLD, rot=(-30, -14, 0)),
            node("Pocket", pos=POCKET),
            # The kicking foot, shown by the player's animator while "kick" plays.
            node("Foot", active=False, pos=(0.12, -0.95, 0.35), rot=(-20, 0, 0), scale=(0.16, 0.14, 0.34), comps=mesh(
                "Cube", "Materials/Remote") + [sound("Kick", playOnAwake=True, volume=0.9)]),
        ]),
    ])


# ---- the in-game interface ---------------------------------------------------------------------------

def panel(name, title, title_color, body, buttons, dim=0.62, pop=True, clip=None):
    """A full-screen dimmed panel with a box, a title, a line of text and a column of buttons."""
    height = 250 + 100 * len(buttons)
    kids = [text("Title", title, (0.5, 1), (0.5, 1), (420, 70), (0, -60), font=44, color=title_color)]
    if body:
        kids.append(text("Body", body, (0.5, 1), (0.5, 1), (400, 80), (0, -130), font=22, color="#D8DEE9"))
    y0 = -height / 2 + 70 + 100 * (len(buttons) - 1)
    for i, (bname, caption, color) in enumerate(buttons):
        kids.append(button(bname, caption, (0, y0 - 100 * i), color=color))
    comps = [comp("Image", color="#000000%02X" % int(dim * 255), raycastTarget=True)]
    if pop:
        comps.append(comp("Animator", controller="Adventure/Animators/PanelPop", updateMode="UnscaledTime"))
    if clip:
        comps.append(sound(clip, playOnAwake=True))
    return stretch(name, comps=comps, active=False, children=[
        ui("Panel", (0.5, 0.5), (0.5, 0.5), (460, height), (0, 0), [comp("Image", color="#26324A", raycastTarget=True)],
           kids)])


def game_canvas_template():
    # Buttons carry no bindings here; each play scene binds them to its player's controls.
    hud = stretch("HUD", children=[
        button("PauseButton", "II", (-58, -58), size=(84, 84), color="#1E2A3ECC", font=34, anchor=(1, 1)),
        button("Hint_btn", "HINT", (90, -58), size=(148, 72), color="#E0A526", font=28, anchor=(0, 1)),
        ui("Hint", (0.5, 1), (0.5, 1), (500, 150), (0, -190), [comp("Image", color="#000000B8", raycastTarget=False)],
           [text("Text", "", (0, 0), (1, 1), (-24, -16), (0, 0), font=22, color="#FFE9A8")], active=False),
        text("Help", "Tap an item to take it  ·  WASD walk  ·  right-drag to look", (0.5, 0), (0.5, 0), (520, 40),
             (0, 30), font=17, color="#C8D0DC"),
    ])
    notice = ui("RewardedVideoPanel", (0.5, 1), (0.5, 1), (480, 170), (0, -200), active=False, comps=[
        comp("Animator", controller="Adventure/Animators/Notice", updateMode="UnscaledTime")], children=[
        ui("Panel", (0, 0), (1, 1), (0, 0), (0, 0), [comp("Image", color="#26324AEE", raycastTarget=True)], [
            text("Text", "No video is ready right now.\nTry the hint again later.", (0.5, 1), (0.5, 1), (440, 80),
                 (0, -50), font=22),
            button("NoticeOk", "OK", (0, 40), size=(160, 58), color="#2E86DE", font=26, anchor=(0.5, 0)),
        ])])
    return node("GameCanvas", layer="UI", comps=[
        comp("Canvas", sortingOrder=0, referenceHeight=960),
        sound("Click", volume=0.7),
    ], children=[
        hud,
        panel("PasuePanel", "PAUSED", "#FFFFFF", "The game is stopped.",
              [("PauseResume", "RESUME", "#2E86DE"), ("PauseRestart", "RESTART", "#5B6B86"), ("PauseHome", "HOME", "#5B6B86")]),
        panel("Winpanel", "LEVEL COMPLETE", "#6BF28A", "You made it through the door.",
              [("WinNext", "NEXT", "#27AE60"), ("WinRestart", "RESTART", "#5B6B86"), ("WinHome", "HOME", "#5B6B86")],
              clip="Win"),
        panel("Gameoverpanel", "GAME OVER", "#FF6B5E", "Careful: the red floor is live.",
              [("LoseRestart", "RESTART", "#2E86DE"), ("LoseHome", "HOME", "#5B6B86")], clip="GameOver"),
        notice,
    ])


def write_resources(extra_materials=None, extra_controllers=None):
    """The shared materials, controllers and templates, and those that the levels add of their own."""
    materials = dict(MATERIALS)
    materials.update(extra_materials or {})
    animators = controllers()
    animators.update(extra_controllers or {})
    for name, m in materials.items():
        write(os.path.join(RES, "Materials", name + ".json"), m)
    for name, c in animators.items():
        write(os.path.join(RES, "Adventure", "Animators", name + ".json"), c)
    write(os.path.join(RES, "Adventure", "Player.json"), player_template())
    write(os.path.join(RES, "Adventure", "GameCanvas.json"), game_canvas_template())
