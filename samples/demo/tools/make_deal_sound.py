#!/usr/bin/env python3
"""Writes the demo's deal sound (res/deal.wav): a short card "flick", a
burst of noise that fades out, as 16-bit mono PCM. Standard library only and
seeded, so the output is the same on every run; it is committed, run this
again after changing it."""

import math
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "res", "deal.wav")

RATE = 22050
SECONDS = 0.09


def samples():
    rng = random.Random(20)
    count = int(RATE * SECONDS)
    low = 0.0
    for i in range(count):
        t = i / count
        # A one-pole low-pass takes the hiss off the noise; the envelope
        # rises in a millisecond and falls away quickly.
        low += 0.35 * (rng.uniform(-1.0, 1.0) - low)
        envelope = min(1.0, i / (RATE * 0.001)) * math.exp(-6.0 * t)
        yield int(max(-1.0, min(1.0, 1.6 * low * envelope)) * 20000)


def wav(data):
    body = b"".join(struct.pack("<h", s) for s in data)
    header = b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    return header + b"data" + struct.pack("<I", len(body)) + body


def main():
    with open(OUT, "wb") as f:
        f.write(wav(list(samples())))


if __name__ == "__main__":
    main()
