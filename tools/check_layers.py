#!/usr/bin/env python3
"""Fails when a game folder includes a folder above it, or the engine includes the game.

The layers, lowest first; folders on one line are side by side and may not include each other.
"""
import pathlib
import re
import sys

LAYERS = [
    ["platform"],
    ["foundation"],
    ["ball"],
    ["characters"],
    ["ai", "powerups"],
    ["presentation"],
    ["ui"],
    ["flow"],
    ["online"],
    ["game"],
    ["app", "server"],
]
RANK = {folder: rank for rank, line in enumerate(LAYERS) for folder in line}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/', re.MULTILINE)


def main(src: pathlib.Path) -> int:
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in RANK:
            faults.append(f"{path}: folder '{folder}' has no layer; add it to {__file__}")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for line_no, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m or m.group(1) not in RANK:
                continue
            target = m.group(1)
            if target != folder and RANK[target] >= RANK[folder]:
                faults.append(f"{path}:{line_no}: {folder}/ includes {target}/, "
                              f"which is not below it")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layers: " +
              " < ".join(", ".join(line) for line in LAYERS))
        return 1
    print("layers ok")
    return 0


if __name__ == "__main__":
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    sys.exit(main(root))
