#!/usr/bin/env python3
"""The npm test peers' install (tests/network/peers/install_npm.sh) ends by
itself without a route to the registry: against a registry on the loopback
that accepts and never answers, and one that refuses, it stops within its
bound, says in one line what is missing, exits 77 (the cases that need the
peers skip on it) and leaves no process behind; an install already made is
found at once.

    check_npm_install_bound.py TESSARO DEMO_DIR PEERS_DIR WORK_DIR
"""

import os
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time

BOUND = 3
# What the script may take past its bound: timeout's grace before KILL
# (5 s) and a start of npm on a slow machine.
SLACK = 20


def silent_registry():
    """A loopback listener that takes connections and never answers: its
    port, and the sockets it holds."""
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(64)
    held = []

    def accept():
        while True:
            try:
                held.append(server.accept()[0])
            except OSError:
                return

    threading.Thread(target=accept, daemon=True).start()
    return server.getsockname()[1], server, held


def refused_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()  # nothing listens there now
    return port


def run(script, folder, env):
    started = time.monotonic()
    run = subprocess.Popen(["sh", script, folder], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           env=env,
                           start_new_session=True)
    try:
        out, err = run.communicate(timeout=BOUND + SLACK)
    except subprocess.TimeoutExpired:
        os.killpg(run.pid, signal.SIGKILL)
        run.communicate()
        return None, "", time.monotonic() - started, True
    try:
        os.killpg(run.pid, 0)
        left = True
        os.killpg(run.pid, signal.SIGKILL)
    except ProcessLookupError:
        left = False
    return run.returncode, (out + err).decode("utf-8", "replace"), time.monotonic() - started, left


def main():
    _tessaro, _demo, peers, work = sys.argv[1:5]
    script = os.path.join(peers, "install_npm.sh")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    port, server, _held = silent_registry()
    rows = [
        # name, registry, the folder made installed first, status, words
        ("registry_that_never_answers", "http://127.0.0.1:%d/" % port, False, 77,
         "did not end within %d s" % BOUND),
        ("registry_that_refuses", "http://127.0.0.1:%d/" % refused_port(), False, 77,
         "are not installed"),
        ("installed_before", "http://127.0.0.1:%d/" % port, True, 0, ""),
    ]
    failed = 0
    for name, registry, installed, status, words in rows:
        folder = os.path.join(work, name)
        os.makedirs(folder)
        if installed:
            open(os.path.join(folder, ".installed"), "w").close()
        env = dict(os.environ, MOSAIC_NPM_INSTALL_SECONDS=str(BOUND), npm_config_registry=registry,
                   npm_config_cache=os.path.join(work, name + "-cache"),
                   npm_config_update_notifier="false")
        for proxy in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "npm_config_proxy",
                      "npm_config_https_proxy"):
            env.pop(proxy, None)
        code, said, seconds, left = run(script, folder, env)
        lines = [line for line in said.splitlines() if line.strip()]
        problems = []
        if code is None:
            problems.append("did not end within %d s" % (BOUND + SLACK))
        elif code != status:
            problems.append("exit status %s, not %d" % (code, status))
        if left:
            problems.append("left a process behind")
        if words and (len(lines) != 1 or words not in lines[0]):
            problems.append("said %r, not one line with %r" % (said, words))
        if not words and lines:
            problems.append("said %r" % said)
        if installed and seconds > 2:
            problems.append("took %.1f s to find the install in place" % seconds)
        print("npm install bound: %s: %s (%.1f s)%s" % (
            name, "FAIL" if problems else "ok", seconds, ": " + "; ".join(problems)
            if problems else ""))
        failed += bool(problems)
    server.close()
    print("%d passed, %d failed" % (len(rows) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
