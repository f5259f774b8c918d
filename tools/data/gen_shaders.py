#!/usr/bin/python3
"""Writes the game's shader programs under the data root given as the first
argument: every tools/data/shaders/*.cg goes to resources/shaders/, except
cgtest.cg, which the placed static geometry loads from the data root.

The programs are GL ARB assembly (!!ARBvp1.0 / !!ARBfp1.0), the language of
the profiles arbvp1 and arbfp1. Deterministic: the files are copied byte for
byte.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "shaders")
AT_ROOT = {"cgtest.cg"}


def main(root):
    folder = os.path.join(root, "resources", "shaders")
    os.makedirs(folder, exist_ok=True)
    for name in sorted(os.listdir(SOURCES)):
        if not name.endswith(".cg"):
            continue
        with open(os.path.join(SOURCES, name), "rb") as f:
            data = f.read()
        target = root if name in AT_ROOT else folder
        with open(os.path.join(target, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
