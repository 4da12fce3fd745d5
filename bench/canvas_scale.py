#!/usr/bin/env python3
"""Frame rate of Level1 with many extra canvas objects: prints frames per second for the set-up
second after the load (every canvas object finds its parts then) and for steady play, at
500, 1000, 2000 and 5000 extra objects, and the time the unload of the scene takes; then the
time to load and to leave a Level1 with 100,000 and 1,000,000 extra empty objects.

    python3 bench/canvas_scale.py build/pindrelle [COUNT ...]

A benchmark, never a test: it prints figures and judges nothing."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "content")
SET_UP_FRAMES = 60   # the first second: canvas objects set themselves up at 0.2 s
STEADY_FRAMES = 120


def content_with_empties(extra, folder):
    """A copy of the content whose Level1 has `extra` more empty root objects."""
    target = os.path.join(folder, "content")
    shutil.copytree(CONTENT, target)
    scene_file = os.path.join(target, "scenes", "Level1.json")
    with open(scene_file) as f:
        scene = json.load(f)
    scene["objects"] += [{"name": f"Empty{i}"} for i in range(extra)]
    with open(scene_file, "w") as f:
        json.dump(scene, f)
    return target


def measure_unload(binary, extra):
    folder = tempfile.mkdtemp(prefix="pindrelle-bench-")
    try:
        content = content_with_empties(extra, folder)
        proc = subprocess.Popen([binary, "--headless", "--data", os.path.join(folder, "data"), "--content", content],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        load = timed(proc, "load Level1")
        timed(proc, "step 1")
        unload = timed(proc, "load Menu")
        proc.stdin.close()
        proc.wait(timeout=60)
        return load, unload
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def content_with(extra, folder):
    """A copy of the game's content whose Level1 holds `extra` more small canvas circles,
    laid out in a grid below the visible canvas (they are set up and simulated, rarely hit)."""
    target = os.path.join(folder, "content")
    shutil.copytree(CONTENT, target)
    scene_file = os.path.join(target, "scenes", "Level1.json")
    with open(scene_file) as f:
        scene = json.load(f)
    painting = scene["objects"][0]["children"]
    for i in range(extra):
        painting.append({"template": "PointsCircle", "name": f"Extra{i}",
                         "position": [-14 + (i % 100) * 0.28, -20 - (i // 100) * 0.28, 0],
                         "scale": [0.1, 0.1, 1],
                         "components": [{"type": "Points", "pointsGainedByCollisionOnThisObject": 1}]})
    with open(scene_file, "w") as f:
        json.dump(scene, f)
    return target


def timed(proc, command):
    start = time.perf_counter()
    proc.stdin.write((command + "\n").encode())
    proc.stdin.flush()
    reply = json.loads(proc.stdout.readline())
    if not reply.get("ok"):
        raise SystemExit(f"{command!r} failed: {reply.get('error')}")
    return time.perf_counter() - start


def measure(binary, extra):
    folder = tempfile.mkdtemp(prefix="pindrelle-bench-")
    try:
        content = content_with(extra, folder)
        proc = subprocess.Popen([binary, "--headless", "--data", os.path.join(folder, "data"), "--content", content],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        load = timed(proc, "load Level1")
        set_up = timed(proc, f"step {SET_UP_FRAMES}")
        steady = timed(proc, f"step {STEADY_FRAMES}")
        unload = timed(proc, "load Menu")
        proc.stdin.close()
        proc.wait(timeout=60)
        return load, SET_UP_FRAMES / set_up, STEADY_FRAMES / steady, unload
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    counts = [int(c) for c in sys.argv[2:]] or [500, 1000, 2000, 5000]
    print(f"{'extra objects':>14} {'load s':>8} {'set-up fps':>11} {'steady fps':>11} {'unload s':>9}")
    for extra in counts:
        load, set_up, steady, unload = measure(binary, extra)
        print(f"{extra:>14} {load:>8.3f} {set_up:>11.1f} {steady:>11.1f} {unload:>9.3f}", flush=True)
    print(f"\n{'empty objects':>14} {'load s':>8} {'unload s':>9}")
    for extra in (100_000, 1_000_000):
        load, unload = measure_unload(binary, extra)
        print(f"{extra:>14} {load:>8.3f} {unload:>9.3f}", flush=True)


if __name__ == "__main__":
    main()
