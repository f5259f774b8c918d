#!/usr/bin/python3
"""Writes the art of the level's doors, switches and items under the data root
given as the first argument:
  resources/meshes/door.vxs             a door leaf, 120 wide, 12 thick, 160 high
  resources/meshes/switch_open.vxs      a post with its lever to +x
  resources/meshes/switch_closed.vxs    the same post with its lever to -x
  resources/meshes/item.vxs             a 32-unit crate standing on the ground
  resources/textures/door.dds           wooden planks
  resources/textures/switch_open.dds    green
  resources/textures/switch_closed.dds  red
  resources/textures/item_health.dds    a red cross on white
  resources/textures/item_target.dds    yellow and black rings
  resources/sounds/door_move.wav        a low rumble
  resources/sounds/switch.wav           a click
  resources/sounds/pickup.wav           a rising chime
Deterministic: no randomness, fixed formatting.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ddswriter import write_dds  # noqa: E402


def fmt(v):
    text = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def box(lo, hi):
    """Six outward faces of an axis-aligned box, two triangles each."""
    (x0, y0, z0), (x1, y1, z1) = lo, hi
    faces = [  # corners counterclockwise seen from outside, with the normal
        (((x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)), (0, -1, 0)),
        (((x1, y1, z0), (x0, y1, z0), (x0, y1, z1), (x1, y1, z1)), (0, 1, 0)),
        (((x0, y1, z0), (x0, y0, z0), (x0, y0, z1), (x0, y1, z1)), (-1, 0, 0)),
        (((x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)), (1, 0, 0)),
        (((x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)), (0, 0, 1)),
        (((x0, y1, z0), (x1, y1, z0), (x1, y0, z0), (x0, y0, z0)), (0, 0, -1)),
    ]
    return faces


def mesh(boxes, comment):
    verts, normals, tris = [], [], []
    tex = [(0, 0), (1, 0), (1, 1), (0, 1)]
    for lo, hi in boxes:
        for corners, normal in box(lo, hi):
            base = len(verts)
            verts.extend(corners)
            n = len(normals)
            normals.append(normal)
            for a, b, c in ((0, 1, 2), (0, 2, 3)):
                tris.append(((base + a, base + b, base + c), (a, b, c), (n, n, n)))

    def block(name, items):
        return name + "={\n" + "".join(
            "{" + ",".join(fmt(v) for v in item) + "}\n" for item in items) + "}\n"

    text = "// %s\n" % comment
    text += block("verts", verts) + block("texcoords", tex) + block("normals", normals)
    text += "faces={\n"
    for p, t, n in tris:
        text += "{{%s}{%s}{%s}}\n" % tuple(",".join(str(i) for i in x) for x in (p, t, n))
    text += "}\n"
    return text


def picture(size, colour_at):
    return size, size, [colour_at(x, y) + (255,) for y in range(size) for x in range(size)]


def planks(x, y):
    shade = 20 if (x // 8) % 2 else 0
    grain = 10 if (y + 3 * (x // 8)) % 11 == 0 else 0
    return (130 - shade - grain, 85 - shade - grain, 45 - shade // 2)


def cross(x, y):
    inside = 11 <= x < 21 or 11 <= y < 21
    edge = 3 <= x < 29 and 3 <= y < 29
    return (220, 30, 30) if inside and edge else (240, 240, 240)


def rings(x, y):
    r = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
    return (250, 210, 20) if int(r / 4) % 2 == 0 else (30, 30, 30)


def wav(samples, rate=11025):
    data = struct.pack("<%dh" % len(samples),
                       *[int(round(max(-1.0, min(1.0, s)) * 32767 * 0.6)) for s in samples])
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt_chunk = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    return header + fmt_chunk + b"data" + struct.pack("<I", len(data)) + data


def tone(seconds, frequency_at, rate=11025):
    n = int(rate * seconds)
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        phase += 2 * math.pi * frequency_at(t) / rate
        envelope = min(1.0, i / 100.0) * (1.0 - t)
        out.append(math.sin(phase) * envelope)
    return out


def rumble():
    return [0.6 * s + 0.3 * math.sin(i * 0.013) * s
            for i, s in enumerate(tone(0.6, lambda t: 55 + 10 * t))]


def write(root, name, data):
    path = os.path.join(root, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb" if isinstance(data, bytes) else "w") as out:
        out.write(data)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "data"
    meshes = os.path.join("resources", "meshes")
    post = ((-8, -8, 0), (8, 8, 50))
    write(root, os.path.join(meshes, "door.vxs"),
          mesh([((-60, -6, 0), (60, 6, 160))], "Door leaf, 120 wide, 12 thick, 160 high."))
    write(root, os.path.join(meshes, "switch_open.vxs"),
          mesh([post, ((0, -6, 44), (40, 6, 56))], "Switch post, lever to +x (open)."))
    write(root, os.path.join(meshes, "switch_closed.vxs"),
          mesh([post, ((-40, -6, 44), (0, 6, 56))], "Switch post, lever to -x (closed)."))
    write(root, os.path.join(meshes, "item.vxs"),
          mesh([((-16, -16, 0), (16, 16, 32))], "Item crate, 32 units."))
    textures = os.path.join(root, "resources", "textures")
    write_dds(os.path.join(textures, "door.dds"), *picture(32, planks), fmt="DXT1")
    write_dds(os.path.join(textures, "switch_open.dds"),
              *picture(16, lambda x, y: (40, 200, 60)), fmt="DXT1")
    write_dds(os.path.join(textures, "switch_closed.dds"),
              *picture(16, lambda x, y: (210, 40, 40)), fmt="DXT1")
    write_dds(os.path.join(textures, "item_health.dds"), *picture(32, cross), fmt="DXT1")
    write_dds(os.path.join(textures, "item_target.dds"), *picture(32, rings), fmt="DXT1")
    sounds = os.path.join("resources", "sounds")
    write(root, os.path.join(sounds, "door_move.wav"), wav(rumble()))
    write(root, os.path.join(sounds, "switch.wav"), wav(tone(0.08, lambda t: 900 - 400 * t)))
    write(root, os.path.join(sounds, "pickup.wav"), wav(tone(0.3, lambda t: 600 + 600 * t)))


if __name__ == "__main__":
    main()
