"""Looks at a region of a screenshot for the launcher's end-to-end test.

  picture_check.py colours FILE X Y W H   number of distinct colours
  picture_check.py bands FILE X Y W H     number of text lines: runs of rows
                                          that hold more than one colour
  picture_check.py runs FILE X Y W H      number of separate things side by
                                          side: runs of columns holding more
                                          than the background, split by at
                                          least three clear columns
"""

import sys

from PIL import Image


def region(path, x, y, w, h):
    return Image.open(path).convert("RGB").crop((x, y, x + w, y + h))


def colours(image):
    return len(set(image.getdata()))


def bands(image):
    w, h = image.size
    pixels = image.load()
    count = 0
    inside = False
    for row in range(h):
        values = {pixels[col, row] for col in range(w)}
        # A row of text mixes the background with dark or light glyph pixels;
        # a row between lines is one flat colour.
        busy = len(values) > 1
        if busy and not inside:
            count += 1
        inside = busy
    return count


def runs(image):
    w, h = image.size
    pixels = image.load()
    # The background is the colour most pixels of the region have.
    counts = {}
    for value in image.getdata():
        counts[value] = counts.get(value, 0) + 1
    background = max(counts, key=counts.get)
    count = 0
    clear = 3
    for col in range(w):
        inked = any(pixels[col, row] != background for row in range(h))
        if inked and clear >= 3:
            count += 1
        clear = 0 if inked else clear + 1
    return count


def main():
    what, path = sys.argv[1], sys.argv[2]
    x, y, w, h = (int(v) for v in sys.argv[3:7])
    image = region(path, x, y, w, h)
    measures = {"colours": colours, "bands": bands, "runs": runs}
    print(measures[what](image))


if __name__ == "__main__":
    main()
