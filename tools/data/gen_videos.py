#!/usr/bin/python3
"""Writes the game's videos and the video test fixtures.

Under the data root given as the first argument: resources/videos/intro.m1v,
three seconds at 25 frames/s, 320 x 240: the title over a rainy street at night.
Under tests/render/fixtures/: solid.m1v (12 frames of 64 x 48, each one solid
colour of COLOURS), solid_truncated.m1v (cut inside a picture),
solid_noend.m1v (without the sequence end code), tiny.m1v (4 frames of
32 x 16), two_sizes.m1v (solid.m1v without its end code, then tiny.m1v) and
not_a_video.m1v (text, no picture).
Under fuzz/video/corpus/: seeds for the decoding fuzz target, among them a
clip whose sides are no multiple of 16.

Frames are drawn here and encoded by ffmpeg as MPEG-1 elementary streams with a
fixed quantiser and GOP, bit-exact and single-threaded, so a second run gives
the same bytes. Every stream ends with the sequence end code 00 00 01 B7.
"""
import math
import os
import random
import shutil
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFont

END_CODE = b"\x00\x00\x01\xb7"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# The fixture's frame colours, one per frame, in display order. The tests keep
# their own copy of this table.
COLOURS = [
    (200, 40, 40), (40, 200, 40), (40, 40, 200), (200, 200, 40),
    (40, 200, 200), (200, 40, 200), (220, 220, 220), (30, 30, 30),
    (160, 96, 32), (32, 160, 96), (96, 32, 160), (128, 128, 128),
]

INTRO_W, INTRO_H, INTRO_FRAMES = 320, 240, 75


def encode(frames, width, height, qscale, gop):
    """MPEG-1 elementary stream of RGB frames (PIL images), ending with the
    sequence end code."""
    command = [
        "ffmpeg", "-v", "error", "-nostdin",
        "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "%dx%d" % (width, height), "-r", "25",
        "-i", "-",
        "-c:v", "mpeg1video", "-pix_fmt", "yuv420p", "-qscale:v", str(qscale), "-g", str(gop),
        "-bf", "0", "-bitexact", "-flags", "+bitexact", "-fflags", "+bitexact",
        "-threads", "1", "-f", "mpeg1video", "-",
    ]
    raw = b"".join(frame.tobytes() for frame in frames)
    stream = subprocess.run(command, input=raw, stdout=subprocess.PIPE, check=True).stdout
    if not stream.endswith(END_CODE):
        stream += END_CODE
    return stream


def solid_frames():
    return [Image.new("RGB", (64, 48), colour) for colour in COLOURS]


def street(rng):
    """The still part of the intro: sky, houses with lit windows, a wet street."""
    image = Image.new("RGB", (INTRO_W, INTRO_H))
    draw = ImageDraw.Draw(image)
    for y in range(150):
        t = y / 149
        draw.line([(0, y), (INTRO_W - 1, y)],
                  fill=(int(8 + 14 * t), int(10 + 16 * t), int(26 + 30 * t)))
    x = 0
    while x < INTRO_W:
        w = rng.randrange(34, 70)
        top = rng.randrange(40, 110)
        shade = rng.randrange(14, 30)
        draw.rectangle([x, top, x + w - 2, 150], fill=(shade, shade, shade + 8))
        for wy in range(top + 8, 140, 14):
            for wx in range(x + 5, x + w - 10, 12):
                if rng.random() < 0.45:
                    warm = rng.randrange(170, 240)
                    draw.rectangle([wx, wy, wx + 5, wy + 7], fill=(warm, int(warm * 0.8), 90))
        x += w
    # The street mirrors the houses, darker and blurred by the water.
    for y in range(150, INTRO_H):
        source = max(0, 299 - y)
        for sx in range(INTRO_W):
            r, g, b = image.getpixel((sx, source))
            image.putpixel((sx, y), (r // 3, g // 3, b // 3 + 12))
    for lamp in (60, 200, 290):
        draw.line([(lamp, 90), (lamp, 150)], fill=(50, 50, 56), width=2)
        draw.ellipse([lamp - 5, 84, lamp + 5, 94], fill=(255, 230, 150))
    return image


def title_layer():
    font = ImageFont.truetype(FONT, 40)
    layer = Image.new("L", (INTRO_W, INTRO_H), 0)
    draw = ImageDraw.Draw(layer)
    text = "TARNHAL"
    box = draw.textbbox((0, 0), text, font=font)
    x = (INTRO_W - (box[2] - box[0])) // 2 - box[0]
    draw.text((x, 30), text, fill=255, font=font)
    return layer


def intro_frames():
    rng = random.Random(1801)
    background = street(rng)
    title = title_layer()
    drops = [(rng.uniform(0, INTRO_W), rng.uniform(0, INTRO_H), rng.uniform(6, 11))
             for _ in range(70)]
    frames = []
    for i in range(INTRO_FRAMES):
        frame = background.copy()
        draw = ImageDraw.Draw(frame)
        for x0, y0, speed in drops:
            y = (y0 + speed * i) % INTRO_H
            x = (x0 - 0.35 * speed * i) % INTRO_W
            draw.line([(x, y), (x - 2, y + 7)], fill=(120, 130, 150))
        # The title fades in over the first second and a half.
        fade = min(1.0, i / 37.0)
        glow = Image.new("RGB", frame.size, (230, 220, 190))
        frame = Image.composite(glow, frame, title.point(lambda v: int(v * fade)))
        frames.append(frame)
    return frames


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def main():
    if shutil.which("ffmpeg") is None:
        sys.exit("gen_videos: ffmpeg is missing (tools/gen-data installs it)")
    root = sys.argv[1] if len(sys.argv) > 1 else "data"
    repository = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    fixtures = os.path.join(repository, "tests", "render", "fixtures")

    solid = encode(solid_frames(), 64, 48, qscale=2, gop=6)
    write(os.path.join(fixtures, "solid.m1v"), solid)
    # Cut in the middle of a picture, well past the first GOP.
    write(os.path.join(fixtures, "solid_truncated.m1v"), solid[: len(solid) * 2 // 3 + 7])
    write(os.path.join(fixtures, "solid_noend.m1v"), solid[: -len(END_CODE)])
    tiny = encode([Image.new("RGB", (32, 16), colour) for colour in COLOURS[:4]], 32, 16,
                  qscale=2, gop=6)
    write(os.path.join(fixtures, "tiny.m1v"), tiny)
    write(os.path.join(fixtures, "two_sizes.m1v"), solid[: -len(END_CODE)] + tiny)
    write(os.path.join(fixtures, "not_a_video.m1v"), b"no picture in here\n" * 600)

    corpus = os.path.join(repository, "fuzz", "video", "corpus")
    write(os.path.join(corpus, "tiny.m1v"), tiny)
    write(os.path.join(corpus, "truncated.m1v"), tiny[: len(tiny) // 2])
    odd = [Image.new("RGB", (40, 24), colour) for colour in COLOURS[4:7]]
    write(os.path.join(corpus, "odd_size.m1v"), encode(odd, 40, 24, qscale=4, gop=3))

    write(os.path.join(root, "resources", "videos", "intro.m1v"),
          encode(intro_frames(), INTRO_W, INTRO_H, qscale=10, gop=25))


if __name__ == "__main__":
    main()
