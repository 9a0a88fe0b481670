#!/usr/bin/env python3
"""Checks the include graph against the layer order written in docs/architecture.md.

A source file may include headers of its own folder and of folders on lower levels, never of a
folder on its own level or above. Headers that game code can include (every header of platform/
except the backend-internal ones listed below, and the games' own headers) name no backend
library: no SDL, SDL_mixer, GL, Bullet or Recast/Detour header.

Prints one line per fault ("FILE:LINE: ...") and exits with 1 when there is any.
"""
import os
import re
import sys

from source_tree import ROOT, ROOTS, read_lines, report, sources

# Lowest first. A folder may include the folders of lower levels only.
LEVELS = [
    ["platform/core"],
    ["platform/geometry", "platform/storage", "platform/input", "platform/audio"],
    ["platform/data", "platform/services", "platform/physics", "platform/render"],
    ["platform/navigation", "platform/animation", "platform/character", "platform/ui"],
    ["platform/runtime"],
    ["hoplet", "adventure"],
    ["app", "bench", "fuzz", "tests"],
]

# Headers of the engine layer's own backends: the window runner and the render system include them,
# the physics files share their Bullet state through the last one; game code never includes them.
BACKEND_INTERNAL = {"platform/render/backend.h", "platform/physics/physics_world_impl.h"}
BACKEND_HEADER = re.compile(r"#\s*include\s*<(SDL[^>]*|epoxy/[^>]*|GL/[^>]*|GLES[^>]*|btBulletDynamicsCommon\.h|"
                            r"Bullet[^>]*|Linear[^>]*|Recast[^>]*|Detour[^>]*|DetourNavMesh[^>]*)>")
# The JSON library is the engine's data value (platform::Json, the class descriptions' field values);
# the games' own headers never name it.
JSON_HEADER = re.compile(r"#\s*include\s*<nlohmann/[^>]*>")
INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')


def folder_of(path):
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def main():
    level = {f: i for i, names in enumerate(LEVELS) for f in names}
    faults = []
    for path in sources():
        src = folder_of(path)
        if src not in level:
            faults.append(f"{path}:1: the folder {src} has no place in the layer order")
            continue
        game_visible = path.endswith(".h") and src.split("/")[0] in ("platform", "hoplet", "adventure")
        for n, line in enumerate(read_lines(path), 1):
            m = INCLUDE.match(line.strip())
            if m:
                target = m.group(1)
                if not os.path.exists(os.path.join(ROOT, target)):
                    continue  # a header next to the file, or a test's own support header
                dst = folder_of(target)
                if dst == src or dst not in level:
                    continue
                if level[dst] >= level[src]:
                    faults.append(f"{path}:{n}: {src} includes {target}, which is on "
                                  f"{'its own level' if level[dst] == level[src] else 'a higher level'}")
            if game_visible and path not in BACKEND_INTERNAL and BACKEND_HEADER.match(line.strip()):
                faults.append(f"{path}:{n}: a header game code can include names a backend library")
            if path.endswith(".h") and src in ("hoplet", "adventure") and JSON_HEADER.match(line.strip()):
                faults.append(f"{path}:{n}: a game header names the JSON library")
    return report(faults, "include(s) against the layer order")


if __name__ == "__main__":
    sys.exit(main())
