#!/usr/bin/python3
"""Writes the level's generated data under the data root given as the first
argument:
  animations/cam2.cfo                the camera path: a loop over the town
  resources/meshes/sky.vxs           a sky sphere of radius 2,500
  resources/textures/sky.dds         its picture: blue above, clouds, dark below
  resources/textures/sky_night.dds   the town's night sky: dark blue above,
                                     stars between clouds lit from below,
                                     the town's glow at the horizon
  resources/textures/particle.dds    a soft rain drop with alpha
  resources/textures/chek.dds        the fixed checker of placed props
  resources/sounds/rain.wav          a one-second rain loop
  models/map/*.vxs                   the town's static models (ground,
                                     streets, yard, walls, houses, roofs,
                                     fences, crates, barrels, lamps)
  resources/textures/town/*.dds      their textures
  resources/textures/level1/minimap.dds  the town seen from above, north at
                                     the first row (the HUD's texture
                                     matrix turns the picture's y round)
  scenes/map.cfo                     the level scene: the town's world
                                     geometry and hulls, the props, the
                                     player, the yard's gate and its switch,
                                     the garden door, items and patrols
and, beside this script, abt/map.cfo: the description from which
tools/gen-data builds the town's tree "map.abt".
Everything about the town comes from town_layout.py.
Deterministic: random numbers come from a fixed linear congruential generator.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ddswriter import write_dds  # noqa: E402
from gen_level_geometry import Model  # noqa: E402
import town_layout as town  # noqa: E402
from enemies import enemy  # noqa: E402

# The builder's descriptions of the shipped levels' trees: data-making input,
# never shipped.
ABT_DESCRIPTIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "abt")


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
    # A slow circle over the town, facing its middle, forty frames round.
    cx, cy = (town.AREA[0] + town.AREA[2]) / 2, (town.AREA[1] + town.AREA[3]) / 2
    lines = ["// Camera path: a loop of radius 1800 at height 900 over the town.",
             "camera={", "\tpos={"]
    for frame in range(0, 41, 5):
        a = 2 * math.pi * frame / 40
        lines.append("\t\t{%d,%s,%s,900}" % (frame, fmt(cx + 1800 * math.cos(a)),
                                              fmt(cy + 1800 * math.sin(a))))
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


def night_sky_picture(width=128, height=64):
    """The town's sky at night: near black-blue at the zenith, a few stars
    where no cloud is, rain clouds lit from below by the town, and its warm
    glow at the horizon; dark below it."""
    coarse = value_noise(width, height, 8, 7)
    fine = value_noise(width, height, 16, 11)
    rng = Lcg(1987)
    stars = set()
    for _ in range(90):
        stars.add((int(rng.next() * width) % width, int(rng.next() * height * 0.35)))
    pixels = []
    for y in range(height):
        v = (y + 0.5) / height  # 0 at the zenith, 0.5 at the horizon
        for x in range(width):
            if v < 0.5:
                h = v / 0.5
                glow = h ** 4
                base = (int(10 + 30 * h + 55 * glow), int(13 + 25 * h + 30 * glow),
                        int(32 + 28 * h))
                cloud = max(0.0, (0.65 * coarse(x, y) + 0.35 * fine(x, y)) - 0.45) * 2.2
                cloud = min(1.0, cloud) * (0.4 + 0.6 * h)
                lit = (48 + 50 * glow, 46 + 30 * glow, 58 + 10 * glow)
                c = tuple(int(b * (1 - cloud) + l * cloud) for b, l in zip(base, lit))
                if (x, y) in stars and cloud < 0.1:
                    c = (200, 205, 220)
            else:
                d = (v - 0.5) / 0.5
                c = (int(40 - 24 * d), int(34 - 20 * d), int(38 - 20 * d))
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


# ---------------------------------------------------------------- the town's models

class TownModel(Model):
    """A model whose texture repeats every `repeat` world units."""

    def __init__(self, repeat):
        Model.__init__(self)
        self.k = 20.0 / repeat

    def face(self, a, b, c, d, normal, u_len, v_len):
        self.quad(a, b, c, d, normal, u_len * self.k, v_len * self.k)

    def tri(self, a, b, c, normal, uvs):
        base, tb, n = len(self.verts), len(self.uvs), len(self.normals)
        self.verts += [a, b, c]
        self.uvs += [(u * self.k, v * self.k) for u, v in uvs]
        self.normals.append(normal)
        self.faces.append(((base, base + 1, base + 2), (tb, tb + 1, tb + 2), (n, n, n)))

    def sides(self, x0, y0, x1, y1, z0, z1):
        sx, sy, sz = x1 - x0, y1 - y0, z1 - z0
        self.face((x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1), (0, -1, 0), sx, sz)
        self.face((x1, y1, z0), (x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (0, 1, 0), sx, sz)
        self.face((x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1), (1, 0, 0), sy, sz)
        self.face((x0, y1, z0), (x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (-1, 0, 0), sy, sz)

    def top(self, x0, y0, x1, y1, z):
        self.face((x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z), (0, 0, 1), x1 - x0, y1 - y0)

    def box(self, x0, y0, x1, y1, z0, z1):
        self.sides(x0, y0, x1, y1, z0, z1)
        self.top(x0, y0, x1, y1, z1)

    def text(self):
        return "// generated by tools/data/gen_level.py from town_layout.py\n" + \
            Model.text(self).split("\n", 1)[1]


def ground_models():
    """The ground in CELL tiles, each tile in the model of what lies there, so
    streets, yard and ground never overlap."""
    models = {"ground": TownModel(200), "streets": TownModel(100), "yard": TownModel(100)}
    c = town.CELL
    x0, y0, x1, y1 = town.TOWN
    for j in range((y1 - y0) // c):
        for i in range((x1 - x0) // c):
            x, y = x0 + i * c, y0 + j * c
            kind = town.classify(x + c / 2, y + c / 2)
            name = {"street": "streets", "yard": "yard"}.get(kind, "ground")
            models[name].top(x, y, x + c, y + c, 0)
    return models


def wall_model():
    m = TownModel(100)
    for x0, y0, x1, y1 in town.TOWN_WALLS:
        m.box(x0, y0, x1, y1, 0, town.WALL_HEIGHT)
    for x0, y0, x1, y1 in town.YARD_WALLS:
        m.box(x0, y0, x1, y1, 0, town.WALL_HEIGHT * 0.8)
    return m


def house_models():
    """Walls in one model, gabled roofs (ridge along the longer side) in
    another."""
    walls, roofs = TownModel(128), TownModel(100)
    for x0, y0, x1, y1, h in town.HOUSES:
        walls.sides(x0, y0, x1, y1, 0, h)
        rise = 0.35 * min(x1 - x0, y1 - y0)
        if x1 - x0 >= y1 - y0:
            ym, half = (y0 + y1) / 2, (y1 - y0) / 2
            slope = math.hypot(half, rise)
            ny, nz = rise / slope, half / slope
            roofs.face((x0, y0, h), (x1, y0, h), (x1, ym, h + rise), (x0, ym, h + rise),
                       (0, -round(ny, 4), round(nz, 4)), x1 - x0, slope)
            roofs.face((x1, y1, h), (x0, y1, h), (x0, ym, h + rise), (x1, ym, h + rise),
                       (0, round(ny, 4), round(nz, 4)), x1 - x0, slope)
            walls.tri((x0, y1, h), (x0, y0, h), (x0, ym, h + rise), (-1, 0, 0),
                      [(0, 0), (2 * half, 0), (half, rise)])
            walls.tri((x1, y0, h), (x1, y1, h), (x1, ym, h + rise), (1, 0, 0),
                      [(0, 0), (2 * half, 0), (half, rise)])
        else:
            xm, half = (x0 + x1) / 2, (x1 - x0) / 2
            slope = math.hypot(half, rise)
            nx, nz = rise / slope, half / slope
            roofs.face((x1, y0, h), (x1, y1, h), (xm, y1, h + rise), (xm, y0, h + rise),
                       (round(nx, 4), 0, round(nz, 4)), y1 - y0, slope)
            roofs.face((x0, y1, h), (x0, y0, h), (xm, y0, h + rise), (xm, y1, h + rise),
                       (-round(nx, 4), 0, round(nz, 4)), y1 - y0, slope)
            walls.tri((x0, y0, h), (x1, y0, h), (xm, y0, h + rise), (0, -1, 0),
                      [(0, 0), (2 * half, 0), (half, rise)])
            walls.tri((x1, y1, h), (x0, y1, h), (xm, y1, h + rise), (0, 1, 0),
                      [(0, 0), (2 * half, 0), (half, rise)])
    return walls, roofs


def fence_model():
    m = TownModel(64)
    for x0, y0, x1, y1 in town.FENCES:
        m.box(x0, y0, x1, y1, 0, town.FENCE_HEIGHT)
    return m


def prop_models():
    crates, barrels, lamps = TownModel(64), TownModel(64), TownModel(64)
    for kind, _, x, y, half, height in town.PROPS:
        if kind == "crate":
            crates.box(x - half, y - half, x + half, y + half, 0, height)
        elif kind == "barrel":
            sides = 8
            for k in range(sides):
                a0, a1 = 2 * math.pi * k / sides, 2 * math.pi * (k + 1) / sides
                p0 = (x + half * math.cos(a0), y + half * math.sin(a0))
                p1 = (x + half * math.cos(a1), y + half * math.sin(a1))
                am = (a0 + a1) / 2
                n = (round(math.cos(am), 4), round(math.sin(am), 4), 0)
                barrels.face((p0[0], p0[1], 0), (p1[0], p1[1], 0), (p1[0], p1[1], height),
                             (p0[0], p0[1], height), n, 16, height)
            barrels.tri((x + half, y, height), (x, y + half, height), (x - half, y, height),
                        (0, 0, 1), [(32, 16), (16, 32), (0, 16)])
            barrels.tri((x + half, y, height), (x - half, y, height), (x, y - half, height),
                        (0, 0, 1), [(32, 16), (0, 16), (16, 0)])
        else:
            lamps.box(x - half, y - half, x + half, y + half, 0, height)
            lamps.box(x - 4 * half, y - 4 * half, x + 4 * half, y + 4 * half, height,
                      height + 3 * half)
    return crates, barrels, lamps


def town_models():
    """(name, model, texture rule) of every world model, in drawing order."""
    g = ground_models()
    walls, roofs = house_models()
    crates, barrels, lamps = prop_models()
    return [("ground", g["ground"], wet_grass), ("streets", g["streets"], cobbles),
            ("yard", g["yard"], flagstones), ("walls", wall_model(), stone_wall),
            ("houses", walls, plaster), ("roofs", roofs, roof_tiles),
            ("fences", fence_model(), fence_planks), ("crates", crates, crate_planks),
            ("barrels", barrels, barrel_staves), ("lamps", lamps, lamp_metal)]


# ---------------------------------------------------------------- the town's textures

def noise_at(x, y, seed):
    """A fixed pseudo-random value in [0, 1) per texel."""
    v = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    v = ((v ^ (v >> 13)) * 1274126177) & 0xFFFFFFFF
    return (v ^ (v >> 16)) / 4294967296.0


def shade(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c) + (255,)


def wet_grass(x, y):
    n = noise_at(x, y, 1)
    dirt = noise_at(x // 8, y // 8, 2) > 0.7
    base = (70, 62, 45) if dirt else (48, 78, 40)
    return shade(base, 0.75 + 0.5 * n)


def cobbles(x, y):
    row = y // 12
    cx = (x + (row % 2) * 8) % 16
    cy = y % 12
    gap = cx < 2 or cy < 2
    n = noise_at((x + (row % 2) * 8) // 16, row, 3)
    if gap:
        return shade((55, 50, 45), 1.0)
    return shade((135, 120, 100), 0.8 + 0.4 * n)


def flagstones(x, y):
    gap = x % 32 < 2 or y % 32 < 2
    n = noise_at(x // 32, y // 32, 4)
    return shade((70, 65, 60), 1.0) if gap else shade((150, 140, 120), 0.8 + 0.3 * n)


def stone_wall(x, y):
    row = y // 16
    gap = y % 16 < 2 or (x + (row % 2) * 16) % 32 < 2
    n = noise_at((x + (row % 2) * 16) // 32, row, 5)
    return shade((95, 90, 85), 1.0) if gap else shade((165, 155, 140), 0.75 + 0.4 * n)


def plaster(x, y):
    """Plaster with a window in each 64-texel bay: some lit, some dark."""
    bx, by = x // 64, y // 64
    wx, wy = x % 64, y % 64
    if 20 <= wx < 44 and 22 <= wy < 52:
        if wx in (31, 32) or wy in (36, 37):
            return (60, 40, 25, 255)
        lit = noise_at(bx, by, 6) > 0.45
        return (250, 205, 110, 255) if lit else (35, 45, 70, 255)
    if 18 <= wx < 46 and 20 <= wy < 54:
        return (90, 60, 40, 255)
    return shade((200, 185, 150), 0.85 + 0.2 * noise_at(x, y, 7))


def roof_tiles(x, y):
    row = y // 8
    edge = y % 8 < 2 or (x + (row % 2) * 8) % 16 == 0
    return shade((120, 40, 30), 0.6 if edge else 0.9 + 0.2 * noise_at(x // 16, row, 8))


def fence_planks(x, y):
    seam = x % 16 < 2
    return shade((125, 85, 45), 0.6 if seam else 0.85 + 0.2 * noise_at(x // 16, y // 4, 9))


def crate_planks(x, y):
    edge = x < 4 or x >= 60 or y < 4 or y >= 60 or abs(x - y) < 3
    return shade((160, 115, 60), 0.7 if edge else 0.95 + 0.1 * noise_at(x, y // 8, 10))


def barrel_staves(x, y):
    hoop = 8 <= y % 32 < 12
    return shade((70, 70, 75), 1.0) if hoop else shade((130, 80, 40), 0.8 + 0.3 * (x % 8) / 8)


def lamp_metal(x, y):
    return shade((60, 65, 70), 0.9 + 0.2 * noise_at(x, y, 11))


def town_texture(rule, size=64):
    return size, size, [rule(x, y) for y in range(size) for x in range(size)]


# ---------------------------------------------------------------- the minimap

MAP_COLOURS = {
    "outside": (15, 15, 20), "ground": (45, 80, 40), "street": (150, 150, 140),
    "yard": (120, 105, 80), "house": (160, 70, 50), "wall": (235, 235, 225),
    "fence": (150, 110, 55),
}
MAP_SIZE = 256


def map_point(x, y, size=MAP_SIZE):
    """The picture's column and row of a ground point; row 0 is the north
    edge, as the HUD's texture matrix expects (its v grows southwards)."""
    x0, y0, x1, y1 = town.AREA
    return (x - x0) / (x1 - x0) * size, (y1 - y) / (y1 - y0) * size


