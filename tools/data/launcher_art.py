"""Shared helpers of the launcher picture generators.

The launcher carries its pictures inside the program: each generator encodes
its picture as PNG and writes it as a C++ byte array into launcher/art/, which
the launcher's build compiles in. The data folder argument that tools/gen-data
passes is not used: nothing of the launcher goes into the game's data root.
"""

import io
import os
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART_DIR = os.path.join(REPO, "launcher", "art")


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, format="PNG", optimize=False, compress_level=9)
    return out.getvalue()


def write_header(file_name, symbol, data, comment):
    lines = [
        "#pragma once",
        "",
        "// " + comment,
        "// Made by tools/data/; regenerate with tools/gen-data, do not edit.",
        "",
        "static const unsigned char %s[] = {" % symbol,
    ]
    for start in range(0, len(data), 16):
        chunk = data[start:start + 16]
        lines.append("    " + ", ".join("0x%02x" % b for b in chunk) + ",")
    lines.append("};")
    os.makedirs(ART_DIR, exist_ok=True)
    path = os.path.join(ART_DIR, file_name)
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote", os.path.relpath(path, REPO), "(%d bytes of PNG)" % len(data))


def font(size, bold=True):
    from PIL import ImageFont
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(os.path.join("/usr/share/fonts/truetype/dejavu", name), size)


def preview_path():
    """An optional second argument names a PNG file to write the picture to."""
    return sys.argv[2] if len(sys.argv) > 2 else None
