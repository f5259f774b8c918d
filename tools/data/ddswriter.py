"""DDS writer for the generators: RGBA pictures into DXT1 or DXT5 files with a
full chain of mipmap levels. Deterministic: block colours are picked by a fixed
rule (darkest and brightest pixel of the block), so the same picture always
gives the same bytes.

A picture is (width, height, pixels) with pixels a list of (r, g, b, a) tuples,
row after row, the first row at texture coordinate t = 0.
"""
import struct


def _rgb565(c):
    r, g, b = c[0], c[1], c[2]
    return ((r * 31 + 127) // 255) << 11 | ((g * 63 + 127) // 255) << 5 | ((b * 31 + 127) // 255)


def _expand565(v):
    r = (v >> 11) & 31
    g = (v >> 5) & 63
    b = v & 31
    return ((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2))


def _block_pixels(width, height, pixels, bx, by):
    out = []
    for y in range(4):
        for x in range(4):
            px = min(bx * 4 + x, width - 1)
            py = min(by * 4 + y, height - 1)
            out.append(pixels[py * width + px])
    return out


def _luma(c):
    return c[0] * 299 + c[1] * 587 + c[2] * 114


def _nearest(palette, c):
    best, best_d = 0, None
    for i, p in enumerate(palette):
        d = (p[0] - c[0]) ** 2 + (p[1] - c[1]) ** 2 + (p[2] - c[2]) ** 2
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def _colour_block(block, four_colour_only, punch_alpha):
    """8 bytes of DXT colour data. punch_alpha: DXT1 pixels with alpha < 128
    become transparent (three-colour mode)."""
    opaque = [c for c in block if not (punch_alpha and c[3] < 128)]
    if not opaque:
        return struct.pack("<HHI", 0, 0xFFFF, 0xFFFFFFFF)
    lo = min(opaque, key=_luma)
    hi = max(opaque, key=_luma)
    c0, c1 = _rgb565(hi), _rgb565(lo)
    transparent = punch_alpha and len(opaque) < 16
    if transparent or (c0 == c1 and not four_colour_only):
        # Three colours and transparent black: c0 <= c1.
        if c0 > c1:
            c0, c1 = c1, c0
        e0, e1 = _expand565(c0), _expand565(c1)
        palette = [e0, e1, tuple((a + b) // 2 for a, b in zip(e0, e1))]
        indices = [3 if (punch_alpha and c[3] < 128) else _nearest(palette, c) for c in block]
    else:
        if c0 < c1:
            c0, c1 = c1, c0
        e0, e1 = _expand565(c0), _expand565(c1)
        palette = [e0, e1,
                   tuple((2 * a + b) // 3 for a, b in zip(e0, e1)),
                   tuple((a + 2 * b) // 3 for a, b in zip(e0, e1))]
        if c0 == c1:
            indices = [0] * 16
        else:
            indices = [_nearest(palette, c) for c in block]
    bits = 0
    for i, index in enumerate(indices):
        bits |= index << (2 * i)
    return struct.pack("<HHI", c0, c1, bits)


def _alpha_block(block):
    """8 bytes of DXT5 alpha data: eight interpolated levels between the
    block's largest and smallest alpha."""
    alphas = [c[3] for c in block]
    a0, a1 = max(alphas), min(alphas)
    if a0 == a1:
        return struct.pack("<BB", a0, a1) + bytes(6)
    levels = [a0, a1] + [((7 - i) * a0 + i * a1) // 7 for i in range(1, 7)]
    bits = 0
    for i, a in enumerate(alphas):
        index = min(range(8), key=lambda k: (abs(levels[k] - a), k))
        bits |= index << (3 * i)
    return struct.pack("<BB", a0, a1) + bits.to_bytes(6, "little")


def _encode_level(width, height, pixels, fmt):
    out = bytearray()
    for by in range((height + 3) // 4):
        for bx in range((width + 3) // 4):
            block = _block_pixels(width, height, pixels, bx, by)
            if fmt == "DXT1":
                out += _colour_block(block, False, True)
            else:
                out += _alpha_block(block) + _colour_block(block, True, False)
    return bytes(out)


def _half(width, height, pixels):
    w2, h2 = max(1, width // 2), max(1, height // 2)
    out = []
    for y in range(h2):
        for x in range(w2):
            acc = [0, 0, 0, 0]
            n = 0
            for dy in (0, 1):
                for dx in (0, 1):
                    sx, sy = min(2 * x + dx, width - 1), min(2 * y + dy, height - 1)
                    p = pixels[sy * width + sx]
                    for k in range(4):
                        acc[k] += p[k]
                    n += 1
            out.append(tuple((v + n // 2) // n for v in acc))
    return w2, h2, out


def dds_bytes(width, height, pixels, fmt="DXT1", mipmaps=True):
    """The bytes of a DDS file of the picture; fmt is "DXT1" or "DXT5"."""
    assert fmt in ("DXT1", "DXT5")
    levels = []
    w, h, p = width, height, pixels
    while True:
        levels.append(_encode_level(w, h, p, fmt))
        if not mipmaps or (w == 1 and h == 1):
            break
        w, h, p = _half(w, h, p)
    header = bytearray(124)
    flags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000 | (0x20000 if mipmaps else 0)
    struct.pack_into("<IIIIIII", header, 0, 124, flags, height, width, len(levels[0]), 0, len(levels))
    # Pixel format: size, flags (FourCC), FourCC.
    struct.pack_into("<II4s", header, 72, 32, 0x4, fmt.encode("ascii"))
    caps = 0x1000 | ((0x8 | 0x400000) if mipmaps else 0)
    struct.pack_into("<I", header, 104, caps)
    return b"DDS " + bytes(header) + b"".join(levels)


def write_dds(path, width, height, pixels, fmt="DXT1", mipmaps=True):
    with open(path, "wb") as f:
        f.write(dds_bytes(width, height, pixels, fmt, mipmaps))
