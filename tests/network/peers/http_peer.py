#!/usr/bin/env python3
"""Loopback HTTP(S) peer for the network tests.

Prints its port on the first line of stdout, then serves until killed or
until --lifetime seconds have passed. Endpoints:
  /hello            200 "hello"
  /missing          404 with a body
  /echo             JSON of method, path, headers and body (base16)
  /mirror           the request's body as the answer's body, byte for byte
  /endless          a chunked body that never ends (until the client goes)
  /huge?n=N         states a Content-Length of N (default 4 GiB), sends
                    nothing more and holds the connection; &code=C answers
                    with status C instead of 200, and at once
  /slow?ms=N        waits N ms, then answers the path
  /redirect         302 to /hello
  /redirect?to=URL  302 to URL
  /setcookie?c=...  answers with one Set-Cookie header per c
  /stats            JSON: the most file and slow requests in flight at once, Range
                    headers seen, every request's method, path and body
                    (base16)
  /down?code=C      every later /files/ request answers C (a server down);
                    code=0 serves the files again
  /hold?skip=K&at=N the /files/ request after the next K gets the first N
                    bytes of its body, then the connection is held (skip=-1
                    holds none); /hold answers the path held since, or nothing
  /trickle?ms=N     200 stating 1000 bytes, one every N ms (default 500)
  /silent           reads the request and never answers
  /close            closes the connection without an answer
  /reset            resets the connection (RST) without an answer
  /socket.io/...    404, logged (a handshake to no socket.io server); after
                    /siomode?m=trickle, trickled as /trickle is; after
                    /siomode?m=open&body=TEXT, the handshake answered with
                    TEXT and the WebSocket upgrade held unanswered
  /log              JSON: "now" and, for every request to the paths above
                    and /slow, its path, when it came and when its
                    connection ended (null while open), in seconds of the
                    wall clock
Any method is served (HEAD answers without a body).
  /files/~TOKEN/... the same as /files/..., its request marked with TOKEN in
                    /stats (who asked, whenever the request comes)
  /files/NAME       NAME below --root, honouring "Range: bytes=N-" under
                    If-Range (the file's ETag, made of its time and
                    length, or its Last-Modified; another gets it whole);
                    ?delay=ms waits before the body, ?stall=1 sends half and stops
  /as/MODES/NAME    NAME below --root served as MODES (comma-separated) say:
                    cut1 the first request gets half the body, then the
                    connection closes; norange answers every request with
                    the whole file (200); range416 answers a request with
                    a Range with 416 (not satisfiable); flood1 the first request gets no
                    length, the file and then up to 4 MiB more; MODE@END
                    holds only for the names ending in END; nolength every
                    request gets the file with no length, then the connection
                    closes; missing1 the
                    first request gets 404; half2 the second request gets
                    the first half of the body as a whole answer; hold every
                    request gets half the body, then the connection is held
                    (as ?stall=1); noetag sends no ETag; lastmod sends a
                    Last-Modified of the file's time and no ETag;
                    badrange answers a range with 206 and the whole file;
                    weak sends its ETag weak (W/) beside a Last-Modified;
                    moved answers 302, with an ETag of its own, to the
                    same path and query without the mode moved; movedlm
                    the same with a Last-Modified of its own
"""
# Peers start by the hundred in a test run: argparse and ssl (only for
# --cert) are left out of the start, a third of its time.
import json, os, sys, threading, time, urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

lock = threading.Lock()
log = []  # {"path", "start", "end"} of the paths that hold
state = {"inflight": 0, "max_inflight": 0, "ranges": [], "if_ranges": [], "requests": [], "down": 0,
         "hold": None,
         "held": None}
