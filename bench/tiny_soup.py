#!/usr/bin/env python3
"""Write a triangle soup of 144 triangles for the ABT benchmark's
smoke test, in the format of ../shared/bench/level_soup.py (see abt_build.cpp):
a floor of 8 x 8 cells and one wall, each its own material: more triangles
than a leaf holds, so the tree splits.

  tiny_soup.py OUT_FILE
"""
import struct
import sys


def main():
    materials = [b"textures/floor.dds", b"textures/wall.dds"]
    triangles = []
    for i in range(8):
        for j in range(8):
            x, y = i * 20.0, j * 20.0
            a, b, c, d = (x, y, 0.0), (x + 20, y, 0.0), (x + 20, y + 20, 0.0), (x, y + 20, 0.0)
            triangles += [(a, b, c, 0), (a, c, d, 0)]
    for i in range(8):
        x = i * 20.0
        a, b, c, d = (x, 0.0, 0.0), (x + 20, 0.0, 0.0), (x + 20, 0.0, 7.0), (x, 0.0, 7.0)
        triangles += [(a, b, c, 1), (a, c, d, 1)]
    out = bytearray(b"TRISOUP1")
    out += struct.pack("<II", len(triangles), len(materials))
    for name in materials:
        out += struct.pack("<I", len(name)) + name
    for p0, p1, p2, material in triangles:
        out += struct.pack("<9fI", *p0, *p1, *p2, material)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
