"""The watch every play of the shell checks' runner goes under: tessaro runs
under strace (its syscall filter, so only the traced calls stop it), and the
play fails when the process opened a path outside the game's folder, its
writable folder, its user data folder, what the check handed it on the
command line or by the engine's settings (TESSARO_CA_FILE), the engine's
files beside the program (its start-up scripts, its res/ folder, its plugin
libraries) and what the system's libraries read; or when the threads or
descriptors it holds as it ends pass what it held once the game's main.js
was opened by more than the engine's named pools.

MOSAIC_PLAY_WATCH=0 plays without the watch (a run under another tracer);
so does the sanitizers' run, whose leak checker cannot run under a tracer."""

import os
import re
import shutil
import tempfile

TREE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LIMITS = os.path.join(TREE, "engine", "foundation", "ContentBudget.h")

# What the system's libraries read: the loader, glibc's name service, the
# graphics stack, fonts, sound, TLS and time zones.
SYSTEM_PREFIXES = (
    "/usr/", "/lib/", "/lib64/", "/proc/", "/sys/", "/dev/dri/", "/dev/null", "/dev/tty",
    "/var/cache/fontconfig/", "/etc/ld.so.cache", "/etc/ld.so.preload", "/etc/nsswitch.conf",
    "/etc/passwd", "/etc/group", "/etc/host.conf", "/etc/hosts", "/etc/resolv.conf",
    "/etc/gai.conf", "/etc/services", "/etc/protocols", "/etc/localtime", "/etc/glvnd/",
    "/etc/fonts/", "/etc/ssl/", "/etc/openal/", "/etc/xdg/", "/etc/alsa/", "/etc/asound.conf",
    "/etc/drirc", "/etc/pulse/", "/etc/mime.types", "/etc/gtk-3.0/", "/etc/machine-id",
    "/etc/timezone", "/etc/pki/", "/etc/crypto-policies/", "/etc/gss/", "/etc/ca-certificates",
    "/etc/gnutls/", "/etc/ssh/", "/etc/mtab",
    # SQLite seeds its randomness here (the store's journal names).
    "/dev/urandom", "/dev/random",
)

OPEN_CALLS = ("open", "openat", "openat2", "creat")
# Calls that make a descriptor, and those that end one.
DESCRIPTOR_CALLS = OPEN_CALLS + (
    "socket", "socketpair", "accept", "accept4", "pipe", "pipe2", "dup", "dup2", "dup3",
    "eventfd", "eventfd2", "epoll_create", "epoll_create1", "timerfd_create", "signalfd",
    "signalfd4", "inotify_init", "inotify_init1", "memfd_create", "pidfd_open")
TRACED = DESCRIPTOR_CALLS + ("close", "clone", "clone3", "fork", "vfork", "exit_group")

EXITED = re.compile(r"^(\d+)\s+\+\+\+ (?:exited|killed)")
LINE = re.compile(r"^(\d+)\s+(?:<\.\.\. (\w+) resumed>|(\w+)\()(.*)$")
RESULT = re.compile(r"\)\s+=\s+(-?\d+)(?:<[^>]*>)?(?:\s.*)?$")
CLONE_RESULT = re.compile(r"=\s+(\d+)\s*$")
# The folder a name given to openat and openat2 is taken from: AT_FDCWD or a
# descriptor.
AT_DIRECTORY = re.compile(r"\s*(AT_FDCWD|\d+),")
# What the engine reads beside the program (tessaro's folder): its start-up
# scripts, a store build's res/ folder and its plugin libraries; the rest of a
# build folder (the tests' own work among it) is outside.
PROGRAM_FOLDERS = ("startup-scripts", "res", "../lib", "../share")
PLUGIN_LIBRARY = re.compile(r"^libmosaic_\w+\.so(\.\d+)*$")
# The engine's settings that name a file it reads.
FILE_SETTINGS = ("TESSARO_CA_FILE",)


def named_pools():
    """The threads the engine keeps whatever a game does (the constants named
    kMost...Threads beside the transfer engine's one thread), and a
    descriptor pair (a wake-up pipe or event and a socket) for each."""
    with open(LIMITS) as f:
        text = f.read()
    threads = 1 + sum(int(n) for n in re.findall(
        r"constexpr size_t kMost\w*Threads = (\d+);", text)
        if n != "32")  # the GL driver's threads, there from the start
    return threads, 2 * threads


def available(env=None):
    """Whether plays go under the watch: strace is there, it is not turned
    off, and no leak checker runs (LeakSanitizer does not work under a
    tracer: the sanitizers' run checks memory, the main run files)."""
    env = env if env is not None else os.environ
    if "detect_leaks=0" not in env.get("ASAN_OPTIONS", "detect_leaks=0"):
        return False
    return env.get("MOSAIC_PLAY_WATCH", "1") != "0" and shutil.which("strace") is not None


def wrap(args, trace):
    """The command line that plays args under the watch, its trace in trace."""
    return ["strace", "-f", "-q", "--seccomp-bpf", "-e", "trace=" + ",".join(TRACED),
            "-e", "signal=none", "-o", trace] + list(args)