def map_pixels(size=MAP_SIZE):
    x0, y0, x1, y1 = town.AREA
    pixels = []
    for row in range(size):
        for col in range(size):
            x = x0 + (col + 0.5) / size * (x1 - x0)
            y = y1 - (row + 0.5) / size * (y1 - y0)
            pixels.append(MAP_COLOURS[town.classify(x, y)] + (255,))
    # Thin walls and fences would fall between the samples: draw them whole.
    for r, kind in [(w, "wall") for w in town.TOWN_WALLS + town.YARD_WALLS] + \
            [(f, "fence") for f in town.FENCES]:
        ca, ra = map_point(r[0], r[3], size)
        cb, rb = map_point(r[2], r[1], size)
        for row in range(int(ra), min(size, int(rb) + 1)):
            for col in range(int(ca), min(size, int(cb) + 1)):
                pixels[row * size + col] = MAP_COLOURS[kind] + (255,)
    return pixels


def minimap_picture():
    return MAP_SIZE, MAP_SIZE, map_pixels()


def briefing_picture(size=MAP_SIZE):
    """The map with the road in red, the start in blue and the target in
    yellow (gen_hud.py puts it into the briefing window's picture)."""
    pixels = list(map_pixels(size))
    scale = max(size / MAP_SIZE, 0.4)

    def dot(x, y, radius, colour):
        c, r = map_point(x, y, size)
        for row in range(int(r - radius), int(r + radius) + 1):
            for col in range(int(c - radius), int(c + radius) + 1):
                if 0 <= row < size and 0 <= col < size and \
                        (col - c) ** 2 + (row - r) ** 2 <= radius * radius:
                    pixels[row * size + col] = colour + (255,)

    for (ax, ay), (bx, by) in zip(town.ROUTE, town.ROUTE[1:]):
        steps = int(math.hypot(bx - ax, by - ay) / 8) + 1
        for k in range(steps + 1):
            t = k / steps
            dot(ax + (bx - ax) * t, ay + (by - ay) * t, max(1.0, 1.5 * scale), (220, 30, 30))
    dot(town.START[0], town.START[1], 4 * scale, (40, 90, 255))
    dot(town.SWITCH[0], town.SWITCH[1], 3 * scale, (40, 220, 60))
    for name, kind, _, _, _, x, y in town.ITEMS:
        if kind == "TARGET":
            dot(x, y, 5 * scale, (255, 220, 0))
    return size, size, pixels


