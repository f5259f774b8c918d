#!/usr/bin/python3
"""Writes the heads-up display's pictures under the data root given as the
first argument:

  resources/textures/gui/ingame/health_ico.dds   a white cross on red
  resources/textures/gui/ingame/enemy_ico.dds    a light figure, tinted by the
                                                 display (red, orange, yellow)
  resources/textures/gui/ingame/target_ico.dds   a ring with a centre dot
  resources/textures/gui/ingame/yellow_arrow.dds the rim arrow, pointing up
  resources/textures/gui/ingame/briefing.dds     the intro (and pause) window
  resources/textures/gui/file_list.dds           the file dialog's list, dark
The level's minimap comes from gen_level.py; the briefing shows the same town
map with the road marked.

DXT5 with alpha. Deterministic: the same bytes on every run.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ddswriter import write_dds  # noqa: E402
from gen_level import briefing_picture  # noqa: E402

DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
# The briefing's fill, which the end-to-end tests look for.
BRIEFING_FILL = (96, 64, 24, 235)
BRIEFING = [
    "Night and rain over Tarnhal.",
    "Walk down Main Street; a patrol",
    "crosses it at Church Street.",
    "At Market Street turn east: the",
    "switch by the yard's gate opens it.",
    "The stolen case lies in the yard.",
]


def pixels(img):
    return img.width, img.height, list(img.getdata())


def canvas(size=32):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def health_icon():
    img, draw = canvas()
    draw.rounded_rectangle((2, 2, 29, 29), radius=5, fill=(200, 30, 30, 255),
                           outline=(255, 255, 255, 255), width=2)
    draw.rectangle((13, 7, 18, 24), fill=(255, 255, 255, 255))
    draw.rectangle((7, 13, 24, 18), fill=(255, 255, 255, 255))
    return img


def enemy_icon():
    # Near white, so the display's tint decides the colour.
    img, draw = canvas()
    draw.ellipse((11, 3, 20, 12), fill=(255, 255, 255, 255))
    draw.polygon([(8, 29), (16, 12), (23, 29)], fill=(235, 235, 235, 255))
    draw.ellipse((1, 1, 30, 30), outline=(255, 255, 255, 255), width=2)
    return img


def target_icon():
    img, draw = canvas()
    draw.ellipse((2, 2, 29, 29), outline=(60, 200, 255, 255), width=4)
    draw.ellipse((11, 11, 20, 20), fill=(60, 200, 255, 255))
    return img


def yellow_arrow():
    img, draw = canvas()
    draw.polygon([(16, 1), (30, 22), (20, 18), (20, 30), (12, 30), (12, 18), (2, 22)],
                 fill=(255, 220, 0, 255), outline=(120, 90, 0, 255))
    return img


# The briefing's picture is drawn at twice the texels of its first version, so
# its small text keeps its shape on the screen. Where the lines start, and
# their spacing.
BRIEFING_SIZE = (512, 256)
BRIEFING_TEXT_X, BRIEFING_TEXT_Y, BRIEFING_LINE_STEP = 168, 52, 22
BRIEFING_TEXT_SIZE = 18


def ink_columns(face, letter):
    """The first column of the letter's ink and the first after it, relative
    to where it is drawn; (0, 0) for a letter without ink."""
    pad = face.size
    img = Image.new("L", (4 * pad, 3 * pad), 0)
    ImageDraw.Draw(img).text((pad, pad), letter, font=face, fill=255)
    box = img.getbbox()
    return (box[0] - pad, box[2] - pad) if box else (0, 0)


def draw_spaced(draw, xy, text, face, fill):
    """Draws text letter by letter, moving a letter right where its ink would
    touch the ink of the one before: at the window's scale "rn" drawn touching
    reads as "m". Returns where each letter was drawn."""
    x, y = xy
    ink_end = None  # the first column after the last letter's ink
    places = []
    for letter in text:
        left, right = ink_columns(face, letter)
        if right > left:
            if ink_end is not None and x + left <= ink_end:
                x = ink_end + 1 - left
            draw.text((x, y), letter, font=face, fill=fill)
            ink_end = x + right
        places.append(x)
        x += round(face.getlength(letter))
    return places


def briefing():
    w, h = BRIEFING_SIZE
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    draw.rounded_rectangle((0, 0, w - 1, h - 1), radius=16, fill=BRIEFING_FILL,
                           outline=(240, 210, 150, 255), width=6)
    bold = ImageFont.truetype(DEJAVU_BOLD, 32)
    face = ImageFont.truetype(DEJAVU_SANS, BRIEFING_TEXT_SIZE)
    draw.text((24, 16), "Briefing", font=bold, fill=(255, 240, 210, 255))
    # The town's map with the road (blue start, red road, yellow target).
    mw, mh, town_map = briefing_picture(64)
    picture = Image.new("RGBA", (mw, mh))
    picture.putdata(town_map)
    img.paste(picture.resize((2 * mw, 2 * mh), Image.NEAREST), (24, 60))
    draw.rectangle((22, 58, 153, 189), outline=(240, 210, 150, 255), width=2)
    for i, line in enumerate(BRIEFING):
        draw_spaced(draw, (BRIEFING_TEXT_X, BRIEFING_TEXT_Y + BRIEFING_LINE_STEP * i), line, face,
                    (245, 230, 200, 255))
    return img


def file_list():
    img = Image.new("RGBA", (64, 64), (16, 20, 40, 230))
    return img


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "data"
    ingame = os.path.join(root, "resources/textures/gui/ingame")
    os.makedirs(ingame, exist_ok=True)
    pictures = {
        os.path.join(ingame, "health_ico.dds"): health_icon(),
        os.path.join(ingame, "enemy_ico.dds"): enemy_icon(),
        os.path.join(ingame, "target_ico.dds"): target_icon(),
        os.path.join(ingame, "yellow_arrow.dds"): yellow_arrow(),
        os.path.join(ingame, "briefing.dds"): briefing(),
        os.path.join(root, "resources/textures/gui/file_list.dds"): file_list(),
    }
    for path, img in pictures.items():
        width, height, data = pixels(img)
        write_dds(path, width, height, data, "DXT5")


if __name__ == "__main__":
    main()
