#!/usr/bin/env python3
"""Seeded patterns of saves played through the real `tessaro`, start after
start on one writable folder: rates from a write a second to several a
frame, values from a few bytes to megabytes, from one key to a million,
steady or in bursts; starts that end, or are killed (SIGKILL) at a seeded
moment or while the store moves its log into the database; a disk (a tmpfs
of the check's own mount namespace) filled at a seeded moment and freed; the
folder made read-only, its store damaged or replaced by a folder between
starts; a second game writing the same store. It builds on what
check_save_kills.py checks of a kill.

The oracle, at every start:
- every acknowledged write read back whole at the next start, and no key
  older than its last acknowledged write (the game reads its keys through
  the store; the files are read with Python's sqlite3 as well);
- the log ("jsb.sqlite-wal") within its bound at every sample;
- saving resumed within a second of the disk having room;
- each failure said once with its cause: a write that throws carries a
  cause the log said, a cause is said again only after "written again",
  no line names a file of the engine's build, and a store that cannot be
  used is not opened again call after call.

    check_save_patterns.py TESSARO DEMO_DIR WORK_DIR [--seeds A,B,..] [--count N] [--first F]
    check_save_patterns.py --reach [--seeds A,B,..]

--reach only draws the seeds' schedules and fails when they stop reaching
every pattern of PATTERNS (CTest runs it on its seeds too). A failing seed
prints itself and how to replay it.
"""

import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import threading
import time

from script_game import make_script_game

# The CTest seeds: together they reach every pattern (checked by --reach).
QUICK_SEEDS = (1, 5)

# The store's bounds (ContentLimits): the log's, and a frame's writes past it.
LOG_BOUND_BYTES = 4 << 20
LOG_SLACK_BYTES = 64 << 10
# Past this the check empties the store between starts (its bound is 10 MiB).
STORE_EMPTIED_BYTES = 5 << 20

# Every pattern a schedule may draw, by its kind: the check fails when its
# seeds stop reaching one.
RATES = {"a write a second": 1, "a write a frame": 60, "several a frame": 240}
VALUES = {"bytes": (0, 0), "kilobytes": (1 << 10, 16 << 10), "megabytes": (1 << 20, 2 << 20)}
KEYS = {"one key": 1, "a thousand keys": 1000, "a million keys": 1000000}
SHAPES = ("steady", "bursts")
ENDS = ("ends", "killed", "killed moving its log")
BETWEEN = ("nothing", "read-only", "damaged", "replaced by a folder")
EVENTS = ("disk fills and frees", "a second writer")
PATTERNS = (["rate: " + r for r in RATES] + ["values: " + v for v in VALUES] +
            ["keys: " + k for k in KEYS] + ["shape: " + s for s in SHAPES] +
            ["end: " + e for e in ENDS] + ["between: " + b for b in BETWEEN if b != "nothing"] +
            ["event: " + e for e in EVENTS])

STARTS = 7

# The game: writes by its schedule, each value spelling its key and
# generation all along (a torn or mixed one shows), and logs each write
# after setItem returned; at its start it reads the keys it is given.
MAIN_JS = r"""
var C = %(config)s;
var state = C.seed >>> 0;
function random() {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 4294967296;
}
function value(key, gen, bytes) {
    var unit = key + "@" + gen + ";", out = unit;
    while (out.length < bytes) out += out;
    return out.length > bytes && bytes >= unit.length ? out.substring(0, bytes) : out;
}
var store = cc.sys.localStorage;
for (var i = 0; i < C.read.length; ++i) {
    var got = null;
    try { got = store.getItem(C.read[i]); } catch (e) { got = "threw " + e.message; }
    cc.log("save: read " + C.read[i] + " " + (got === null ? "null" : got.length + " " +
           got.substring(0, 60)));
}
cc.log("save: boot");
var gen = C.base, owed = 0, frames = 0;
function write() {
    var key = C.prefix + Math.floor(random() * C.keys);
    var bytes = C.small ? 0 : Math.floor(C.least + random() * (C.most - C.least));
    var v = value(key, gen, bytes);
    try {
        store.setItem(key, v);
        cc.log("save: ok " + key + " " + gen + " " + v.length);
    } catch (e) {
        cc.log("save: threw " + key + " " + gen + " " + e.message);
    }
    ++gen;
}
var scene = new cc.Scene();
cc.director.runWithScene(scene);
scene.schedule(function (dt) {
    ++frames;
    if (C.bursts) {
        if (frames %% C.burstFrames === 0) for (var b = 0; b < C.burst; ++b) write();
        return;
    }
    owed += C.rate * dt;
    for (; owed >= 1; owed -= 1) write();
}, 0);
"""