# ---------------------------------------------------------------- the scene

def rect_hull(half_x, half_y):
    return "".join("{%s,%s}" % (fmt(a), fmt(b)) for a, b in
                   ((-half_x, -half_y), (half_x, -half_y), (half_x, half_y), (-half_x, half_y)))


def static_hull(r, indent):
    x0, y0, x1, y1 = r[:4]
    return ("%sPhysicsStaticGeometry={\n%s\thull={%s}\n%s\tpos=%s,%s;\n%s}\n"
            % (indent, indent, rect_hull((x1 - x0) / 2, (y1 - y0) / 2), indent,
               fmt((x0 + x1) / 2), fmt((y0 + y1) / 2), indent))


def solid_rects():
    """Every wall, house and fence piece: each gets a hull of its own."""
    return town.TOWN_WALLS + town.YARD_WALLS + [h[:4] for h in town.HOUSES] + town.FENCES


def prop(name, x, y, half):
    return ("\tStaticGeometry={\n\t\tname=%s;\n\t\ttexture=resources/textures/chek.dds;\n"
            "\t\tPhysicsStaticGeometry={\n\t\t\thull={%s}\n\t\t\tpos=%s,%s;\n\t\t}\n\t}\n"
            % (name, rect_hull(half, half), fmt(x), fmt(y)))


