#!/usr/bin/python3
"""Writes the skinned characters and their animations under the data root
given as the first argument:

  resources/models/orlec.vxm        the player's humanoid, about 62 units tall
  resources/textures/orlec_d.dds    its colour atlas (DXT1)
  resources/textures/orlec_n.tga    its normal map
  resources/models/police.vxm       the enemy: the same skeleton, about 95 units
                                    tall, in uniform and cap
  resources/textures/police_d.dds   the enemy's colour atlas
  animations/orlec_idle.cfo, orlec_walk.cfo, orlec_run.cfo, orlec_attack.cfo
                                    rotation tracks shared by both characters

The models face -y with z up and their feet at z = 0. Every bind rotation is
the identity, so an animation key is the inverse of the joint's rotation
relative to its parent. Limbs are tapered tubes; the rings at a joint are
weighted half to each of the two bones that meet there.

Deterministic: pure arithmetic and fixed formatting, the same bytes on every
run. "--check ROOT" generates twice into scratch folders and fails when the
runs differ from each other or from the files under ROOT.
"""
import filecmp
import math
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ddswriter import write_dds  # noqa: E402

CHEST = "Mugurkauls_krutis"

# name, parent, joint position (x, y, z) in the player's units. The character
# faces -y, so its left side is +x.
BONES = [
    ("Iegurnis", None, (0.0, 0.0, 34.0)),
    ("Mugurkauls_videjais", "Iegurnis", (0.0, 0.0, 39.0)),
    (CHEST, "Mugurkauls_videjais", (0.0, 0.0, 45.0)),
    ("Kakls", CHEST, (0.0, 0.0, 52.0)),
    ("Galva", "Kakls", (0.0, 0.0, 55.0)),
]
for side, sx in (("L", 1.0), ("R", -1.0)):
    BONES += [
        ("Plecs_" + side, CHEST, (1.5 * sx, 0.0, 50.5)),
        ("Augsdelms_" + side, "Plecs_" + side, (7.0 * sx, 0.0, 50.0)),
        ("Apaksdelms_" + side, "Augsdelms_" + side, (7.5 * sx, 0.0, 40.5)),
        ("Plauksta_" + side, "Apaksdelms_" + side, (7.8 * sx, -0.5, 32.0)),
        ("Gurns_" + side, "Iegurnis", (3.6 * sx, 0.0, 33.0)),
        ("Celis_" + side, "Gurns_" + side, (3.8 * sx, 0.0, 18.0)),
        ("Potite_" + side, "Celis_" + side, (3.8 * sx, 0.5, 3.5)),
    ]
INDEX = {b[0]: i for i, b in enumerate(BONES)}
PARENT = {b[0]: b[1] for b in BONES}
JOINT = {b[0]: b[2] for b in BONES}

# Atlas regions (u0, v0, u1, v1) of a 128 x 128 picture.
SKIN, SHIRT, TROUSERS, BOOTS, HAIR, CAP = "skin", "shirt", "trousers", "boots", "hair", "cap"
REGIONS = {
    SKIN: (0.0, 0.0, 0.5, 0.25),
    SHIRT: (0.0, 0.25, 0.5, 0.75),
    TROUSERS: (0.5, 0.25, 1.0, 0.75),
    BOOTS: (0.5, 0.0, 1.0, 0.25),
    HAIR: (0.0, 0.75, 0.5, 1.0),
    CAP: (0.5, 0.75, 1.0, 1.0),
}

ORLEC_COLOURS = {
    SKIN: (224, 172, 138), SHIRT: (58, 96, 52), TROUSERS: (104, 78, 52),
    BOOTS: (40, 30, 24), HAIR: (92, 60, 30), CAP: (92, 60, 30),
}
POLICE_COLOURS = {
    SKIN: (200, 150, 120), SHIRT: (40, 60, 150), TROUSERS: (24, 28, 48),
    BOOTS: (12, 12, 12), HAIR: (40, 30, 20), CAP: (24, 32, 96),
}


