#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpus from the project's real files, plus the regression inputs of
known faults (each becomes a file named regress-*). Run from anywhere; it rewrites fuzz/corpus/."""
import json
import pathlib
import shutil

root = pathlib.Path(__file__).resolve().parent.parent
corpus = root / "fuzz" / "corpus"
shutil.rmtree(corpus, ignore_errors=True)


def put(target, name, data):
    d = corpus / target
    d.mkdir(parents=True, exist_ok=True)
    (d / name).write_bytes(data if isinstance(data, bytes) else data.encode())


resources = root / "assets" / "resources"

# Scenes and templates: the game's own files.
for f in sorted((root / "assets" / "scenes").glob("*.json")):
    put("scene", "scene-" + f.name, f.read_bytes())
for sub in ["Level", "UI", "Loading", "Demo", "Adventure"]:
    for f in sorted((resources / sub).glob("*.json")):
        put("scene", "template-" + sub + "-" + f.name, f.read_bytes())


def nested(depth):
    node = {"name": "Leaf"}
    text = json.dumps(node)
    for _ in range(depth):
        text = '{"name": "N", "children": [' + text + "]}"
    return '{"name": "Deep", "objects": [' + text + "]}"


put("scene", "regress-children-9000-deep.json", nested(9000))
put("scene", "regress-children-101-deep.json", nested(101))
put("scene", "regress-lists-20000-deep.json", '{"objects": [{"position": ' + "[" * 20000 + "]" * 20000 + "}]}")
put("scene", "regress-huge-position.json", '{"objects": [{"name": "Far", "position": [1e39, 0, 0]}]}')
put("scene", "regress-huge-field.json",
    '{"objects": [{"name": "A", "components": [{"type": "AudioSource", "fields": {"volume": 1e300}}]}]}')

# Scripts: the playthrough and the faults of the parser and runner.
for f in sorted(root.glob("tests/data/**/*.script")):
    put("script", "script-" + f.name, f.read_bytes())
for i, line in enumerate([
    "at 1 tap 1e40 5", "at 1 tap 1e-400 1", "at 1 touch 99999999999 began 1 1", "at 1 touch 1 began nan 1",
    "at 1 timescale 1e300", "at 1 timescale inf", "at 1 timescale 1e30", "at 1 place Player 1e39 0 0",
    "at 1 look 5 -5\nat 2 timescale 100\nat 3 touch 2147483647 moved 1 1",
]):
    put("script", "regress-%02d.script" % i, line + "\n")

# The jumper's record: what the game writes, and the damaged and mendable ones.
for name, text in [
    ("saved", '{"musicVolume": 1, "fxVolume": 0, "highScore": 57}'),
    ("regress-score-text", '{"musicVolume": 1, "fxVolume": 1, "highScore": "57"}'),
    ("regress-score-float", '{"musicVolume": 1, "fxVolume": 1, "highScore": 57.0}'),
    ("regress-score-large", '{"musicVolume": 1, "fxVolume": 1, "highScore": 3000000000}'),
    ("regress-score-missing", '{"musicVolume": 1, "fxVolume": 1}'),
    ("regress-cut-short", '{"musicVolume": 1, "fxVolume": 1, "highSc'),
    ("regress-not-object", "[57]"),
]:
    put("game_values", name + ".json", text)

# Preferences as the adventure writes them, and ones with entries of other types.
for name, text in [
    ("prefs", '{\n  "Language": "French",\n  "buttonlock1": 3,\n  "unlockbtnlock": "true",\n  "volume": 0.5\n}\n'),
    ("regress-foreign", '{"big": 3000000000, "list": [1, 2], "obj": {"a": null}, "flag": true}'),
    ("regress-not-object", '"prefs"'),
    ("regress-cut-short", '{"Language": "Fr'),
]:
    put("prefs", name + ".json", text)

# Animator controllers (first byte '0') and their clips (first byte '1').
for f in sorted(list(resources.glob("**/Animators/*.json")) + list((resources / "Animations").glob("*.json"))):
    data = f.read_bytes()
    put("animation", "controller-" + f.parent.name + "-" + f.name, b"0" + data)
    for i, state in enumerate(json.loads(data).get("states", [])):
        if isinstance(state.get("clip"), dict):
            put("animation", "clip-%s-%d.json" % (f.stem, i), b"1" + json.dumps(state["clip"]).encode())
put("animation", "regress-huge-numbers.json",
    b'1{"length": 1e300, "curves": [{"property": "localScale", "keys": [[1e39, [1, 1, 1]]]}], '
    b'"events": [{"function": "f", "time": 0, "argument": 1e20}]}')
put("animation", "regress-huge-speed.json", b'0{"states": [{"name": "A", "speed": 1e300}]}')
