# Scene 5 of the play scenes (build index 5): the vault. A flooded hall lies between the entrance and the
# vault's gate; a guard wades in the water and hunts whoever comes near. Across the water a code lock of
# three digit buttons opens the gate; the code is counted out in coloured marks on a wall by the entrance.
from common import *
from resources import STAND_Y
from scenes import begin_level, floor_tiles, solid, shape, label

# The hall: x -7..7, z -3..17. The dry south bank (the entrance) is z -3..3, the water z 3..10, the dry north
# bank z 10..17 with the lock (west) and the gate (east); the vault is behind the gate, x 1..6, z 17..22.
H = 4.2
POOL = (3.0, 10.0)
LOCK_X = -4.0
GATE_X = 3.5
WALL_Z = 17.0

# The buttons from the top of the lock's column down, with their colours (the clue's frames share them)
# and heights.
BUTTONS = [("LockButton1", "ButtonLock1", "buttonLock1", "LockOrange", 1.8),
           ("LockButton2", "ButtonLock2", "buttonLock2", "LockCyan", 1.3),
           ("LockButton3", "ButtonLock3", "buttonLock3", "LockViolet", 0.8)]
# The clue on the entrance's west wall, read left to right by a player facing it: each frame's colour names
# a button, its marks count that button's digit.
CLUE = [("LockViolet", 8), ("LockOrange", 6), ("LockCyan", 2)]


def enemy_controller():
    """The guard: "walk" swings its legs and arms and bobs its body; "Attack" raises both arms, winds up and
    lunges, and its grabbing trigger (child "Grab") lunges with it."""
    def swing(path, amount, phase):
        a = amount if phase == 0 else -amount
        return {"path": path, "property": "localEulerAngles",
                "keys": vec([(0, [0, 0, 0]), (0.2, [a, 0, 0]), (0.4, [0, 0, 0]), (0.6, [-a, 0, 0]), (0.8, [0, 0, 0])])}
    walk = [swing("Rig/Leg L", 32, 0), swing("Rig/Leg R", 32, 1), swing("Rig/Arm L", 24, 1), swing("Rig/Arm R", 24, 0),
            {"path": "Rig", "property": "localPosition",
             "keys": vec([(0, [0, 0, 0]), (0.2, [0, 0.05, 0]), (0.4, [0, 0, 0]), (0.6, [0, 0.05, 0]), (0.8, [0, 0, 0])])},
            {"path": "Grab", "property": "localPosition", "keys": vec([(0, [0, 0, 0.05]), (0.8, [0, 0, 0.05])])}]
    arm = lambda path: {"path": path, "property": "localEulerAngles", "keys": vec([
        (0, [0, 0, 0]), (0.3, [-150, 0, 0]), (0.5, [-85, 0, 0]), (0.8, [-85, 0, 0]), (1.0, [0, 0, 0])])}
    attack = [arm("Rig/Arm L"), arm("Rig/Arm R"),
              {"path": "Rig", "property": "localPosition", "keys": vec([
                  (0, [0, 0, 0]), (0.3, [0, 0, -0.15]), (0.5, [0, -0.05, 0.55]), (0.8, [0, -0.05, 0.55]), (1.0, [0, 0, 0])])},
              {"path": "Grab", "property": "localPosition", "keys": vec([
                  (0, [0, 0, 0.05]), (0.3, [0, 0, 0.05]), (0.5, [0, 0, 0.85]), (0.8, [0, 0, 0.85]), (1.0, [0, 0, 0.05])])},
              {"path": "Rig/Leg L", "property": "localEulerAngles", "keys": vec([(0, [0, 0, 0]), (0.5, [-25, 0, 0]), (1.0, [0, 0, 0])])},
              {"path": "Rig/Leg R", "property": "localEulerAngles", "keys": vec([(0, [0, 0, 0]), (0.5, [20, 0, 0]), (1.0, [0, 0, 0])])}]
    return {
        "parameters": [],
        "defaultState": "walk",
        "states": [
            {"name": "walk", "clip": {"length": 0.8, "loop": True, "curves": walk}},
            {"name": "Attack", "clip": {"length": 1.0, "loop": True, "curves": attack}}],
        "transitions": [],
    }


def vec(pairs):
    return [{"time": t, "value": r(v)} for t, v in pairs]


