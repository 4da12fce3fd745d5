#!/usr/bin/env python3
"""The one layer rule the compiler cannot hold: the system's library headers (SDL, Box2D,
SQLite) are on every include path, so this checks that the game (src/game) and the
platform headers (src/platform) never include them. The folder rules are held by the
build itself: each layer's library sees only the folders it may include. Exits 1 and
lists every breach."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
LIBRARY = re.compile(r"^(SDL2?/|SDL[_.]|box2d/|sqlite3)")


def breaches(src: pathlib.Path):
    for top in ("game", "platform"):
        for path in sorted((src / top).rglob("*")):
            if path.suffix not in {".h", ".hpp", ".cpp", ".cc"}:
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if m and LIBRARY.match(m.group(1)):
                    yield f"{path}:{number}: {top}/ includes the library header {m.group(1)}"


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    found = list(breaches(src))
    for b in found:
        print(b)
    print(f"{0 if found else 1} passed, {1 if found else 0} failed")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
