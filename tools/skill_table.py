#!/usr/bin/env python3
"""Plays the shipped levels from a fresh start three ways and prints what steering is worth.

Each player shops and taps alike (the player bot's shopping); only the steering differs:
  idle    never touches the screen (the runner keeps the middle lane)
  wander  drags to a random place every second or two, blind to the track (several seeds)
  bot     the player bot, toward what it sees

    tools/skill_table.py [--levels 9] [--wander-seeds 5] [--runshot build/release/runshot] [--tuning FILE]

Prints a Markdown table (finale row and coins earned per level, each player) and the averages.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile


def play(runshot, player, levels, seed, tuning=None):
    with tempfile.TemporaryDirectory() as data:
        extra = ["--tuning", tuning] if tuning else []
        out = subprocess.run(
            [runshot, "--data-dir", data] + extra + ["simulate", "--autoplay", "--levels", str(levels),
             "--seed", str(seed), "--player", player],
            check=True, capture_output=True, text=True).stdout
    rows = json.loads(out)["levels"][:levels]
    return [(r.get("finaleRow") or 0, r.get("coinsEarned") or 0.0) for r in rows]


def mean(values):
    return sum(values) / len(values) if values else 0.0


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--levels", type=int, default=9)
    ap.add_argument("--wander-seeds", type=int, default=5)
    ap.add_argument("--runshot", default=os.path.join(here, "build", "release", "runshot"))
    ap.add_argument("--tuning", help="a tuning file (JSON object of key to value) to try, as runshot --tuning")
    a = ap.parse_args()

    idle = play(a.runshot, "idle", a.levels, 1, a.tuning)
    bot = play(a.runshot, "bot", a.levels, 1, a.tuning)
    wanders = [play(a.runshot, "wander", a.levels, s, a.tuning) for s in range(1, a.wander_seeds + 1)]
    wander = [(mean([w[i][0] for w in wanders]), mean([w[i][1] for w in wanders])) for i in range(a.levels)]

    print("| Level | idle: row, coins | wander (mean of %d): row, coins | bot: row, coins |" % a.wander_seeds)
    print("|---|---|---|---|")
    for i in range(a.levels):
        print("| %d | %d, %.0f | %.1f, %.0f | %d, %.0f |" % (
            i + 1, idle[i][0], idle[i][1], wander[i][0], wander[i][1], bot[i][0], bot[i][1]))
    means = [(mean([r for r, _ in p]), mean([c for _, c in p])) for p in (idle, wander, bot)]
    print("| mean | %.1f, %.0f | %.1f, %.0f | %.1f, %.0f |" % tuple(v for m in means for v in m))
    ratio = means[2][1] / means[0][1] if means[0][1] else float("inf")
    print()
    print("bot against idle: %.2fx the coins, %+.1f rows" % (ratio, means[2][0] - means[0][0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
