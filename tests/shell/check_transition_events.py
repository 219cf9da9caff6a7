#!/usr/bin/env python3
"""Seeded schedules of scene transitions (every kind the game finds bound),
pushed ones, plain scene changes, hot updates and checks against a loopback https server,
managers let go of while their listeners stay, the window minimised and
restored, clicks and keys, and custom events of the game's own, played in a
window of the real `tessaro` under an Xvfb of its own
(transition_events_game.js). The oracle: every event reaches each listener
of its source exactly once and in order, during a transition as outside one
(both listeners of a manager hear the same events, of that manager only, of
the shape its call gives; a released manager's listeners hear nothing more;
each minimising is heard as one hide and then one show; every custom event
the game sends arrives); input during a transition is held (no listener
hears it, then or later) and input outside one is heard once. The first
seed also sweeps every kind once. A failing seed prints itself.

    check_transition_events.py TESSARO DEMO_DIR PEERS_DIR WORK_DIR [--seeds 1,2]
                               [--count N --first S]
"""

import argparse
import json
import os
import random
import re
import shutil
import sys
import time

from script_game import make_script_game
from update_files import manifest, start_https_peer, write
from window_run import WindowRun
from x_client import ICONIC_STATE, NORMAL_STATE, XClient

PREFIX = "transition events: "
ACTIONS = ("update", "current", "probe", "missing", "release", "custom", "hide", "input")
# Seconds of a running transition an action is given (besides the gap
# before each): input waits 0.7 s for the click and key it asks for, with
# room for a loaded machine's late frames; a minimised game's transition
# stands still.
ACTION_TIME = {"input": 1.5, "hide": 0.3}
ACTION_GAP = 0.12
# What 1.1 brings.
NEXT_FILES = {"hello.txt": b"hello from 1.1\n", "levels/one.json": b'{"level": 1}',
              "levels/two.json": b"[2]"}
# The codes each call's events come in: the version file's progress and
# answer, the manifest's, then the files' progress and arrivals and the end.
UPDATE_CODES = re.compile(r"^5 3 5 3( [56])* 8$")
SHAPES = {"current": re.compile(r"^5 4$"), "probe": re.compile(r"^5 3$"),
          "missing": re.compile(r"^0$")}
RUN_SECONDS = 150
# The steps that run a transition: one that replaces the running scene and
# one that pushes it (the scene below stays on the stack).
CHANGES = ("transition", "push")
# What the schedules play; the seeds CTest runs must reach each.
OPS = CHANGES + ("scene", "outside")


def schedule(seed):
    """The steps of one seed: transitions (a kind's index, taken modulo the
    kinds bound, a duration that holds its actions), plain scene changes and
    actions outside any change."""
    rng = random.Random(seed)
    steps = []
    for _ in range(rng.randint(5, 8)):
        op = rng.choice(("transition", "transition", "push", "push", "scene", "outside"))
        actions = [rng.choice(ACTIONS) for _ in range(rng.randint(1, 3))]
        if op not in CHANGES:
            steps.append({"op": op, "actions": actions})
            continue
        busy = sum(ACTION_GAP + ACTION_TIME.get(a, 0.05) for a in actions)
        steps.append({"op": op, "kind": rng.randrange(1000),
                      "duration": round(0.4 + busy + rng.uniform(0, 0.6), 2),
                      "during": actions})
    return steps


def lay_out(work, port, main_js):
    """The game (its manifests for the current and the next release) and the
    server's two folders."""
    game, server = os.path.join(work, "game"), os.path.join(work, "server")
    make_script_game(game, main_js)
    for name, version, assets in (("current", "1.0.0", {}), ("next", "1.1.0", NEXT_FILES)):
        base = "https://127.0.0.1:%d/files/%s/" % (port, name)
        write(os.path.join(game, "res", name + ".manifest"), manifest("1.0.0", {}, base, base, []))
        write(os.path.join(server, name, "project.manifest"),
              manifest(version, assets, base, base, []))
        write(os.path.join(server, name, "version.manifest"),
              json.dumps({"version": version}).encode())
        for file_name, data in assets.items():
            write(os.path.join(server, name, file_name), data)
    return game


def drive(run, client, window):
    """Answers the game's asks in order until it reports: minimise and
    restore, a click and a key. The report, or None."""
    answered = 0
    deadline = time.monotonic() + RUN_SECONDS
    while time.monotonic() < deadline:
        with run._changed:
            lines = [l[len(PREFIX):] for l in run.lines if l.startswith(PREFIX)]
        wants = [l for l in lines if l.startswith("want ")]
        for line in wants[answered:]:
            answered += 1
            at = line.split(" at step ")[1].split(" ")[0]
            if line.startswith("want hide"):
                client.set_wm_state(window, ICONIC_STATE)
                run.wait_for(re.escape(PREFIX + "heard game_on_hide at step " + at) + "$",
                             timeout=4)
                time.sleep(0.3)
                client.set_wm_state(window, NORMAL_STATE)
            elif line.startswith("want input"):
                client.click(window, 160, 120)
                client.press_key(window, "a")
        reports = [l for l in lines if l.startswith("report ")]
        if reports:
            return json.loads(reports[0][len("report "):]), lines
        if run.process.poll() is not None and not run._reader.is_alive():
            return None, lines
        time.sleep(0.05)
    return None, lines


