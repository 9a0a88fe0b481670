# Shared helpers for writing the adventure's scene, template, material and controller files.
import json
import os

# The repository root: two folders up from this file (tools/scenegen/).
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
RES = os.path.join(ASSETS, "resources")

IGNORE_RAYCAST = "Ignore Raycast"


def fmt(value, indent=0, width=110, lead=0):
    """JSON with short values on one line and long lists/objects broken up, two spaces per level. `lead` is
    how much of the line the key before the value already takes."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if indent + lead + len(flat) <= width or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + fmt(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = []
    for k, v in value.items():
        key = json.dumps(k, ensure_ascii=False) + ": "
        items.append(pad + key + fmt(v, indent + 2, width, len(key)))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(fmt(value) + "\n")


def r(v, n=3):
    if isinstance(v, (list, tuple)):
        return [r(x, n) for x in v]
    v = round(float(v), n)
    return int(v) if v == int(v) else v


class Ids:
    def __init__(self, start=1):
        self.next = start

    def __call__(self):
        i = self.next
        self.next += 1
        return i


def comp(type_, enabled=None, **fields):
    c = {"type": type_}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, layer=None, active=None, id=None):
    n = {}
    if id is not None:
        n["id"] = id
    n["name"] = name
    if tag is not None:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["position"] = r(pos)
    if rot is not None and any(rot):
        n["rotation"] = r(rot)
    if scale is not None:
        n["scale"] = r(scale)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def mesh(prim, mat):
    return [comp("MeshFilter", mesh=prim), comp("MeshRenderer", materials=[mat])]


def box(size=None, center=None, trigger=False, enabled=None):
    f = {}
    if size is not None:
        f["size"] = r(size)
    if center is not None:
        f["center"] = r(center)
    if trigger:
        f["isTrigger"] = True
    return comp("BoxCollider", enabled=enabled, **f)


def sound(clip, **fields):
    return comp("AudioSource", clip="Sounds/Adventure/" + clip, **fields)


def shape(name, prim, pos, scale, mat, collider=True, rot=None, children=None, extra=None, **kw):
    comps = mesh(prim, mat)
    if collider:
        # Box colliders in local units: the cube and plane fill one unit; cylinders and capsules are 2 tall.
        size = [1, 2, 1] if prim in ("Cylinder", "Capsule") else ([10, 0.02, 10] if prim == "Plane" else [1, 1, 1])
        comps.append(box(size))
    if extra:
        comps += extra
    return node(name, pos=pos, rot=rot, scale=scale, comps=comps, children=children, **kw)


def label(name, text, pos, rot=None, size=0.2, color=(1, 1, 1, 1), **kw):
    return node(name, pos=pos, rot=rot, comps=[comp("TextMesh", text=text, characterSize=size, color=r(list(color)))], **kw)


# ---- interface elements ------------------------------------------------------------------------------

def rect(anchor_min, anchor_max, size, pos, pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=r(list(anchor_min)), anchorMax=r(list(anchor_max)), sizeDelta=r(list(size)),
                anchoredPosition=r(list(pos)), pivot=r(list(pivot)))


def ui(name, anchor_min, anchor_max, size, pos, comps=None, children=None, active=None, id=None, pivot=(0.5, 0.5)):
    return node(name, comps=[rect(anchor_min, anchor_max, size, pos, pivot)] + (comps or []), children=children,
                layer="UI", active=active, id=id)


def stretch(name, comps=None, children=None, active=None, id=None, inset=0):
    return ui(name, (0, 0), (1, 1), (-inset, -inset), (0, 0), comps, children, active, id)


def text(name, value, anchor_min, anchor_max, size, pos, font=28, color="#FFFFFF", align="MiddleCenter"):
    return ui(name, anchor_min, anchor_max, size, pos,
              [comp("Text", text=value, fontSize=font, alignment=align, color=color, raycastTarget=False)])


def button(name, caption, pos, size=(300, 78), color="#2E86DE", font=30, anchor=(0.5, 0.5), id=None, onClick=None):
    fields = {}
    if onClick is not None:
        fields["onClick"] = onClick
    return ui(name, anchor, anchor, size, pos,
              [comp("Image", color=color, raycastTarget=True), comp("Button", **fields)],
              [text("Label", caption, (0, 0), (1, 1), (0, 0), (0, 0), font=font)], id=id)


# ---- the playthrough script --------------------------------------------------------------------------

class Script:
    """The headless playthrough: commands at absolute frames, written with gaps relative to the last one
    (`then`), so that each level's part follows the one before it wherever that ended."""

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

    def walk(self, gap, key, frames):
        """Holds a walking key (W, A, S, D) for `frames` frames."""
        self.then(gap, "key-down " + key)
        self.then(frames, "key-up " + key)


def fmt_num(v):
    v = round(v, 3)
    return str(int(v)) if v == int(v) else str(v)