def door(name, kind, activator, open_pos, closed_pos, pos, hull, messages):
    text = ("\tDoors={\n\t\tname=%s;\n\t\tmodel=resources/meshes/door.vxs;\n"
            "\t\ttexture=resources/textures/door.dds;\n"
            "\t\tmove_sound=resources/sounds/door_move.wav;\n\t\ttype=%s;\n" % (name, kind))
    if activator:
        text += "\t\tactivator_name=%s;\n" % activator
    text += "\t\topen_message=\"%s\";\n\t\tclose_message=\"%s\";\n" % messages
    text += ("\t\topen_pos=%s,%s;\n\t\tclosed_pos=%s,%s;\n"
             "\t\tPhysicsCharacter={\n\t\t\tpos=%s,%s;\n\t\t\thull={%s}\n\t\t}\n\t}\n"
             % (fmt(open_pos[0]), fmt(open_pos[1]), fmt(closed_pos[0]), fmt(closed_pos[1]),
                fmt(pos[0]), fmt(pos[1]), hull))
    return text


def item(name, kind, value, texture, message, x, y):
    return ("\tItem={\n\t\tname=%s;\n\t\tmodel=resources/meshes/item.vxs;\n"
            "\t\ttexture=resources/textures/%s.dds;\n\t\tpickup_message=\"%s\";\n"
            "\t\tpickup_sound=resources/sounds/pickup.wav;\n\t\ttype=%s;\n\t\tvalue=%s;\n"
            "\t\tPhysicsStaticGeometry={\n\t\t\thull={{-16,-16}{16,-16}{16,16}{-16,16}}\n"
            "\t\t\tpos=%s,%s;\n\t\t}\n\t}\n"
            % (name, texture, message, kind, fmt(value), fmt(x), fmt(y)))