def judge(report, lines):
    """The oracle over what the game heard."""
    problems = []
    heard = report["heard"]
    if heard["custom"] != heard["sent"]:
        problems.append("custom events sent %r, heard %r" % (heard["sent"], heard["custom"]))

    steps = report["steps"]
    hides = [i for i, s in enumerate(steps) for a in s.get("during", s.get("actions", []))
             if a == "hide"]
    for i in sorted(set(hides)):
        life = [e["name"] for e in heard["life"] if e["step"] == i]
        want = ["game_on_hide", "game_on_show"] * hides.count(i)
        if life != want:
            problems.append("step %d (%s): heard %r, expected %r" %
                            (i, describe(steps[i]), life, want))
    stray = [e for e in heard["life"] if e["step"] not in hides]
    if stray:
        problems.append("hide or show heard where none was made: %r" % stray)

    asked = {}
    for line in lines:
        m = re.match(r"want input at step (\d+)( during a transition)?$", line)
        if m:
            asked.setdefault(int(m.group(1)), []).append(bool(m.group(2)))
        m = re.match(r"input window of step (\d+) closed after the transition$", line)
        if m:
            problems.append("step %d: the transition ended before its input window closed (the "
                            "schedule is too tight)" % int(m.group(1)))
    for e in heard["input"]:
        if e["transition"] or True in asked.get(e["step"], []):
            problems.append(
                "input (%s) reached a listener at step %d, asked for during a transition" %
                            (e["kind"], e["step"]))
    for i, during in asked.items():
        outside = during.count(False)
        for kind in ("touch", "mouse", "key"):
            got = sum(1 for e in heard["input"] if e["step"] == i and e["kind"] == kind)
            if got != outside:
                problems.append("step %d: %d %s events heard for %d asked outside a transition" %
                                (i, got, kind, outside))

    for n, m in enumerate(report["managers"]):
        what = "manager %d (%s at step %d%s)" % (n, m["op"], m["step"], ", during a transition"
                                                 if m["during"] else "")
        first, second = m["heard"]
        if first != second:
            problems.append("%s: its two listeners heard %r and %r" % (what, first, second))
        if m["afterRelease"]:
            problems.append("%s: its listeners heard %d events after it was released" %
                            (what, m["afterRelease"]))
        if len(m["names"]) > 1:
            problems.append("%s: its listeners heard events of %r" % (what, m["names"]))
        codes = " ".join(str(e[0]) for e in first)
        if m["released"] and not codes:
            continue
        if m["op"] == "update":
            assets = sorted(e[1] for e in first if e[0] == 6)
            percents = [e[2] for e in first[4:] if e[0] == 5]
            if not UPDATE_CODES.match(codes) or assets != sorted(NEXT_FILES):
                problems.append("%s: heard %s (assets %r)" % (what, codes or "nothing", assets))
            elif percents != sorted(percents):
                problems.append("%s: its progress went back: %r" % (what, percents))
        elif not SHAPES[m["op"]].match(codes):
            problems.append("%s: heard %s" % (what, codes or "nothing"))
    return problems


def describe(step):
    if step["op"] in CHANGES:
        return "%s %s for %.2f s during %r" % (step["op"], step["kind"], step["duration"],
                                              step["during"])
    return "%s %r" % (step["op"], step["actions"])


def play(tessaro, peers, work, seed, sweep):
    """One seed in its own window and server: the problems and the log."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(
        os.path.join(os.path.dirname(os.path.abspath(__file__)), "transition_events_game.js")) as f:
        game_js = f.read()
    certs = os.path.join(work, "certs")
    server = os.path.join(work, "server")
    os.makedirs(server)
    peer, port = start_https_peer(peers, server, certs, RUN_SECONDS + 30)
    try:
        plan = {"sweep": sweep, "steps": schedule(seed)}
        lay_out(work, port, game_js.replace("__PLAN__", json.dumps(plan)))
        os.environ["TESSARO_CA_FILE"] = os.path.join(certs, "ca.pem")
        run = WindowRun(tessaro, os.path.join(work, "game"), work, ["--frames", "1000000"])
        if not run.ok():
            return ["Xvfb did not start"], ""
        client = XClient(run.display)
        try:
            window = client.find_window("Tessaro")
            if not window:
                return ["no window titled Tessaro"], run.finish()[1]
            client.focus(window)
            report, lines = drive(run, client, window)
        finally:
            client.close()
        status, out = run.finish()
    finally:
        peer.kill()
        peer.wait()
    if report is None:
        return ["the game never reported (exit status %s)" % status], out
    problems = judge(report, lines)
    if status != 0:
        problems.append("exit status %s" % status)
    return problems, out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tessaro")
    parser.add_argument("demo")
    parser.add_argument("peers")
    parser.add_argument("work")
    parser.add_argument("--seeds", default="")
    parser.add_argument("--count", type=int, default=0)
    parser.add_argument("--first", type=int, default=1)
    args = parser.parse_args()
    seeds = [int(s) for s in args.seeds.split(",")
             if s] + list(range(args.first, args.first + args.count))
    reached = {step["op"] for seed in seeds for step in schedule(seed)}
    if args.seeds and not args.count and reached != set(OPS):
        print("FAIL: the seeds %s reach %s of the steps %s" %
              (args.seeds, sorted(reached), list(OPS)))
        return 1
    failed = 0
    for n, seed in enumerate(seeds):
        problems, out = play(args.tessaro, args.peers, os.path.join(args.work, str(seed)), seed,
                             sweep=n == 0)
        if problems:
            failed += 1
            print(out)
            print("FAIL: seed %d%s:" % (seed, " (with the sweep of every kind)" if n == 0 else ""))
            for step in schedule(seed):
                print("  step: " + describe(step))
            for p in problems:
                print("FAIL: seed %d: %s" % (seed, p))
            print("replay: python3 -S %s %s %s %s %s --seeds %d" %
                  (sys.argv[0], args.tessaro, args.demo, args.peers,
                   args.work, seed))
        else:
            print("seed %d: every event heard once, in order, input during the transitions held" %
                  seed)
    print("%d passed, %d failed" % (len(seeds) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
