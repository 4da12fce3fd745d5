#!/usr/bin/env python3
"""Kills the game with SIGKILL at a random moment while it saves a painting (SAVE PAINTING on
the won panel of Level1, played from its stored plan), many times over one data folder, and
checks after each kill that every painting and thumbnail under its own name is a whole PNG
(every chunk and its CRC, up to IEND); a temporary file a kill left is allowed, and the next
gallery opening must remove it. Not part of CI.

    python3 tests/soak/kill_during_painting_saves.py build/pindrelle [ROUNDS]"""

import os
import random
import shutil
import signal
import struct
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import harness  # noqa: E402
from test_level_plans import GAME_CONTENT, play, read_plan, start_game  # noqa: E402

PARTIAL = ".partial-"
SAVE = "Panels/GameWon/Toolbar/SavePaintingButton"


def whole_png(path):
    """True when the file is a PNG whose chunks all check out, up to and with IEND."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return False
    at = 8
    while at + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length or at + 12 + length > len(data):
            return False
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            return False
        if kind == b"IEND":
            return at + 12 + length == len(data)
        at += 12 + length
    return False


def files(folder):
    return sorted(n for n in os.listdir(folder) if os.path.isfile(os.path.join(folder, n))) if os.path.isdir(folder) else []


def won_game(data, plan):
    game = start_game(plan, data=data)
    won, _, trouble = play(game, plan)
    if not won:
        raise AssertionError(f"the plan did not win: {trouble}")
    game.ok("wait 4")
    game.ok("click Panels/GameWon/Toolbar/PaintingButton")
    game.ok("wait 0.5")
    return game


def main():
    harness.BINARY = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    rng = random.Random(23)
    plan = read_plan("Level1")
    folder = tempfile.mkdtemp(prefix="pindrelle-painting-kills-")
    data = os.path.join(folder, "data")
    paintings = os.path.join(data, "paintings")
    thumbnails = os.path.join(paintings, "thumbnails")
    try:
        game = won_game(data, plan)  # how long a save takes, to kill inside it
        start = time.monotonic()
        game.ok(f"click {SAVE}")
        save_time = time.monotonic() - start
        game.close()
        saved = cut = leftovers = left_after_opening = 0
        for round_ in range(rounds):
            game = won_game(data, plan)
            before = len(files(paintings))
            game.proc.stdin.write(f"click {SAVE}\n".encode())
            game.proc.stdin.flush()
            time.sleep(rng.uniform(0.0, save_time * 1.2))
            game.proc.send_signal(signal.SIGKILL)
            game.proc.wait()
            game.close()
            names = [name for name in files(paintings) if not name.startswith(PARTIAL)]
            saved += len(names) > before
            leftovers += any(n.startswith(PARTIAL) for n in files(paintings) + files(thumbnails))
            for folder_, name in [(paintings, n) for n in names] + [(thumbnails, n) for n in files(thumbnails)
                                                                      if not n.startswith(PARTIAL)]:
                if not whole_png(os.path.join(folder_, name)):
                    cut += 1
                    print(f"round {round_}: {os.path.join(folder_, name)} is not whole", flush=True)
                    os.remove(os.path.join(folder_, name))
            if round_ % 10 == 9:  # a gallery opening tidies what the kills left
                check = harness.Game(data=data, content=GAME_CONTENT)
                check.ok("load Menu")
                check.ok("wait 3")
                check.ok("call Gallery PaintingGallery.OpenGallery")
                check.close()
                left_after_opening += any(n.startswith(PARTIAL) for n in files(paintings) + files(thumbnails))
        print(f"kills: {rounds} during painting saves (a save takes {save_time * 1000:.0f} ms): the painting "
              f"saved before the kill in {saved}, a temporary file left in {leftovers}, a file cut short under "
              f"its own name in {cut}; temporary files left after a gallery opening: {left_after_opening}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    sys.exit(1 if cut or left_after_opening else 0)


if __name__ == "__main__":
    main()