def num(v):
    text = "%.4f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class Mesh:
    def __init__(self):
        self.verts, self.texcoords, self.normals, self.weights, self.faces = [], [], [], [], []

    def vertex(self, p, n, uv, weight):
        self.verts.append(p)
        self.normals.append(n)
        self.texcoords.append(uv)
        self.weights.append(weight)
        return len(self.verts) - 1

    def quad(self, a, b, c, d):
        # Corners counterclockwise seen from outside; one index for all three
        # lists, since every vertex carries its own normal and coordinate.
        self.faces.append((a, b, c))
        self.faces.append((a, c, d))


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    length = math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])
    return scale(a, 1.0 / length)


def frame_of(axis):
    """Two unit vectors across `axis`, the first as close to +x as can be."""
    helper = (0.0, 1.0, 0.0) if abs(axis[1]) < 0.9 else (1.0, 0.0, 0.0)
    side = unit(cross(helper, axis))
    return side, unit(cross(axis, side))


def tube(mesh, start, end, radii, region, weights, sides=8, squash=1.0):
    """A tapered tube from start to end: one ring per entry of radii (spread
    evenly) with the weight record of the same entry."""
    axis = unit(sub(end, start))
    side, up = frame_of(axis)
    u0, v0, u1, v1 = REGIONS[region]
    rings = []
    count = len(radii)
    for r in range(count):
        t = r / (count - 1)
        centre = add(start, scale(sub(end, start), t))
        ring = []
        for s in range(sides + 1):
            a = 2.0 * math.pi * s / sides
            n = add(scale(side, math.cos(a)), scale(up, math.sin(a) * squash))
            p = add(centre, scale(n, radii[r]))
            uv = (u0 + (u1 - u0) * s / sides, v0 + (v1 - v0) * t)
            ring.append(mesh.vertex(p, unit(n), uv, weights[r]))
        rings.append(ring)
    for r in range(count - 1):
        for s in range(sides):
            mesh.quad(rings[r][s], rings[r][s + 1], rings[r + 1][s + 1], rings[r + 1][s])
    cap(mesh, start, scale(axis, -1.0), radii[0], region, weights[0], sides, squash)
    cap(mesh, end, axis, radii[-1], region, weights[-1], sides, squash)


def cap(mesh, centre, normal, radius, region, weight, sides, squash):
    side, up = frame_of(normal)
    u0, v0, u1, v1 = REGIONS[region]
    middle = mesh.vertex(centre, normal, ((u0 + u1) / 2, (v0 + v1) / 2), weight)
    ring = []
    for s in range(sides + 1):
        a = 2.0 * math.pi * s / sides
        p = add(centre, scale(add(scale(side, math.cos(a)), scale(up, math.sin(a) * squash)), radius))
        ring.append(mesh.vertex(p, normal, ((u0 + u1) / 2, (v0 + v1) / 2), weight))
    for s in range(sides):
        mesh.faces.append((middle, ring[s], ring[s + 1]))


def sphere(mesh, centre, radii, region, weight, rings=6, sides=8):
    u0, v0, u1, v1 = REGIONS[region]
    grid = []
    for r in range(rings + 1):
        phi = math.pi * r / rings - math.pi / 2
        row = []
        for s in range(sides + 1):
            a = 2.0 * math.pi * s / sides
            n = (math.cos(phi) * math.cos(a), math.cos(phi) * math.sin(a), math.sin(phi))
            p = (centre[0] + n[0] * radii[0], centre[1] + n[1] * radii[1], centre[2] + n[2] * radii[2])
            row.append(mesh.vertex(p, n, (u0 + (u1 - u0) * s / sides, v0 + (v1 - v0) * r / rings),
                                   weight))
        grid.append(row)
    for r in range(rings):
        for s in range(sides):
            mesh.quad(grid[r][s], grid[r][s + 1], grid[r + 1][s + 1], grid[r + 1][s])


def only(bone):
    return ((INDEX[bone],), (1.0,))


