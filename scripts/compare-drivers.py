#!/usr/bin/env python3
"""Plays fresh seeded games through a reference driver and replays them through another.

    scripts/compare-drivers.py REFERENCE_DRIVER OTHER_DRIVER [--games N] [--seed S] [--keep DIR]

Each game is written as it is played: the reference driver runs interactively, and the next
command is picked at random from what its last dump shows (a tap on any cell, the pieces in
hand, the item bar, the menu and its panels, the open message's buttons, frames, settle and
waits, with a dump, scene, sounds or prefs query after most of them). The finished script is
then run through both drivers without interaction, and their standard output, standard error
and exit status must be equal byte for byte. A refactoring of the rules or the screen that
keeps every observable the same passes; the first game that differs is reported with the line
where the outputs part.
"""

import argparse
import json
import os
import random
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DT_CHOICES = ["0.1", "0.0166667", "0.05"]
PANEL_CONTROLS = {
    "menu": ["music", "sound", "guide", "newgame", "return", "statis", "weight"],
    "guide": ["guide-next", "guide-next", "guide-back"],
    "statis": ["restart", "close"],
    "statis2": ["restart", "close"],
    "weight": ["close"],
}


def driver_options(rng, seed):
    return [
        "--resources", os.path.join(ROOT, "resources"),
        "--prefs", ":memory:",
        "--seed", str(seed),
        "--dt", rng.choice(DT_CHOICES),
        "--now", "1800000000",
        "--pref-int", "IsNewPlayer=%d" % rng.choice([0, 0, 0, 1]),
    ]


class Session:
    """The reference driver, asked one command at a time."""

    def __init__(self, driver, options):
        self.process = subprocess.Popen(
            [driver] + options, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, cwd=ROOT)

    def dump(self):
        try:
            self.process.stdin.write(b"dump\n")
            self.process.stdin.flush()
        except BrokenPipeError:
            return None
        line = self.process.stdout.readline()
        if not line:
            return None
        return json.loads(line)

    def send(self, command):
        """Sends one command and reads its one line of answer; false once the driver is gone."""
        try:
            self.process.stdin.write((command + "\n").encode())
            self.process.stdin.flush()
        except BrokenPipeError:
            return False
        if command.split()[0] in ("dump", "prefs", "scene", "sounds"):
            return bool(self.process.stdout.readline())
        return True

    def close(self):
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        self.process.wait()


def shown_controls(state):
    """The controls a press can reach in this state, with a weight for each."""
    if state["message"] is not None:
        # One button is the message's "ok", two are its "yes" and "no".
        names = ["ok"] if len(state["message"]["buttons"]) == 1 else ["yes", "no"]
        return [(name, 6) for name in names]
    panels = state["panels"]
    if panels:
        return [(name, 2) for name in PANEL_CONTROLS.get(panels[-1], [])]
    controls = [("new", 2), ("save", 2), ("menu", 1)]
    controls += [("lib%d" % i, 2) for i in range(4)]
    return controls


def next_command(rng, state):
    roll = rng.random()
    if roll < 0.12:
        return rng.choice(["frames %d" % rng.randint(1, 40), "settle", "settle",
                           "wait %d" % rng.choice([1, 30, 600])])
    controls = shown_controls(state)
    blocked = state["message"] is not None or state["panels"]
    if blocked or roll < 0.3:
        if controls:
            names = [name for name, weight in controls for _ in range(weight)]
            return "press " + rng.choice(names)
        return "settle"
    empty = [cell[0] for cell in state["cells"] if cell[1] == 0]
    if empty and rng.random() < 0.8:
        return "tap %d" % rng.choice(empty)
    return "tap %d" % rng.randint(1, 37)


def record_game(driver, rng, seed, length):
    options = driver_options(rng, seed)
    session = Session(driver, options)
    lines = ["dump"]
    state = session.dump()
    try:
        for _ in range(length):
            if state is None:
                break
            command = next_command(rng, state)
            session.send(command)
            lines.append(command)
            if not command.startswith(("frames", "settle", "wait")) and rng.random() < 0.5:
                lines.append("settle")
                session.send("settle")
            query = rng.choice(["dump", "dump", "dump", "scene", "sounds", "prefs"])
            if query != "dump":
                session.send(query)
                lines.append(query)
            lines.append("dump")
            state = session.dump()
    finally:
        session.close()
    lines.append("show")
    return options, "\n".join(lines) + "\n"


def play(driver, options, script):
    run = subprocess.run([driver] + options, input=script.encode(), capture_output=True,
                         cwd=ROOT)
    return run.returncode, run.stdout, run.stderr


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("reference")
    parser.add_argument("other")
    parser.add_argument("--games", type=int, default=40)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--length", type=int, default=150, help="commands per game")
    parser.add_argument("--keep", help="a folder to write every game's script into")
    args = parser.parse_args()

    for game in range(args.games):
        rng = random.Random(args.seed * 100003 + game)
        options, script = record_game(args.reference, rng, rng.randrange(1, 2**31), args.length)
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            with open(os.path.join(args.keep, "game-%03d.txt" % game), "w") as out:
                out.write("# options: " + " ".join(options) + "\n" + script)
        expected = play(args.reference, options, script)
        actual = play(args.other, options, script)
        for name, a, b in zip(("status", "stdout", "stderr"), expected, actual):
            if a == b:
                continue
            if name == "status":
                print("game %d: exit status %s != %s" % (game, a, b))
            else:
                at = first_difference(a, b)
                line = a[:at].count(b"\n") + 1
                print("game %d: %s differs at line %d\n  reference %r\n  other     %r" % (
                    game, name, line, a[max(0, at - 60):at + 60], b[max(0, at - 60):at + 60]))
            print("options: " + " ".join(options))
            return 1
        print("game %d: same (%d commands)" % (game, script.count("\n")), file=sys.stderr)
    print("%d games, the same bytes from both drivers" % args.games)
    return 0


if __name__ == "__main__":
    sys.exit(main())
