"""The launcher's window icon, 48 x 48 pixels, 32 bits with alpha: a round
badge with a peak over water. Written compiled-in to launcher/art/IconPng.h."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from PIL import Image, ImageDraw  # noqa: E402
import launcher_art  # noqa: E402

SIZE = 48
SCALE = 4  # drawn large, then reduced, for smooth edges


def main():
    big = SIZE * SCALE
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    s = SCALE
    draw.ellipse([1 * s, 1 * s, 47 * s, 47 * s], fill=(30, 26, 58, 255), outline=(232, 170, 96, 255),
                 width=3 * s)
    draw.polygon([(9 * s, 30 * s), (20 * s, 12 * s), (26 * s, 21 * s), (30 * s, 16 * s),
                  (39 * s, 30 * s)], fill=(122, 104, 160, 255))
    draw.polygon([(20 * s, 12 * s), (24 * s, 18 * s), (17 * s, 17 * s)], fill=(240, 232, 246, 255))
    for i, y in enumerate(range(32, 41, 3)):
        inset = 10 + 2 * i
        draw.line([(inset * s, y * s), ((48 - inset) * s, y * s)], fill=(96, 156, 210, 255), width=2 * s)
    image = image.resize((SIZE, SIZE), Image.LANCZOS)
    launcher_art.write_header("IconPng.h", "kIconPng", launcher_art.png_bytes(image),
                              "The launcher's window icon: PNG, 48 x 48 pixels, RGBA.")
    preview = launcher_art.preview_path()
    if preview:
        image.save(preview)


if __name__ == "__main__":
    main()