def half(a, b):
    return ((INDEX[a], INDEX[b]), (0.5, 0.5))


def limb(mesh, bone, child, radii, region, end=None):
    """The segment of `bone` from its joint to its child's (or to `end`),
    weighted half to the parent at its start and half to the child at its end."""
    start = JOINT[bone]
    stop = JOINT[child] if child else end
    weights = [only(bone)] * len(radii)
    if PARENT[bone]:
        weights[0] = half(bone, PARENT[bone])
    if child:
        weights[-1] = half(bone, child)
    tube(mesh, start, stop, radii, region, weights)


def humanoid(police):
    mesh = Mesh()
    # Torso: pelvis to neck, wider at the chest, flattened front to back.
    limb(mesh, "Iegurnis", "Mugurkauls_videjais", [6.0, 6.2, 6.0], TROUSERS)
    limb(mesh, "Mugurkauls_videjais", CHEST, [6.0, 6.4, 6.8], SHIRT)
    limb(mesh, CHEST, "Kakls", [6.8, 7.2, 6.0, 3.0], SHIRT)
    limb(mesh, "Kakls", "Galva", [1.8, 1.8], SKIN)
    sphere(mesh, (0.0, -0.3, 58.5), (3.4, 3.8, 4.4), SKIN, only("Galva"))
    if police:
        tube(mesh, (0.0, -0.3, 61.5), (0.0, -0.5, 63.2), [4.2, 4.0], CAP,
             [only("Galva")] * 2)
        tube(mesh, (0.0, -2.5, 61.4), (0.0, -6.0, 61.2), [2.4, 2.4], CAP,
             [only("Galva")] * 2, squash=0.2)
    else:
        sphere(mesh, (0.0, 0.4, 60.4), (3.5, 3.6, 2.8), HAIR, only("Galva"))
    for side in ("L", "R"):
        limb(mesh, "Plecs_" + side, "Augsdelms_" + side, [2.6, 2.4], SHIRT)
        limb(mesh, "Augsdelms_" + side, "Apaksdelms_" + side, [2.3, 2.0, 1.8], SHIRT)
        limb(mesh, "Apaksdelms_" + side, "Plauksta_" + side, [1.8, 1.5, 1.3], SHIRT if police else SKIN)
        hand = JOINT["Plauksta_" + side]
        limb(mesh, "Plauksta_" + side, None, [1.4, 1.2], SKIN, end=(hand[0], hand[1], hand[2] - 4.0))
        limb(mesh, "Gurns_" + side, "Celis_" + side, [3.4, 3.0, 2.6], TROUSERS)
        limb(mesh, "Celis_" + side, "Potite_" + side, [2.6, 2.2, 2.0], TROUSERS)
        ankle = JOINT["Potite_" + side]
        tube(mesh, (ankle[0], 1.5, 1.9), (ankle[0], -6.5, 1.9), [1.8, 1.9, 1.5], BOOTS,
             [half("Potite_" + side, "Celis_" + side)] + [only("Potite_" + side)] * 2, squash=0.7)
    return mesh


def write_vxm(path, mesh, factor):
    out = []
    out.append("// A skinned model: positions, texture coordinates and normals, triangles,\n"
               "// one weight record per position and the bones with their bind transforms.\n")
    out.append("verts=\n{\n")
    out += ["{%s,%s,%s}\n" % tuple(num(c * factor) for c in p) for p in mesh.verts]
    out.append("}\ntexcoords=\n{\n")
    out += ["{%s,%s}\n" % (num(uv[0]), num(uv[1])) for uv in mesh.texcoords]
    out.append("}\nnormals=\n{\n")
    out += ["{%s,%s,%s}\n" % tuple(num(c) for c in n) for n in mesh.normals]
    out.append("}\nfaces=\n{\n")
    for f in mesh.faces:
        row = "{%d,%d,%d}" % f
        out.append("{%s%s%s}\n" % (row, row, row))
    out.append("}\nweights=\n{\n")
    for bones, weights in mesh.weights:
        b = list(bones) + [-1] * (4 - len(bones))
        w = list(weights) + [0.0] * (4 - len(weights))
        out.append("{{%d,%d,%d,%d}{%s}}\n" % (b[0], b[1], b[2], b[3], ",".join(num(x) for x in w)))
    out.append("}\nbones=\n{\n")
    for name, parent, joint in BONES:
        t = ",".join(num(c * factor) for c in joint)
        out.append("{\nname=%s;\nparent_id=%d;\ntransf={1,0,0,0,1,0,0,0,1,%s}\n}\n"
                   % (name, INDEX[parent] if parent else -1, t))
    out.append("}\n")
    with open(path, "w", newline="\n") as f:
        f.write("".join(out))


