#!/usr/bin/env python3
"""Checks the file-naming rule of docs/architecture.md ("Names").

- Every C++ source and header is named in lower snake_case: `button_lock_manager.h`.
- A component class is declared in the header named after it (`ButtonLockManager` in
  `button_lock_manager.h`, `characterControls` in `character_controls.h`), or, for a family of
  components, in the header named after their base class (the colliders in `collider.h`).
- Under tests/, a source is a test named `<subject>_test.cpp`, the test program's `test_main.cpp`, or
  the body of a support header of the same name beside it.

Prints one line per fault ("FILE:LINE: ...") and exits with 1 when there is any.
"""
import os
import re
import sys

from source_tree import ROOT, read_lines, report, sources

GAME_ROOTS = ["platform", "hoplet", "adventure"]
SNAKE = re.compile(r"^[a-z][a-z0-9_]*$")
REGISTERED = re.compile(r"RegisterComponent<(?:[A-Za-z_]\w*::)*([A-Za-z_]\w*)>")
# A class definition at the start of a line (a forward declaration "class X;" is not one).
DECLARED = re.compile(r"^(?:class|struct)\s+([A-Za-z_]\w*)\b(?!\s*;)(.*)$")
BASE = re.compile(r"^\s*(?:final\s*)?:\s*public\s+(?:\w+::)*(\w+)")


def snake(name):
    """`ButtonLockManager` -> `button_lock_manager`, `headLook` -> `head_look`, `UIButton` -> `ui_button`."""
    s = re.sub(r"([A-Z]+)([A-Z][a-z])", r"\1_\2", name)
    s = re.sub(r"([a-z0-9])([A-Z])", r"\1_\2", s)
    return s.lower()


def main():
    faults = []

    for path in sources():
        stem, ext = os.path.splitext(os.path.basename(path))
        if not SNAKE.match(stem):
            faults.append(f"{path}:1: the file name is not lower snake_case (would be {snake(stem)}{ext})")
        if path.startswith("tests/") and ext == ".cpp":
            beside = os.path.join(ROOT, os.path.dirname(path), stem + ".h")
            if not (stem.endswith("_test") or stem == "test_main" or os.path.exists(beside)):
                faults.append(f"{path}:1: a test source is named <subject>_test.cpp "
                              "(or implements the support header of its name beside it)")

    registered = {}
    declared = {}  # class -> [(path, line, base)]
    for path in sources(GAME_ROOTS):
        for n, line in enumerate(read_lines(path), 1):
            if path.endswith(".cpp"):
                for m in REGISTERED.finditer(line):
                    registered.setdefault(m.group(1), (path, n))
            else:
                m = DECLARED.match(line)
                if m:
                    base = BASE.match(m.group(2))
                    declared.setdefault(m.group(1), []).append((path, n, base.group(1) if base else None))

    for cls, (where, line) in sorted(registered.items()):
        places = declared.get(cls)
        if not places:
            faults.append(f"{where}:{line}: the component {cls} is registered but no header declares it")
            continue
        for path, n, base in places:
            stem = os.path.splitext(os.path.basename(path))[0]
            if stem != snake(cls) and not (base and stem == snake(base)):
                faults.append(f"{path}:{n}: the component {cls} belongs in {snake(cls)}.h"
                              + (f" (or {snake(base)}.h, its base's)" if base else ""))

    return report(faults, "name(s) against the naming rule")


if __name__ == "__main__":
    sys.exit(main())
