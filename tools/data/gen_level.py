#!/usr/bin/python3
"""Writes the level's generated data under the data root given as the first
argument:
  animations/cam2.cfo                the camera path (one looped track)
  resources/meshes/sky.vxs           a sky sphere of radius 2,500
  resources/textures/sky.dds         its picture: blue above, clouds, dark below
  resources/textures/particle.dds    a soft rain drop with alpha
  resources/textures/chek.dds        the fixed checker of placed props
  resources/sounds/rain.wav          a one-second rain loop
  models/map/*.vxs                   the level's static models: the test
                                     level's models ten times as large, set
                                     round the middle of the rain area
  scenes/map.cfo                     the level scene, with the world geometry,
                                     the player, a switch and its door, a
                                     rotating door, two items and two
                                     patrolling enemies
Deterministic: random numbers come from a fixed linear congruential generator.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ddswriter import write_dds  # noqa: E402
import gen_level_geometry  # noqa: E402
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


def gameplay():
    """The player, a switch with the slider door it opens, a rotating door and
    two items; their art comes from gen_gameplay.py. Messages with blanks are
    quoted: outside quotes the reader drops blanks."""
    square = "{{-10,-10}{10,-10}{10,10}{-10,10}}"
    return (
        "\tPlayer={\n\t\tname=main_player;\n"
        "\t\tPhysicsCharacter={\n\t\t\tpos=900,-1300;\n\t\t\tradius=30;\n\t\t}\n\t}\n"
        "\tTrigger={\n\t\tname=gate_switch;\n"
        "\t\topen_model=resources/meshes/switch_open.vxs;\n"
        "\t\tclosed_model=resources/meshes/switch_closed.vxs;\n"
        "\t\topen_texture=resources/textures/switch_open.dds;\n"
        "\t\tclosed_texture=resources/textures/switch_closed.dds;\n"
        "\t\tswitch_sound=resources/sounds/switch.wav;\n"
        "\t\topen_message=\"Gate opened\";\n\t\tclose_message=\"Gate closed\";\n"
        "\t\tPhysicsRayCast={\n\t\t\tposition=1100,-1300;\n\t\t\tdirection=-1,0;\n\t\t}\n"
        "\t\tPhysicsStaticGeometry={\n\t\t\thull=%s\n\t\t\tpos=1100,-1300;\n\t\t}\n"
        "\t}\n" % square
        + door("gate", "slider", "gate_switch", (1300, -1160), (1300, -1300), (1300, -1300),
               "{{-60,-6}{60,-6}{60,6}{-60,6}}")
        + door("barn_door", "rotate", "", (1, 0), (0, 1), (600, -600),
               "{{0,-6}{120,-6}{120,6}{0,6}}")
        + item("health_pack", "HEALTH", 25, "item_health", '"Health +25"', 900, -1100)
        + item("target_1", "TARGET", 1, "item_target", '"Target found"', 600, -1200))


def door(name, kind, activator, open_pos, closed_pos, pos, hull):
    text = ("\tDoors={\n\t\tname=%s;\n\t\tmodel=resources/meshes/door.vxs;\n"
            "\t\ttexture=resources/textures/door.dds;\n"
            "\t\tmove_sound=resources/sounds/door_move.wav;\n\t\ttype=%s;\n" % (name, kind))
    if activator:
        text += "\t\tactivator_name=%s;\n" % activator
    text += ("\t\topen_pos=%s,%s;\n\t\tclosed_pos=%s,%s;\n"
             "\t\tPhysicsCharacter={\n\t\t\tpos=%s,%s;\n\t\t\thull={%s}\n\t\t}\n\t}\n"
             % (fmt(open_pos[0]), fmt(open_pos[1]), fmt(closed_pos[0]), fmt(closed_pos[1]),
                fmt(pos[0]), fmt(pos[1]), hull[1:-1]))
    return text


def item(name, kind, value, texture, message, x, y):
    return ("\tItem={\n\t\tname=%s;\n\t\tmodel=resources/meshes/item.vxs;\n"
            "\t\ttexture=resources/textures/%s.dds;\n\t\tpickup_message=%s;\n"
            "\t\tpickup_sound=resources/sounds/pickup.wav;\n\t\ttype=%s;\n\t\tvalue=%s;\n"
            "\t\tPhysicsStaticGeometry={\n\t\t\thull={{-16,-16}{16,-16}{16,16}{-16,16}}\n"
            "\t\t\tpos=%s,%s;\n\t\t}\n\t}\n"
            % (name, texture, message, kind, fmt(value), fmt(x), fmt(y)))


# The test level's models grow by this factor and move to this middle, where
# the fixed camera and the camera path look; the textures repeat every
# TEXTURE_REPEAT units instead of every 20.
LEVEL_SCALE = 10
LEVEL_MIDDLE = (900, -900)
TEXTURE_REPEAT = 50
# The ABT file: written by its working-folder name (bin/ when the game runs
# from the staged tree), read back by its search-path name (bin/data/).
ABT_OUTPUT = "data/map.abt"
ABT_FILE = "map.abt"


def level_point(x, y, z=0):
    return (LEVEL_MIDDLE[0] + LEVEL_SCALE * x, LEVEL_MIDDLE[1] + LEVEL_SCALE * y, LEVEL_SCALE * z)


def level_model(make):
    model = make()
    model.verts = [level_point(*v) for v in model.verts]
    uv = 20.0 * LEVEL_SCALE / TEXTURE_REPEAT
    model.uvs = [(u * uv, v * uv) for u, v in model.uvs]
    text = model.text().split("\n", 1)[1]
    return "// generated by tools/data/gen_level.py\n" + text


def wall_hulls():
    """One box hull per wall piece of the test level's walls (4 units thick
    beside a door gap in the middle of each side), placed as the models are."""
    h = 4
    pieces = []
    for a0, a1 in ((-100, -10), (10, 100)):
        pieces += [(a0, -100 - h, a1, -100), (a0, 100, a1, 100 + h),
                   (-100 - h, a0, -100, a1), (100, a0, 100 + h, a1)]
    text = ""
    for x0, y0, x1, y1 in pieces:
        (px0, py0, _), (px1, py1, _) = level_point(x0, y0), level_point(x1, y1)
        hx, hy = (px1 - px0) / 2, (py1 - py0) / 2
        hull = "".join("{%s,%s}" % (fmt(a), fmt(b))
                       for a, b in ((-hx, -hy), (hx, -hy), (hx, hy), (-hx, hy)))
        text += ("\t\tPhysicsStaticGeometry={\n\t\t\thull={%s}\n\t\t\tpos=%s,%s;\n\t\t}\n"
                 % (hull, fmt((px0 + px1) / 2), fmt((py0 + py1) / 2)))
    return text


def world_geometry():
    objects = "".join("\t\t\t\t{models/map/%s.vxs,resources/textures/level/%s.dds}\n" % (name, name)
                      for name, _, _ in gen_level_geometry.OBJECTS)
    return ("\t// The level's static world: built into an ABT file at each load (the\n"
            "\t// builder runs before the file is read), with a hull per wall piece.\n"
            "\tWorldGeometry={\n"
            "\t\tname=level_geometry;\n"
            "\t\tfile=%s;\n"
            "\t\tABTBuilder={\n"
            "\t\t\toutput_file=%s;\n"
            "\t\t\tweights=0.7,0.3;\n"
            "\t\t\tovergrow=0.1;\n"
            "\t\t\tmax_faces=64;\n"
            "\t\t\tmax_depth=6;\n"
            "\t\t\tObjects={\n%s\t\t\t}\n"
            "\t\t}\n%s"
            "\t}\n" % (ABT_FILE, ABT_OUTPUT, objects, wall_hulls()))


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
    text += world_geometry()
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
    write(root, "scenes/map.cfo", level_scene())
    for name, make, _ in gen_level_geometry.OBJECTS:
        write(root, "models/map/%s.vxs" % name, level_model(make))
    textures = os.path.join(root, "resources", "textures")
    write_dds(os.path.join(textures, "sky.dds"), *sky_picture(), fmt="DXT1")
    write_dds(os.path.join(textures, "particle.dds"), *drop_picture(), fmt="DXT5")
    write_dds(os.path.join(textures, "chek.dds"), *checker_picture(), fmt="DXT1")


if __name__ == "__main__":
    main()