def gameplay():
    """The player, the yard's switch and gate, the garden door and the items;
    the doors' and items' art comes from gen_gameplay.py. Messages with
    blanks are quoted: outside quotes the reader drops blanks."""
    sx, sy = town.SWITCH
    text = ("\tPlayer={\n\t\tname=main_player;\n\t\tz_index=1;\n"
            "\t\tPhysicsCharacter={\n\t\t\tpos=%s,%s;\n\t\t\tradius=20;\n\t\t}\n\t}\n"
            % (fmt(town.START[0]), fmt(town.START[1])))
    text += (
        "\tTrigger={\n\t\tname=gate_switch;\n"
        "\t\topen_model=resources/meshes/switch_open.vxs;\n"
        "\t\tclosed_model=resources/meshes/switch_closed.vxs;\n"
        "\t\topen_texture=resources/textures/switch_open.dds;\n"
        "\t\tclosed_texture=resources/textures/switch_closed.dds;\n"
        "\t\tswitch_sound=resources/sounds/switch.wav;\n"
        "\t\topen_message=\"The yard's gate opens\";\n"
        "\t\tclose_message=\"The yard's gate closes\";\n"
        "\t\tPhysicsRayCast={\n\t\t\tposition=%s,%s;\n\t\t\tdirection=0,1;\n\t\t}\n"
        "\t\tPhysicsStaticGeometry={\n\t\t\thull={%s}\n\t\t\tpos=%s,%s;\n\t\t}\n"
        "\t}\n" % (fmt(sx), fmt(sy), rect_hull(10, 10), fmt(sx), fmt(sy)))
    text += door("yard_gate", "slider", "gate_switch", town.GATE_OPEN, town.GATE_CLOSED,
                 town.GATE_CLOSED, rect_hull(town.GATE_HALF, 6),
                 ("Gate open", "Gate shut"))
    text += door("garden_door", "rotate", "", (-1, 0), (0, 1), town.GARDEN_DOOR,
                 "{0,-6}{120,-6}{120,6}{0,6}", ("Door open", "Door shut"))
    for name, kind, value, texture, message, x, y in town.ITEMS:
        text += item(name, kind, value, texture, message, x, y)
    return text


