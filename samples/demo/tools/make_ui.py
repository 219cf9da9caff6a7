#!/usr/bin/env python3
"""Writes the pictures of the demo's settings panel (res/ui/*.png): the
button, the slider's bar, progress and ball, the check box and its tick,
the name field.
Standard library only; the outputs are committed, run this again after
changing it."""

import os

from make_cards import RES, png

UI = os.path.join(RES, "ui")

EDGE = (255, 255, 255, 255)
BUTTON = (60, 80, 170, 255)
BAR = (90, 90, 100, 255)
PROGRESS = (240, 190, 40, 255)
BALL = (250, 250, 250, 255)
BOX = (235, 235, 235, 255)
TICK = (30, 140, 60, 255)
FIELD = (250, 250, 245, 255)
CLEAR = (0, 0, 0, 0)


def framed(width, height, fill, edge=EDGE, border=2):
    return [[edge if x < border or y < border or x >= width - border or y >= height - border else fill
             for x in range(width)] for y in range(height)]


def disc(size, fill):
    r = size / 2.0
    return [[fill if (x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2 <= r * r else CLEAR for x in range(size)]
            for y in range(size)]


def tick(size):
    # Two strokes: down to the bottom third, then up to the top right.
    rows = [[CLEAR] * size for _ in range(size)]
    low = (size * 2 // 5, size * 3 // 4)
    for x in range(size // 5, size - size // 6):
        y = (low[1] - (low[0] - x)) if x <= low[0] else (low[1] - (x - low[0]) * 3 // 2)
        for dy in range(-2, 3):
            if 0 <= y + dy < size:
                rows[y + dy][x] = TICK
    return rows


def main():
    os.makedirs(UI, exist_ok=True)
    pictures = {
        "button.png": (120, 40, framed(120, 40, BUTTON)),
        "slider_bar.png": (240, 12, framed(240, 12, BAR, border=1)),
        "slider_progress.png": (240, 12, framed(240, 12, PROGRESS, border=1)),
        "slider_ball.png": (24, 24, disc(24, BALL)),
        "check_box.png": (32, 32, framed(32, 32, BOX, edge=BAR)),
        "check_tick.png": (32, 32, tick(32)),
        "field.png": (48, 36, framed(48, 36, FIELD, edge=BAR)),
    }
    for name, (width, height, pixels) in pictures.items():
        png(os.path.join(UI, name), width, height, pixels)


if __name__ == "__main__":
    main()
