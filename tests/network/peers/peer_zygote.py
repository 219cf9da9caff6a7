#!/usr/bin/env python3
"""Starts the loopback peers of one test process at the cost of a fork.

A test binary starts hundreds of peers, and each new interpreter spends
about 80 ms importing what a peer needs (the HTTP server, TLS) before it
prints its port. This process imports it once and forks a peer for each
request, so that each still runs alone, in a process of its own with its own
state, as if started by itself.

    peer_zygote.py FD

FD is one end of a SOCK_SEQPACKET socket pair. Each message is the folder
the peer runs in, its script and its arguments, NUL-separated, with one
descriptor beside it: the peer's standard output. The answer is the peer's process id, or "-1 WHY".
The zygote ends when the other end closes (its test process ended); the
peers it made end as they would have (their lifetimes, or killed by the
test).
"""
import os
import runpy
import signal
import socket
import sys
import traceback

# What the peers import: loaded once, shared by every fork.
import base64, hashlib, json, select, selectors, ssl, struct, threading, time  # noqa: E401,F401
import urllib.parse  # noqa: F401
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer  # noqa: F401


def run_peer(folder, argv, out):
    """In the forked child: becomes the peer named by argv, never returns."""
    code = 1
    try:
        os.setpgid(0, 0)
        os.chdir(folder)
        signal.signal(signal.SIGCHLD, signal.SIG_DFL)
        os.dup2(out, 1)
        os.close(out)
        sys.argv = argv
        sys.path[0] = os.path.dirname(os.path.abspath(argv[0]))
        runpy.run_path(argv[0], run_name="__main__")
        code = 0
    except SystemExit as end:
        if end.code is None or isinstance(end.code, int):
            code = end.code or 0
        else:
            print(end.code, file=sys.stderr)
    except BaseException:  # noqa: B902 - a peer's fault is said, as its own start would
        traceback.print_exc()
    finally:
        try:
            sys.stdout.flush()
            sys.stderr.flush()
        finally:
            os._exit(code)


def main():
    if len(sys.argv) != 2:
        sys.exit("peer_zygote.py: usage: FD")
    control = socket.socket(fileno=int(sys.argv[1]))
    # Peers are reaped by the kernel: the test waits for their end itself.
    signal.signal(signal.SIGCHLD, signal.SIG_IGN)
    while True:
        try:
            message, fds, _flags, _address = socket.recv_fds(control, 1 << 16, 1)
        except (ConnectionError, OSError):
            return
        if not message:
            return
        words = [word.decode() for word in message.split(b"\0")]
        folder, argv = words[0], words[1:]
        if len(fds) != 1 or not argv or not argv[0]:
            for fd in fds:
                os.close(fd)
            control.send(b"-1 a request names a script and brings one descriptor")
            continue
        sys.stdout.flush()
        sys.stderr.flush()
        try:
            pid = os.fork()
        except OSError as error:
            os.close(fds[0])
            control.send(("-1 %s" % error).encode())
            continue
        if pid == 0:
            control.close()
            run_peer(folder, argv, fds[0])
        os.close(fds[0])
        control.send(str(pid).encode())


if __name__ == "__main__":
    main()
