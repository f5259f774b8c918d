#!/usr/bin/python3
"""Writes the level's generated data under the data root given as the first
argument:
  animations/cam2.cfo                the camera path (one looped track)
  resources/meshes/sky.vxs           a sky sphere of radius 2,500
  resources/textures/sky.dds         its picture: blue above, clouds, dark below
  resources/textures/particle.dds    a soft rain drop with alpha
  resources/textures/chek.dds        the fixed checker of placed props
  resources/sounds/rain.wav          a one-second rain loop
  scenes/map.cfo                     the level scene, with two patrolling enemies
Deterministic: random numbers come from a fixed linear congruential generator.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ddswriter import write_dds  # noqa: E402
from enemies import enemy  # noqa: E402


class Lcg:
    """Numbers in [0, 1) from a fixed seed, the same on every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0


def fmt(v):
    text = "%.4f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def camera_path():
    # A slow circle over the level, facing its middle, forty frames round.
    lines = ["// Camera path: a circle of radius 800 at height 400 around the level.",
             "camera={", "\tpos={"]
    for frame in range(0, 41, 5):
        a = 2 * math.pi * frame / 40
        lines.append("\t\t{%d,%s,%s,400}" % (frame, fmt(900 + 800 * math.cos(a)),
                                              fmt(-900 + 800 * math.sin(a))))
    lines.append("\t}")
    lines.append("\trot={")
    for frame in range(0, 41, 10):
        half = math.pi * frame / 40  # half of the turn about z
        lines.append("\t\t{%d,0,0,%s,%s}" % (frame, fmt(math.sin(half)), fmt(math.cos(half))))
    lines += ["\t}", "}", ""]
    return "\n".join(lines)


def sky_mesh(radius=2500.0, segments=16, rings=8):
    verts, tex, normals, faces = [], [], [], []
    for ring in range(rings + 1):
        phi = math.pi / 2 - math.pi * ring / rings
        for seg in range(segments + 1):
            theta = 2 * math.pi * seg / segments
            d = (math.cos(phi) * math.cos(theta), math.cos(phi) * math.sin(theta), math.sin(phi))
            verts.append(tuple(radius * c for c in d))
            normals.append(tuple(-c for c in d))
            tex.append((2.0 * seg / segments, ring / rings))
    row = segments + 1
    for ring in range(rings):
        for seg in range(segments):
            a = ring * row + seg
            b, c, d = a + 1, a + row, a + row + 1
            faces.append((a, c, b))
            faces.append((b, c, d))

    def block(name, items):
        return name + "={\n" + "".join(
            "{" + ",".join(fmt(v) for v in item) + "}\n" for item in items) + "}\n"

    text = "// Sky sphere, radius 2500, normals inwards.\n"
    text += block("verts", verts) + block("texcoords", tex) + block("normals", normals)
    text += "faces={\n"
    for f in faces:
        ids = ",".join(str(i) for i in f)
        text += "{{%s}{%s}{%s}}\n" % (ids, ids, ids)
    text += "}\n"
    return text


def value_noise(width, height, cells, seed):
    rng = Lcg(seed)
    grid = [[rng.next() for _ in range(cells + 1)] for _ in range(cells + 1)]
    for row in grid:
        row[cells] = row[0]  # wraps around the sky

    def at(x, y):
        gx, gy = x * cells / width, y * cells / height
        ix, iy = int(gx), int(gy)
        fx, fy = gx - ix, gy - iy
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        iy2 = min(iy + 1, cells)
        top = grid[iy][ix] * (1 - fx) + grid[iy][ix + 1] * fx
        bottom = grid[iy2][ix] * (1 - fx) + grid[iy2][ix + 1] * fx
        return top * (1 - fy) + bottom * fy

    return at


def sky_picture(width=128, height=64):
    coarse = value_noise(width, height, 8, 7)
    fine = value_noise(width, height, 16, 11)
    pixels = []
    for y in range(height):
        v = (y + 0.5) / height  # 0 at the zenith, 0.5 at the horizon
        for x in range(width):
            if v < 0.5:
                h = v / 0.5
                base = (int(40 + 130 * h), int(70 + 120 * h), int(150 + 60 * h))
                cloud = max(0.0, (0.65 * coarse(x, y) + 0.35 * fine(x, y)) - 0.45) * 2.2
                cloud = min(1.0, cloud) * (0.4 + 0.6 * h)
                c = tuple(int(b * (1 - cloud) + 225 * cloud) for b in base)
            else:
                d = (v - 0.5) / 0.5
                c = (int(90 - 50 * d), int(95 - 50 * d), int(105 - 50 * d))
            pixels.append(c + (255,))
    return width, height, pixels


