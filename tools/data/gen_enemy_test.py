#!/usr/bin/python3
"""Writes the enemies' data under the data root given as the first argument:
  resources/textures/character_shadow.dds  the soft dark disc under characters
  scenes/enemy_test.cfo                    the debug configuration's level: a
                                           walled arena seen from above, the
                                           player and three enemies (one on a
                                           loop, one on a branching graph, one
                                           standing guard without a path)
Deterministic: pure arithmetic and fixed formatting.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ddswriter import write_dds  # noqa: E402
from enemies import enemy, fmt  # noqa: E402


def shadow_picture(size=64):
    """Black, opaque in the middle and fading to clear at the rim."""
    pixels = []
    for y in range(size):
        for x in range(size):
            dx = (x + 0.5 - size / 2) / (size / 2)
            dy = (y + 0.5 - size / 2) / (size / 2)
            r = math.sqrt(dx * dx + dy * dy)
            a = max(0.0, min(1.0, (1.0 - r) / 0.6))
            a = a * a * (3 - 2 * a)
            pixels.append((0, 0, 0, int(round(255 * a))))
    return size, size, pixels


def block(name, x, y, half_w, half_h):
    """An invisible wall or floor slab that blocks characters."""
    hull = "".join("{%s,%s}" % (fmt(px), fmt(py)) for px, py in
                   ((-half_w, -half_h), (half_w, -half_h), (half_w, half_h), (-half_w, half_h)))
    return ("\tStaticGeometry={\n\t\tname=%s;\n\t\ttexture=resources/textures/chek.dds;\n"
            "\t\tPhysicsStaticGeometry={\n\t\t\thull={%s}\n\t\t\tpos=%s,%s;\n\t\t}\n\t}\n"
            % (name, hull, fmt(x), fmt(y)))


def player(x, y):
    return ("\tPlayer={\n\t\tname=main_player;\n\t\tz_index=1;\n"
            "\t\tPhysicsCharacter={\n\t\t\tpos=%s,%s;\n\t\t\tradius=12;\n\t\t}\n\t}\n"
            % (fmt(x), fmt(y)))


def enemy_test_scene():
    text = ("// Enemy test arena, 1000 x 1000 units around (500, 500), walled, seen\n"
            "// from above. The player starts in the south-west corner behind an\n"
            "// inner wall that hides it from the loop patrol in the north.\n"
            "Scene={\n"
            "\tname=game_scene;\n"
            "\tz_index=-100;\n"
            "\tmax_size=1200,1200;\n"
            "\tcamera_pos=500,-250,1100;\n"
            "\tcamera_target=500,480,0;\n"
            "\tcamera_up=0,0,1;\n"
            "\tcamera_fov=70;\n")
    # Outer walls, then the inner wall between the player and the loop.
    text += block("wall_south", 500, -10, 520, 10) + block("wall_north", 500, 1010, 520, 10)
    text += block("wall_west", -10, 500, 10, 520) + block("wall_east", 1010, 500, 10, 520)
    text += block("wall_inner", 300, 400, 200, 10)
    text += player(150, 150)
    # A loop in the north half.
    text += enemy("police_loop", 300, 700,
                  [(300, 700), (700, 700), (700, 900), (300, 900)],
                  [[1], [2], [3], [0]], wait=(2, 3))
    # A graph with branches in the east.
    text += enemy("police_graph", 800, 200,
                  [(800, 200), (800, 500), (600, 300), (900, 600)],
                  [[1, 2], [0, 3], [0, 1], [1]], wait=(1, 3))
    # A guard without a path.
    text += enemy("police_guard", 500, 550)
    text += "}\n"
    return text


def write(root, name, data):
    path = os.path.join(root, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write(data)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "data"
    write_dds(os.path.join(root, "resources", "textures", "character_shadow.dds"),
              *shadow_picture(), fmt="DXT5")
    write(root, "scenes/enemy_test.cfo", enemy_test_scene())


if __name__ == "__main__":
    main()
