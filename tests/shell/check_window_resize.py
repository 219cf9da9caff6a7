#!/usr/bin/env python3
"""Plays a game in a window of the real `tessaro` under its own Xvfb, managed
by openbox, for each resolution policy, and resizes the window from outside
as a desktop does: `xdotool windowsize` to a wide and a tall size, the window
manager's maximise and back, and a tiling tool's left half of the screen.
The window states no fixed size (WM_NORMAL_HINTS), takes every size, and at
each one what the X server shows is the game's design area fitted by its
policy: a red layer over the design area and a blue square at its centre,
found where the policy's own rule puts them.

    check_window_resize.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import time

from script_game import make_script_game, report
from window_run import WindowRun, act_on_window

DESIGN = (240, 160)
SQUARE = 40
START = (320, 240)

# The game logs its frame size each time it changes.
MAIN_JS = """var view = cc.director.getOpenGLView();
view.setDesignResolutionSize(%(w)d, %(h)d, cc.ResolutionPolicy.%(policy)s);
var scene = new cc.Scene();
scene.addChild(new cc.LayerColor(cc.color(255, 0, 0, 255), %(w)d, %(h)d));
var square = new cc.LayerColor(cc.color(0, 0, 255, 255), %(q)d, %(q)d);
square.setPosition(%(w)d / 2 - %(q)d / 2, %(h)d / 2 - %(q)d / 2);
scene.addChild(square);
cc.director.runWithScene(scene);
var said = "";
scene.schedule(function () {
    var frame = view.getFrameSize();
    var now = Math.round(frame.width) + "x" + Math.round(frame.height);
    if (now !== said) { said = now; cc.log("resize check: frame " + now); }
}, 0);
"""


def fit(policy, frame):
    """The scale on each axis and the viewport's bottom-left corner in the
    frame, by the policy's own rule: SHOW_ALL shows the whole design area at
    the smaller scale, NO_BORDER fills the frame at the larger, EXACT_FIT
    stretches each axis, FIXED_WIDTH and FIXED_HEIGHT keep one side's scale
    and widen the design area on the other to the frame."""
    fw, fh = frame
    dw, dh = DESIGN
    sx, sy = fw / dw, fh / dh
    if policy == "SHOW_ALL":
        sx = sy = min(sx, sy)
    elif policy == "NO_BORDER":
        sx = sy = max(sx, sy)
    elif policy == "FIXED_WIDTH":
        sy = sx
        dh = fh / sx
    elif policy == "FIXED_HEIGHT":
        sx = sy
        dw = fw / sy
    return sx, sy, (fw - dw * sx) / 2, (fh - dh * sy) / 2


def expected_box(policy, frame, rect):
    """Where a design-area rectangle (x, y, w, h) shows in the window:
    (left, top, right, bottom) in the window's pixels, cut to the window."""
    fw, fh = frame
    sx, sy, left, bottom = fit(policy, frame)
    x, y, w, h = rect
    box = (left + x * sx, fh - (bottom + (y + h) * sy), left + (x + w) * sx, fh - (bottom + y * sy))
    return (max(0, box[0]), max(0, box[1]), min(fw, box[2]), min(fh, box[3]))


# Each byte's value to 1 where it is high (or low) in a colour, else 0.
HIGH = bytes(1 if v > 200 else 0 for v in range(256))
LOW = bytes(1 if v < 60 else 0 for v in range(256))


def colour_box(shown, wanted):
    """The box (left, top, right, bottom) of the pixels that are wanted(high,
    low), where high and low hold a row's red, green and blue as bit masks
    (a byte a pixel) of the high and the low values; None when none are."""
    width, height, stride, data = shown
    left, top, right, bottom = width, height, 0, 0
    for y in range(height):
        at = y * stride
        # The pixels' bytes are blue, green, red, unused.
        channels = [data[at + offset:at + 4 * width:4] for offset in (2, 1, 0)]
        high = [int.from_bytes(c.translate(HIGH), "big") for c in channels]
        low = [int.from_bytes(c.translate(LOW), "big") for c in channels]
        row = wanted(high, low).to_bytes(width, "big")
        first = row.find(1)
        if first >= 0:
            left, top = min(left, first), min(top, y)
            right, bottom = max(right, row.rfind(1) + 1), y + 1
    return (left, top, right, bottom) if right > left else None


def red_or_blue(high, low):
    return low[1] & ((high[0] & low[2]) | (high[2] & low[0]))


def blue(high, low):
    return high[2] & low[0] & low[1]


# A scaled edge falls on either side of its pixel.
TOLERANCE = 1.5


def near(found, wanted):
    return found is not None and all(abs(a - b) <= TOLERANCE for a, b in zip(found, wanted))


