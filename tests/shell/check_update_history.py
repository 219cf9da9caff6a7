#!/usr/bin/env python3
"""Weeks of hot updates as a studio publishes them and its players meet
them, played through the real `tessaro` against a loopback https peer (the
test authority trusted through TESSARO_CA_FILE): each seed makes a history
of publishes and players (update_history.py) and plays every session of it,
and the oracle checks after every start that the release it runs is the one
the history allows, that every file it reads is the one that release's
manifest states (no mix), that no file told arrived is fetched again, and
that the events told what happened. A seed that fails prints itself with
what failed; it then becomes a row of FIXTURES, named after what it shows.

    check_update_history.py TESSARO DEMO_DIR PEERS_DIR WORK_DIR [--seeds A,B,..] [--count N]
                            [--soak] [--jobs J]

--seeds plays the given seeds (default: FIXTURES and QUICK_SEEDS), --count N
plays N seeds from 1000 on, --soak makes the histories long, with a large
file and 3,000 small ones, --jobs J plays J seeds at a time.
"""

import concurrent.futures
import json
import os
import shutil
import signal
import ssl
import subprocess
import sys
import threading
import time
import traceback
import urllib.request

from script_game import make_script_game
from update_files import start_https_peer, write
from update_history import ARCHIVE, Oracle, describe_boot, parse_boots, plan, release_of

# Seeds that once showed a fault, by what they show. Others showed the same
# faults (1029, 1043, 1058, 1071, 1080, 1177 the first; soak 1003 the
# second, 40 CPU-s: its case is a row of the full-disk table of
# AssetsManagerRulesTest); one seed of each that runs cheaply is enough here.
# A seed names a history of the generator as it stood when the seed was
# kept: since the generator draws versions, layouts and names more widely,
# 1024 plays another history (its old case is the full-disk table's row
# "before_it_unpacks"); it stays as one more cheap history.
FIXTURES = {
    # A full disk refuses an arrived archive's unpacking before anything is
    # written: the archive stays for the next start, not fetched again.
    "archive_refused_for_room_stays": 1024,
}

# A few histories in the quick run. Between them they cross from one digit
# to two in a version's component (31) and install layouts of several search
# folders with a stale logic.js behind the one the game must read (48): a
# version compared by its first digit, only the first search path put in
# front, or the paths put in front in reverse, each fails one of them.
QUICK_SEEDS = (4, 22, 31, 48)

SESSION_SECONDS = 60


