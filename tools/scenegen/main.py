# Writes the adventure's content: materials, controllers, templates, scenes, the build list and the
# playthrough script of scene 2.
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

from common import *
from resources import write_resources, STAND_Y
from scenes import boot_scene, title_scene, Level2, Level3

write_resources()
write(os.path.join(ASSETS, "scenes", "Boot.json"), boot_scene())
write(os.path.join(ASSETS, "scenes", "Title.json"), title_scene())
level2 = Level2()
write(os.path.join(ASSETS, "scenes", "Level2.json"), level2.scene())
level3 = Level3()
write(os.path.join(ASSETS, "scenes", "Level3.json"), level3.scene())

# The jumper's scene stays out of the list (it is started by name), so that "next" after the last play
# scene finds no following index and goes to the title.
build = ["scenes/Boot.json", "scenes/Title.json", "scenes/Level2.json", "scenes/Level3.json"]
with open(os.path.join(ASSETS, "build.json"), "w") as f:
    f.write('{\n  "scenes": [\n' + ",\n".join('    "%s"' % s for s in build) + '\n  ]\n}\n')


# ---- the playthrough ---------------------------------------------------------------------------------

class Script:
    def __init__(self):
        self.lines = []
        self.t = 0

    def note(self, text):
        self.lines.append("")
        self.lines.append("# " + text)

    def at(self, frame, command):
        self.t = frame
        self.lines.append("at %d %s" % (frame, command))

    def then(self, gap, command):
        self.at(self.t + gap, command)

    def place(self, gap, pos):
        self.then(gap, "place Player %s %s %s" % tuple(fmt_num(v) for v in pos))


def fmt_num(v):
    v = round(v, 3)
    return str(int(v)) if v == int(v) else str(v)


def south_of(p, distance):
    return [p[0], STAND_Y, p[2] - distance]


L = level2
s = Script()
s.lines.append("# Scene 2 from boot to the win panel, with the player placed next to each item and receiver; then")
s.lines.append("# scene 3, crossed on foot, and back to the title. Run by tests/adventure/playthrough/playthrough_test.cpp,")
s.lines.append("# which checks the dumps it writes.")
s.lines.append("# 60 frames a second: frame F starts at F/60 s of game time while the time scale is 1.")
s.note("Boot: the title opens 5 s in, not before.")
s.at(299, "dump pt-boot.json")
s.at(302, "dump pt-title.json")
s.note("Title: Play loads scene 2, then asks for an interstitial.")
s.at(330, "tap-object PlayButton")
s.at(340, "dump pt-level2.json")
s.note("The remote (shown in the hand, wakes the drone and the spheres), the USB stick and the hammer, all at once.")
s.at(360, "tap-object Remote")
s.then(6, "tap-object \"Usb Stick\"")
s.place(6, south_of(L.hammer_pos, 2.4))
s.then(4, "tap-object Hammer")
s.then(6, "dump pt-carry.json")
s.note("Pause and resume.")
s.then(4, "tap-object PauseButton")
s.then(10, "dump pt-paused.json")
s.then(2, "tap-object PauseResume")
s.then(10, "dump pt-resumed.json")
s.note("The USB stick into the PC, walking up to it with the stick (and the hammer and the remote) carried.")
s.place(4, [L.pc_pos[0], STAND_Y, 2.4])
s.then(4, "key-down W")
s.then(60, "key-up W")
s.then(8, "dump pt-pc.json")
s.note("The hammer at the planks.")
s.place(4, L.stand_for((-4.6, 0.75, 15.0)))
s.then(8, "dump pt-planks.json")
s.note("Six eggs into the nest, one at a time; a second egg is refused while one is held.")
nest_stand = L.stand_for((L.nest_pos[0], 0.75, 6.7))
for i, e in enumerate(L.eggs):
    d = 2.4 if e[1] > 0.5 else 3.0
    s.place(4, south_of(e, d))
    s.then(4, "tap-object \"Egg %d\"" % (i + 1))
    if i == 0:
        e2 = L.eggs[1]
        s.place(6, south_of(e2, 3.0))
        s.then(4, "tap-object \"Egg 2\"")
        s.then(4, "dump pt-egg-full.json")
    s.place(6, nest_stand)
    s.t += 6
s.then(6, "dump pt-eggs.json")
s.note("The key card into the first slot: the slot turns green, \"Part779\" red as the drone's box.")
s.place(4, south_of(L.card_pos, 2.5))
s.then(6, "tap-object Card")
s.place(6, L.stand_for((L.slot1_trigger[0], 0.75, L.slot1_trigger[2])))
s.then(8, "dump pt-card.json")
s.note("The second card, past the planks, into the door's slot: the big door opens.")
s.place(4, south_of(L.card2_pos, 2.6))
s.then(6, "tap-object Card2")
s.place(6, L.stand_for((L.slot2_trigger[0], 0.75, L.slot2_trigger[2] + 0.1)))
s.then(8, "dump pt-card2.json")
s.then(110, "dump pt-door.json")
s.note("The hint, with a video ready.")
s.then(4, "tap-object Hint_btn")
s.then(10, "dump pt-hint.json")
s.note("A kick at the door, then through it to the exit: the win panel at time scale 0.")
s.place(4, [L.kick[0], STAND_Y, L.kick[2]])
s.then(20, "dump pt-kick.json")
s.place(20, [L.finish[0], STAND_Y, L.finish[2]])
s.then(20, "dump pt-win.json")
s.note("Next: scene 3, running.")
s.then(10, "tap-object WinNext")
s.then(10, "dump pt-next.json")
s.note("Scene 3: the USB stick into the PC raises the bridge; the player walks over the live pit to the exit.")
s.then(10, "tap-object \"Usb Stick\"")
s.place(6, Level3.stand_for((Level3.pc_pos[0], 0.75, 1.6)))
s.then(8, "dump pt-bridge.json")
s.place(4, [0, STAND_Y, 3.2])
s.then(4, "key-down W")
s.then(200, "key-up W")
s.then(4, "dump pt-level3-win.json")
s.note("Next after the last play scene: the title.")
s.then(10, "tap-object WinNext")
s.then(10, "dump pt-last-next.json")

with open(os.path.join(ROOT, "tests", "data", "adventure", "playthrough.script"), "w") as f:
    f.write("\n".join(s.lines) + "\n")
print("written; script ends at frame", s.t)
