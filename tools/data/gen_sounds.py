#!/usr/bin/python3
"""Writes the game's generated sounds under the data root given as the first
argument: resources/sounds/click.wav, a short mono 16-bit click with a decaying
tone. Deterministic: the same bytes on every run.
"""
import math
import os
import struct
import sys

RATE = 22050


def click():
    frames = RATE // 10
    samples = []
    for i in range(frames):
        t = i / RATE
        envelope = math.exp(-t * 40.0)
        value = envelope * (0.6 * math.sin(2 * math.pi * 880 * t) + 0.3 * math.sin(2 * math.pi * 1320 * t))
        samples.append(int(round(max(-1.0, min(1.0, value)) * 32767)))
    return samples


def wav_bytes(samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    return header + fmt + b"data" + struct.pack("<I", len(data)) + data


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "data"
    path = os.path.join(root, "resources", "sounds", "click.wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(wav_bytes(click()))


if __name__ == "__main__":
    main()
