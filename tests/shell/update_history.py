"""A seeded model of a studio's weeks of hot updates: a history of publishes
(files added, changed and deleted, an asset moved to another path with
its bytes, an archive, a large file and many small ones, a corrected
publish of the same version, a rollback under a higher version, a lower
version, search paths moved, a version file out of step with the project
manifest, a server down answering 500) and the players who meet it (each
starting at a release, their sessions ended by a kill -9 at a random
moment or at a random byte of a transfer, or a quit at a random event, on
a full disk, offline, a waiting file lost between two starts). `plan(seed, soak)`
makes both from the seed; `Oracle` says, from the history alone, what each
start of a player must run and tell.

Every file of a release begins with a tag line that names it and its
revision; the game (`MAIN_JS`) reads every file its release lists before it
makes its manager and logs each tag, so the oracle sees which bytes each
read found."""

import io
import json
import random
import zipfile

from update_files import md5

# Where a release keeps main.js and logic.js, the search paths it lists
# (in order) and where a stale logic.js stands that the game must not read
# (None: nowhere): all at the top, or below one to three folders.
TOP = ("main.js", "logic.js", (), None)
FOLDERS = ("scripts", "src", "lib", "game/code", "patch")

# The longest name a folder holds (NAME_MAX): asset names reach it.
NAME_MAX = 255


def draw_layout(rng):
    """A layout as studios lay out their code: main.js and logic.js in any of
    the folders listed, and a stale logic.js in a folder after the one the
    game must take it from, so that only the listed order finds the right
    one."""
    if rng.random() < 0.3:
        return TOP
    folders = rng.sample(FOLDERS, rng.randint(1, 3))
    logic = rng.randrange(len(folders))
    decoy = None
    if logic + 1 < len(folders):
        decoy = folders[rng.randrange(logic + 1, len(folders))] + "/logic.js"
    return (rng.choice(folders) + "/main.js", folders[logic] + "/logic.js", tuple(folders), decoy)


def version_text(key):
    return ".".join(str(n) for n in key)

ARCHIVE = "pack.zip"

# The game: the same program in every release but for its tag. It reads
# what its release lists, then checks for an update and takes it, and
# after UPDATE_DONE restarts as the session's plan says.
MAIN_JS = r"""var mainTag = "%(tag)s";
require("logic.js");
(function () {
    var fu = jsb.fileUtils;
    var planText = fu.getStringFromFile(fu.getWritablePath() + "model-session.json");
    var plan = planText ? JSON.parse(planText) : {};
    function say(s) { cc.log("model: " + s); }
    var boot = parseInt(sys.localStorage.getItem("model-boot-" + plan.session) || "0", 10) + 1;
    sys.localStorage.setItem("model-boot-" + plan.session, String(boot));
    say("boot " + boot + " " + mainTag + " " + logicTag);
    for (var i = 0; i < files.length; ++i) {
        var text = fu.getStringFromFile(files[i]);
        var head = text ? text.split("\n")[0] : "(nothing)";
        say("read " + files[i] + " " + head);
    }
    var am = new cc.AssetsManager("res/project.manifest", fu.getWritablePath() + "update");
    am.retain();
    say("local " + am.getLocalManifest().getVersion());
    if (boot > 3) { say("end"); cc.director.end(); return; }
    var events = 0, asked = false, over = false;
    var listener = cc.EventListenerAssetsManager.create(am, function (e) {
        if (over) return;
        var code = e.getEventCode();
        ++events;
        if (code === 5 && !e.getMessage()) say("progress " + e.getAssetId());
        else say("event " + code + " " + e.getAssetId() + " " + e.getMessage());
        if (plan.quitAfter && events === plan.quitAfter) {
            over = true;
            say("quit");
            cc.director.end();
            return;
        }
        if (code === 3 && !asked) {
            asked = true;
            am.update();
        } else if (code === 8) {
            over = true;
            say("done");
            if (plan.restart === "vm") setTimeout(function () { __restartVM(); }, 10);
            else if (plan.restart === "game") cc.eventManager.dispatchCustomEvent("restartGame");
            else cc.director.end();
        } else if (code === 1 || code === 2 || code === 4 || code === 9 || code === 10) {
            over = true;
            say("end");
            cc.director.end();
        }
    });
    cc.Director.getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    am.checkUpdate();
})();
"""