def fitted(run, client, window, policy, timeout=10.0):
    """Waits for the view to take the window's size and the picture to show
    it fitted; a problem, or None."""
    deadline = time.monotonic() + timeout
    frame = client.size(window)
    if not run.wait_for(r"^resize check: frame %dx%d$" % frame, timeout=timeout):
        return "the view never took the window's size %dx%d (last: %s)" % (
            frame + ([line for line in run.lines if line.startswith("resize check")][-1:],))
    want_red = expected_box(policy, frame, (0, 0) + DESIGN)
    want_blue = expected_box(
        policy, frame, (DESIGN[0] / 2 - SQUARE / 2, DESIGN[1] / 2 - SQUARE / 2, SQUARE, SQUARE))
    found_red = found_blue = None
    while time.monotonic() < deadline:
        shown = client.pixels(window)
        if shown:
            # The blue square lies over the red layer, which spans both.
            found_red, found_blue = colour_box(shown, red_or_blue), colour_box(shown, blue)
            if near(found_red, want_red) and near(found_blue, want_blue):
                return None
        time.sleep(0.1)
    return ("at %dx%d the design area shows at %s (expected %s), its centre square at %s "
            "(expected %s)") % (
        frame + (found_red, tuple(round(v, 1) for v in want_red), found_blue,
                 tuple(round(v, 1) for v in want_blue)))


def xdotool(display, *args):
    subprocess.run(["xdotool"] + [str(a) for a in args], env=dict(os.environ, DISPLAY=display),
                   timeout=10,
                   check=True)


def wait_for_size(client, window, test, timeout=5.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if test(client.size(window)):
            return True
        time.sleep(0.05)
    return False


def play(tessaro, work, policy):
    """One policy's run: the problems met."""
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    make_script_game(game,
                     MAIN_JS % {"w": DESIGN[0], "h": DESIGN[1], "q": SQUARE, "policy": policy})
    run = WindowRun(tessaro, game, work, ["--frames", "100000"], window_manager=True)
    if not run.ok():
        return ["Xvfb or openbox did not start"]
    problems, out = act_on_window(run, lambda client, window: resize(run, client, window, policy))
    if problems:
        print(out)
    return ["%s: %s" % (policy, p) for p in problems]


def resize(run, client, window, policy):
    problems = resize_steps(run, client, window, policy)
    client.ask_to_close(window)
    return problems


def resize_steps(run, client, window, policy):
    hints = subprocess.run(
        ["xprop", "-display", run.display, "-id", str(window), "WM_NORMAL_HINTS"],
                           capture_output=True, text=True, timeout=10).stdout
    problems = []
    if "maximum size" in hints:
        problems.append("the window states a maximum size: " + " ".join(hints.split()))
    problem = fitted(run, client, window, policy)
    if problem:
        return problems + ["at the start " + problem]
    for size in ((500, 260), (300, 420)):
        xdotool(run.display, "windowsize", window, *size)
        if not wait_for_size(client, window, lambda s, size=size: s == size):
            return problems + ["resized to %dx%d the window stayed %dx%d" %
                               (size + client.size(window))]
        problem = fitted(run, client, window, policy)
        if problem:
            problems.append("resized: " + problem)
    before = client.size(window)
    client.maximise(window)
    if not wait_for_size(client, window, lambda s: s[0] > 900 and s[1] > 600):
        return problems + ["maximised the window stayed %dx%d" % client.size(window)]
    screen = client.size(window)
    problem = fitted(run, client, window, policy)
    if problem:
        problems.append("maximised: " + problem)
    client.maximise(window, on=False)
    if not wait_for_size(client, window, lambda s: s == before):
        return problems + ["restored from maximised the window is %dx%d, not %dx%d" %
                           (client.size(window) + before)]
    problem = fitted(run, client, window, policy)
    if problem:
        problems.append("restored from maximised: " + problem)
    # A tiling tool's left half: the window moved to the corner and given
    # half the width and the whole height a maximised window has (the
    # server shows only what is on the screen).
    tile = (screen[0] // 2, screen[1])
    xdotool(run.display, "windowmove", window, 0, 0)
    xdotool(run.display, "windowsize", window, *tile)
    if not wait_for_size(client, window, lambda s: s == tile):
        return problems + ["tiled to %dx%d the window is %dx%d" % (tile + client.size(window))]
    problem = fitted(run, client, window, policy)
    if problem:
        problems.append("tiled: " + problem)
    return problems


POLICIES = ("SHOW_ALL", "NO_BORDER", "EXACT_FIT", "FIXED_WIDTH", "FIXED_HEIGHT")


def main():
    tessaro, demo, work = sys.argv[1:4]
    problems = []
    for policy in POLICIES:
        problems += play(tessaro, os.path.join(work, policy.lower()), policy)
    # Each run's log is printed with its problems.
    return report("", problems,
                  "window resize: every size from outside shows the design area fitted by each "
                  "policy")


if __name__ == "__main__":
    sys.exit(main())
