#!/usr/bin/env python3
"""The malloc arenas of the real `tessaro`, headless, with sixteen
WebSockets (each a thread) open to a loopback peer: the shell bounds the
arenas its threads share to two under an address-space limit (each arena
holds 64 MiB of address space) and four otherwise. A library preloaded into
the process says how many it made as it ends.

    check_malloc_arenas.py TESSARO DEMO_DIR PEERS_DIR PROBE_LIBRARY WORK_DIR
"""

import os
import resource
import shutil
import subprocess
import sys

from script_game import make_script_game, report, start_peer

SOCKETS = 16
# Far above what the game needs: only that there is a limit counts.
ADDRESS_SPACE = 8 << 30

MAIN_JS = """
var open = 0, sockets = [];
for (var i = 0; i < %d; ++i) {
    var w = new WebSocket("ws://127.0.0.1:%d/");
    w.onopen = function () { if (++open == %d) cc.log("arena check: all sockets open"); };
    sockets.push(w);
}
"""


def play(tessaro, game, writable, probe, limit):
    def cap():
        if limit:
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    env = {k: v for k, v in os.environ.items() if k not in ("MALLOC_ARENA_MAX", "GLIBC_TUNABLES")}
    env["LD_PRELOAD"] = probe
    args = [tessaro, "--resources", game, "--writable", writable, "--headless", "--frames", "180"]
    run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                         timeout=60, preexec_fn=cap)
    out = run.stdout.decode("utf-8", "replace")
    arenas = [line for line in out.splitlines() if line.startswith("malloc arenas: ")]
    return run.returncode, out, int(arenas[-1].split()[2]) if arenas else None


def main():
    tessaro, _demo, peers, probe, work = sys.argv[1:6]
    shutil.rmtree(work, ignore_errors=True)
    peer = start_peer(peers, "ws_raw_peer.py")
    problems, logs = [], []
    try:
        port = int(peer.stdout.readline())
        game = os.path.join(work, "game")
        make_script_game(game, MAIN_JS % (SOCKETS, port, SOCKETS))
        for name, limit, wanted in (("under an address-space limit", ADDRESS_SPACE, 2),
                                    ("without a limit", None, 4)):
            code, out, arenas = play(tessaro, game, os.path.join(work, "writable"), probe, limit)
            logs.append("--- %s (status %d)\n%s" % (name, code, out[-3000:]))
            print("%s: %s malloc arenas" % (name, arenas))
            if code != 0:
                problems.append("%s: exit status %d" % (name, code))
            if "arena check: all sockets open" not in out:
                problems.append("%s: the sockets did not all open" % name)
            if arenas != wanted:
                problems.append("%s: %s malloc arenas, not %d" % (name, arenas, wanted))
    finally:
        peer.kill()
        peer.wait()
    return report("\n".join(logs), problems, "malloc arena check passed")


if __name__ == "__main__":
    sys.exit(main())