def tagged(tag, size):
    """A text file of about `size` bytes whose first line is `tag`."""
    head = (tag + "\n").encode()
    body = (("%s filler\n" % tag) * (max(size - len(head), 0) // (len(tag) + 8) + 1)).encode()
    return head + body[: max(size - len(head), 0)]


def zipped(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name in sorted(entries):
            # A fixed date: the same entries give the same archive.
            z.writestr(zipfile.ZipInfo(name, (2024, 1, 1, 0, 0, 0)), entries[name])
    return out.getvalue()


class Release:
    """What one publish holds: its version and the content (the data files,
    the archive's entries, the layout), from which every file follows."""

    def __init__(self, version, data, entries, layout, tag, moved=None):
        self.version = version
        self.data = dict(data)          # asset key: bytes
        self.entries = dict(entries)    # archive entry: bytes
        self.layout = layout
        self.tag = tag                  # names main.js's and logic.js's revision
        self.moved = dict(moved or {})  # asset key: its path, where it is not the key

    def copy(self, version, tag=None):
        return Release(version, self.data, self.entries, self.layout, tag or self.tag, self.moved)

    def where(self, key):
        return self.moved.get(key, key)

    def reads(self):
        """What the game reads at a boot: each path and its tag line."""
        out = {self.where(k): data.split(b"\n", 1)[0].decode() for k, data in self.data.items()}
        out.update({name: data.split(b"\n", 1)[0].decode() for name, data in self.entries.items()})
        return out

    def published(self):
        """Every file the release publishes: path: bytes."""
        return {self.where(k): data for k, data in self.files().items()}

    def files(self):
        """Every asset the release publishes: key: bytes."""
        main_at, logic_at, _, decoy_at = self.layout
        names = sorted(self.reads())
        logic = ('var logicTag = "%s";\nvar files = %s;\n' % (self.tag, json.dumps(names))).encode()
        out = dict(self.data)
        out[main_at] = (MAIN_JS % {"tag": self.tag}).encode()
        out[logic_at] = logic
        if decoy_at:
            out[decoy_at] = b'var logicTag = "stale";\nvar files = [];\n'
        if self.entries:
            out[ARCHIVE] = zipped(self.entries)
        return out

    def manifest(self, base, package):
        files = self.files()
        assets = {}
        for name, data in sorted(files.items()):
            asset = {"md5": md5(data), "size": len(data)}
            if name in self.moved:
                asset["path"] = self.moved[name]
            if name == ARCHIVE:
                asset["compressed"] = True
            assets[name] = asset
        return {"version": self.version, "packageUrl": package,
                "remoteManifestUrl": base + "project.manifest",
                "remoteVersionUrl": base + "version.manifest",
                "assets": assets, "searchPaths": list(self.layout[2])}

    def md5s(self):
        """Each asset's MD5 and path: what makes it the same asset."""
        return {name: (md5(data), self.where(name)) for name, data in self.files().items()}


def version_key(text):
    return tuple(int(p) for p in text.split("."))


class History:
    """The releases a studio makes and the steps of its weeks: publishes
    (the version file and the project manifest each move on their own
    when they are out of step), the server going down and up, and the
    players' sessions."""

    def __init__(self, seed, soak):
        self.rng = random.Random(seed)
        self.soak = soak
        self.releases = []
        self.steps = []
        self.revision = 0
        # Components of one digit and of several, so that histories cross
        # from 9 to 10 and from 99 to 100.
        self.version = (1, self.rng.choice([0, 9, 10, 99]), self.rng.choice([0, 7, 8, 9, 98, 99]))
        self.kinds = []

    def tag(self, name):
        self.revision += 1
        return "%s#%d" % (name, self.revision)

    def small(self, name):
        """A data file: mostly a few hundred bytes, at times only its tag
        line, a block, a byte past a 64 KiB piece, or a few hundred KiB."""
        rng = self.rng
        size = rng.choice(
            [0, rng.randint(40, 400), rng.randint(40, 400), rng.randint(40, 400), 4096, 65537,
             rng.randint(1000, 300000)])
        return tagged(self.tag(name), size)

    def first(self):
        rng = self.rng
        data = {"data/f%02d.json" % i: self.small("data/f%02d.json" % i)
                for i in range(rng.randint(3, 6))}
        entries = {"pack/p%d.txt" % i: self.small("pack/p%d.txt" % i)
                   for i in range(rng.randint(1, 3))}
        return Release(version_text(self.version), data, entries, TOP, self.tag("code"))

    def edited(self, last, version):
        """The next release: some files added, changed and deleted, perhaps
        the archive changed, the layout moved, a large file or many."""
        rng = self.rng
        r = last.copy(version, self.tag("code"))
        names = sorted(r.data)
        for name in rng.sample(names, min(len(names), rng.randint(0, 2))):
            r.data[name] = self.small(name)
        for name in rng.sample(names, min(len(names) - 1, rng.randint(0, 1))):
            del r.data[name]
            r.moved.pop(name, None)
        if rng.random() < 0.2:
            # The same bytes under another path: a publish that changes
            # where an asset goes and not its MD5.
            name = rng.choice(sorted(r.data))
            r.moved[name] = "moved%d/%s" % (self.revision, name.rsplit("/", 1)[-1])
        for _ in range(rng.randint(0, 2)):
            self.revision += 1
            name = "data/n%d.json" % self.revision
            r.data[name] = self.small(name)
        if rng.random() < 0.3:
            name = self.long_name()
            r.data[name] = self.small(name)
        if rng.random() < 0.4:
            entries = sorted(r.entries)
            if entries and rng.random() < 0.6:
                name = rng.choice(entries)
            else:
                self.revision += 1
                name = "pack/q%d.txt" % self.revision
            r.entries[name] = self.small(name)
        if rng.random() < 0.4:
            r.layout = draw_layout(rng)
        if rng.random() < 0.15:
            # Many small files: as many as a large game's update lists in the
            # soak, a few dozen in the quick run.
            count = 3000 if self.soak else 30
            self.revision += 1
            for i in range(count):
                name = "many%d/m%04d.json" % (self.revision, i)
                r.data[name] = tagged("%s#%d" % (name, self.revision), 24)
        if rng.random() < 0.15:
            name = "big/large.bin"
            r.data[name] = tagged(self.tag(name), (24 << 20) if self.soak else (96 << 10))
        return r

    def long_name(self):
        """A data file's name near the file system's limit, at times in
        letters of several bytes each."""
        rng = self.rng
        self.revision += 1
        head = "%s%d-" % (rng.choice(["", "niveau-", "\u30ec\u30d9\u30eb-", "\u00e9t\u00e9_"]),
                          self.revision)
        length = rng.choice([120, 200, 232, 233, 242, 243, 250, NAME_MAX])
        fill = length - len(head.encode()) - len(".json")
        return "data/" + head + "x" * fill + ".json"

    def next_version(self):
        major, minor, patch = self.version
        if self.rng.random() < 0.75:
            patch += self.rng.choice([1, 1, 1, 2, 11])
        else:
            minor, patch = minor + self.rng.choice([1, 1, 10]), self.rng.choice([0, 1])
        self.version = (major, minor, patch)
        return version_text(self.version)

    def lower_version(self):
        """A version below the last one published; None when there is none."""
        major, minor, patch = self.version
        if patch > 0:
            return version_text((major, minor, self.rng.randint(max(0, patch - 11), patch - 1)))
        if minor > 0:
            return version_text((major, minor - 1, self.rng.randint(0, 120)))
        return None

    def build(self):
        rng = self.rng
        self.releases.append(self.first())
        count = rng.randint(8, 14) if self.soak else rng.randint(3, 5)
        for _ in range(count):
            last = self.releases[-1]
            kind = rng.choice(["edit", "edit", "edit", "corrected", "rollback", "lower"])
            if kind == "corrected":
                r = self.edited(last, last.version)
            elif kind == "rollback" and len(self.releases) > 1:
                r = rng.choice(self.releases[:-1]).copy(self.next_version())
            elif kind == "lower" and self.lower_version():
                r = self.edited(last, self.lower_version())
            else:
                kind = "edit"
                r = self.edited(last, self.next_version())
            self.kinds.append(kind)
            self.releases.append(r)
        return self


class Player:
    def __init__(self, name, start):
        self.name = name
        self.start = start  # the release its game folder ships


def plan(seed, soak=False, full_disk=True):
    """The history and the players of one seed: (history, players, steps).
    A step is ("publish", release index, "both" | "version" | "manifest"),
    ("down",), ("up",), ("scrub", player, which) or
    ("session", player, mode, restart, moment, byte)."""
    h = History(seed, soak).build()
    rng = h.rng
    tops = [i for i, r in enumerate(h.releases) if r.layout == TOP]
    players = []
    for n in range(rng.randint(5, 8) if soak else 2):
        players.append(Player("p%d" % n, 0 if n == 0 else rng.choice(tops)))
    modes = ["normal", "normal", "kill", "byte", "byte", "quit", "offline"] + (["full"]
                                                                               if full_disk else [])
    steps = []
    for index in range(len(h.releases)):
        if index and rng.random() < 0.25:
            # A CDN that has the new version file and not yet its manifest,
            # or the other way round, for a session or two.
            first = rng.choice(["version", "manifest"])
            steps.append(("publish", index, first))
            steps.append(("session", rng.choice(players).name, "normal", "vm", 0, 0))
        steps.append(("publish", index, "both"))
        if rng.random() < 0.15:
            steps.append(("down",))
            steps.append(("session", rng.choice(players).name, "normal", "end", 0, 0))
            steps.append(("up",))
        joined = [p for p in players if p.start <= index]
        for _ in range(rng.randint(1, 3) if soak else rng.randint(1, 2)):
            p = rng.choice(joined)
            if rng.random() < 0.2:
                # A waiting file lost between two starts (a damaged disk, a
                # cleaning tool): which one, by its place among them.
                steps.append(("scrub", p.name, rng.randint(0, 1 << 16)))
            # A moment among the first events of the session: in the check,
            # the download, the move or the restart.
            # A kill at a byte: of the request after the first `moment`
            # ones (the version file, the manifest, an asset), this byte.
            at = rng.choice([rng.randint(0, 400), rng.randint(0, 4000), rng.randint(0, 200000)])
            steps.append(("session", p.name, rng.choice(modes), rng.choice(["vm", "game", "end"]),
                          rng.randint(2, 40 if soak else 16), at))
    # Every player ends on a normal session: what it holds then is whole.
    for p in players:
        steps.append(("session", p.name, "normal", "end", 0, 0))
    return h, players, steps


class Oracle:
    """What a player's starts must show, from the history alone."""

    def __init__(self, player, release):
        self.player = player
        self.allowed = [release]    # what the next start may run
        self.installed = release
        self.verified = set()       # (asset, md5) told arrived since the last install

    def expected_end(self, served_version, served_manifest, reachable):
        """What the manager must end with for the installed release: "fail",
        "current" or "update"."""
        if not reachable:
            return "fail"
        mine = version_key(self.installed.version)
        if served_version is not None and version_key(served_version) <= mine:
            return "current"
        if version_key(served_manifest.version) <= mine:
            return "current"
        return "update"


def parse_boots(log):
    """The session's boots: each a dict of its tags, reads, local version
    and events (code, asset, message), and whether it said done or quit."""
    boots = []
    for raw in log.splitlines():
        if not raw.startswith("model: "):
            continue
        words = raw[len("model: "):].split(" ", 3)
        if words[0] == "boot":
            boots.append(
                {"main": words[2], "logic": words[3] if len(words) > 3 else "", "reads": {},
                 "local": None, "events": [], "done": False, "quit": False, "end": False,
                 "downloaded": []})
            continue
        if not boots:
            continue
        b = boots[-1]
        if words[0] == "read":
            b["reads"][words[1]] = " ".join(words[2:])
        elif words[0] == "local":
            b["local"] = words[1] if len(words) > 1 else ""
        elif words[0] == "event":
            code = int(words[1])
            asset = words[2] if len(words) > 2 else ""
            message = words[3] if len(words) > 3 else ""
            b["events"].append((code, asset, message))
            if code == 6:
                b["downloaded"].append(asset)
        elif words[0] in ("done", "quit", "end"):
            b[words[0]] = True
    return boots


def release_of(boot, candidates):
    """The candidate release whose main.js, logic.js and every file the
    boot read are the ones it lists; None when none is (a mix)."""
    for r in candidates:
        if boot["main"] == r.tag and boot["logic"] == r.tag and boot["reads"] == r.reads() and \
                boot["local"] == r.version:
            return r
    return None


def describe_boot(boot, candidates):
    """Where a boot differs from each candidate: a line for a report."""
    parts = []
    for r in candidates:
        wrong = sorted(n for n, t in r.reads().items() if boot["reads"].get(n) != t)
        extra = sorted(set(boot["reads"]) - set(r.reads()))
        parts.append("against %s (%s): main %s logic %s local %s; %d files differ %s%s" % (
            r.version, r.tag, boot["main"], boot["logic"], boot["local"], len(wrong),
            ", ".join("%s read %r" % (n, boot["reads"].get(n)) for n in wrong[:4]),
            (" extra %s" % extra[:4]) if extra else ""))
    return "; ".join(parts)
