#!/usr/bin/python3
"""Writes the system texture and fonts, the GUI cursor and the small test
textures under the data root given as the first argument:

  system/white.dds                    4x4 white DXT1, the start-up texture
  system/tahoma2.glf                  the system font (loading screen, empty font handles)
  resources/fonts/arial.glf           the HUD and button font
  resources/fonts/tahoma.glf          the list and file dialog font
  resources/textures/gui/cursor.dds   a white arrow with a dark outline, DXT5 with alpha
  resources/textures/test/quadrants.dds, quadrants.tga, quadrants_rle.tga
                                      16x16 pictures of four solid quadrants
                                      (red, green / blue, white), for the tests

The fonts are DejaVu Sans (Debian's fonts-dejavu-core), rasterised by FreeType.
Deterministic: the same bytes on every run.
"""
import os
import struct
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ddswriter import write_dds  # noqa: E402
from glfwriter import write_glf  # noqa: E402

DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

RED = (255, 0, 0, 255)
GREEN = (0, 255, 0, 255)
BLUE = (0, 0, 255, 255)
WHITE = (255, 255, 255, 255)


def quadrants(size):
    """Rows top to bottom as stored: red | green over blue | white."""
    half = size // 2
    pixels = []
    for y in range(size):
        for x in range(size):
            if y < half:
                pixels.append(RED if x < half else GREEN)
            else:
                pixels.append(BLUE if x < half else WHITE)
    return pixels


def tga_bytes(width, height, pixels, rle):
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10 if rle else 2, 0, 0, 0, 0, 0,
                         width, height, 24, 0)
    bgr = [bytes((p[2], p[1], p[0])) for p in pixels]
    if not rle:
        return header + b"".join(bgr)
    out = bytearray(header)
    i = 0
    while i < len(bgr):
        run = 1
        while i + run < len(bgr) and run < 128 and bgr[i + run] == bgr[i]:
            run += 1
        if run > 1:
            out += bytes((127 + run,)) + bgr[i]
            i += run
        else:
            out += bytes((0,)) + bgr[i]
            i += 1
    return bytes(out)


def cursor(size):
    """A pointer arrow with its tip at the picture's top left, the hot spot.
    GUI quads put the first stored row at the top."""
    scale = 4
    big = size * scale
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    arrow = [(2, 2), (2, 25), (8, 19), (12, 29), (16, 27), (12, 18), (20, 18)]
    arrow = [(x * scale, y * scale) for x, y in arrow]
    ImageDraw.Draw(img).polygon(arrow, fill=(255, 255, 255, 255), outline=(20, 20, 20, 255))
    draw = ImageDraw.Draw(img)
    draw.line(arrow + [arrow[0]], fill=(20, 20, 20, 255), width=scale + 2)
    img = img.resize((size, size), Image.BOX)
    return list(img.getdata())


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "data"
    for folder in ("system", "resources/fonts", "resources/textures/gui", "resources/textures/test"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)

    write_dds(os.path.join(root, "system/white.dds"), 4, 4, [WHITE] * 16, "DXT1")
    write_glf(os.path.join(root, "system/tahoma2.glf"), DEJAVU_SANS, 32, 512)
    write_glf(os.path.join(root, "resources/fonts/arial.glf"), DEJAVU_SANS, 32, 512)
    write_glf(os.path.join(root, "resources/fonts/tahoma.glf"), DEJAVU_SANS, 20, 256)
    write_dds(os.path.join(root, "resources/textures/gui/cursor.dds"), 32, 32, cursor(32), "DXT5")

    test = os.path.join(root, "resources/textures/test")
    write_dds(os.path.join(test, "quadrants.dds"), 16, 16, quadrants(16), "DXT1")
    with open(os.path.join(test, "quadrants.tga"), "wb") as f:
        f.write(tga_bytes(16, 16, quadrants(16), False))
    with open(os.path.join(test, "quadrants_rle.tga"), "wb") as f:
        f.write(tga_bytes(16, 16, quadrants(16), True))


if __name__ == "__main__":
    main()
