#!/usr/bin/env python3
# Records a long game through the headless driver, for timing the driver on a replay.
"""Records a long game played through the headless driver, for timing the driver on a replay.

    record_game.py HEXMERGE_CLI TURNS OUT_FILE [--seed N] [--dt SECONDS]

Plays as the whole-game test's player does: taps empty cells with whatever it holds (in a fixed
random order, so the same build records the same game), uses the bar's bomb and refresh on a full
board, answers every offer with no, and restarts at the end of each game until TURNS turns have
closed. It writes the commands without the state dumps it read to choose them; the first line of
OUT_FILE holds the options to replay it with:

    hexmerge-cli $(sed -n 's/^# options: //p' OUT_FILE) < OUT_FILE
"""
import json
import random
import subprocess
import sys


class Recorder:
    def __init__(self, cli, options, seed):
        self.game = subprocess.Popen([cli] + options, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, bufsize=1)
        self.chooser = random.Random(seed)
        self.commands = []
        self.taps = 0
        self.stuck = 0
        self.last_cells = None

    def send(self, line):
        self.game.stdin.write(line + "\n")
        self.game.stdin.flush()

    def dump(self):
        self.send("dump")
        return json.loads(self.game.stdout.readline())

    def play(self, line):
        self.commands += [line, "settle"]
        self.send(line)
        self.send("settle")

    def use_a_bar_item(self, state):
        counts = dict((entry[0], entry[1]) for entry in state["lib"])
        for bar, item in (("lib2", 607), ("lib3", 608)):
            if counts.get(item, 0) > 0 and state["libPiece"] != item:
                self.play("press " + bar)
                self.play("tap 1")
                return
        self.tap_any()

    def tap_any(self):
        self.taps += 1
        self.play("tap %d" % (1 + self.taps % 37))

    def move(self, state):
        if "statis2" in state["panels"]:
            self.play("press restart")
            return
        if state["message"] is not None:
            buttons = state["message"]["buttons"]
            self.play("press no" if len(buttons) == 2 else "press ok")
            if len(buttons) == 1:
                self.use_a_bar_item(state)
            return
        self.stuck = self.stuck + 1 if state["cells"] == self.last_cells else 0
        self.last_cells = state["cells"]
        if self.stuck == 4:
            self.play("press new")
        elif self.stuck > 40:
            self.use_a_bar_item(state)
        else:
            empty = [cell[0] for cell in state["cells"] if cell[1] == 0]
            if empty and self.stuck <= 4:
                self.play("tap %d" % self.chooser.choice(empty))
            else:
                self.tap_any()


def main():
    cli, turns, out_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    args = sys.argv[4:]
    seed = args[args.index("--seed") + 1] if "--seed" in args else "7"
    dt = args[args.index("--dt") + 1] if "--dt" in args else "0.1"
    options = ["--resources", "resources", "--prefs", ":memory:", "--seed", seed, "--dt", dt,
               "--now", "1800000000", "--pref-int", "IsNewPlayer=0"]
    recorder = Recorder(cli, options, int(seed))
    closed = 0
    state = recorder.dump()
    while closed < turns:
        step = state["stepNum"]
        recorder.move(state)
        state = recorder.dump()
        closed += max(0, state["stepNum"] - step)
    recorder.send("quit")
    recorder.game.wait()
    with open(out_path, "w") as out:
        out.write("# options: %s\n# closed turns: %d\n" % (" ".join(options), closed))
        out.write("\n".join(recorder.commands) + "\n")


if __name__ == "__main__":
    main()
