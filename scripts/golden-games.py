#!/usr/bin/env python3
"""Keeps the driver's output for a set of recorded games from changing unnoticed.

    scripts/golden-games.py record DRIVER DIR [--games N] [--seed S] [--length L]
    scripts/golden-games.py check DRIVER DIR

`record` plays N fresh seeded games through DRIVER (the next command picked from what the last
dump shows, as scripts/compare-drivers.py does), writes each as DIR/game-NNN.txt (its first line
holds the driver's options) and the SHA-256 of every game's standard output, standard error and
exit status into DIR/expected.sha256. `check` replays every game of DIR and fails when any
output differs from its recorded hash. Record again, in the same commit, when a change of what
the player sees is meant; to see where the output of a change parts from before, run
scripts/compare-drivers.py with a driver built from the commit before it.
"""

import argparse
import hashlib
import importlib.util
import os
import random
import sys

_spec = importlib.util.spec_from_file_location(
    "compare_drivers", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                    "compare-drivers.py"))
compare_drivers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(compare_drivers)

ROOT = compare_drivers.ROOT
HASHES = "expected.sha256"


def options_of(script):
    first = script.split("\n", 1)[0]
    prefix = "# options: "
    if not first.startswith(prefix):
        raise ValueError("the first line names no driver options")
    words = first[len(prefix):].split()
    # Paths are kept relative to the repository, so the games replay from any checkout.
    return [os.path.join(ROOT, word) if word == "resources" else word for word in words]


def output_hash(driver, options, script):
    status, out, err = compare_drivers.play(driver, options, script)
    digest = hashlib.sha256()
    digest.update(b"status %d\n" % status)
    digest.update(b"stdout %d\n" % len(out))
    digest.update(out)
    digest.update(b"stderr %d\n" % len(err))
    digest.update(err)
    return digest.hexdigest()


def record(args):
    os.makedirs(args.dir, exist_ok=True)
    lines = []
    for game in range(args.games):
        rng = random.Random(args.seed * 100003 + game)
        options, script = compare_drivers.record_game(args.driver, rng,
                                                      rng.randrange(1, 2**31), args.length)
        # Stored with the resource root relative to the repository.
        stored = ["resources" if word == os.path.join(ROOT, "resources") else word
                  for word in options]
        name = "game-%03d.txt" % game
        text = "# options: " + " ".join(stored) + "\n" + script
        with open(os.path.join(args.dir, name), "w") as out:
            out.write(text)
        lines.append("%s  %s\n" % (output_hash(args.driver, options_of(text), text), name))
        print("recorded %s (%d commands)" % (name, script.count("\n")), file=sys.stderr)
    with open(os.path.join(args.dir, HASHES), "w") as out:
        out.writelines(lines)
    return 0


def check(args):
    path = os.path.join(args.dir, HASHES)
    try:
        with open(path) as listing:
            entries = [line.split() for line in listing if line.strip()]
    except OSError as error:
        print("golden-games: cannot read %s: %s" % (path, error.strerror), file=sys.stderr)
        return 2
    failed = []
    for number, entry in enumerate(entries, 1):
        if len(entry) != 2:
            print("golden-games: %s line %d is not \"HASH  FILE\"" % (path, number),
                  file=sys.stderr)
            return 2
        expected, name = entry
        with open(os.path.join(args.dir, name)) as game:
            script = game.read()
        if output_hash(args.driver, options_of(script), script) != expected:
            failed.append(name)
    if failed:
        print("golden-games: the driver's output changed for %d of %d games: %s" %
              (len(failed), len(entries), " ".join(failed)))
        print("see where with scripts/compare-drivers.py against a driver of the commit before; "
              "if the change is meant, record the games again")
        return 1
    print("golden-games: %d games, the same output as recorded" % len(entries))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    recorder = commands.add_parser("record")
    recorder.add_argument("driver")
    recorder.add_argument("dir")
    recorder.add_argument("--games", type=int, default=12)
    recorder.add_argument("--seed", type=int, default=1)
    recorder.add_argument("--length", type=int, default=150)
    checker = commands.add_parser("check")
    checker.add_argument("driver")
    checker.add_argument("dir")
    args = parser.parse_args()
    return record(args) if args.command == "record" else check(args)


if __name__ == "__main__":
    sys.exit(main())
