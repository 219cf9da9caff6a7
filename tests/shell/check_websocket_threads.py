#!/usr/bin/env python3
"""WebSockets in the real `tessaro`, headless, against a loopback peer: a
socket's thread costs what it uses (a hundred sockets add a few MiB of
address space each, not a thread's default stack and a malloc arena), and
under an address cap every socket opens or says why (an error, then a close):
none stays connecting, the game does not abort. What a socket costs does not
grow with the process's descriptor limit (its library context's tables are
sized to its one connection).

    check_websocket_threads.py TESSARO DEMO_DIR PEERS_DIR WORK_DIR
"""

import os
import resource
import shutil
import subprocess
import sys
import time

from script_game import make_script_game, report, start_peer

# What one more socket may add to the process's address space: its thread's
# stack, its library context and buffers (measured: about 1.5 MiB).
MAX_SOCKET_BYTES = 4 << 20
SOCKETS = 100
# The descriptor limits the sockets are played under: a low one, and the
# highest this process may set. Tables sized to the limit take 16 bytes a
# descriptor (a poll entry and a lookup pointer), of which the library
# maps 4 or more (measured); 2 is the most a socket may grow by between the
# two, above the run-to-run spread of under 1.6.
LOW_DESCRIPTORS = 1024
GROWTH_PER_DESCRIPTOR = 2
DESCRIPTOR_RUNS = 3

MAIN_JS = """
var N = %d, open = 0, errors = 0, closed = 0, said = false;
function settle() {
    if (said || open + closed < N) return;
    said = true;
    cc.log("sockets: " + open + " open " + errors + " error " + closed + " closed");
}
for (var i = 0; i < N; ++i) {
    var w = new WebSocket("ws://127.0.0.1:%d/");
    w.onopen = function () { open++; settle(); };
    w.onerror = function () { errors++; };
    w.onclose = function () { closed++; if (open > 0 && !said) open--; settle(); };
}
"""


def vm_bytes(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
    return 0


def highest_descriptors():
    """The highest descriptor limit a child may be given: the hard limit,
    raised to the system's own where this process may raise it."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    try:
        with open("/proc/sys/fs/nr_open") as f:
            system = int(f.read())
        resource.setrlimit(resource.RLIMIT_NOFILE, (soft, system))
        hard = system
    except (OSError, ValueError):
        pass
    return hard


def sanitized(tessaro):
    """Whether tessaro runs under the address sanitizer, whose allocator maps
    memory in its own large steps: a socket's few KiB do not show there."""
    try:
        linked = subprocess.run(["ldd", tessaro], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, timeout=30).stdout
    except (OSError, subprocess.SubprocessError):
        return False
    return b"libasan" in linked


def play(tessaro, game, writable, address_cap=None, descriptors=LOW_DESCRIPTORS):
    """Plays the game until it says how its sockets settled: that line, the
    address space and resident bytes then, and the log."""
    def cap():
        if address_cap:
            resource.setrlimit(resource.RLIMIT_AS, (address_cap, address_cap))
        resource.setrlimit(resource.RLIMIT_NOFILE,
                           (descriptors, resource.getrlimit(resource.RLIMIT_NOFILE)[1]))

    args = [tessaro, "--resources", game, "--writable", writable, "--headless", "--frames",
            "100000"]
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            preexec_fn=cap)
    deadline = time.time() + 60
    log, line, vm, rss = [], None, 0, 0
    os.set_blocking(proc.stdout.fileno(), False)
    pending = b""
    while time.time() < deadline and line is None and proc.poll() is None:
        chunk = proc.stdout.read() or b""
        pending += chunk
        while b"\n" in pending:
            text, pending = pending.split(b"\n", 1)
            text = text.decode("utf-8", "replace")
            log.append(text)
            if text.startswith("sockets: "):
                line = text
                vm, rss = vm_bytes(proc.pid, "VmSize"), vm_bytes(proc.pid, "VmRSS")
        if not chunk:
            time.sleep(0.02)
    if proc.poll() is None:
        proc.kill()
    proc.wait()
    log.append((proc.stdout.read() or b"").decode("utf-8", "replace"))
    return line, vm, rss, proc.returncode, "\n".join(log)