served = {}  # /as/ path -> requests seen


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body leave in two writes: with Nagle's algorithm on, a
    # keep-alive client's next request waits out a delayed acknowledgement
    # (40 ms on Linux) behind every answer.
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def handle(self):
        # A client that stops reading (a body past its limit), or is killed
        # in the middle of a TLS record, is no fault here.
        try:
            super().handle()
        except OSError:
            pass

    def reply(self, code, body, headers=None, reason=None):
        self.send_response(code, reason)
        for k, v in (headers or []):
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def __getattr__(self, name):
        # do_PATCH, do_OPTIONS, do_Patch, do_PROPFIND: every method is served.
        if name.startswith("do_"):
            return self.handle_any
        raise AttributeError(name)

    def handle_any(self):
        token = ""
        if self.path.startswith("/files/~"):
            # /files/~TOKEN/NAME is /files/NAME, its request marked TOKEN.
            token, _, rest = self.path[len("/files/~"):].partition("/")
            self.path = "/files/" + rest
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        with lock:
            state["requests"].append(
                dict({"method": self.command, "path": self.path, "body": body.hex()},
                     **({"token": token} if token else {})))
        if url.path == "/hello":
            return self.reply(200, b"hello", [("Content-Type", "text/plain"), ("X-Peer", "one")])
        if url.path == "/missing":
            return self.reply(404, b"no such page", [("Content-Type", "text/plain")])
        if url.path == "/echo":
            out = {"method": self.command, "path": self.path,
                   "headers": [[k, v] for k, v in self.headers.items()], "body": body.hex()}
            return self.reply(200, json.dumps(out).encode(), [("Content-Type", "application/json")])
        if url.path == "/mirror":
            return self.reply(200, body, [("Content-Type", "text/plain; charset=utf-8")])
        if url.path == "/endless":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            chunk = b"x" * 65536
            framed = b"%x\r\n" % len(chunk) + chunk + b"\r\n"
            end = time.time() + 60
            try:
                while time.time() < end:
                    self.wfile.write(framed)
            except OSError:
                pass
            self.close_connection = True
            return
        if url.path == "/huge":
            code = int(query.get("code", ["200"])[0])
            self.send_response(code)
            self.send_header("Content-Length", query.get("n", [str(4 << 30)])[0])
            self.end_headers()
            self.wfile.flush()
            if self.command != "HEAD" and code == 200:
                time.sleep(30)
            self.close_connection = True
            return
        if url.path in ("/trickle", "/silent", "/close", "/reset"):
            return self.hold(url, query)
        if url.path == "/siomode":
            with lock:
                state["sio"] = query.get("m", [""])[0]
                state["sio_body"] = query.get("body", [""])[0]
            return self.reply(200, b"ok")
        if url.path.startswith("/socket.io/") and state.get("sio") == "trickle":
            return self.hold(url, query, "/trickle")
        if url.path.startswith("/socket.io/") and state.get("sio") == "open":
            # The handshake answered with the open packet set, its
            # WebSocket's upgrade never.
            if "websocket" in self.path:
                return self.hold(url, query, "/silent")
            with lock:
                log.append({"path": self.path, "start": time.time(), "end": time.time()})
            return self.reply(200, state["sio_body"].encode())
        if url.path.startswith("/socket.io/"):
            # A socket.io handshake, logged when it came; no such server here.
            with lock:
                log.append({"path": self.path, "start": time.time(), "end": time.time()})
            return self.reply(404, b"no socket.io here")
        if url.path == "/log":
            with lock:
                out = json.dumps({"now": time.time(), "log": log}).encode()
            return self.reply(200, out, [("Content-Type", "application/json")])
        if url.path == "/slow":
            entry = {"path": self.path, "start": time.time(), "end": None}
            with lock:
                log.append(entry)
                state["inflight"] += 1
                state["max_inflight"] = max(state["max_inflight"], state["inflight"])
            time.sleep(int(query.get("ms", ["200"])[0]) / 1000.0)
            with lock:
                state["inflight"] -= 1
            try:
                return self.reply(200, self.path.encode())
            finally:
                entry["end"] = time.time()
        if url.path == "/redirect":
            return self.reply(302, b"moved", [("Location", query.get("to", ["/hello"])[0])])
        if url.path == "/setcookie":
            return self.reply(200, b"ok", [("Set-Cookie", c) for c in query.get("c", [])])
        if url.path == "/stats":
            with lock:
                out = json.dumps(state).encode()
            return self.reply(200, out, [("Content-Type", "application/json")])
        if url.path == "/hold":
            with lock:
                if "skip" not in query:
                    return self.reply(200, (state["held"] or "").encode())
                skip = int(query["skip"][0])
                state["hold"] = [skip, int(query.get("at", ["0"])[0])] if skip >= 0 else None
                state["held"] = None
            return self.reply(200, b"ok")
        if url.path == "/down":
            with lock:
                state["down"] = int(query.get("code", ["500"])[0])
            return self.reply(200, b"ok")
        if url.path.startswith("/files/"):
            if state["down"]:
                return self.reply(state["down"], b"down for now")
            return self.serve_file(url, query)
        if url.path.startswith("/as/"):
            modes, _, name = url.path[len("/as/"):].partition("/")
            chosen = [m.partition("@")[0] for m in modes.split(",")
                      if not m.partition("@")[2] or name.endswith(m.partition("@")[2])]
            if "moved" in chosen or "movedlm" in chosen:
                rest = ",".join(m for m in modes.split(",")
                                if m not in ("moved", "movedlm")) or "none"
                target = "/as/%s/%s" % (rest, name) + ("?" + url.query if url.query else "")
                own = [("ETag", '"moved"')] if "moved" in chosen else [
                    ("Last-Modified", "Mon, 01 Jan 2001 00:00:00 GMT")]
                return self.reply(302, b"moved", [("Location", target)] + own)
            return self.serve_file(url, query, name, chosen)
        return self.reply(404, b"unknown")

    def hold(self, url, query, kind=None):
        """The paths that hold (or `kind`'s way): each logged until its
        connection ends."""
        import select, socket, struct
        entry = {"path": self.path, "start": time.time(), "end": None}
        with lock:
            log.append(entry)
        self.close_connection = True
        conn = self.connection
        try:
            kind = kind or url.path
            if kind == "/reset":
                conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                return
            if kind == "/close":
                return
            sending = kind == "/trickle"
            if sending:
                self.send_response(200)
                self.send_header("Content-Length", "1000")
                self.end_headers()
                self.wfile.flush()
            step = int(query.get("ms", ["500"])[0]) / 1000.0
            end = time.time() + 60
            while time.time() < end:
                # The client's close reads as the end of its stream.
                readable, _, _ = select.select([conn], [], [], step)
                if readable and not conn.recv(1, socket.MSG_PEEK):
                    return
                if sending:
                    self.wfile.write(b"x")
                    self.wfile.flush()
        except OSError:
            pass
        finally:
            entry["end"] = time.time()

    def serve_file(self, url, query, name=None, modes=()):
        if name is None:
            name = url.path[len("/files/"):]
        name = urllib.parse.unquote(name)
        with lock:
            served[url.path] = served.get(url.path, 0) + 1
            first = served[url.path] == 1
            second = served[url.path] == 2
        if "missing1" in modes and first:
            return self.reply(404, b"not yet")
        full = os.path.realpath(os.path.join(args.root, name))
        if not full.startswith(os.path.realpath(args.root) + os.sep) or not os.path.isfile(full):
            return self.reply(404, b"not found")
        with lock:
            state["inflight"] += 1
            state["max_inflight"] = max(state["max_inflight"], state["inflight"])
            if self.headers.get("Range"):
                state["ranges"].append([name, self.headers.get("Range")])
                state["if_ranges"].append([name, self.headers.get("If-Range") or ""])
        try:
            data = open(full, "rb").read()
            delay = int(query.get("delay", ["0"])[0])
            if delay:
                time.sleep(delay / 1000.0)
            validators = []
            if "noetag" not in modes and "lastmod" not in modes:
                # As common servers make it: the file's time and length.
                validators.append(("ETag", '"%x-%x"' % (os.stat(full).st_mtime_ns, len(data))))
            if "weak" in modes:
                validators = [("ETag", "W/" + validators[0][1])]
            if "lastmod" in modes or "weak" in modes:
                import email.utils  # only here: a third of a peer's start
                validators.append(("Last-Modified", email.utils.formatdate(
                    os.stat(full).st_mtime, usegmt=True)))
            rng = None if "norange" in modes else self.headers.get("Range")
            condition = self.headers.get("If-Range")
            strong = [v for _, v in validators if not v.startswith("W/")]
            if rng and condition is not None and condition not in strong:
                # Another file than the bytes the client holds, or a weak
                # tag, which proves no byte is the same.
                rng = None
            if "range416" in modes and rng:
                return self.reply(416, b"", [("Content-Range", "bytes */%d" % len(data))])
            if "flood1" in modes and first:
                self.send_response(200)
                self.send_header("Connection", "close")
                self.end_headers()
                self.close_connection = True
                try:
                    self.wfile.write(data)
                    for _ in range(64):
                        self.wfile.write(b"x" * 65536)
                except OSError:
                    pass
                return
            if "nolength" in modes:
                self.send_response(200)
                self.send_header("Connection", "close")
                self.end_headers()
                self.close_connection = True
                self.wfile.write(data)
                return
            if "half2" in modes and second:
                data = data[: len(data) // 2]
            start = 0
            if rng and rng.startswith("bytes=") and rng.endswith("-"):
                start = int(rng[6:-1])
            if start and start >= len(data) and "badrange" not in modes:
                # Nothing is left past that byte: as servers answer it.
                return self.reply(416, b"", [("Content-Range", "bytes */%d" % len(data))])
            if start and "badrange" in modes:
                # A 206 of other bytes than those asked for.
                part = data
                self.send_response(206)
                self.send_header("Content-Range", "bytes 0-%d/%d" % (len(data) - 1, len(data)))
            elif start:
                part = data[start:]
                self.send_response(206)
                self.send_header("Content-Range",
                                 "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))
            else:
                part = data
                self.send_response(200)
            self.send_header("Content-Length", str(len(part)))
            self.send_header("Accept-Ranges", "bytes")
            for k, v in validators:
                self.send_header(k, v)
            self.end_headers()
            if "cut1" in modes and first:
                self.wfile.write(part[: len(part) // 2])
                self.wfile.flush()
                self.close_connection = True
                return
            with lock:
                hold = state["hold"]
                held = hold is not None and hold[0] == 0
                if hold is not None:
                    hold[0] -= 1
                if held:
                    state["hold"] = None
            if held:
                self.wfile.write(part[: min(hold[1], len(part))])
                self.wfile.flush()
                with lock:
                    state["held"] = url.path
                time.sleep(30)
                return
            if query.get("stall") or "hold" in modes:
                self.wfile.write(part[: len(part) // 2])
                self.wfile.flush()
                time.sleep(30)
                return
            self.wfile.write(part)
        finally:
            with lock:
                state["inflight"] -= 1

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = do_OPTIONS = handle_any


def options(argv):
    """--root DIR, --cert FILE, --key FILE and --lifetime SECONDS."""
    given = {"root": ".", "cert": None, "key": None, "lifetime": "300"}
    words = iter(argv)
    for word in words:
        name = word[2:] if word.startswith("--") else None
        value = next(words, None)
        if name not in given or value is None:
            sys.exit(
                "http_peer.py: usage: [--root DIR] [--cert FILE --key FILE] [--lifetime SECONDS]")
        given[name] = value
    given["lifetime"] = float(given["lifetime"])
    return type("Options", (), given)


args = options(sys.argv[1:])

# The server's own backlog is 5: a burst of connections (a schedule's first
# moment, a crowd's probes) past it has its SYNs dropped while the peer is
# slow to accept on a busy machine, and the client's kernel tries again only
# a second later, which a check would take for the engine's wait.
ThreadingHTTPServer.request_queue_size = 256
server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if args.cert:
    import ssl
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
threading.Timer(args.lifetime, lambda: os._exit(0)).start()
server.serve_forever()
