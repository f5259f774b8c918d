"""GLF font maker for the generators: rasterises the printable ASCII
characters of a TrueType font (through FreeType, via PIL) into one
luminance-alpha texture and writes the GLF layout:

  header   texture slot (0), texture width, texture height, first and last
           character, glyph table slot (0): six little-endian int32
  glyphs   per character: width and height as fractions of the texture,
           s0, t0 (the corner drawn at the pen, the glyph's top left) and
           s1, t1 (bottom right): six little-endian float32
  pixels   width x height pairs of luminance (always 255) and alpha (coverage),
           the top row first, so the glyphs' tops lie at smaller t

Every glyph cell has the font's full line height, so a text's height is the
first glyph's height; the cell's width is the character's advance.
"""
import struct

from PIL import Image, ImageDraw, ImageFont

FIRST = 32
LAST = 126
PAD = 2


def glf_bytes(font_path, pixel_size, texture_width):
    font = ImageFont.truetype(font_path, pixel_size)
    ascent, descent = font.getmetrics()
    cell_h = ascent + descent
    chars = [chr(c) for c in range(FIRST, LAST + 1)]
    advances = [max(1, int(round(font.getlength(ch)))) for ch in chars]

    # Shelf packing, left to right, top to bottom.
    places = []
    x, y = PAD, PAD
    for adv in advances:
        if x + adv + PAD > texture_width:
            x, y = PAD, y + cell_h + PAD
        places.append((x, y))
        x += adv + PAD
    texture_height = 1
    while texture_height < y + cell_h + PAD:
        texture_height *= 2

    alpha = Image.new("L", (texture_width, texture_height), 0)
    draw = ImageDraw.Draw(alpha)
    for ch, adv, (gx, gy) in zip(chars, advances, places):
        # Draw into a cell of its own so nothing spills into a neighbour.
        cell = Image.new("L", (adv, cell_h), 0)
        ImageDraw.Draw(cell).text((0, 0), ch, font=font, fill=255)
        alpha.paste(cell, (gx, gy))
    del draw

    out = bytearray(struct.pack("<iiiiii", 0, texture_width, texture_height, FIRST, LAST, 0))
    for adv, (gx, gy) in zip(advances, places):
        out += struct.pack("<ffffff",
                           adv / texture_width, cell_h / texture_height,
                           gx / texture_width, gy / texture_height,
                           (gx + adv) / texture_width, (gy + cell_h) / texture_height)
    data = alpha.tobytes()
    pixels = bytearray(2 * len(data))
    pixels[0::2] = b"\xff" * len(data)
    pixels[1::2] = data
    out += pixels
    return bytes(out)


def write_glf(path, font_path, pixel_size, texture_width):
    with open(path, "wb") as f:
        f.write(glf_bytes(font_path, pixel_size, texture_width))