def drop_picture(size=16):
    pixels = []
    for y in range(size):
        for x in range(size):
            dx = (x + 0.5 - size / 2) / (size / 2)
            dy = (y + 0.5 - size / 2) / (size / 2)
            # A thin vertical streak, soft at its edges.
            r = math.sqrt((dx * 2.5) ** 2 + dy ** 2)
            a = max(0.0, 1.0 - r)
            pixels.append((200, 215, 255, int(round(255 * a))))
    return size, size, pixels


def checker_picture(size=32):
    pixels = []
    for y in range(size):
        for x in range(size):
            light = ((x // 8) + (y // 8)) % 2 == 0
            pixels.append((200, 200, 200, 255) if light else (90, 90, 90, 255))
    return size, size, pixels


def rain_wav(rate=11025, seconds=1.0):
    rng = Lcg(2024)
    frames = int(rate * seconds)
    samples, low = [], 0.0
    for i in range(frames):
        noise = rng.next() * 2 - 1
        low += 0.35 * (noise - low)
        # Sparse drops on top of the hiss.
        drop = 0.0
        if rng.next() < 0.004:
            drop = (rng.next() * 2 - 1) * 0.8
        value = 0.35 * low + drop
        samples.append(int(round(max(-1.0, min(1.0, value)) * 32767 * 0.6)))
    # The loop's ends meet without a click.
    fade = rate // 100
    for i in range(fade):
        w = i / fade
        samples[i] = int(samples[i] * w + samples[frames - fade + i] * (1 - w))
    samples = samples[:frames - fade]
    data = struct.pack("<%dh" % len(samples), *samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt_chunk = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    return header + fmt_chunk + b"data" + struct.pack("<I", len(data)) + data


def prop(name, x, y, half):
    hull = "".join("{%s,%s}" % (fmt(px), fmt(py)) for px, py in
                   ((-half, -half), (half, -half), (half, half), (-half, half)))
    return ("\tStaticGeometry={\n\t\tname=%s;\n\t\ttexture=resources/textures/chek.dds;\n"
            "\t\tPhysicsStaticGeometry={\n\t\t\thull={%s}\n\t\t\tpos=%s,%s;\n\t\t}\n\t}\n"
            % (name, hull, fmt(x), fmt(y)))


def patrols():
    """Two enemies: a loop around the props and a beat between two points."""
    return (enemy("police_1", 500, -600,
                  [(500, -600), (500, -1200), (1300, -1200), (1300, -600)],
                  [[1], [2], [3], [0]], wait=(2, 4))
            + enemy("police_2", 900, -700, [(900, -700), (900, -1400)], [[1], [0]],
                    wait=(3, 5)))


def level_scene():
    text = ("// The demo level: its root Scene with the sky, the rain loop, the\n"
            "// physics world's size and a fixed camera, and the props that block\n"
            "// characters.\n"
            "Scene={\n"
            "\tname=game_scene;\n"
            "\tz_index=-100;\n"
            "\tsky_texture=resources/textures/sky.dds;\n"
            "\tsky_mesh=resources/meshes/sky.vxs;\n"
            "\tambient_sound=resources/sounds/rain.wav;\n"
            "\tmax_size=4000,4000;\n"
            "\tcamera_pos=900,-2100,500;\n"
            "\tcamera_target=900,-900,200;\n"
            "\tcamera_up=0,0,1;\n"
            "\tcamera_fov=70;\n")
    text += prop("crate_1", 700, -800, 40) + prop("crate_2", 1100, -1000, 60)
    text += prop("pillar_1", 900, -400, 30)
    text += patrols()
    text += "}\n"
    return text


def write(root, name, data):
    path = os.path.join(root, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode) as out:
        out.write(data)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "data"
    write(root, "animations/cam2.cfo", camera_path())
    write(root, "resources/meshes/sky.vxs", sky_mesh())
    write(root, "resources/sounds/rain.wav", rain_wav())
    write(root, "scenes/map.cfo", level_scene())
    textures = os.path.join(root, "resources", "textures")
    write_dds(os.path.join(textures, "sky.dds"), *sky_picture(), fmt="DXT1")
    write_dds(os.path.join(textures, "particle.dds"), *drop_picture(), fmt="DXT5")
    write_dds(os.path.join(textures, "chek.dds"), *checker_picture(), fmt="DXT1")


if __name__ == "__main__":
    main()
