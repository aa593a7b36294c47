#!/usr/bin/env python3
"""Hostile traffic against a running dragonlanes-server on loopback.

    hostile.py attack --port P --idle 10000 --slow 1000 --seconds 30
    hostile.py fuzz   --port P --pid PID --seconds 600 --workers 32

attack: holds --idle connections that never send a byte and --slow
connections that send one header line every 2 s (each reopened when the
server closes it), from source addresses 127.0.1.x / 127.0.2.x in the
loopback range, at most --per-address each, so the server's per-address cap
(default 256) is not what stops them. Prints a JSON line with how many were
held; the caller measures the service meanwhile.

fuzz: --workers threads send a mix of valid calls, broken framing, garbage,
oversized and half-sent requests, and random closes, for --seconds; samples
the server's resident memory every 5 s and prints a JSON line with the
samples. Every loop is bounded by time and stops by itself.
"""
import argparse
import json
import os
import random
import resource
import selectors
import socket
import sys
import threading
import time


def raise_fd_limit():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def source_addresses(base, count, per_address):
    """Loopback source addresses, `per_address` connections each."""
    out = []
    for i in range((count + per_address - 1) // per_address):
        out.append(f"127.{base + i // 250}.{i % 250 + 1}.1")
    return out


class Held:
    """Connections kept open; each reopened when the server closes it."""

    def __init__(self, port, count, base, per_address, slow):
        self.port = port
        self.slow = slow
        self.sel = selectors.DefaultSelector()
        self.slots = []
        addresses = source_addresses(base, count, per_address)
        for i in range(count):
            self.slots.append({"addr": addresses[i // per_address], "sock": None, "next": 0.0})
        self.opened = 0
        self.closed_by_server = 0
        self.refused = 0

    def open(self, slot):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setblocking(False)
        try:
            s.bind((slot["addr"], 0))
            s.connect_ex(("127.0.0.1", self.port))
        except OSError:
            s.close()
            slot["sock"] = None
            return
        slot["sock"] = s
        slot["next"] = time.monotonic() + 0.1
        slot["started"] = False
        self.sel.register(s, selectors.EVENT_READ, slot)
        self.opened += 1

    def drop(self, slot):
        s = slot["sock"]
        if s is None:
            return
        try:
            self.sel.unregister(s)
        except (KeyError, ValueError):
            pass
        s.close()
        slot["sock"] = None

    def alive(self):
        return sum(1 for s in self.slots if s["sock"] is not None)

    def step(self, timeout):
        for key, _ in self.sel.select(timeout):
            slot = key.data
            try:
                data = slot["sock"].recv(4096)
            except (BlockingIOError, InterruptedError):
                continue
            except OSError:
                data = b""
            if not data or b" 503 " in data[:16]:
                if data:
                    self.refused += 1
                self.closed_by_server += 1
                self.drop(slot)
        now = time.monotonic()
        for slot in self.slots:
            if slot["sock"] is None:
                self.open(slot)
            elif self.slow and now >= slot["next"]:
                line = b"X-Slow: 1\r\n" if slot["started"] else b"GET /v1/health HTTP/1.1\r\nHost: h\r\n"
                slot["started"] = True
                slot["next"] = now + 2.0
                try:
                    slot["sock"].send(line)
                except OSError:
                    self.drop(slot)

    def close_all(self):
        for slot in self.slots:
            self.drop(slot)


def attack(args):
    raise_fd_limit()
    idle = Held(args.port, args.idle, 1, args.per_address, slow=False)
    slow = Held(args.port, args.slow, 100, args.per_address, slow=True)
    end = time.monotonic() + args.seconds
    peak_idle = peak_slow = 0
    ready_said = False
    while time.monotonic() < end:
        idle.step(0.05)
        slow.step(0.0)
        peak_idle = max(peak_idle, idle.alive())
        peak_slow = max(peak_slow, slow.alive())
        if not ready_said and idle.alive() >= args.idle and slow.alive() >= args.slow:
            print("ready", flush=True)  # the caller starts measuring
            ready_said = True
    report = {
        "idle_held_at_end": idle.alive(),
        "slow_held_at_end": slow.alive(),
        "idle_peak": peak_idle,
        "slow_peak": peak_slow,
        "idle_reopened": idle.closed_by_server,
        "slow_reopened": slow.closed_by_server,
        "refused_503": idle.refused + slow.refused,
    }
    idle.close_all()
    slow.close_all()
    print(json.dumps(report), flush=True)


# --- fuzz ------------------------------------------------------------------------

CALLS = [
    ("POST", "/v1/client/login-custom-id"),
    ("POST", "/v1/client/statistics"),
    ("POST", "/v1/client/user-data"),
    ("GET", "/v1/client/user-data"),
    ("GET", "/v1/client/leaderboard?statistic=Fuzz&max=50"),
    ("GET", "/v1/client/leaderboard-around-player?statistic=Fuzz&max=9"),
    ("GET", "/v1/client/title-data"),
    ("PUT", "/v1/platform/saved-games/slot"),
    ("GET", "/v1/health"),
    ("GET", "/nothing"),
]


def login(port, custom_id):
    body = json.dumps({"title_id": "dragonlanes", "custom_id": custom_id, "create_account": True}).encode()
    req = (b"POST /v1/client/login-custom-id HTTP/1.1\r\nHost: h\r\nContent-Length: "
           + str(len(body)).encode() + b"\r\nConnection: close\r\n\r\n" + body)
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        s.sendall(req)
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
    try:
        return json.loads(data.split(b"\r\n\r\n", 1)[1])["session_ticket"]
    except (IndexError, KeyError, ValueError):
        return "none"


def random_body(rnd):
    kind = rnd.randrange(6)
    if kind == 0:
        return json.dumps({"statistics": [{"name": "Fuzz", "value": rnd.randrange(-10, 10**6)}]}).encode()
    if kind == 1:
        return json.dumps({"data": {f"k{rnd.randrange(40)}": "v" * rnd.randrange(3000)}}).encode()
    if kind == 2:
        return json.dumps({"title_id": "dragonlanes", "custom_id": f"FUZZ{rnd.randrange(3000)}",
                           "create_account": True}).encode()
    if kind == 3:
        return bytes(rnd.randrange(256) for _ in range(rnd.randrange(200)))
    if kind == 4:
        return b"{" * rnd.randrange(5000)
    return b""


def random_request(rnd, ticket):
    method, path = rnd.choice(CALLS)
    body = random_body(rnd) if method != "GET" else b""
    head = f"{method} {path} HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer {ticket}\r\n".encode()
    shape = rnd.randrange(12)
    if shape == 0:  # chunked, sometimes over the limit
        size = rnd.choice([len(body), 70000])
        payload = body.ljust(size, b" ")
        chunks = b"".join(b"%x\r\n" % len(payload[i:i + 4096]) + payload[i:i + 4096] + b"\r\n"
                          for i in range(0, len(payload), 4096))
        return head + b"Transfer-Encoding: chunked\r\n\r\n" + chunks + b"0\r\n\r\n"
    if shape == 1:
        return head + b"Transfer-Encoding: gzip, chunked\r\n\r\n" + body
    if shape == 2:
        return head + b"Content-Length: -1\r\n\r\n"
    if shape == 3:
        return head + b"X-Big: " + b"a" * rnd.randrange(10000, 40000) + b"\r\n\r\n"
    if shape == 4:
        return bytes(rnd.randrange(256) for _ in range(rnd.randrange(1, 600)))
    if shape == 5:  # no length at all
        return head + b"\r\n"
    if shape == 6:  # a head cut short
        return head[: rnd.randrange(len(head))]
    if shape == 7:
        return head + b"Content-Length: 70000\r\n\r\n" + body
    return head + b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body


def fuzz_worker(port, seed, end, tickets, counts):
    rnd = random.Random(seed)
    while time.monotonic() < end:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1) as s:
                for _ in range(rnd.randrange(1, 20)):
                    s.sendall(random_request(rnd, rnd.choice(tickets)))
                    counts["sent"] += 1
                    if rnd.randrange(8) == 0:
                        break  # close with the answer unread
                    try:
                        if not s.recv(65536):
                            break
                    except socket.timeout:
                        break
        except OSError:
            counts["errors"] += 1


def fuzz(args):
    raise_fd_limit()
    tickets = [login(args.port, f"FUZZPLAYER{i}") for i in range(16)] + ["not-a-ticket"]
    end = time.monotonic() + args.seconds
    counts = {"sent": 0, "errors": 0}
    threads = [threading.Thread(target=fuzz_worker, args=(args.port, i, end, tickets, counts))
               for i in range(args.workers)]
    samples = [rss_kib(args.pid)]
    for t in threads:
        t.start()
    while time.monotonic() < end:
        time.sleep(min(5.0, max(0.0, end - time.monotonic())))
        samples.append(rss_kib(args.pid))
    for t in threads:
        t.join()
    time.sleep(6)  # idle connections time out
    samples.append(rss_kib(args.pid))
    print(json.dumps({"requests_sent": counts["sent"], "client_errors": counts["errors"],
                      "rss_kib_samples": samples}), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="mode", required=True)
    a = sub.add_parser("attack")
    a.add_argument("--port", type=int, required=True)
    a.add_argument("--idle", type=int, default=10000)
    a.add_argument("--slow", type=int, default=1000)
    a.add_argument("--per-address", type=int, default=250)
    a.add_argument("--seconds", type=float, default=30)
    f = sub.add_parser("fuzz")
    f.add_argument("--port", type=int, required=True)
    f.add_argument("--pid", type=int, required=True)
    f.add_argument("--seconds", type=float, default=600)
    f.add_argument("--workers", type=int, default=32)
    args = parser.parse_args()
    attack(args) if args.mode == "attack" else fuzz(args)


if __name__ == "__main__":
    sys.exit(main())