def main():
    tessaro, _demo, peers, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    peer = start_peer(peers, "ws_raw_peer.py")
    problems, out = [], ""
    try:
        port = int(peer.stdout.readline())
        runs = {}
        for count in (1, SOCKETS + 1):
            game = os.path.join(work, "game%d" % count)
            make_script_game(game, MAIN_JS % (count, port))
            runs[count] = play(tessaro, game, os.path.join(work, "writable"))
            line, vm, rss, _code, out = runs[count]
            if line != "sockets: %d open 0 error 0 closed" % count:
                problems.append("%d sockets settled as %r" % (count, line))
        each = (runs[SOCKETS + 1][1] - runs[1][1]) // SOCKETS
        print("a socket adds %d KiB of address space and %d KiB resident" %
              (each >> 10, (runs[SOCKETS + 1][2] - runs[1][2]) // SOCKETS >> 10))
        if each > MAX_SOCKET_BYTES:
            problems.append("a socket adds %d bytes of address space (at most %d)"
                            % (each, MAX_SOCKET_BYTES))
        # The same sockets under the highest descriptor limit: each costs
        # what it cost under the low one (the median of a few runs of each,
        # as the allocator's own mappings move a little from run to run).
        high = highest_descriptors()
        if sanitized(tessaro):
            print(
                "the sanitizer's allocator hides a socket's tables: the descriptor row is left out")
        elif high >= 8 * LOW_DESCRIPTORS:
            game = os.path.join(work, "game%d" % (SOCKETS + 1))
            sizes = {}
            for descriptors in (LOW_DESCRIPTORS, high):
                played = [runs[SOCKETS + 1]] if descriptors == LOW_DESCRIPTORS else []
                while len(played) < DESCRIPTOR_RUNS:
                    played.append(play(tessaro, game, os.path.join(work, "writable"),
                                       descriptors=descriptors))
                for line, *_rest in played:
                    if line != "sockets: %d open 0 error 0 closed" % (SOCKETS + 1):
                        problems.append("under %d descriptors the sockets settled as %r"
                                        % (descriptors, line))
                sizes[descriptors] = sorted(vm
                                            for _line, vm, *_rest in played)[DESCRIPTOR_RUNS // 2]
            grown = (sizes[high] - sizes[LOW_DESCRIPTORS]) // SOCKETS
            print("under %d descriptors a socket adds %d KiB more" % (high, grown >> 10))
            if grown > GROWTH_PER_DESCRIPTOR * (high - LOW_DESCRIPTORS):
                problems.append("under %d descriptors a socket adds %d bytes more than under %d"
                                % (high, grown, LOW_DESCRIPTORS))
        else:
            print("the descriptor limit cannot be raised past %d here: its row is left out" % high)
        # Room for the sockets at half the bound each: each opens, or says
        # it got no room.
        cap = runs[1][1] + SOCKETS // 2 * MAX_SOCKET_BYTES
        line, _vm, _rss, code, out = play(tessaro, os.path.join(work, "game%d" % (SOCKETS + 1)),
                                          os.path.join(work, "writable"), cap)
        print("under a cap of %d MiB: %s" % (cap >> 20, line))
        if line is None:
            problems.append("under the cap the sockets never settled (status %s)" % code)
        else:
            words = line.split()
            opened, errors, closed = int(words[1]), int(words[3]), int(words[5])
            if opened + closed != SOCKETS + 1 or errors != closed:
                problems.append("under the cap: %r" % line)
    finally:
        peer.kill()
        peer.wait()
    return report(out, problems, "websocket threads check passed")


if __name__ == "__main__":
    sys.exit(main())