def atlas(colours, police):
    size = 128
    pixels = []
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5) / size, (y + 0.5) / size
            region = next(k for k, r in REGIONS.items() if r[0] <= u < r[2] and r[1] <= v < r[3])
            c = colours[region]
            shade = 0
            if region in (SHIRT, TROUSERS):
                shade = 10 if (x // 4 + y // 4) % 2 == 0 else 0  # woven cloth
            if region == SHIRT and police and 30 <= x <= 36 and 60 <= y <= 66:
                c = (220, 190, 60)  # badge
            if region == SHIRT and not police and y % 16 < 2:
                c = (c[0] // 2, c[1] // 2, c[2] // 2)  # seams
            pixels.append(tuple(min(255, ch + shade) for ch in c) + (255,))
    return size, size, pixels


def normal_map():
    size = 128
    pixels = []
    for y in range(size):
        for x in range(size):
            # Gentle ridges across the cloth: the normal tilts along x.
            tilt = 0.25 * math.sin(2.0 * math.pi * x / 8.0)
            n = unit((tilt, 0.0, 1.0))
            pixels.append(tuple(int(round((c * 0.5 + 0.5) * 255)) for c in n))
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, size, size, 24, 0)
    return header + b"".join(bytes((p[2], p[1], p[0])) for p in pixels)


def quat_key(frame, axis, degrees):
    """The key that turns a joint by `degrees` about `axis`: its inverse, as
    frame, x, y, z, w."""
    h = math.radians(degrees) / 2.0
    s = -math.sin(h)
    return "{%d,%s,%s,%s,%s}" % (frame, num(axis[0] * s), num(axis[1] * s), num(axis[2] * s),
                                 num(math.cos(h)))


X = (1.0, 0.0, 0.0)
Y = (0.0, 1.0, 0.0)
Z = (0.0, 0.0, 1.0)


def cycle(length, step, curves):
    """Tracks sampled every `step` frames over a cycle of `length` frames; the
    last key repeats the first. curves: bone -> (axis, function of phase 0..1
    giving degrees)."""
    tracks = {}
    for bone, (axis, f) in curves.items():
        keys = []
        for frame in range(0, length + 1, step):
            phase = (frame % length) / length
            keys.append(quat_key(frame, axis, f(phase)))
        tracks[bone] = keys
    return tracks


def sine(amplitude, offset=0.0, shift=0.0, times=1):
    return lambda p: offset + amplitude * math.sin(2.0 * math.pi * (p * times + shift))


def gait(length, swing, knee, arm, elbow, lean):
    curves = {
        "Mugurkauls_videjais": (X, sine(0.0, -lean)),
        "Gurns_L": (X, sine(-swing)),
        "Gurns_R": (X, sine(swing)),
        "Celis_L": (X, sine(knee / 2, knee / 2, 0.25)),
        "Celis_R": (X, sine(knee / 2, knee / 2, 0.75)),
        "Augsdelms_L": (X, sine(arm)),
        "Augsdelms_R": (X, sine(-arm)),
        "Apaksdelms_L": (X, sine(elbow / 3, -elbow)),
        "Apaksdelms_R": (X, sine(-elbow / 3, -elbow)),
        "Iegurnis": (Z, sine(4.0)),
        CHEST: (Z, sine(-6.0)),
    }
    return cycle(length, 10, curves)


def idle():
    # A breath every 40 frames (two seconds at 20 frames per second).
    curves = {
        "Mugurkauls_videjais": (X, sine(1.5, -1.0)),
        CHEST: (X, sine(-2.0)),
        "Kakls": (X, sine(1.5)),
        "Augsdelms_L": (Y, sine(1.5, 4.0)),
        "Augsdelms_R": (Y, sine(-1.5, -4.0)),
        "Apaksdelms_L": (X, sine(1.0, -6.0)),
        "Apaksdelms_R": (X, sine(1.0, -6.0)),
    }
    return cycle(40, 10, curves)


def attack():
    # One strike of the right arm over 80 frames: raise, swing down across,
    # return. Only bones below the chest move.
    def keys(values):
        return lambda p: values[int(round(p * 8)) % 8]

    curves = {
        "Plecs_R": (Y, keys([0, -10, -20, -15, 5, 5, 0, 0])),
        "Augsdelms_R": (X, keys([0, -60, -150, -160, -40, -10, -5, 0])),
        "Apaksdelms_R": (X, keys([-8, -60, -90, -40, -10, -20, -10, -8])),
        "Augsdelms_L": (X, keys([0, 10, 20, 25, 10, 5, 0, 0])),
        "Kakls": (Z, keys([0, -5, -10, -10, 5, 5, 0, 0])),
        "Galva": (X, keys([0, 3, 5, 5, -5, -3, 0, 0])),
    }
    return cycle(80, 10, curves)


def write_tracks(path, tracks):
    out = ["// Rotation tracks of the skinned characters: per bone, keys of\n"
           "// frame, x, y, z, w, each the inverse of the joint's local rotation.\n"]
    for bone, _, _ in BONES:
        if bone not in tracks:
            continue
        out.append("%s=\n{\nrot=\n{\n%s\n}\n}\n" % (bone, "\n".join(tracks[bone])))
    with open(path, "w", newline="\n") as f:
        f.write("".join(out))


def main(root):
    models = os.path.join(root, "resources", "models")
    textures = os.path.join(root, "resources", "textures")
    animations = os.path.join(root, "animations")
    for folder in (models, textures, animations):
        os.makedirs(folder, exist_ok=True)

    write_vxm(os.path.join(models, "orlec.vxm"), humanoid(False), 1.0)
    write_vxm(os.path.join(models, "police.vxm"), humanoid(True), 95.0 / 63.2)
    write_dds(os.path.join(textures, "orlec_d.dds"), *atlas(ORLEC_COLOURS, False))
    write_dds(os.path.join(textures, "police_d.dds"), *atlas(POLICE_COLOURS, True))
    with open(os.path.join(textures, "orlec_n.tga"), "wb") as f:
        f.write(normal_map())

    write_tracks(os.path.join(animations, "orlec_idle.cfo"), idle())
    # Walk: a 70-frame stride (one second at 70 frames per second); run: a
    # 70-frame stride at 100 frames per second.
    write_tracks(os.path.join(animations, "orlec_walk.cfo"), gait(70, 25.0, 40.0, 20.0, 15.0, 2.0))
    write_tracks(os.path.join(animations, "orlec_run.cfo"), gait(70, 40.0, 80.0, 40.0, 70.0, 10.0))
    write_tracks(os.path.join(animations, "orlec_attack.cfo"), attack())


def check(root):
    """Runs the generator twice into scratch folders; true when both runs
    give the bytes of the files under `root`."""
    with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
        main(first)
        main(second)
        same = True
        for folder, _, files in os.walk(first):
            for name in sorted(files):
                made = os.path.join(folder, name)
                relative = os.path.relpath(made, first)
                for other in (os.path.join(second, relative), os.path.join(root, relative)):
                    if not os.path.exists(other) or not filecmp.cmp(made, other, shallow=False):
                        print("differs: " + relative)
                        same = False
        return same


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--check":
        sys.exit(0 if check(sys.argv[2]) else 1)
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
