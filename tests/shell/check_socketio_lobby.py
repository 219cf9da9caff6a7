#!/usr/bin/env python3
"""Plays the lobby main.js that README.md shows under "What a socket.io game
meets", taken from the README itself, in the real `tessaro` headless (in
real time and with --fixed-step) against a socket.io 1.7.4 server on the
loopback that announces a 1,000 ms ping interval and a 500 ms timeout. The
game joins and hears the players; the server is stopped (SIGSTOP, as a
network cut looks to a client): the game hears "disconnect" within the
heartbeat's limit, with the line saying why; the server runs again: the game
joins again by itself.

    check_socketio_lobby.py TESSARO DEMO PEERS README NPM_DIR WORK_DIR
"""

import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

from script_game import make_script_game, readme_js_block

SECTION = "### What a socket.io game meets"
HEARTBEAT = "1000,500"
SILENCE_SECONDS = 1.5
# A frame, the pipe and a loaded machine beside the limit.
TOLD_MARGIN_SECONDS = 1.0
# The last thing the server said (its answer to a heartbeat) came at most a
# heartbeat before it was stopped.
EARLIEST_SECONDS = SILENCE_SECONDS - 1.0
STEP_SECONDS = 20
MODES = (("real_time", []), ("fixed_step", ["--fixed-step"]))


class Lines:
    """A process's output lines as they come, each with when it came."""

    def __init__(self, stream):
        self.seen = []
        self._queue = queue.Queue()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for raw in iter(stream.readline, b""):
            self._queue.put((time.monotonic(), raw.decode("utf-8", "replace").rstrip("\n")))
        self._queue.put((time.monotonic(), None))

    def wait(self, text, count=1, seconds=STEP_SECONDS):
        """The time the count-th line holding text came, or None."""
        deadline = time.monotonic() + seconds
        while True:
            found = [t for t, line in self.seen if line is not None and text in line]
            if len(found) >= count:
                return found[count - 1]
            left = deadline - time.monotonic()
            if left <= 0 or (self.seen and self.seen[-1][1] is None):
                return None
            try:
                self.seen.append(self._queue.get(timeout=left))
            except queue.Empty:
                return None

    def text(self):
        return "\n".join(line for _, line in self.seen if line is not None)


def start_server(peers, npm):
    server = subprocess.Popen(["node", os.path.join(peers, "sio_peer.js"), npm, HEARTBEAT],
                              stdout=subprocess.PIPE)
    port = server.stdout.readline().decode().strip()
    return server, int(port) if port.isdigit() else 0


def play(tessaro, peers, npm, lobby_js, root, extra, told_after):
    problems = []
    server, port = start_server(peers, npm)
    game_proc = None
    try:
        if not port:
            return ["the socket.io server did not start"], ""
        shutil.rmtree(root, ignore_errors=True)
        game = os.path.join(root, "game")
        make_script_game(game, lobby_js.replace("127.0.0.1:3000", "127.0.0.1:%d" % port))
        env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(root, "xdg"))
        game_proc = subprocess.Popen(
            [tessaro, "--resources", game, "--writable", os.path.join(root, "writable"),
             "--headless", "--frames", "100000000"] + extra,
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        lines = Lines(game_proc.stdout)
        if lines.wait("lobby: 1 players: ann") is None:
            return ["the game did not join and hear the players"], lines.text()
        stopped = time.monotonic()
        server.send_signal(signal.SIGSTOP)
        told = lines.wait("lobby: the link ended")
        if told is None:
            problems.append("the game was not told the link ended within %d s" % STEP_SECONDS)
        else:
            after = told - stopped
            told_after.append(after)
            if not EARLIEST_SECONDS <= after <= SILENCE_SECONDS + TOLD_MARGIN_SECONDS:
                problems.append("told %.2f s after the server stopped, its limit %.1f s" %
                                (after, SILENCE_SECONDS))
            if lines.wait("said nothing for", seconds=0) is None:
                problems.append("no line says the server was silent")
        server.send_signal(signal.SIGCONT)
        if lines.wait("lobby: joined as ann", count=2) is None or \
                lines.wait("lobby: 1 players: ann", count=2) is None:
            problems.append("the game did not join again once the server ran")
        errors = [l for _, l in lines.seen if l and re.search(r"\.js:\d+:", l)]
        if errors:
            problems.append("script errors %r" % errors)
        return problems, lines.text()
    finally:
        for proc in (game_proc, server):
            if proc is None:
                continue
            if proc is server:
                proc.send_signal(signal.SIGCONT)
            proc.kill()
            proc.wait(timeout=30)


def main():
    tessaro, _demo, peers, readme, npm, work = sys.argv[1:7]
    lobby_js = readme_js_block(readme, SECTION)
    if not lobby_js:
        print("FAIL: README.md shows no js block under %r" % SECTION)
        return 1
    try:
        subprocess.run(["sh", os.path.join(peers, "install_npm.sh"), npm], check=True, timeout=300)
    except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
        print("FAIL: the socket.io server could not be installed: %s" % e)
        return 1
    failed = False
    told_after = []
    for name, extra in MODES:
        problems, log = play(tessaro, peers, npm, lobby_js, os.path.join(work, name), extra,
                             told_after)
        if problems:
            failed = True
            print("---- %s ----\n%s" % (name, log))
            for p in problems:
                print("FAIL: %s: %s" % (name, p))
    if failed:
        return 1
    print("socket.io lobby: the README's lobby joins, is told its silent server within the "
          "heartbeat (%s s after it stopped), and joins again" %
          ", ".join("%.2f" % t for t in told_after))
    return 0


if __name__ == "__main__":
    sys.exit(main())
