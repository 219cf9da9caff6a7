#!/usr/bin/env python3
"""Many loopback hosts in one process, for the transfer schedules.

    crowd_peer.py [--hold N] [--trickle N] [--fail N] [--redirect N]
                  [--open BODY]... [--lifetime SECONDS]

Prints one JSON line: the ports of each kind, "target" (where every
redirect goes) and "control" (GET /stats there answers, by port, the most
socket.io handshakes each held at once). Then serves until killed or its
lifetime passes. A host of each kind, on its own port:
  hold      takes the request and never answers
  trickle   200 stating 1000 bytes, then one every 200 ms (the target too)
  fail      a port bound and not listening: its connections are refused
  redirect  302 to the target's /t
  open      a socket.io handshake answered with BODY (one port a --open,
            in order); its WebSocket upgrade held unanswered
"""

import json
import selectors
import socket
import sys
import time

TRICKLE_SECONDS = 0.2
HEAD = b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n"


def listener(listening=True):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    if listening:
        s.listen(64)
    s.setblocking(False)
    return s


def main(argv):
    counts = {"hold": 0, "trickle": 0, "fail": 0, "redirect": 0}
    bodies = []
    lifetime = 120.0
    words = iter(argv)
    for word in words:
        value = next(words, None)
        if value is None:
            sys.exit("crowd_peer.py: %s wants a value" % word)
        if word[2:] in counts:
            counts[word[2:]] = int(value)
        elif word == "--open":
            bodies.append(value)
        elif word == "--lifetime":
            lifetime = float(value)
        else:
            sys.exit("crowd_peer.py: unknown %s" % word)
    selector = selectors.DefaultSelector()
    kinds = {}  # listening socket -> (kind, body)
    ports = {kind: [] for kind in counts}
    ports["open"] = []
    fail = []
    for kind, count in counts.items():
        for _ in range(count):
            s = listener(kind != "fail")
            ports[kind].append(s.getsockname()[1])
            if kind == "fail":
                # Bound and not listening: refused, and the port stays out
                # of the system's hands (a closed one may come back as a
                # connection's own port, and connect to itself).
                fail.append(s)
            else:
                kinds[s] = (kind, None)
    for body in bodies:
        s = listener()
        ports["open"].append(s.getsockname()[1])
        kinds[s] = ("open", body.encode())
    target, control = listener(), listener()
    kinds[target] = ("trickle", None)
    kinds[control] = ("control", None)
    ports["target"] = target.getsockname()[1]
    ports["control"] = control.getsockname()[1]
    for s in kinds:
        selector.register(s, selectors.EVENT_READ, ("listen", s))
    print(json.dumps(ports), flush=True)

    trickling = set()
    handshakes, most = {}, {}
    redirect = ("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:%d/t\r\nContent-Length: 0\r\n"
                "Connection: close\r\n\r\n" % ports["target"]).encode()

    def drop(conn, state):
        selector.unregister(conn)
        trickling.discard(conn)
        if state.get("handshake"):
            handshakes[state["port"]] -= 1
        conn.close()

    end = time.time() + lifetime
    last = time.time()
    while time.time() < end:
        for key, _ in selector.select(TRICKLE_SECONDS / 2):
            what, obj = key.data if isinstance(key.data, tuple) else ("conn", key.data)
            if what == "listen":
                try:
                    conn, _ = obj.accept()
                except OSError:
                    continue
                conn.setblocking(False)
                kind, body = kinds[obj]
                state = {"kind": kind, "body": body, "port": obj.getsockname()[1], "got": b""}
                selector.register(conn, selectors.EVENT_READ, state)
                continue
            conn, state = key.fileobj, key.data
            try:
                data = conn.recv(65536)
            except OSError:
                data = b""
            if not data:
                drop(conn, state)
                continue
            if state.get("answered"):
                continue
            state["got"] += data
            if b"\r\n\r\n" not in state["got"]:
                continue
            state["answered"] = True
            path = state["got"].split(b" ", 2)[1] if b" " in state["got"] else b""
            kind = state["kind"]
            if path.startswith(b"/socket.io/") and b"websocket" not in path:
                state["handshake"] = True
                port = state["port"]
                handshakes[port] = handshakes.get(port, 0) + 1
                most[port] = max(most.get(port, 0), handshakes[port])
            try:
                if kind == "trickle":
                    conn.send(HEAD)
                    trickling.add(conn)
                elif kind == "redirect":
                    conn.send(redirect)
                    drop(conn, state)
                elif kind == "open" and b"websocket" not in path:
                    conn.send(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
                              % len(state["body"]) + state["body"])
                    drop(conn, state)
                elif kind == "control":
                    out = json.dumps({str(p): n for p, n in most.items()}).encode()
                    conn.send(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
                              % len(out) + out)
                    drop(conn, state)
            except OSError:
                drop(conn, state)
        if time.time() - last >= TRICKLE_SECONDS:
            last = time.time()
            for conn in list(trickling):
                try:
                    conn.send(b"x")
                except OSError:
                    pass


if __name__ == "__main__":
    main(sys.argv[1:])