def full_disk_works():
    """Whether a session can run on a small file system of its own (a user
    namespace and a tmpfs)."""
    try:
        run = subprocess.run(["unshare", "-rm", "sh", "-c", "mount -t tmpfs -o size=64k none /mnt"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
        return run.returncode == 0
    except (OSError, subprocess.SubprocessError):
        return False


def folder_bytes(folder):
    total = 0
    for top, _dirs, files in os.walk(folder):
        for name in files:
            try:
                total += (os.lstat(os.path.join(top, name)).st_size + 4095) // 4096 * 4096
            except OSError:
                pass
    return total


def full_disk_told(events):
    """What is wrong in how the events of an update a full disk stopped
    told it: the room is said once, and no file is blamed for it."""
    told = [e for e in events if e[0] in (1, 7, 9, 10) and
            any(w in e[2].lower() for w in ("no space", "disk", "full"))]
    failures = [e for e in events if e[0] not in (3, 5, 6)][:4]
    problems = []
    if not told:
        problems.append("the full disk ended the update without saying so: %s" % failures)
    elif len(told) > 1:
        problems.append("the full disk was told %d times, not once at the end: %s" %
                        (len(told), told[:3]))
    if any("MD5 mismatch" in e[2] for e in events):
        problems.append("a file that did not fit was told as an MD5 mismatch")
    return problems


class Seed:
    def __init__(self, tessaro, peers, work, seed, soak, full_disk):
        self.tessaro = tessaro
        self.work = work
        self.seed = seed
        self.history, self.players, self.steps = plan(seed, soak, full_disk)
        shutil.rmtree(work, ignore_errors=True)
        self.server = os.path.join(work, "server")
        self.certs = os.path.join(work, "certs")
        os.makedirs(self.server)
        self.peer, self.port = start_https_peer(peers, self.server, self.certs, 1800)
        self.base = "https://127.0.0.1:%d/files/" % self.port
        self.package = self.base + "pkg/"
        self.context = ssl.create_default_context(cafile=os.path.join(self.certs, "ca.pem"))
        self.served_version = None   # the release whose version file is served
        self.served_manifest = None  # the release whose manifest is served
        self.down = False
        self.requests_seen = 0
        self.sessions = 0
        self.oracles = {}
        self.problems = []
        self.logs = []
        self.last_log = {}
        self.failed_logs = []

    def close(self):
        self.peer.kill()
        self.peer.wait()

    def ask(self, path):
        with urllib.request.urlopen("https://127.0.0.1:%d%s" % (self.port, path),
                                    context=self.context,
                                    timeout=20) as answer:
            return answer.read()

    def publish(self, index, what):
        r = self.history.releases[index]
        if what in ("both", "manifest"):
            for name, data in r.published().items():
                write(os.path.join(self.server, "pkg", name), data)
            self.served_manifest = r
            self.serve_manifest()
        if what in ("both", "version"):
            write(os.path.join(self.server, "version.manifest"),
                  json.dumps({"version": r.version}).encode())
            self.served_version = r

    def session_token(self):
        return "s%d" % self.sessions

    def serve_manifest(self):
        """The served manifest, its assets asked for under the session's
        token: a request that reaches the peer after its session ended (a
        killed game's last bytes on the wire) is told from the next
        session's own."""
        package = self.base + "~%s/pkg/" % self.session_token()
        write(os.path.join(self.server, "project.manifest"),
              json.dumps(self.served_manifest.manifest(self.base, package)).encode())

    def game_of(self, player):
        """The player's game folder, made at its first session: its start
        release as shipped."""
        game = os.path.join(self.work, player.name, "game")
        if not os.path.isdir(game):
            r = self.history.releases[player.start]
            files = r.published()
            make_script_game(game, files["main.js"].decode())
            for name, data in files.items():
                write(os.path.join(game, name), data)
            for name, data in r.entries.items():
                write(os.path.join(game, name), data)
            write(os.path.join(game, "res", "project.manifest"),
                  json.dumps(r.manifest(self.base, self.package)).encode())
            self.oracles[player.name] = Oracle(player, r)
        return game

    def run_session(self, player, mode, restart, moment, at):
        """One start of the player's game: its log, whether it was killed,
        whether it hung."""
        game = self.game_of(player)
        writable = os.path.join(self.work, player.name, "writable")
        os.makedirs(writable, exist_ok=True)
        self.sessions += 1
        self.serve_manifest()
        write(os.path.join(writable, "model-session.json"),
              json.dumps({"session": self.sessions, "restart": restart,
                          "quitAfter": moment if mode == "quit" else 0}).encode())
        env = dict(os.environ, TESSARO_CA_FILE=os.path.join(self.certs, "ca.pem"),
                   XDG_DATA_HOME=os.path.join(self.work, player.name, "xdg"))
        for name in ("no_proxy", "NO_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                     "ALL_PROXY"):
            env.pop(name, None)
        if mode == "offline":
            # Nothing answers there: every connection is refused.
            env["https_proxy"] = env["HTTPS_PROXY"] = "http://127.0.0.1:9"
        args = [self.tessaro, "--resources", game, "--writable", writable, "--headless", "--size",
                "64x48",
                "--frames", "100000"]
        staged = writable + ".after"
        if mode == "full":
            # The writable folder on a file system with a little room past
            # what it holds (the game's own saves fit); what the run left is
            # copied out after it.
            room = folder_bytes(writable) + (32 << 10) + at % (96 << 10)
            script = ('W=$1; T=$2; shift 2; cp -a "$W" "$T.before" && mount -t tmpfs -o size=%d '
                      'none "$W" && cp -a "$T.before"/. "$W"/ && rm -rf "$T.before" || exit 97; '
                      '"$@"; rc=$?; mkdir -p "$T" && cp -a "$W"/. "$T"/; exit $rc' % room)
            args = ["unshare", "-rm", "sh", "-c", script, "sh", writable, staged] + args
        if mode == "byte":
            self.ask("/hold?skip=%d&at=%d" % (moment - 2, at))
        run = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        held = []
        if mode == "byte":
            threading.Thread(target=self.kill_when_held, args=(run, held), daemon=True).start()
        hung = []
        timer = threading.Timer(SESSION_SECONDS, lambda: (hung.append(True), run.kill()))
        timer.start()
        lines = []
        said = 0
        killed = False
        for raw in run.stdout:
            line = raw.decode("utf-8", "replace")
            lines.append(line)
            if line.startswith("model: "):
                said += 1
                if mode == "kill" and said == moment:
                    os.kill(run.pid, signal.SIGKILL)
                    killed = True
                    break
        run.wait()
        timer.cancel()
        if mode == "byte":
            self.ask("/hold?skip=-1")
            killed = bool(held)
        if mode == "full" and os.path.isdir(staged):
            shutil.rmtree(writable)
            os.rename(staged, writable)
        return "".join(lines), killed, bool(hung)

    def scrub(self, name, which):
        """Removes one of the player's waiting files: what told it arrived
        vouches for it no more, and the update must still land whole."""
        files = os.path.join(self.work, name, "writable", "update.pending", "files")
        found = []
        for top, _dirs, names in os.walk(files):
            found += [os.path.relpath(os.path.join(top, n), files) for n in names]
        if not found or name not in self.oracles:
            return
        lost = sorted(found)[which % len(found)]
        os.remove(os.path.join(files, lost))
        self.logs.append("=== seed %d: %s lost update.pending/files/%s\n" % (self.seed, name, lost))
        oracle = self.oracles[name]
        # An archive's entry lost: the archive may come again. (What is
        # told arrived is kept as its MD5 and path.)
        gone = {lost, ARCHIVE} if lost.startswith("pack/") else {lost}
        oracle.verified = {(k, v) for k, v in oracle.verified if not v or v[1] not in gone}

    def kill_when_held(self, run, held):
        """Kills the run (-9) once the peer holds the transfer it was told to
        cut."""
        while run.poll() is None:
            path = self.ask("/hold").decode()
            if path:
                held.append(path)
                try:
                    run.send_signal(signal.SIGKILL)
                except OSError:
                    pass
                return
            time.sleep(0.02)

    def session(self, name, mode, restart, moment, at):
        player = next(p for p in self.players if p.name == name)
        log, killed, hung = self.run_session(player, mode, restart, moment, at)
        oracle = self.oracles[name]
        where = ("seed %d session %d (%s, %s, restart %s, moment %d, byte %d; installed %s %s; "
                 "serving version %s, manifest %s %s%s)") % (
                    self.seed, self.sessions, name, mode, restart, moment, at,
                    oracle.installed.version,
                    oracle.installed.tag, self.served_version.version, self.served_manifest.version,
                    self.served_manifest.tag, ", down" if self.down else "")
        self.logs.append("=== " + where + "\n" + log)
        earlier = self.last_log.get(name, "")
        self.last_log[name] = self.logs[-1]
        stats = json.loads(self.ask("/stats"))
        requests = [r["path"] for r in stats["requests"][self.requests_seen:]
                    if r["path"].startswith("/files/") and r.get("token") == self.session_token()]
        self.requests_seen = len(stats["requests"])
        stop = None
        try:
            found = self.judge(oracle, parse_boots(log), killed, mode, hung, requests, player)
        except Abandon as e:
            stop, found = e, e.args[0]
        for f in found:
            self.problems.append("%s: %s" % (where, f))
        if found:
            # The failing start and the player's start before it.
            self.failed_logs += [earlier, self.logs[-1]]
        if stop:
            raise stop
        return not found

    def judge(self, oracle, boots, killed, mode, hung, requests, player):
        problems = []
        if hung:
            problems.append("the session did not end within %d s" % SESSION_SECONDS)
        manifest = self.served_manifest
        reachable = not self.down and mode != "offline"
        if not boots or boots[0]["local"] is None:
            if not killed:
                problems.append("the game did not get through its first boot")
            return problems
        first = boots[0]
        running = release_of(first, oracle.allowed)
        if running is None:
            problems.append("the start runs none of %s: %s" % (
                [r.version + " " + r.tag for r in oracle.allowed],
                describe_boot(first, oracle.allowed)))
            # What it holds is unknown from here on: the rest of the seed
            # would only repeat this.
            raise Abandon(problems)
        oracle.installed = running
        expected = oracle.expected_end(self.served_version.version, manifest, reachable)
        codes = [c for c, _a, _m in first["events"]]
        ends = [c for c in codes if c in (1, 2, 4, 8, 9, 10)]
        interrupted = killed or first["quit"]
        mine = running.md5s()
        wanted = manifest.md5s()
        changed = {k for k, v in wanted.items() if mine.get(k) != v}
        if not interrupted:
            if expected == "fail" and (not ends or ends[0] != 1):
                problems.append("unreachable, but the manager ended with %r" % ends[:1])
            if expected == "current" and (not ends or ends[0] != 4):
                problems.append("nothing newer, but the manager ended with %r" % ends[:1])
            if expected == "update" and (not ends or ends[0] != 8):
                if mode != "full":
                    problems.append("an update was there, but the manager ended with %r: %s" % (
                        ends[:1], [e for e in first["events"] if e[0] not in (5, 6)][:4]))
                else:
                    problems += full_disk_told(first["events"])
        if 8 in codes and expected != "update":
            problems.append("UPDATE_DONE, though the expected end was %s" % expected)
        for key in first["downloaded"]:
            if key not in changed:
                problems.append("%s told arrived, though %s lists it as %s has it" % (
                    key, manifest.version, running.version))
        keys = {manifest.where(k): k for k in wanted}
        for path in requests:
            key = keys.get(path[len("/files/pkg/"):].split("?")[0])
            if key and (key, wanted.get(key)) in oracle.verified:
                problems.append("%s was fetched again after it was told arrived" % key)
        if any(c == 5 and m for c, _a, m in first["events"]):
            # A batch began against this manifest: a waiting file it lists
            # otherwise (or not at all) may go, and come again later.
            oracle.verified = {(k, v) for k, v in oracle.verified if wanted.get(k) == v}
        for key in first["downloaded"]:
            oracle.verified.add((key, wanted.get(key)))
        if first["done"]:
            oracle.verified.clear()
            oracle.allowed = [manifest]
            oracle.installed = manifest
            update = os.path.join(self.work, player.name, "writable", "update", "project.manifest")
            try:
                with open(update, "rb") as f:
                    kept = json.loads(f.read().decode()).get("version")
            except (OSError, ValueError):
                kept = None
            if kept != manifest.version and not killed:
                problems.append("UPDATE_DONE for %s, but update/project.manifest says %r" %
                                (manifest.version, kept))
            for b in boots[1:]:
                if b["local"] is None:
                    continue
                if release_of(b, [manifest]) is None:
                    problems.append("the restart after UPDATE_DONE runs another release: %s" %
                                    describe_boot(b, [manifest]))
                later = [c for c, _a, _m in b["events"] if c in (1, 2, 4, 8, 9, 10)]
                if later and later[0] != 4 and not b["quit"]:
                    problems.append(
                        "after the restart the manager ended with %d, not ALREADY_CURRENT" %
                        later[0])
        elif interrupted and expected == "update":
            oracle.allowed = [running, manifest]
        else:
            oracle.allowed = [running]
        return problems

    def play(self):
        try:
            for step in self.steps:
                if step[0] == "publish":
                    self.publish(step[1], step[2])
                elif step[0] == "down":
                    self.ask("/down?code=500")
                    self.down = True
                elif step[0] == "up":
                    self.ask("/down?code=0")
                    self.down = False
                elif step[0] == "scrub":
                    self.scrub(*step[1:])
                else:
                    self.session(*step[1:])
        except Abandon:
            pass
        return self.problems


class Abandon(Exception):
    pass


def seeds_from(argv):
    seeds, soak, jobs = None, False, 1
    words = iter(argv)
    for word in words:
        if word == "--jobs":
            jobs = max(1, int(next(words)))
        elif word == "--seeds":
            seeds = [int(s) for s in next(words).split(",") if s]
        elif word == "--count":
            seeds = list(range(1000, 1000 + int(next(words))))
        elif word == "--soak":
            soak = True
        else:
            sys.exit("check_update_history.py: unknown argument %s" % word)
    if seeds is None:
        seeds = sorted(FIXTURES.values()) + list(QUICK_SEEDS)
    return seeds, soak, jobs


def main():
    tessaro, _demo, peers, work = sys.argv[1:5]
    seeds, soak, jobs = seeds_from(sys.argv[5:])
    full_disk = full_disk_works()
    if not full_disk:
        print(
            "update history: no user namespace for a small file system here; no session runs on a "
            "full disk")
    failed = []
    sessions = [0]
    lock = threading.Lock()

    def one(seed):
        s = Seed(tessaro, peers, os.path.join(work, str(seed)), seed, soak, full_disk)
        try:
            problems = s.play()
        except Exception:  # the seed fails, and says where; the others go on
            problems = ["the model stopped: " + traceback.format_exc()]
        finally:
            s.close()
        with lock:
            sessions[0] += s.sessions
            if not problems:
                shutil.rmtree(os.path.join(work, str(seed)), ignore_errors=True)
                return
            failed.append(seed)
            print("\n".join(s.failed_logs or s.logs[-3:]))
            for p in problems:
                print("FAIL: " + p)
            print("update history: seed %d failed; replay it with --seeds %d%s" % (
                seed, seed, " --soak" if soak else ""), flush=True)

    # Each seed has its own peer and folders: a few play at once.
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for done in [pool.submit(one, seed) for seed in seeds]:
            done.result()
    print("update history: %d of %d seeds held (%d sessions)%s" % (
        len(seeds) - len(failed), len(seeds), sessions[0], "; failed: %s" % sorted(failed)
        if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
