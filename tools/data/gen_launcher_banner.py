"""The launcher's banner, 300 x 84 pixels, 24 bits: a mountain tarn at dusk
under the title. Written compiled-in to launcher/art/BannerPng.h."""

import math
import random
import sys
import os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from PIL import Image, ImageDraw, ImageFilter  # noqa: E402
import launcher_art  # noqa: E402

W, H = 300, 84
HORIZON = 58


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def sky(image, rng):
    draw = ImageDraw.Draw(image)
    top, middle, low = (14, 18, 44), (58, 46, 92), (214, 118, 70)
    for y in range(HORIZON):
        t = y / (HORIZON - 1)
        colour = lerp(top, middle, t / 0.6) if t < 0.6 else lerp(middle, low, (t - 0.6) / 0.4)
        draw.line([(0, y), (W - 1, y)], fill=colour)
    for _ in range(40):
        x, y = rng.randrange(W), rng.randrange(HORIZON // 2)
        v = rng.randrange(150, 255)
        draw.point((x, y), fill=(v, v, min(255, v + 20)))


def ridge(rng, base, amplitude, roughness):
    heights = []
    phase = [rng.uniform(0, math.tau) for _ in range(3)]
    for x in range(W):
        h = base
        h -= amplitude * (0.55 * math.sin(x / 37.0 + phase[0]) + 0.3 * math.sin(x / 13.0 + phase[1]))
        h -= roughness * math.sin(x / 5.0 + phase[2]) + rng.uniform(-roughness, roughness) * 0.4
        heights.append(h)
    return heights


def mountains(image, rng):
    draw = ImageDraw.Draw(image)
    layers = [((70, 58, 96), ridge(rng, 44, 16, 1.5)), ((34, 30, 56), ridge(rng, 52, 10, 1.2))]
    for colour, heights in layers:
        for x, h in enumerate(heights):
            draw.line([(x, int(h)), (x, HORIZON - 1)], fill=colour)


def tarn(image):
    # The water mirrors the sky and the hills, darker and broken into ripples.
    pixels = image.load()
    for y in range(HORIZON, H):
        depth = y - HORIZON
        source = HORIZON - 1 - depth
        for x in range(W):
            shift = int(2 * math.sin(y * 1.7 + x / 9.0))
            r, g, b = pixels[max(0, min(W - 1, x + shift)), max(0, source)]
            fade = 0.55 - 0.012 * depth
            pixels[x, y] = (int(r * fade), int(g * fade), int(b * fade + 18))
    draw = ImageDraw.Draw(image)
    draw.line([(0, HORIZON), (W - 1, HORIZON)], fill=(230, 150, 96))


def title(image):
    text = "TARNHAL"
    face = launcher_art.font(34)
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)
    left, top, right, bottom = draw.textbbox((0, 0), text, font=face)
    x = (W - (right - left)) // 2 - left
    y = 8 - top
    glow = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    ImageDraw.Draw(glow).text((x, y + 2), text, font=face, fill=(0, 0, 0, 200))
    glow = glow.filter(ImageFilter.GaussianBlur(2))
    image.paste(glow, (0, 0), glow)
    draw.text((x, y), text, font=face, fill=(244, 226, 190, 255))
    image.paste(layer, (0, 0), layer)


def main():
    rng = random.Random(1729)
    image = Image.new("RGB", (W, H))
    sky(image, rng)
    mountains(image, rng)
    tarn(image)
    title(image)
    launcher_art.write_header("BannerPng.h", "kBannerPng", launcher_art.png_bytes(image),
                              "The main dialog's banner: PNG, 300 x 84 pixels, RGB.")
    preview = launcher_art.preview_path()
    if preview:
        image.save(preview)


if __name__ == "__main__":
    main()
