#!/usr/bin/env python3
"""The layer rules the compiler cannot hold. The folder rules are held by the build itself:
each layer's library sees only the folders it may include. But a quoted include is looked up
beside the including file first, so an include that climbs with `..` would get through any
wall: no source under src/ may climb. And the game (src/game) and the platform headers
(src/platform) never include a system library's header (SDL, Box2D, SQLite). Exits 1 and
lists every breach."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
LIBRARY = re.compile(r"^(SDL2?/|SDL[_.]|box2d/|sqlite3)")


def sources(folder: pathlib.Path):
    for path in sorted(folder.rglob("*")):
        if path.suffix in {".h", ".hpp", ".cpp", ".cc"}:
            yield path


def includes(path: pathlib.Path):
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        m = INCLUDE.match(line)
        if m:
            yield number, m.group(1)


def breaches(src: pathlib.Path):
    for path in sources(src):
        for number, header in includes(path):
            if header.startswith("../") or "/../" in header or header == "..":
                yield f"{path}:{number}: includes {header}, climbing out of its folder past the layer walls"
    for top in ("game", "platform"):
        for path in sources(src / top):
            for number, header in includes(path):
                if LIBRARY.match(header):
                    yield f"{path}:{number}: {top}/ includes the library header {header}"


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    found = list(breaches(src))
    for b in found:
        print(b)
    print(f"{0 if found else 1} passed, {1 if found else 0} failed")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
