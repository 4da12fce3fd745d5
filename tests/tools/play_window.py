"""Plays Levels 1..N in the real window on one fresh profile with the aims the checker's player
model chose: each level's first winning run of `pindrelle-check --player careful --transcripts`
is played again by `pindrelle --script` (same seed and clock, so the same game), and the won
panel is kept as a screenshot. No plan is read and no ball bought.

  python3 tests/tools/play_window.py build TRANSCRIPTS SHOTS [LAST_LEVEL]
(run under xvfb-run when no display is up)."""

import json
import os
import re
import subprocess
import sys
import tempfile

build, transcripts, shots = sys.argv[1:4]
last = int(sys.argv[4]) if len(sys.argv) > 4 else 10
profile = tempfile.mkdtemp(prefix="pindrelle-newplayer-")
failed = 0
for n in range(1, last + 1):
    level = f"Level{n}"
    runs = sorted((f for f in os.listdir(transcripts) if f.startswith(level + "-run")),
                  key=lambda f: int(re.search(r"run(\d+)", f).group(1)))
    won = [f for f in runs if " won " in open(os.path.join(transcripts, f)).readline()]
    if not won:
        print(f"{level}: no winning run of the model to play")
        failed += 1
        continue
    source = os.path.join(transcripts, won[0])
    header = open(source).readline()
    seed = re.search(r"--seed (\d+)", header).group(1)
    clock = re.search(r"--clock (\S+)", header).group(1)
    shot = os.path.abspath(os.path.join(shots, f"{level}-won.png"))
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as script:
        script.write(open(source).read())
        script.write("step 120\n")
        script.write("get field GameController PlayerStats.haveWon\n")
        script.write("get static LevelScore.score\n")
        script.write(f"screenshot {shot}\n")
        script.write("quit\n")
    done = subprocess.run([os.path.join(build, "pindrelle"), "--data", profile, "--seed", seed, "--clock", clock,
                           "--script", script.name], capture_output=True, text=True, timeout=900)
    replies = [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]
    values = [r.get("value") for r in replies[-3:-1]]
    print(f"{level}: {won[0]} ({header.strip()[2:]}) -> window won={values[0]} score={values[1]} shot={shot}")
    if values[0] is not True:
        failed += 1
    os.unlink(script.name)
print("profile:", profile)
sys.exit(1 if failed else 0)