def gate_controller():
    """The vault's gate: the bool "play" shudders the panel and sinks it into the floor."""
    return {
        "parameters": [{"name": "play", "type": "bool", "default": False}],
        "defaultState": "Closed",
        "states": [
            {"name": "Closed"},
            {"name": "Open", "clip": {"length": 2.2, "loop": False, "curves": [
                {"path": "Panel", "property": "localPosition", "keys": vec([
                    (0, [0, 1.65, 0]), (0.15, [0.04, 1.7, 0]), (0.3, [-0.04, 1.65, 0]), (0.45, [0, 1.7, 0]),
                    (2.2, [0, -1.8, 0])])}]}}],
        "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"parameter": "play"}]}],
    }


class Level5:
    name = "Level5"
    start = (0, STAND_Y, -1.5)
    hint = "Hint: count the marks by the entrance. Each frame's colour names a button of the lock."

    MATERIALS = {
        "Water": {"color": [0.1, 0.34, 0.42, 1], "emission": [0.02, 0.1, 0.14, 1]},
        "WaterDeep": {"color": [0.07, 0.27, 0.36, 1], "emission": [0.01, 0.08, 0.12, 1]},
        "GuardSkin": {"color": [0.36, 0.16, 0.42, 1]},
        "GuardDark": {"color": [0.16, 0.07, 0.2, 1]},
        "GuardEye": {"color": [1, 0.9, 0.2, 1], "emission": [1, 0.8, 0.1, 1]},
        "GuardClaw": {"color": [0.95, 0.2, 0.15, 1], "emission": [0.5, 0.05, 0.02, 1]},
        "LockOrange": {"color": [1, 0.5, 0.1, 1], "emission": [0.3, 0.12, 0, 1]},
        "LockCyan": {"color": [0.15, 0.8, 0.95, 1], "emission": [0.03, 0.25, 0.3, 1]},
        "LockViolet": {"color": [0.62, 0.3, 1, 1], "emission": [0.2, 0.07, 0.35, 1]},
        "LockGrey": {"color": [0.45, 0.46, 0.48, 1]},
        "LockLampRed": {"color": [0.85, 0.1, 0.08, 1], "emission": [0.6, 0.04, 0.02, 1]},
        "LockLampGreen": {"color": [0.15, 1, 0.35, 1], "emission": [0.1, 0.8, 0.25, 1]},
        "LockPlate": {"color": [0.16, 0.18, 0.22, 1]},
        "Plaque": {"color": [0.12, 0.12, 0.14, 1]},
        "Mark": {"color": [0.95, 0.94, 0.88, 1], "emission": [0.3, 0.3, 0.28, 1]},
        "Coin": {"color": [1, 0.8, 0.15, 1], "emission": [0.45, 0.32, 0.02, 1]},
    }
    CONTROLLERS = {"Guard": enemy_controller(), "VaultGate": gate_controller()}

    def __init__(self):
        ids, hold, pocket, objs = begin_level(self, ambient=(0.36, 0.4, 0.46, 1))

        # The dry floors are not part of the navigation mesh and not the guard's ground: its walk points and
        # its chase stay over the water.
        objs.append(node("Floor", id=ids(), children=[
            node("South Bank", pos=(0, -0.5, 0), comps=[box((14, 1, 6))]),
            node("North Bank", pos=(0, -0.5, 13.5), comps=[box((14, 1, 7))]),
            node("Vault Floor", pos=(3.5, -0.5, 19.5), comps=[box((5, 1, 5))])]
            + floor_tiles("South", -7, 7, -3, 3) + floor_tiles("North", -7, 7, 10, 16) + floor_tiles("Vault", 1, 6, 17, 22, tile=2.5)
            + [node("North Tile %d" % i, pos=(-6 + 2 * i, 0.001, 16.5), scale=(0.2, 1, 0.1),
                    comps=mesh("Plane", "Materials/FloorA" if i % 2 else "Materials/FloorB")) for i in range(7)]))
        water_tiles = []
        for i in range(7):
            for j in range(4):
                z0, z1 = POOL[0] + j * 1.75, POOL[0] + (j + 1) * 1.75
                water_tiles.append(node("Water %d-%d" % (i, j), pos=(-6 + 2 * i, 0.001, (z0 + z1) / 2), scale=(0.2, 1, 0.175),
                                        comps=mesh("Plane", "Materials/Water" if (i + j) % 2 else "Materials/WaterDeep")))
        objs.append(node("Water", id=ids(), layer="Water", comps=[comp("NavMeshWalkable")], children=[
            node("Pool", layer="Water", pos=(0, -0.5, sum(POOL) / 2), comps=[box((14, 1, POOL[1] - POOL[0]))])] + water_tiles + [
            shape("South Edge", "Cube", (0, -0.015, POOL[0] + 0.12), (14, 0.04, 0.24), "Materials/DoorStripe", collider=False),
            shape("North Edge", "Cube", (0, -0.015, POOL[1] - 0.12), (14, 0.04, 0.24), "Materials/DoorStripe", collider=False)]))

        W, C = "Materials/Wall", "Materials/Ceiling"
        y = H / 2
        objs.append(node("Walls", id=ids(), comps=[comp("NavMeshWalkable", obstacle=True)], children=[
            solid("South", (0, y, -3.15), (14.6, H, 0.3), W),
            solid("West", (-7.15, y, 7), (0.3, H, 20.6), W),
            solid("East", (7.15, y, 7), (0.3, H, 20.6), W),
            solid("North West", (-2.65, y, WALL_Z + 0.15), (9.3, H, 0.3), W),
            solid("North East", (6.15, y, WALL_Z + 0.15), (2.3, H, 0.3), W),
            solid("Lintel", (GATE_X, 3.75, WALL_Z + 0.15), (3, 0.9, 0.3), W),
            solid("Vault West", (0.85, y, 19.65), (0.3, H, 4.7), W),
            solid("Vault East", (6.15, y, 19.65), (0.3, H, 4.7), W),
            solid("Vault North", (3.5, y, 22.15), (5.6, H, 0.3), W),
            solid("Ceiling", (0, H + 0.15, 9.5), (14.6, 0.3, 25.6), C)]))
        objs.append(node("Lamps", id=ids(), children=[
            shape("Lamp %d" % i, "Cube", (x, H - 0.03, z), (1.4, 0.05, 0.35), "Materials/Lamp", collider=False)
            for i, (x, z) in enumerate(((0, 0), (-3.5, 6.5), (3.5, 6.5), (0, 13.5), (GATE_X, 19.5)))]))

        objs.append(self.clue(ids))
        objs += self.lock(ids)
        objs += self.vault(ids)
        objs.append(self.guard(ids))
        self.objects = objs

    # ---- the clue --------------------------------------------------------------------------------------

    def clue(self, ids):
        """Three framed plaques on the entrance's west wall, facing the hall: white marks in fives."""
        kids = []
        for n, (mat, count) in enumerate(CLUE):
            z = -1.7 + 1.85 * n
            marks, gap, step = [], 0.14, 0.16
            offsets = [i * step + (i // 5) * gap for i in range(count)]
            mid = (offsets[0] + offsets[-1]) / 2
            for i, o in enumerate(offsets):
                marks.append(shape("Mark %d" % (i + 1), "Cube", (0.07, 0, o - mid), (0.02, 0.8, 0.07), "Materials/Mark",
                                   collider=False))
            kids.append(node("Plaque %d" % (n + 1), pos=(0, 1.7, z), children=[
                shape("Frame", "Cube", (0, 0, 0), (0.04, 1.2, 1.62), "Materials/" + mat, collider=False),
                shape("Board", "Cube", (0.03, 0, 0), (0.03, 1.0, 1.42), "Materials/Plaque", collider=False)] + marks))
        return node("Tally", id=ids(), pos=(-6.98, 0, 0), children=kids)

    # ---- the lock --------------------------------------------------------------------------------------

    def lock(self, ids):
        p = self.p
        self.puzzle_cam = ids()
        zone_id, lamp_id, gate_anim_id, coins_id, gate_id = ids(), ids(), ids(), ids(), ids()
        self.gate_id, self.coins_id, self.zone_id = gate_id, coins_id, zone_id
        lock_z = WALL_Z - 0.05
        buttons = []
        for name, tag, behaviour, mat, y in BUTTONS:
            digit = ids()
            buttons.append(node(name, id=ids(), tag=tag, pos=(LOCK_X, y, lock_z - 0.14), scale=(0.4, 0.4, 0.14),
                                comps=mesh("Cube", "Materials/" + mat) + [
                                    box(), sound("Click", volume=0.8),
                                    comp(behaviour, M_text=digit, grisMaterial="Materials/LockGrey")],
                                children=[node("Digit", id=digit, pos=(0, 0, -0.52), comps=[
                                    comp("TextMesh", text="1", characterSize=0.55, color=[0.05, 0.05, 0.08, 1])])]))
        lock_id = ids()
        lock = node("CodeLock", id=lock_id, pos=(LOCK_X, 0, lock_z), comps=[
            sound("Unlock"),
            comp("ButtonLockManager", greenMaterial="Materials/LockLampGreen", greenbtn=lamp_id,
                 unlockSound="Sounds/Adventure/Unlock", audioSource=lock_id,
                 anim=gate_anim_id, puzzlecodeDetec=zone_id, Maincam=p["camera"], codePuzzlecam=self.puzzle_cam,
                 coins=coins_id)], children=[
            shape("Plate", "Cube", (0, 1.45, -0.03), (0.72, 1.9, 0.08), "Materials/LockPlate", collider=False),
            shape("Lamp", "Sphere", (0, 2.22, -0.08), (0.15, 0.15, 0.15), "Materials/LockLampRed", collider=False, id=lamp_id),
            label("Label", "VAULT LOCK", (0, 2.85, -0.06), size=0.14, color=(0.9, 0.93, 1, 1))])
        self.gate_anim_id = gate_anim_id
        # Standing here shows the lock through the puzzle camera; it is also the lock's detector, so the
        # unlock turns it off with the view back on the player's own camera. The camera stands between the
        # zone and the lock, so that the player's own body never takes a tap's ray.
        zone = node("LockZone", id=zone_id, layer=IGNORE_RAYCAST, pos=(LOCK_X, 1.0, 13.0), comps=[
            box((3.2, 2.0, 2.2), trigger=True), comp("codepuzzlecam", cam=self.puzzle_cam, camMain=p["camera"])], children=[
            shape("Mat", "Cube", (0, -0.985, 0), (3.2, 0.02, 2.2), "Materials/WallTrim", collider=False)])
        cam = node("PuzzleCamera", id=self.puzzle_cam, tag="MainCamera", active=False, pos=(LOCK_X, 1.5, 14.4),
                   rot=(4, 0, 0), comps=[comp("Camera", fieldOfView=60, nearClipPlane=0.1, farClipPlane=60,
                                              backgroundColor="#1B2436")])
        self.buttons = [b["name"] for b in buttons]
        return [lock] + buttons + [zone, cam]

    # ---- the vault -------------------------------------------------------------------------------------

    def vault(self, ids):
        gate = node("VaultGate", id=self.gate_anim_id, pos=(GATE_X, 0, WALL_Z + 0.15), comps=[
            comp("Animator", controller="Adventure/Animators/VaultGate"), sound("DoorOpen")], children=[
            node("Panel", pos=(0, 1.65, 0), scale=(3.0, 3.3, 0.2), comps=mesh("Cube", "Materials/Door") + [box()], children=[
                shape("Stripe %d" % i, "Cube", (0, y, -0.55), (0.92, 0.04, 0.1), "Materials/DoorStripe", collider=False)
                for i, y in enumerate((-0.3, 0.0, 0.3))])])
        label_ = label("Gate Label", "VAULT", (GATE_X, 3.75, WALL_Z - 0.02), size=0.28, color=(1, 0.85, 0.35, 1))
        # Five coins, a stack and two leaning on it, turning slowly once shown.
        coin_places = [(0, 0.03, 0, 0), (0.04, 0.09, 0.02, 0), (-0.02, 0.15, -0.03, 0), (0.24, 0.16, 0.08, 70), (-0.22, 0.16, 0.05, -70)]
        coins = node("Coins", id=self.coins_id, active=False, pos=(2.3, 1.0, 19.2), comps=[
            comp("AutoRotate", degreesPerSecond=[0, 90, 0])], children=[
            shape("Coin %d" % (i + 1), "Cylinder", (x, y, z), (0.28, 0.03, 0.28), "Materials/Coin", collider=False, rot=(0, 0, rz))
            for i, (x, y, z, rz) in enumerate(coin_places)])
        stand = solid("Coin Stand", (2.3, 0.5, 19.2), (0.8, 1.0, 0.8), "Materials/Pedestal")
        self.finish = (GATE_X + 0.5, 1.0, 20.6)
        exit_ = node("Exit", id=ids(), tag="Finish", layer=IGNORE_RAYCAST, pos=self.finish, comps=[
            box((3.0, 2.0, 2.2), trigger=True)], children=[
            shape("Pad", "Cube", (0, -0.98, 0), (3.0, 0.04, 2.2), "Materials/Exit", collider=False),
            label("Label", "EXIT", (0, 1.6, 1.3), size=0.3, color=(0.5, 1, 0.6, 1))])
        return [gate, label_, stand, coins, exit_]

    # ---- the guard -------------------------------------------------------------------------------------

    def guard(self, ids):
        p = self.p
        part = lambda n, prim, pos, scale, mat, **kw: shape(n, prim, pos, scale, mat, collider=False, **kw)
        limb = lambda n, x, y, length, width, mat, tip=None: node(n, pos=(x, y, 0), children=[
            part("Limb", "Cube", (0, -length / 2, 0), (width, length, width), mat)] + ([tip] if tip else []))
        claw = lambda: part("Claw", "Cube", (0, -0.62, 0.03), (0.18, 0.1, 0.2), "Materials/GuardClaw")
        head = node("Head", pos=(0, 0.7, 0), comps=[comp("headLook", player=p["camera"])], children=[
            part("Skull", "Sphere", (0, 0, 0), (0.4, 0.38, 0.4), "Materials/GuardSkin"),
            part("Eye L", "Sphere", (-0.09, 0.03, 0.17), (0.09, 0.07, 0.07), "Materials/GuardEye"),
            part("Eye R", "Sphere", (0.09, 0.03, 0.17), (0.09, 0.07, 0.07), "Materials/GuardEye"),
            part("Jaw", "Cube", (0, -0.12, 0.14), (0.2, 0.05, 0.1), "Materials/GuardDark")])
        rig = node("Rig", children=[
            part("Torso", "Cube", (0, 0.1, 0), (0.66, 0.8, 0.38), "Materials/GuardSkin"),
            part("Belt", "Cube", (0, -0.26, 0), (0.68, 0.1, 0.4), "Materials/GuardDark"),
            head,
            limb("Arm L", -0.43, 0.44, 0.62, 0.15, "Materials/GuardSkin", claw()),
            limb("Arm R", 0.43, 0.44, 0.62, 0.15, "Materials/GuardSkin", claw()),
            limb("Leg L", -0.17, -0.3, 0.65, 0.2, "Materials/GuardDark"),
            limb("Leg R", 0.17, -0.3, 0.65, 0.2, "Materials/GuardDark")])
        grab = node("Grab", tag="Enemy", layer=IGNORE_RAYCAST, pos=(0, 0, 0.05), comps=[box((0.85, 1.8, 0.8), trigger=True)])
        self.guard_start = (3.0, STAND_Y, 7.0)
        return node("Guard", id=ids(), pos=self.guard_start, rot=(0, 180, 0), comps=[
            comp("RandomSeed", seed=5),
            comp("NavMeshAgent", speed=2.0, angularSpeed=360, acceleration=8, baseOffset=STAND_Y, radius=0.45, height=1.9),
            comp("Animator", controller="Adventure/Animators/Guard"),
            sound("Enemy", loop=True, playOnAwake=True, volume=0.35),
            comp("EnemyAiTutorial", player=p["id"], whatIsGround=["Water"], whatIsPlayer=["Player"], walkPointRange=4,
                 timeBetweenAttacks=1.0, sightRange=4.5, attackRange=1.5, ScarySound="Sounds/Adventure/Enemy")],
            children=[rig, grab])

    def scene(self):
        return {"name": self.name, "objects": self.objects}

    def play(self, s):
        """From the scene's first frames to its win panel: the clue, the guard lured and escaped, the lock opened
        through the puzzle camera, the gate, the vault's exit."""
        self.cross(s)
        self.solve(s)
        self.leave(s)

    @staticmethod
    def dumper(s, dumps):
        """The playthrough's dumps of this scene; without them the same frames still pass, so that a copy of the
        script without dumps plays out the same."""
        def dump(gap, name):
            if dumps:
                s.then(gap, "dump pt-level5-%s.json" % name)
            else:
                s.t += gap
        return dump

    @staticmethod
    def shot(s, gap, name, shots):
        """A picture `gap` frames on, for the screenshot tests' copy of the script; it moves nothing on, so both
        copies keep the same timing."""
        if shots:
            s.lines.append("at %d screenshot SHOTS/level5-%s.png" % (s.t + gap, name))

    def cross(self, s, dumps=True, shots=False):
        """Looks at the clue, lures the guard to the water's edge, backs off out of its sight, and crosses the
        water along the west wall while it wanders off east, into the lock's zone."""
        dump = self.dumper(s, dumps)
        s.note("Level5: the clue by the entrance (a look to the left and back), the guard on its rounds.")
        self.shot(s, 5, "hall", shots)
        s.then(10, "look -392 0")
        self.shot(s, 6, "clue", shots)
        s.then(20, "look 392 0")
        dump(20, "patrol")
        s.note("Out to the water's edge: the guard sees the player and comes; back off out of its sight.")
        s.walk(2, "W", 60)
        dump(2, "chase-a")
        dump(12, "chase-b")
        self.shot(s, 0, "chase", shots)
        s.walk(2, "S", 54)
        s.note("Along the entrance to the west wall, then across the water while the guard wanders east.")
        s.walk(2, "A", 80)
        s.walk(8, "W", 250)

    def solve(self, s, taps=(5, 1, 7), dumps=True, shots=False):
        """In the lock's zone (the puzzle camera on), the three buttons stepped to 6, 2, 8: the first two, the
        third part-way (a dump), then the rest of it, which opens the lock (a dump), and the gate sinking."""
        dump = self.dumper(s, dumps)
        s.note("In the lock's zone the view is the puzzle camera's; each tap steps a button's digit up by one.")
        dump(6, "zone")
        self.shot(s, 2, "puzzle", shots)
        first = [(self.buttons[0], taps[0]), (self.buttons[1], taps[1]), (self.buttons[2], min(3, taps[2]))]
        for name, n in first:
            for _ in range(n):
                s.then(4, "tap-object " + name)
        dump(4, "digits")
        for _ in range(taps[2] - first[2][1]):
            s.then(4, "tap-object " + self.buttons[2])
        dump(4, "unlock")
        dump(140, "gate")
        self.shot(s, 2, "solved", shots)

    def leave(self, s, dumps=True, shots=False):
        """Along the north bank to the open gate, through it and into the vault's exit."""
        s.note("Along the north bank (out of the guard's sight) to the open gate and through it to the exit.")
        s.walk(2, "D", 140)
        s.then(4, "key-down W")
        self.shot(s, 30, "vault", shots)
        s.then(130, "key-up W")
        self.dumper(s, dumps)(10, "win")

    def scripts(self):
        """"level5-caught.script", run from this scene: a player who walks straight at the guard is caught; then,
        restarted, the same player crosses as in the playthrough, sets the first digit to 6, restarts from the
        pause panel, crosses again and sets only the other two: the lock stays shut, since the restart cleared
        the stored first digit."""
        s = Script()
        s.lines.append("# Level5 on its own: caught by the guard, then the lock's stored digits cleared by a restart.")
        s.note("Straight out into the water at the guard: its lunge ends the game.")
        s.walk(10, "W", 160)
        s.then(2, "dump l5c-caught.json")
        s.note("Restart from the game-over panel; scene frame 8 is where the playthrough's part of the scene starts.")
        s.then(4, "tap-object LoseRestart")
        s.then(10, "dump l5c-restarted.json")
        self.cross(s, dumps=False)
        s.note("The first digit stepped to 6 and stored.")
        for _ in range(5):
            s.then(4, "tap-object " + self.buttons[0])
        s.then(4, "dump l5c-entered.json")
        s.note("A step back out of the zone gives the player's own view back; a step in shows the lock again.")
        s.walk(2, "S", 40)
        s.then(10, "dump l5c-left-zone.json")
        s.walk(2, "W", 40)
        s.then(10, "dump l5c-back-in-zone.json")
        s.note("Restart from the pause panel.")
        s.then(4, "tap-object PauseButton")
        s.then(10, "tap-object PauseRestart")
        s.then(10, "dump l5c-paused-restart.json")
        self.cross(s, dumps=False)
        s.note("Only the second and third digits, to 2 and 8: the lock must stay shut.")
        s.then(4, "tap-object " + self.buttons[1])
        for _ in range(7):
            s.then(4, "tap-object " + self.buttons[2])
        s.then(10, "dump l5c-after-restart.json")
        # The playthrough's part of the scene with its pictures, for the screenshot tests (which put their
        # folder in place of SHOTS).
        shots = Script()
        shots.lines.append("# Level5 on its own, as the playthrough plays it, with pictures of each room and of the lock.")
        shots.t = 8
        self.cross(shots, dumps=False, shots=True)
        self.solve(shots, dumps=False, shots=True)
        self.leave(shots, dumps=False, shots=True)
        return {"level5-caught.script": s, "level5-shots.script": shots}
