"""What the source checks share: the repository's C++ files and the way faults are reported."""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOTS = ["platform", "hoplet", "adventure", "app", "bench", "fuzz", "tests"]


def sources(tops=ROOTS):
    """Every .h and .cpp under the given top folders, as paths relative to the repository."""
    for top in tops:
        for d, _, files in sorted(os.walk(os.path.join(ROOT, top))):
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(d, name), ROOT)


def read_lines(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read().split("\n")


def report(faults, what):
    """Prints one line per fault and answers the exit code: 1 when there is any."""
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} {what} (docs/architecture.md)", file=sys.stderr)
        return 1
    return 0
