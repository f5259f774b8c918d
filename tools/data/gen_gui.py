#!/usr/bin/python3
"""Writes the pictures of the main menu under the data root given as the first
argument, all under resources/textures/gui/:

  button.dds, button_s.dds      a button, normal and selected (under the pointer)
  bootup_window.dds             the start-up window, with the game's title above
                                the place of the intro video (menu_layout.py)
  main_window.dds               the main window
  credits_window.dds            the credits, their text drawn in
  scroll_bar_button_up.dds, scroll_bar_button_down.dds,
  scroll_bar_button_up_s.dds, scroll_bar_button_down_s.dds
                                a list's scroll buttons, normal and selected

DXT5 with alpha. The first stored row is the picture's top row. The text is
DejaVu Sans (Debian's fonts-dejavu-core). Deterministic: the same bytes on
every run.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ddswriter import write_dds  # noqa: E402
from menu_layout import BOOTUP_SUBTITLE, BOOTUP_TITLE, WINDOWS  # noqa: E402

DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# Fill colours the end-to-end tests look for.
BOOTUP_FILL = (24, 48, 112, 235)
MAIN_FILL = (28, 84, 40, 235)
CREDITS_FILL = (84, 32, 88, 240)
BUTTON_FILL = (70, 70, 78, 255)
BUTTON_SELECTED_FILL = (200, 120, 30, 255)

CREDITS = [
    "Tarnhal",
    "",
    "Programming",
    "Tarnhal developers",
    "",
    "Art and sound",
    "made by the data tools",
    "",
    "Font: DejaVu Sans",
]


def font(path, size):
    return ImageFont.truetype(path if os.path.exists(path) else DEJAVU_SANS, size)


def panel(width, height, fill, border, radius=8, border_width=3):
    img = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    draw.rounded_rectangle((0, 0, width - 1, height - 1), radius=radius, fill=fill,
                           outline=border, width=border_width)
    return img, draw


def centred(draw, width, y, text, face, colour):
    box = draw.textbbox((0, 0), text, font=face)
    draw.text(((width - (box[2] - box[0])) // 2 - box[0], y), text, font=face, fill=colour)


def pixels(img):
    return img.width, img.height, list(img.getdata())


def button(fill, border):
    img, draw = panel(128, 32, fill, border, radius=6)
    return img


def fitted(draw, canvas, box, text, path, colour):
    """Draws text in the largest size whose ink fits box (centre and size,
    relative to the canvas' centre), centred in it."""
    (cx, cy), (bw, bh) = box
    size = bh
    while True:
        face = font(path, size)
        left, top, right, bottom = draw.textbbox((0, 0), text, font=face)
        if (right - left <= bw and bottom - top <= bh) or size <= 6:
            break
        size -= 1
    x = canvas[0] // 2 + cx - (right - left) // 2 - left
    y = canvas[1] // 2 + cy - (bottom - top) // 2 - top
    draw.text((x, y), text, font=face, fill=colour)


BOOTUP_TEXTURE = (256, 256)


def bootup():
    # Drawn in the window's own units, so the title keeps its shape and its
    # place beside the video, then scaled to the texture.
    size = next(w[2] for w in WINDOWS if w[0] == "bootup_window")
    img, draw = panel(size[0], size[1], BOOTUP_FILL, (200, 200, 230, 255), radius=18, border_width=6)
    fitted(draw, size, BOOTUP_TITLE, "TARNHAL", DEJAVU_BOLD, (240, 230, 200, 255))
    fitted(draw, size, BOOTUP_SUBTITLE, "a small action game", DEJAVU_SANS, (200, 210, 235, 255))
    return img.resize(BOOTUP_TEXTURE, Image.LANCZOS)


def main_window():
    img, draw = panel(128, 256, MAIN_FILL, (190, 230, 190, 255))
    centred(draw, 128, 8, "Menu", font(DEJAVU_BOLD, 14), (230, 240, 230, 255))
    return img


def credits():
    img, draw = panel(256, 256, CREDITS_FILL, (230, 200, 235, 255))
    face = font(DEJAVU_SANS, 13)
    bold = font(DEJAVU_BOLD, 16)
    y = 14
    for i, line in enumerate(CREDITS):
        centred(draw, 256, y, line, bold if i == 0 else face, (245, 235, 245, 255))
        y += 20 if i == 0 else 16
    return img


def scroll_button(up, selected):
    fill = (220, 160, 60, 255) if selected else (150, 150, 160, 255)
    img, draw = panel(16, 16, fill, (40, 40, 48, 255), radius=2)
    arrow = [(4, 10), (12, 10), (8, 5)] if up else [(4, 6), (12, 6), (8, 11)]
    draw.polygon(arrow, fill=(20, 20, 28, 255))
    return img


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "data"
    gui = os.path.join(root, "resources/textures/gui")
    os.makedirs(gui, exist_ok=True)
    pictures = {
        "button.dds": button(BUTTON_FILL, (150, 150, 170, 255)),
        "button_s.dds": button(BUTTON_SELECTED_FILL, (255, 220, 160, 255)),
        "bootup_window.dds": bootup(),
        "main_window.dds": main_window(),
        "credits_window.dds": credits(),
        "scroll_bar_button_up.dds": scroll_button(True, False),
        "scroll_bar_button_down.dds": scroll_button(False, False),
        "scroll_bar_button_up_s.dds": scroll_button(True, True),
        "scroll_bar_button_down_s.dds": scroll_button(False, True),
    }
    for name, img in pictures.items():
        width, height, data = pixels(img)
        write_dds(os.path.join(gui, name), width, height, data, "DXT5")


if __name__ == "__main__":
    main()
