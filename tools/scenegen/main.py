# Writes the adventure's content: materials, controllers, templates, scenes, the build list and the
# headless playthrough script that plays every scene from boot to the last win panel.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

from common import *
from resources import write_resources
from scenes import boot_scene, title_scene, Level2, Level3
from level4 import Level4
from level5 import Level5
from level6 import Level6

# The play scenes in build order, from index 2. Each level class gives its scene (`scene()`), its part of the
# playthrough (`play(script)`, from its first frames to its win panel) and, optionally, the materials and
# animator controllers of its own (`MATERIALS`, `CONTROLLERS`: name → file content) and scripts of its own
# (`scripts()`).
LEVELS = [Level2(), Level3(), Level4(), Level5(), Level6()]

extra_materials, extra_controllers = {}, {}
for level in LEVELS:
    for mine, theirs in ((extra_materials, getattr(level, "MATERIALS", {})),
                         (extra_controllers, getattr(level, "CONTROLLERS", {}))):
        for key, value in theirs.items():
            assert key not in mine or mine[key] == value, "two levels define %s differently" % key
            mine[key] = value
write_resources(extra_materials, extra_controllers)

write(os.path.join(ASSETS, "scenes", "Boot.json"), boot_scene())
write(os.path.join(ASSETS, "scenes", "Title.json"), title_scene())
for level in LEVELS:
    write(os.path.join(ASSETS, "scenes", level.name + ".json"), level.scene())

# The jumper's scene stays out of the list (it is started by name), so that "next" after the last play
# scene finds no following index and goes to the title.
build = ["scenes/Boot.json", "scenes/Title.json"] + ["scenes/%s.json" % level.name for level in LEVELS]
with open(os.path.join(ASSETS, "build.json"), "w") as f:
    f.write('{\n  "scenes": [\n' + ",\n".join('    "%s"' % s for s in build) + '\n  ]\n}\n')


# ---- the playthrough ---------------------------------------------------------------------------------

s = Script()
s.lines.append("# The adventure from boot to the last play scene's win panel, and back to the title. Each play scene's")
s.lines.append("# part is written by its level class (tools/scenegen); tests/adventure/playthrough/ checks the dumps.")
s.lines.append("# 60 frames a second: frame F starts at F/60 s of game time while the time scale is 1.")
s.note("Boot: the title opens 5 s in, not before.")
s.at(299, "dump pt-boot.json")
s.at(302, "dump pt-title.json")
s.note("Title: Play loads scene 2, then asks for an interstitial.")
s.at(330, "tap-object PlayButton")
s.at(340, "dump pt-level2.json")
for i, level in enumerate(LEVELS):
    s.note("%s (build index %d)." % (level.name, i + 2))
    level.play(s)
    s.note("Next: " + ("the following scene, running." if i + 1 < len(LEVELS) else "after the last play scene, the title."))
    s.then(10, "tap-object WinNext")
    if i + 1 == len(LEVELS):
        s.then(10, "dump pt-last-next.json")
    elif i == 0:
        s.then(10, "dump pt-next.json")
    else:
        s.then(10, "dump pt-%s-start.json" % LEVELS[i + 1].name.lower())

with open(os.path.join(ROOT, "tests", "data", "adventure", "playthrough.script"), "w") as f:
    f.write("\n".join(s.lines) + "\n")

# Scripts of a level's own (a second run that loses, say): `scripts()` gives file name → Script, each run
# from the level's scene (`--scene NAME`) by its tests.
for level in LEVELS:
    for name, script in getattr(level, "scripts", lambda: {})().items():
        with open(os.path.join(ROOT, "tests", "data", "adventure", name), "w") as f:
            f.write("\n".join(script.lines) + "\n")
print("written; script ends at frame", s.t)
