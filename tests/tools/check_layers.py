#!/usr/bin/env python3
"""Holds the layer rule: game folders include platform/ headers and each other, never the
engine, the backends, the service stand-ins, SDL, Box2D or SQLite; the engine, the backends
and the stand-ins never include game folders. Exits 1 and lists every breach."""
import pathlib
import re
import sys

GAME = {"shot", "canvas", "level", "playerdata", "shop", "navigation", "ads", "social",
        "tutorials", "audio", "effects"}
ENGINE_SIDE = {"engine", "backends", "services"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
FORBIDDEN_FOR_GAME = re.compile(r"^(engine|backends|services|app)/|^(SDL|box2d|sqlite3)")


def breaches(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".hpp", ".cpp", ".cc"}:
            continue
        top = path.relative_to(src).parts[0]
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            first = target.split("/")[0]
            if top in GAME and FORBIDDEN_FOR_GAME.match(target):
                yield f"{path}:{number}: a game folder includes {target}"
            if top in ENGINE_SIDE and first in GAME:
                yield f"{path}:{number}: {top}/ includes the game folder {target}"
            if top == "platform" and (first in ENGINE_SIDE or first in GAME or target.startswith(("SDL", "box2d", "sqlite3"))):
                yield f"{path}:{number}: a platform header includes {target}"


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    found = list(breaches(src))
    for b in found:
        print(b)
    print(f"{0 if found else 1} passed, {1 if found else 0} failed")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
