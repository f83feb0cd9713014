#!/usr/bin/env python3
"""The game against tools/dev_services.py, as a designer would try a build: tuning served and kept,
events delivered in gzip batches carrying the install, the session, the version and the platform,
the collector's key sent only as a header (nowhere in the data folder or the output), and an outage
that loses nothing.

    dev_services_test.py RUNSHOT SOURCE_DIR
"""

import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import urllib.error
import urllib.request

RUNSHOT, SOURCE = sys.argv[1], sys.argv[2]
KEY = "dev-key-5b1e9c0a"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED: " + what, flush=True)


class DevServices:
    """The dev server in a process of its own; its printed lines are read as they come."""

    def __init__(self, *args):
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(SOURCE, "tools", "dev_services.py"), "--port", "0", *args],
            stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        first = self.process.stdout.readline()
        self.url = first.split(" on ")[1].split(" ")[0]
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))

    def said(self):
        out = []
        while not self.lines.empty():
            out.append(self.lines.get())
        return out

    def stop(self):
        self.process.kill()
        self.process.wait()


def run(data, services, *command, key=KEY, wrap=()):
    env = dict(os.environ)
    env.pop("RUNSHOT_ANALYTICS_KEY", None)
    if key:
        env["RUNSHOT_ANALYTICS_KEY"] = key
    args = list(wrap) + [RUNSHOT, "-vv", "--data-dir", data]
    if services:
        args += ["--tuning-url", services.url + "/tuning", "--analytics-url", services.url + "/events"]
    done = subprocess.run(args + list(command), env=env, capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout + done.stderr


def batches(lines):
    return [json.loads(line[len("BATCH "):]) for line in lines if line.startswith("BATCH ")]


def pending(data):
    _, out = run(data, None, "events", "--pending", "--json")
    return json.loads(out[out.index("{"):])["events"]


def files_hold(folder, text):
    for root, _, names in os.walk(folder):
        for name in names:
            with open(os.path.join(root, name), "rb") as f:
                if text.encode() in f.read():
                    return os.path.join(root, name)
    return None


with tempfile.TemporaryDirectory() as work:
    tuning = os.path.join(work, "served.json")
    with open(tuning, "w") as f:
        json.dump({"StartFireRate": 1.5, "StartFireRat": 3}, f)
    data = os.path.join(work, "data")

    # Served tuning is kept, its typo named with the key meant; events go in batches, compressed.
    services = DevServices("--tuning", tuning, "--key", KEY)
    try:
        outputs = os.path.join(work, "outputs")
        os.mkdir(outputs)
        rc, first = run(data, services, "simulate", "--autoplay", "--seed", "3", "--state-out", os.path.join(outputs, "state.json"),
                        "--table-out", os.path.join(outputs, "table.csv"))
        check(rc == 0, "the first run ends well: " + first[-400:])
        rc, second = run(data, services, "simulate", "--autoplay", "--seed", "3")
        check(rc == 0, "the second run ends well")
        said = services.said()
    finally:
        services.stop()
    check("StartFireRat: not a tuning key" in second and "StartFireRate" in second,
          "the served typo is said with the key meant")
    with open(os.path.join(data, "tuning-cache.json")) as f:
        check(json.load(f)["values"]["StartFireRate"] == 1.5, "the served tuning is kept")
    sent = batches(said)
    events = [e for b in sent for e in b["events"]]
    check(len(sent) >= 2, f"a batch per run at least: {len(sent)}")
    check(any("(gzip)" in line for line in said) and not any("(none)" in line for line in said),
          "every batch came compressed")
    with open(os.path.join(data, "install-id")) as f:
        install = f.read().strip()
    check(len(install) == 32 and all(b["client"]["install"] == install for b in sent),
          "every batch carries the install id kept in the data folder")
    check(all(e["install"] == install and e["version"] == "1.0.0" and e["platform"] == "linux" and
              len(e["session"]) == 32 and e["scene"] == 1 and e["level"] == 1 for e in events),
          "every event carries the install, a session, the version, the platform, level and scene")
    check(len({e["session"] for e in events}) == 2, "one session per launch")
    won = [e for e in events if e["kind"] == "level_completed"]
    check(len(won) == 2 and all({"row", "coins", "seconds"} <= set(e["data"]) for e in won),
          "a win says its row, coins and seconds")
    check(len({e["id"] for e in events}) == len(events), "each event sent once")
    check(pending(data) == [], "nothing waits once delivered")

    # The key: sent as the header (the server took it), and nowhere else.
    check(files_hold(data, KEY) is None, f"no file in the data folder holds the key: {files_hold(data, KEY)}")
    check(files_hold(outputs, KEY) is None, "no state or table the game wrote holds the key")
    check(KEY not in first + second, "no line the game says holds the key")

    # A wrong key is refused: the events wait, they are not dropped.
    services = DevServices("--key", "another-key")
    try:
        run(data, services, "simulate", "--autoplay", "--seed", "3")
        check(any("401" in line for line in services.said()), "a wrong key is refused")
    finally:
        services.stop()
    waiting = pending(data)
    check(any(e["event"] == "level_completed" for e in waiting), "refused events wait")

    # An outage: a server slower than the game waits leaves them waiting too; a good one takes them.
    services = DevServices("--slow", "4")
    try:
        run(data, services, "simulate", "--seconds", "1")
    finally:
        services.stop()
    check(len(pending(data)) >= len(waiting), "a slow collector loses nothing")
    services = DevServices()
    try:
        run(data, services, "simulate", "--seconds", "1")
        got = {e["id"] for b in batches(services.said()) for e in b["events"]}
    finally:
        services.stop()
    check({e["id"] for e in waiting} <= got, "the waiting events go once the collector answers")
    check(pending(data) == [], "and none is left")

    # A player's game in a window: its session starts and ends, and its recording holds no key.
    if shutil.which("xvfb-run"):
        recording = os.path.join(work, "recording")
        os.mkdir(recording)
        services = DevServices()
        try:
            rc, played = run(data, services, "play", "--frames", "90", "--mute", "--record", os.path.join(recording, "run.json"),
                             wrap=("xvfb-run", "-a"))
            kinds = [e["kind"] for b in batches(services.said()) for e in b["events"]]
        finally:
            services.stop()
        check(rc == 0, "play ends well: " + played[-400:])
        check(kinds[:1] == ["session_start"] and kinds[-1:] == ["session_end"],
              f"a played game is one session: {kinds}")
        check(files_hold(recording, KEY) is None and os.listdir(recording), "the recording holds no key")
        check(KEY not in played, "play says no key")

    # --fail-every answers every Nth request with 503; --key is checked after it.
    services = DevServices("--fail-every", "2")
    try:
        statuses = []
        for _ in range(4):
            try:
                statuses.append(urllib.request.urlopen(services.url + "/tuning", timeout=5).status)
            except urllib.error.HTTPError as e:
                statuses.append(e.code)
        check(statuses == [200, 503, 200, 503], f"--fail-every 2: {statuses}")
    finally:
        services.stop()

print("dev services: " + ("all good" if not failures else f"{len(failures)} failed"), flush=True)
sys.exit(1 if failures else 0)