LINE = re.compile(r"^save: (ok|threw) (\S+) (\d+) (.*)$")
READ = re.compile(r"^save: read (\S+) (null|threw .*|(\d+) (.*))$")


def draw(seed):
    """The seed's schedule: a list of starts, each a dict of its patterns."""
    rng = random.Random(seed)
    starts = []
    for n in range(STARTS):
        rate = rng.choice(list(RATES))
        values = rng.choice(list(VALUES))
        if values == "megabytes":
            rate = "a write a second"
        start = {
            "rate": rate, "values": values, "keys": rng.choice(list(KEYS)),
            "shape": rng.choice(SHAPES), "end": rng.choice(ENDS),
            # Half the starts play on the folder as the last one left it.
            "between": rng.choice(BETWEEN[1:]) if n > 0 and rng.random() < 0.5 else "nothing",
            "fill": rng.random() < 0.3, "second": rng.random() < 0.2,
            "seconds": rng.uniform(1.2, 2.0), "seed": rng.randrange(1, 1 << 30),
            "fill_at": rng.uniform(0.2, 0.6), "free_after": rng.uniform(0.2, 0.5),
            "kill_acks": rng.randint(1, 200), "kill_delay": rng.uniform(0, 0.03),
        }
        if start["end"] == "killed moving its log":
            # The log must reach its checkpoint's size: a frame's saves of kilobytes.
            start.update(rate="several a frame", values="kilobytes", shape="steady")
        # A disk that fills, and a second writer, where the start writes a store.
        if start["between"] not in ("nothing", "damaged"):
            start["fill"] = start["second"] = False
        if start["fill"] or start["second"]:
            start["end"] = "ends"
        starts.append(start)
    return starts


def reached(seeds):
    found = set()
    for seed in seeds:
        for s in draw(seed):
            found |= {"rate: " + s["rate"], "values: " + s["values"], "keys: " + s["keys"],
                      "shape: " + s["shape"], "end: " + s["end"], "between: " + s["between"]}
            if s["fill"]:
                found.add("event: disk fills and frees")
            if s["second"]:
                found.add("event: a second writer")
    return found