def patrols():
    return "".join(enemy(name, start[0], start[1], points, links, wait=wait)
                   for name, start, points, links, wait in town.PATROLS)


# The ABT file: built when the data are made (tools/gen-data runs the game's
# builder on the description below), read by its search-path name.
ABT_OUTPUT = "data/map.abt"
ABT_FILE = "map.abt"
ABT_DESCRIPTION = "map.cfo"


def abt_description(names):
    """The builder's description of the town's tree: models and textures."""
    objects = "".join("\t\t\t{models/map/%s.vxs,resources/textures/town/%s.dds}\n" % (n, n)
                      for n in names)
    return ("// The town's world geometry tree, built into %s by tools/gen-data.\n"
            "// generated by tools/data/gen_level.py\n"
            "WorldGeometry={\n"
            "\tABTBuilder={\n"
            "\t\toutput_file=%s;\n"
            "\t\tweights=0.7,0.3;\n"
            "\t\tovergrow=0.1;\n"
            "\t\tmax_faces=64;\n"
            "\t\tmax_depth=8;\n"
            "\t\tObjects={\n%s\t\t}\n"
            "\t}\n"
            "}\n" % (ABT_OUTPUT, ABT_OUTPUT, objects))


def world_geometry():
    hulls = "".join(static_hull(r, "\t\t") for r in solid_rects())
    return ("\t// The town's static world: its tree, built when the data are made,\n"
            "\t// and a hull per wall, house and fence piece.\n"
            "\tWorldGeometry={\n"
            "\t\tname=level_geometry;\n"
            "\t\tfile=%s;\n%s"
            "\t}\n" % (ABT_FILE, hulls))


def level_scene(names):
    eye, target = town.INTRO_EYE, town.INTRO_TARGET
    half = max(town.AREA[2] - town.AREA[0], town.AREA[3] - town.AREA[1]) + 800
    text = ("// The town at night in the rain (generated by tools/data/gen_level.py\n"
            "// from town_layout.py): its root Scene with the sky, the rain loop,\n"
            "// the physics world's size and the intro's fixed view.\n"
            "Scene={\n"
            "\tname=game_scene;\n"
            "\tz_index=-100;\n"
            "\tsky_texture=resources/textures/sky_night.dds;\n"
            "\tsky_mesh=resources/meshes/sky.vxs;\n"
            "\tambient_sound=resources/sounds/rain.wav;\n"
            "\tmax_size=%d,%d;\n"
            "\tcamera_pos=%s,%s,%s;\n"
            "\tcamera_target=%s,%s,%s;\n"
            "\tcamera_up=0,0,1;\n"
            "\tcamera_fov=70;\n" % ((half, half) + tuple(fmt(v) for v in eye + target)))
    text += world_geometry()
    for _, name, x, y, size, _ in town.PROPS:
        text += prop(name, x, y, size)
    text += gameplay()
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
    models = town_models()
    names = [name for name, _, _ in models]
    write(root, "scenes/map.cfo", level_scene(names))
    write(ABT_DESCRIPTIONS, ABT_DESCRIPTION, abt_description(names))
    textures = os.path.join(root, "resources", "textures")
    for folder in ("town", "level1"):
        os.makedirs(os.path.join(textures, folder), exist_ok=True)
    for name, model, rule in models:
        write(root, "models/map/%s.vxs" % name, model.text())
        write_dds(os.path.join(textures, "town", name + ".dds"), *town_texture(rule), fmt="DXT1")
    write_dds(os.path.join(textures, "level1", "minimap.dds"), *minimap_picture(), fmt="DXT1")
    write_dds(os.path.join(textures, "sky.dds"), *sky_picture(), fmt="DXT1")
    write_dds(os.path.join(textures, "sky_night.dds"), *night_sky_picture(), fmt="DXT1")
    write_dds(os.path.join(textures, "particle.dds"), *drop_picture(), fmt="DXT5")
    write_dds(os.path.join(textures, "chek.dds"), *checker_picture(), fmt="DXT1")


if __name__ == "__main__":
    main()
