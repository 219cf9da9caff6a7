#!/usr/bin/env python3
"""A raw WebSocket server on 127.0.0.1 for the client tests; it sees every
frame. Prints its port first. Text commands from the client:
  echo:X        answers X
  frames        answers the frames of the previous message: op,fin,len;...
  fragments     answers one text message in three fragments ("one","two","three");
                fragments:N answers N such messages
  badutf8       answers a text frame that is not UTF-8
  big:N         answers a binary message of N bytes
  close         closes with status 1000
  protocol      answers the Sec-WebSocket-Protocol header the client offered
  statehuge     answers a binary frame whose header states 2^63-1 bytes, then
                streams bytes until the client goes
  statehugeidle answers the header of a frame stating 2^63-1 bytes and 64 KiB
                and 16 of them (past one receive buffer), then waits
  stream:N      answers one binary frame of N bytes, streamed in 64 KiB writes
  flood:N       answers N text frames of a few bytes each, as fast as it can
  lastclose     answers the status code of the last close frame a client sent
                (1005: it had none; 0: none came within 10 s), and forgets it
  fragflood     answers a one-byte text frame without FIN, then empty
                continuation frames without end, until the client goes
Binary messages are echoed. A request without an upgrade is a socket.io 0.9
handshake, and a socket at /socket.io/1/websocket/ speaks that protocol."""
import base64, hashlib, os, select, socket, ssl, struct, sys, threading

GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


closes = []
closes_ready = threading.Condition()


def read_frame(conn):
    b1, b2 = read_exact(conn, 2)
    n = b2 & 0x7F
    if n == 126:
        n = struct.unpack(">H", read_exact(conn, 2))[0]
    elif n == 127:
        n = struct.unpack(">Q", read_exact(conn, 8))[0]
    mask = read_exact(conn, 4) if b2 & 0x80 else b"\0\0\0\0"
    payload = bytes(c ^ mask[i % 4] for i, c in enumerate(read_exact(conn, n)))
    return b1 & 0x80, b1 & 0x0F, payload


def note_close(payload):
    with closes_ready:
        closes.append(struct.unpack(">H", payload[:2])[0] if len(payload) >= 2 else 1005)
        closes_ready.notify_all()


def last_close():
    with closes_ready:
        closes_ready.wait_for(lambda: closes, timeout=10)
        code = closes[-1] if closes else 0
        closes.clear()
    return code


def send_frame(conn, opcode, payload, fin=True):
    head = bytes([(0x80 if fin else 0) | opcode])
    n = len(payload)
    if n < 126:
        head += bytes([n])
    elif n < 65536:
        head += bytes([126]) + struct.pack(">H", n)
    else:
        head += bytes([127]) + struct.pack(">Q", n)
    conn.sendall(head + payload)


def stream_frame(conn, stated, total):
    # The header states `stated` bytes; `total` of them follow (None: until
    # the client closes the connection). A close frame the client sends
    # meanwhile is read and noted: the stream ends there.
    conn.sendall(bytes([0x82, 127]) + struct.pack(">Q", stated))
    chunk = b"\x5a" * 65536
    sent = 0
    while total is None or sent < total:
        readable, writable, _ = select.select([conn], [conn], [], 10)
        if readable:
            _, op, payload = read_frame(conn)
            if op == 8:
                note_close(payload)
                return False
            continue
        if not writable:
            continue
        n = len(chunk) if total is None else min(len(chunk), total - sent)
        try:
            sent += conn.send(chunk[:n], socket.MSG_DONTWAIT)
        except BlockingIOError:
            pass
    return True


