#!/usr/bin/python3
"""Checks the art that the intro and the briefing bake: nothing of the boot-up
window's picture (its title and the line below) lies under the intro video,
and every letter of the briefing's text stands apart from the next by at least
one blank column, so that "rn" cannot read as "m". Usage: intro_art_check.py
SOURCE_DIR. Prints one line per fault; exits 1 when there is one."""
import os
import sys

sys.path.insert(0, os.path.join(sys.argv[1], "tools", "data"))
import gen_gui  # noqa: E402
import gen_hud  # noqa: E402
import menu_layout  # noqa: E402
from PIL import ImageFont  # noqa: E402

# Texels closer than this to the fill count as fill (the scaled picture rings
# a little around its text).
TOLERANCE = 12


def differs(pixel, fill):
    return max(abs(a - b) for a, b in zip(pixel[:3], fill[:3])) > TOLERANCE


def title_clear_of_video():
    size = next(w[2] for w in menu_layout.WINDOWS if w[0] == "bootup_window")
    _name, (vx, vy), (vw, vh), _file = menu_layout.BOOTUP_VIDEO
    # The video's rectangle in window units from the window's top left corner.
    left, top = size[0] / 2 + vx - vw / 2, size[1] / 2 + vy - vh / 2
    right, bottom = left + vw, top + vh
    picture = gen_gui.bootup()
    sx, sy = size[0] / picture.width, size[1] / picture.height
    hidden = []
    for ty in range(picture.height):
        if (ty + 1) * sy <= top or ty * sy >= bottom:
            continue
        for tx in range(picture.width):
            if (tx + 1) * sx <= left or tx * sx >= right:
                continue
            if differs(picture.getpixel((tx, ty)), gen_gui.BOOTUP_FILL):
                hidden.append((tx, ty))
    if hidden:
        print(f"boot-up window: {len(hidden)} texels of its picture lie under the video, "
              f"the first at {hidden[0]}")
    return not hidden


def letters_apart():
    picture = gen_hud.briefing()
    face = ImageFont.truetype(gen_hud.DEJAVU_SANS, gen_hud.BRIEFING_TEXT_SIZE)
    ascent, descent = face.getmetrics()
    fine = True
    for i, line in enumerate(gen_hud.BRIEFING):
        y = gen_hud.BRIEFING_TEXT_Y + gen_hud.BRIEFING_LINE_STEP * i
        rows = range(y, y + min(ascent + descent, gen_hud.BRIEFING_LINE_STEP))
        runs, inside = 0, False
        for x in range(gen_hud.BRIEFING_TEXT_X - 2, picture.width - 8):
            ink = any(differs(picture.getpixel((x, r)), gen_hud.BRIEFING_FILL) for r in rows)
            runs += ink and not inside
            inside = ink
        letters = sum(1 for c in line if not c.isspace())
        if runs != letters:
            print(f"briefing: '{line}' shows {runs} separate letters of {letters}")
            fine = False
    return fine


if __name__ == "__main__":
    results = [title_clear_of_video(), letters_apart()]
    sys.exit(0 if all(results) else 1)
