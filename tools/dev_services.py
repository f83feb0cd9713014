#!/usr/bin/env python3
"""The game's services on this machine, for trying a build against them: a tuning service and an
analytics collector on one port, with the Python 3 standard library only.

    tools/dev_services.py --port 8790 --tuning my-tuning.json
    runshot --tuning-url http://127.0.0.1:8790/tuning --analytics-url http://127.0.0.1:8790/events play

GET (any path but /events) answers the tuning file, read afresh at every request, so an edit shows
at the game's next fetch. POST /events takes a batch of events (gzip or not), prints it decompressed,
one line per event, and acknowledges it. --fail-every N answers every Nth request with 503 and
--slow S waits S seconds before each answer: an outage to try the game against. --key K takes only
batches that carry `Authorization: Bearer K` (the tuning is asked for without a key). Every answer allows any origin, so a browser page
can use it too. --port 0 takes a free port; the first line printed says which.

For trying things out only: it keeps nothing, and its answers are made to be read by the game.
"""

import argparse
import gzip
import json
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MAX_BODY = 16 << 20  # a batch is far smaller; anything larger is refused


class Services:
    def __init__(self, args):
        self.tuning = args.tuning
        self.fail_every = args.fail_every
        self.slow = args.slow
        self.key = args.key
        self.requests = 0
        self.lock = threading.Lock()

    def next_fails(self):
        """Counts a request; True when it is one that --fail-every makes fail."""
        with self.lock:
            self.requests += 1
            return self.fail_every > 0 and self.requests % self.fail_every == 0


def say(line):
    print(line, flush=True)


def describe(event):
    """One line for an event: kind, level, scene, its values, then the run it came from."""
    data = event.get("data") or {}
    values = " ".join(f"{k}={json.dumps(v)}" for k, v in data.items())
    session = str(event.get("session") or "-")[:8]
    return (f"  {event.get('kind')} level {event.get('level')} scene {event.get('scene')}"
            f"{' ' + values if values else ''}  [session {session} {event.get('version')} "
            f"{event.get('platform')}]")


def make_handler(services):
    class Handler(BaseHTTPRequestHandler):
        server_version = "runshot-dev-services"
        protocol_version = "HTTP/1.1"

        def log_message(self, *_):  # the batches are said instead
            pass

        def answer(self, status, body):
            data = json.dumps(body).encode()
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Access-Control-Allow-Origin", "*")
            self.end_headers()
            self.wfile.write(data)

        def refused(self):
            """Answers an outage or a wrong key; True when it did."""
            if services.slow > 0:
                time.sleep(services.slow)
            if services.next_fails():
                say(f"{self.command} {self.path}: 503 (--fail-every {services.fail_every})")
                self.answer(503, {"error": "unavailable"})
                return True
            if (self.command == "POST" and services.key is not None
                    and self.headers.get("Authorization") != "Bearer " + services.key):
                say(f"{self.command} {self.path}: 401 (no key, or not the one given with --key)")
                self.answer(401, {"error": "key"})
                return True
            return False

        def do_OPTIONS(self):  # a browser page's preflight
            self.send_response(204)
            self.send_header("Access-Control-Allow-Origin", "*")
            self.send_header("Access-Control-Allow-Methods", "GET, POST")
            self.send_header("Access-Control-Allow-Headers", "Content-Type, Content-Encoding, Authorization")
            self.send_header("Access-Control-Max-Age", "600")
            self.send_header("Content-Length", "0")
            self.end_headers()

        def do_GET(self):
            if self.refused():
                return
            if not services.tuning:
                self.answer(200, {})
                return
            try:
                with open(services.tuning, encoding="utf-8") as f:
                    values = json.load(f)
            except (OSError, ValueError) as e:
                say(f"GET {self.path}: 500, the tuning file cannot be served: {e}")
                self.answer(500, {"error": "tuning file"})
                return
            say(f"GET {self.path}: the tuning of {services.tuning} ({len(values)} keys)")
            self.answer(200, values)

        def do_POST(self):
            length = int(self.headers.get("Content-Length") or 0)
            if length < 0 or length > MAX_BODY:
                self.answer(413, {"error": "too large"})
                self.close_connection = True
                return
            body = self.rfile.read(length)
            if self.refused():
                return
            if self.path.split("?")[0] != "/events":
                self.answer(404, {"error": "POST goes to /events"})
                return
            try:
                if self.headers.get("Content-Encoding", "").lower() == "gzip":
                    body = gzip.decompress(body)
                batch = json.loads(body)
                events = batch["events"]
            except (OSError, EOFError, ValueError, KeyError, TypeError) as e:
                say(f"POST {self.path}: 400, not a batch: {e}")
                self.answer(400, {"error": "not a batch"})
                return
            encoding = self.headers.get("Content-Encoding", "none")
            client = batch.get("client", {})
            say(f"POST {self.path}: {len(events)} events, {length} bytes ({encoding}), "
                f"install {str(client.get('install'))[:8]}")
            for event in events:
                say(describe(event))
            say("BATCH " + json.dumps(batch, separators=(",", ":")))
            self.answer(200, {"ok": True, "events": len(events)})

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--port", type=int, default=8790, help="port on 127.0.0.1 (0: a free one)")
    parser.add_argument("--tuning", help="the JSON file of tuning values that GET answers")
    parser.add_argument("--fail-every", type=int, default=0, metavar="N",
                        help="answer every Nth request with 503")
    parser.add_argument("--slow", type=float, default=0, metavar="S",
                        help="wait S seconds before each answer")
    parser.add_argument("--key", help="take only batches with 'Authorization: Bearer KEY'")
    args = parser.parse_args()
    if args.fail_every < 0 or args.slow < 0:
        parser.error("--fail-every and --slow take 0 or more")
    server = ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(Services(args)))
    server.daemon_threads = True
    say(f"dev services on http://127.0.0.1:{server.server_address[1]} "
        f"(tuning: GET /tuning; events: POST /events)")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