def flood(conn, count):
    frame = bytes([0x81, 4]) + b"tick"
    batch = frame * 1000
    for _ in range(count // 1000):
        conn.sendall(batch)
    conn.sendall(frame * (count % 1000))


def serve_v09(conn):
    # The 0.9 protocol over the socket: namespaces join ("1::/ns") and are
    # ended by the server on the event "bye" ("0::/ns"); the event "leaves"
    # answers the leaves ("0::...") the client has sent.
    send_frame(conn, 1, b"1::")
    leaves = []
    while True:
        fin, op, payload = read_frame(conn)
        if op == 8:
            send_frame(conn, 8, payload[:2])
            return
        text = payload.decode("utf-8", "replace")
        kind, _, rest = text.partition("::")
        endpoint = rest.split(":", 1)[0]
        if kind == "0":
            leaves.append(text)
        elif kind == "1":
            send_frame(conn, 1, ("1::" + endpoint).encode())
        elif kind == "5" and '"bye"' in rest:
            send_frame(conn, 1, ("0::" + endpoint).encode())
        elif kind == "5" and '"leaves"' in rest:
            answer = '{"name":"leaves","args":["%s"]}' % " ".join(leaves)
            send_frame(conn, 1, ("5::" + endpoint + ":" + answer).encode())


def serve(conn):
    request = b""
    while b"\r\n\r\n" not in request:
        chunk = conn.recv(4096)
        if not chunk:
            return
        request += chunk
    headers = {}
    lines = request.decode("latin-1").split("\r\n")
    for line in lines[1:]:
        if ":" in line:
            k, v = line.split(":", 1)
            headers[k.strip().lower()] = v.strip()
    if "sec-websocket-key" not in headers:
        # A socket.io 0.9 handshake: its session, heartbeat, close time-out
        # and transports.
        body = b"sid09:60:60:websocket"
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" %
                     len(body) + body)
        return
    accept = base64.b64encode(
        hashlib.sha1((headers["sec-websocket-key"] + GUID).encode()).digest()).decode()
    reply = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    reply += "Sec-WebSocket-Accept: %s\r\n" % accept
    offered = headers.get("sec-websocket-protocol", "")
    if offered:
        reply += "Sec-WebSocket-Protocol: %s\r\n" % offered.split(",")[0].strip()
    conn.sendall((reply + "\r\n").encode())
    if lines[0].split(" ")[1].startswith("/socket.io/1/websocket/"):
        return serve_v09(conn)
    frames, last_frames, message, message_op = [], [], b"", 0
    while True:
        fin, op, payload = read_frame(conn)
        if op == 8:
            note_close(payload)
            send_frame(conn, 8, payload[:2])
            return
        if op == 9:
            send_frame(conn, 10, payload)
            continue
        frames.append("%d,%d,%d" % (op, 1 if fin else 0, len(payload)))
        if op != 0:
            message_op, message = op, payload
        else:
            message += payload
        if not fin:
            continue
        done_frames, frames = frames, []
        if message_op == 2:
            send_frame(conn, 2, message)
            last_frames = done_frames
            continue
        text = message.decode("utf-8", "replace")
        if text.startswith("echo:"):
            send_frame(conn, 1, text[5:].encode())
        elif text == "frames":
            send_frame(conn, 1, ";".join(last_frames).encode())
        elif text == "fragments" or text.startswith("fragments:"):
            for _ in range(int(text[10:] or "1")):
                send_frame(conn, 1, b"one", fin=False)
                send_frame(conn, 0, b"two", fin=False)
                send_frame(conn, 0, b"three", fin=True)
        elif text == "badutf8":
            send_frame(conn, 1, b"\xff\xfe bad")
        elif text.startswith("big:"):
            send_frame(conn, 2, os.urandom(int(text[4:])))
        elif text == "close":
            send_frame(conn, 8, struct.pack(">H", 1000))
        elif text == "statehuge":
            stream_frame(conn, (1 << 63) - 1, None)
            return
        elif text == "statehugeidle":
            if not stream_frame(conn, (1 << 63) - 1, 65536 + 16):
                return
        elif text.startswith("stream:"):
            if not stream_frame(conn, int(text[7:]), int(text[7:])):
                return
        elif text == "lastclose":
            send_frame(conn, 1, str(last_close()).encode())
        elif text.startswith("flood:"):
            flood(conn, int(text[6:]))
        elif text == "fragflood":
            send_frame(conn, 1, b"a", fin=False)
            batch = b"\x00\x00" * 65536
            while True:
                conn.sendall(batch)
        elif text == "protocol":
            send_frame(conn, 1, offered.encode())
        last_frames = done_frames


def main():
    args = sys.argv[1:]
    context = None
    if len(args) >= 2:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args[0], args[1])
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(256)
    print(server.getsockname()[1], flush=True)
    threading.Timer(120, lambda: os._exit(0)).start()
    while True:
        conn, _ = server.accept()
        if context:
            try:
                conn = context.wrap_socket(conn, server_side=True)
            except (ssl.SSLError, OSError):
                conn.close()
                continue

        def run(c=conn):
            try:
                serve(c)
            except (EOFError, OSError, KeyError):
                pass
            finally:
                c.close()

        threading.Thread(target=run, daemon=True).start()


main()