class Trace:
    """What a play's trace says: the paths opened, and the threads and
    descriptors held when main.js was opened and as the process ended."""

    def __init__(self, path, cwd, main_js):
        self.opened = []
        self.start = None
        self.end = None
        threads = {None}
        descriptors = {0, 1, 2}
        pending = {}
        main_pid = None
        # The folders the process's descriptors name, per process (its
        # threads share one table; a child process starts with a copy).
        self.tables = {}
        with open(path, errors="replace") as f:
            for raw in f:
                gone = EXITED.match(raw)
                if gone:
                    threads.discard(gone.group(1))
                    continue
                m = LINE.match(raw.rstrip("\n"))
                if not m:
                    continue
                pid, resumed, call, rest = m.group(1), m.group(2), m.group(3), m.group(4)
                if main_pid is None:
                    main_pid = pid
                    threads = {pid}
                if raw.rstrip().endswith("<unfinished ...>"):
                    pending[pid] = (call, rest)
                    continue
                if resumed:
                    call0, rest0 = pending.pop(pid, (resumed, ""))
                    call, rest = call0, rest0 + rest
                if call == "exit_group" and self.end is None:
                    self.end = (len(threads), len(descriptors))
                    continue
                self._event(pid, call, rest, cwd, main_js, threads, descriptors)
        if self.end is None:
            self.end = (len(threads), len(descriptors))

    def _table(self, pid):
        return self.tables.setdefault(pid, {})

    def _event(self, pid, call, rest, cwd, main_js, threads, descriptors):
        if call in ("clone", "clone3", "fork", "vfork"):
            r = CLONE_RESULT.search(rest)
            if r and "CLONE_THREAD" in rest:
                threads.add(r.group(1))
            if r:
                table = self._table(pid)
                self.tables[r.group(1)] = table if "CLONE_THREAD" in rest else dict(table)
            return
        r = RESULT.search(rest)
        if call == "exit_group" or not r:
            return
        value = int(r.group(1))
        if value < 0:
            return
        if call == "close":
            fd = re.match(r"\s*(\d+)", rest)
            if fd:
                descriptors.discard(int(fd.group(1)))
            return
        if call in ("pipe", "pipe2", "socketpair"):
            for fd in re.findall(r"\[(\d+), (\d+)\]", rest)[:1]:
                descriptors.update(int(x) for x in fd)
            return
        if call in DESCRIPTOR_CALLS:
            descriptors.add(value)
        if call in OPEN_CALLS:
            name = re.search(r'"((?:[^"\\]|\\.)*)"', rest)
            if not name:
                return
            path = name.group(1)
            if not path.startswith("/"):
                # A name under a descriptor's folder (a folder walked by
                # openat) is taken from that folder, not the working one.
                base = cwd
                at = AT_DIRECTORY.match(rest) if call in ("openat", "openat2") else None
                if at and at.group(1) != "AT_FDCWD":
                    base = self._table(pid).get(int(at.group(1)))
                    if base is None:
                        self.opened.append(("<descriptor %s>/%s" % (at.group(1), path), False))
                        return
                path = os.path.join(base, path)
            path = os.path.normpath(path)
            self._table(pid)[value] = path
            self.opened.append((path, "O_DIRECTORY" in rest))
            if self.start is None and path == main_js:
                self.start = (len(threads), len(descriptors))


def _real(path):
    return os.path.realpath(path).rstrip("/") + "/"


def _inside(path, roots):
    """Whether the path, its links followed, is below one of the roots."""
    real = os.path.realpath(path) + "/"
    return any(real.startswith(root) for root in roots)


def problems(trace_path, cwd, tessaro, game, writable, extra, env):
    """The watch's findings over one play, each a line; empty when it held."""
    game = os.path.abspath(game)
    main_js = os.path.normpath(os.path.join(game, "main.js"))
    trace = Trace(trace_path, cwd, main_js)
    env = env if env is not None else os.environ
    program = os.path.dirname(os.path.abspath(tessaro))
    roots = [_real(game), _real(writable)]
    roots += [_real(os.path.join(program, folder)) for folder in PROGRAM_FOLDERS]
    for key in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"):
        if env.get(key):
            roots.append(_real(env[key]))
    for key in FILE_SETTINGS:
        if env.get(key):
            roots.append(_real(env[key]))
    home = env.get("HOME")
    if home:
        for below in (".cache", ".config", ".local/share/tessaro", ".alsoftrc", ".fonts",
                      ".fontconfig", ".local/share/fonts", ".asoundrc", ".drirc"):
            roots.append(_real(os.path.join(home, below)))
    for arg in extra:
        if os.path.isabs(str(arg)) or os.path.exists(str(arg)):
            roots.append(_real(os.path.abspath(str(arg))))
    found = []
    seen = set()
    for path, folder in trace.opened:
        if path in seen:
            continue
        seen.add(path)
        if path.startswith(SYSTEM_PREFIXES) or _inside(path, roots):
            continue
        if os.path.realpath(path) == os.path.realpath(tessaro) or (
                os.path.dirname(path) == program and PLUGIN_LIBRARY.match(os.path.basename(path))):
            continue
        # The folders above the allowed ones, walked to make or find them.
        if folder and any(root.startswith(path.rstrip("/") + "/") for root in roots):
            continue
        found.append("watch: the process opened %s, outside the game's folders" % path)
    threads, descriptors = named_pools()
    if trace.start is not None:
        for what, i, pool in (("threads", 0, threads), ("descriptors", 1, descriptors)):
            if trace.end[i] > trace.start[i] + pool:
                found.append("watch: %d %s held as the process ended, past the %d held once "
                             "main.js was opened and the %d of the engine's named pools"
                             % (trace.end[i], what, trace.start[i], pool))
    return found


def watched(args, tessaro, game, writable, extra, env, run):
    """Runs run(command) for the play under the watch when it is available:
    run's result, and the watch's findings (empty without a watch)."""
    if not available(env):
        return run(args), []
    handle, trace = tempfile.mkstemp(prefix="play-watch-", suffix=".trace")
    os.close(handle)
    try:
        result = run(wrap(args, trace))
        return result, problems(trace, os.getcwd(), tessaro, game, writable, extra, env)
    finally:
        os.unlink(trace)