def config(start, prefix, base, read):
    least, most = VALUES[start["values"]]
    # Values of megabytes go to a few keys: the store's bound holds 10 MiB.
    keys = KEYS[start["keys"]] if start["values"] != "megabytes" else min(KEYS[start["keys"]], 2)
    return {"seed": start["seed"] + len(prefix), "prefix": prefix, "keys": keys,
            "rate": RATES[start["rate"]], "small": start["values"] == "bytes",
            "least": least, "most": most, "bursts": start["shape"] == "bursts",
            "burst": max(1, RATES[start["rate"]] // 4), "burstFrames": 15, "base": base,
            "read": read}


def js_config(c):
    import json
    return json.dumps(c)


def whole(key, gen, got):
    """Whether got is a value the write of gen to key stored whole."""
    unit = "%s@%d;" % (key, gen)
    if len(got) < len(unit):
        return False
    text = unit * (len(got) // len(unit) + 1)
    return got == text[:len(got)]


def gen_of(key, got):
    m = re.match(r"^%s@(\d+);" % re.escape(key), got)
    return int(m.group(1)) if m else None


class Game:
    """One tessaro playing one start's schedule for one prefix."""

    def __init__(self, tessaro, folder, writable, env, seconds):
        frames = str(int(seconds * 60))
        self.process = subprocess.Popen(
            [tessaro, "--resources", folder, "--writable", writable, "--headless", "--frames",
             frames], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        self.lines = []  # (time, line)
        self.acks = 0
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for raw in self.process.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            self.lines.append((time.monotonic(), line))
            if line.startswith("save: ok "):
                self.acks += 1

    def end(self, timeout=60):
        try:
            self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.reader.join(timeout=10)

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.end()


def fill_disk(folder, name):
    path = os.path.join(folder, name)
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o600)
    try:
        for size in (1 << 20, 64 << 10, 4096, 512):
            block = b"f" * size
            try:
                while os.write(fd, block) == size:
                    pass
            except OSError:
                pass
    finally:
        os.close(fd)
    return path


def own_disk(work, megabytes):
    """A tmpfs at work/disk in this process's own mount namespace, or None."""
    disk = os.path.join(work, "disk")
    os.makedirs(disk, exist_ok=True)
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%dm" % megabytes, "none", disk],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return disk if done.returncode == 0 else None


def check_said(lines, label):
    """The rule of the said lines: a cause said again only after "written
    again", a thrown write's cause said, no file of the build named, and a
    store that cannot be used not reopened call after call."""
    problems = []
    said = []
    last = {}
    for _t, line in lines:
        if "jsb: ERROR" in line or "engine/" in line:
            problems.append("%s: a line names the build: %s" % (label, line))
        if line.startswith("localStorage: "):
            said.append(line)
            if line.endswith(" is written again"):
                last.clear()
                continue
            if "past the limit of" in line:
                continue
            words = line[len("localStorage: "):].split("; ")[0]
            if words in last:
                problems.append("%s: said again with no write between: %s" % (label, line))
            last[words] = True
    for _t, line in lines:
        m = LINE.match(line)
        if m and m.group(1) == "threw":
            message = m.group(4)
            cause = message.split("(): ", 1)[1] if "(): " in message else message
            if "exceeded the quota" in message:
                continue
            if not any(cause in s for s in said):
                problems.append("%s: a write threw a cause never said: %s" % (label, message))
    if len(said) > 40:
        problems.append("%s: %d lines of the store, a line a call:\n%s" %
                        (label, len(said), "\n".join(said[:12])))
    return problems


def play(tessaro, work, seed, disk_ok):
    """The problems of the seed's schedule."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    disk = own_disk(work, 40) if disk_ok else None
    root = disk or os.path.join(work, "plain")
    writable = os.path.join(root, "writable")
    os.makedirs(writable, exist_ok=True)
    store = os.path.join(writable, "jsb.sqlite")
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(work, "xdg"))
    # What each key must hold at least: its last acknowledged generation.
    model = {}
    problems = []
    aside = None
    for n, start in enumerate(draw(seed)):
        label = "seed %d start %d (%s)" % (seed, n, ", ".join(
            "%s=%s" % (k, start[k]) for k in ("rate", "values", "keys", "shape", "end",
                                              "between", "fill", "second")))
        needs_disk = start["fill"] or start["between"] == "read-only"
        if needs_disk and not disk:
            print("%s: no tmpfs of the check's own (not root?): played on the plain disk, "
                  "without its fill or read-only folder" % label)
        between = start["between"]
        expect = "store"
        if between == "read-only" and disk:
            subprocess.run(["mount", "-o", "remount,ro", disk], check=True)
            expect = "read-only"
        elif between == "damaged" and os.path.exists(store):
            with open(store, "r+b") as f:
                f.write(random.Random(seed + n).randbytes(4096))
            for suffix in ("-wal", "-shm"):
                if os.path.exists(store + suffix):
                    os.remove(store + suffix)
            expect = "damaged"
        elif between == "replaced by a folder" and os.path.exists(store):
            aside = os.path.join(root, "kept.sqlite")
            for suffix in ("", "-wal"):
                if os.path.exists(store + suffix):
                    os.rename(store + suffix, aside + suffix)
            if os.path.exists(store + "-shm"):
                os.remove(store + "-shm")
            os.mkdir(store)
            expect = "refused"
        # The keys the game reads back at its start: a sample of the model.
        read = sorted(model)[:40]
        games = []
        for prefix in (["a"] + (["b"] if start["second"] else [])):
            folder = os.path.join(work, "game-%d-%s" % (n, prefix))
            shutil.rmtree(folder, ignore_errors=True)
            c = config(start, prefix + ":", (n * 2 + (prefix == "b")) * 10000000, read)
            make_script_game(folder, MAIN_JS % {"config": js_config(c)})
            games.append(Game(tessaro, folder, writable, env, start["seconds"]))
        largest_log = [0]
        sampling = [True]

        def sample():
            while sampling[0]:
                try:
                    largest_log[0] = max(largest_log[0], os.path.getsize(store + "-wal"))
                except OSError:
                    pass
                time.sleep(0.005)
        sampler = threading.Thread(target=sample, daemon=True)
        sampler.start()
        freed_at = None
        filler = None
        game = games[0]
        # The schedule's moments count from the game's boot (a loaded
        # machine takes seconds to start it).
        deadline = time.monotonic() + 60
        while not any(l == "save: boot" for _t, l in game.lines) and \
                game.process.poll() is None and time.monotonic() < deadline:
            time.sleep(0.005)
        began = time.monotonic()
        if start["fill"] and disk:
            time.sleep(start["fill_at"])
            filler = fill_disk(disk, "filler")
            time.sleep(start["free_after"])
            os.remove(filler)
            freed_at = time.monotonic()
        if start["end"] == "killed":
            while game.acks < start["kill_acks"] and game.process.poll() is None and \
                    time.monotonic() - began < start["seconds"]:
                time.sleep(0.002)
            time.sleep(start["kill_delay"])
            game.kill()
        elif start["end"] == "killed moving its log":
            # Killed as the log passes its checkpoint's size: the thread's pass.
            while largest_log[0] < (1 << 20) and game.process.poll() is None and \
                    time.monotonic() - began < start["seconds"]:
                time.sleep(0.001)
            time.sleep(start["kill_delay"])
            game.kill()
        for g in games:
            g.end()
        sampling[0] = False
        sampler.join()
        # The oracle of the start.
        lines = [l for g in games for l in g.lines]
        out = "\n".join(l for _t, l in lines)
        found = []
        if not any(l == "save: boot" for _t, l in game.lines):
            found.append("the game did not boot")
        for _t, line in game.lines:
            m = READ.match(line)
            if not m:
                continue
            key, got = m.group(1), m.group(2)
            if expect == "damaged" or expect == "refused":
                continue
            if got == "null" or got.startswith("threw"):
                found.append("%s reads %s; write %d of it was acknowledged" %
                             (key, got, model[key]))
                continue
            text = m.group(4)
            gen = gen_of(key, text)
            if gen is None or gen < model[key] or not whole(key, gen, text[:60]):
                found.append("%s reads %r, not whole or older than write %d" %
                             (key, text[:40], model[key]))
        largest_value = 0
        for g in games:
            for _t, line in g.lines:
                m = LINE.match(line)
                if m and m.group(1) == "ok":
                    key, gen = m.group(2), int(m.group(3))
                    model[key] = max(model.get(key, -1), gen)
                    largest_value = max(largest_value, int(m.group(4)))
        bound = LOG_BOUND_BYTES + 2 * largest_value + LOG_SLACK_BYTES
        if largest_log[0] > bound:
            found.append("the log reached %d bytes, past its bound of %d" %
                         (largest_log[0], bound))
        if freed_at is not None and start["rate"] != "a write a second":
            # The writes tried in the second after the disk had room: one made
            # (or refused for the store's bound, no disk's fault). A game the
            # machine gave no frame in that second tried none.
            tried = [l for t, l in game.lines if freed_at < t <= freed_at + 1.0 and
                     (l.startswith("save: ok ") or l.startswith("save: threw "))]
            if tried and not any(l.startswith("save: ok ") or "exceeded the quota" in l
                                 for l in tried):
                found.append("saving did not resume within a second of the disk's room: %s" %
                             tried[-1])
        thrown = [l for _t, l in game.lines if l.startswith("save: threw ")]
        if expect == "read-only":
            if not any("is read-only (a read-only file system)" in l for _t, l in lines):
                found.append("the read-only store was not said")
            if any("is read-only" not in l for l in thrown):
                found.append("a write threw another cause than read-only: %r" %
                             [l for l in thrown if "is read-only" not in l][:1])
        if expect == "damaged":
            if not re.search(r"is damaged \(.*\); it is kept aside as ", out):
                found.append("the damaged store was not said kept aside")
            model = {k: v for k, v in model.items()
                     if any(l.startswith("save: ok %s %d " % (k, v)) for _t, l in lines)}
        if expect == "refused":
            if not any(l.startswith("localStorage: the store %s is not a file (a folder)" % store)
                       for _t, l in lines):
                found.append("the folder in the store's place was not said")
            if any(l.startswith("save: ok ") for _t, l in lines):
                found.append("a write was acknowledged into a folder")
        for g, prefix in zip(games, "ab"):
            found += check_said(g.lines, "game " + prefix)
        # Put back what the start was played in.
        if expect == "read-only":
            subprocess.run(["mount", "-o", "remount,rw", disk], check=True)
        if expect == "refused":
            os.rmdir(store)
            for suffix in ("", "-wal"):
                if os.path.exists(aside + suffix):
                    os.rename(aside + suffix, store + suffix)
        # The files, read by another program; a store past half its bound
        # emptied by it, so that the next starts' writes are not refused.
        if os.path.isfile(store):
            try:
                db = sqlite3.connect(store, timeout=10)
                try:
                    stored = dict(db.execute("SELECT key, value FROM data").fetchall())
                finally:
                    db.close()
            except sqlite3.Error as e:
                stored = None
                found.append("the store cannot be read by sqlite3: %s" % e)
            if stored is not None:
                for key, gen in model.items():
                    got = stored.get(key)
                    if got is None:
                        found.append("%s is gone; write %d of it was acknowledged" % (key, gen))
                    elif gen_of(key, got) is None or gen_of(key, got) < gen or \
                            not whole(key, gen_of(key, got), got):
                        found.append("%s holds %r, not whole or older than write %d" %
                                     (key, got[:40], gen))
                if sum(len(v) for v in stored.values()) > STORE_EMPTIED_BYTES and not found:
                    db = sqlite3.connect(store, timeout=10)
                    db.execute("DELETE FROM data")
                    db.commit()
                    db.close()
                    model = {}
        print("seed %d start %d: %d writes acknowledged, %d threw, the log at most %d bytes" %
              (seed, n, sum(g.acks for g in games),
               sum(1 for _t, l in lines if l.startswith("save: threw ")), largest_log[0]),
              flush=True)
        if found:
            problems += ["%s: %s" % (label, f) for f in found[:10]]
            problems.append("%s: its log's end:\n%s" % (label, "\n".join(out.splitlines()[-25:])))
            break
    if disk:
        subprocess.run(["umount", "-l", disk])
    return problems


def main():
    args = sys.argv[1:]
    seeds, count, first, reach, chosen = list(QUICK_SEEDS), None, 100, False, False
    positional = []
    i = 0
    while i < len(args):
        if args[i] == "--seeds":
            seeds = [int(s) for s in args[i + 1].split(",")]
            chosen = True
            i += 1
        elif args[i] == "--count":
            count = int(args[i + 1])
            i += 1
        elif args[i] == "--first":
            first = int(args[i + 1])
            i += 1
        elif args[i] == "--reach":
            reach = True
        else:
            positional.append(args[i])
        i += 1
    if count is not None:
        seeds = list(range(first, first + count))
    missing = [p for p in PATTERNS if p not in reached(seeds)]
    if reach or (count is None and not chosen):
        if missing:
            print("FAIL: seeds %s reach no %s" % (seeds, "; no ".join(missing)))
            return 1
        print("save patterns: seeds %s reach all %d patterns" % (seeds, len(PATTERNS)))
        if reach:
            return 0
    tessaro, _demo, work = positional[0], positional[1], os.path.abspath(positional[2])
    # A mount namespace of the check's own, for its disks (root only).
    if os.environ.get("MOSAIC_SAVE_PATTERNS_NS") != "1" and os.geteuid() == 0:
        done = subprocess.run(["unshare", "-m", "--propagation", "private", sys.executable, "-S",
                               os.path.abspath(__file__)] + sys.argv[1:],
                              env=dict(os.environ, MOSAIC_SAVE_PATTERNS_NS="1"))
        return done.returncode
    disk_ok = os.environ.get("MOSAIC_SAVE_PATTERNS_NS") == "1"
    failed = []
    for seed in seeds:
        problems = play(tessaro, os.path.join(work, "seed-%d" % seed), seed, disk_ok)
        for p in problems:
            print("FAIL: " + p)
        if problems:
            failed.append(seed)
            print("FAIL: seed %d; replay it with check_save_patterns.py TESSARO DEMO WORK "
                  "--seeds %d" % (seed, seed), flush=True)
        else:
            print("save patterns: seed %d held" % seed, flush=True)
    if failed:
        return 1
    print("save patterns: %d seeds, every acknowledged write read back whole, the log within "
          "its bound, each failure said once" % len(seeds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
