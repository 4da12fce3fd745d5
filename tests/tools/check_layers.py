#!/usr/bin/env python3
"""The layer rules the compiler cannot hold. The folder rules are held by the build itself:
each layer's library sees only the folders it may include. But a quoted include is looked up
beside the including file first, so an include that climbs with `..` would get through any
wall: no source under src/ may climb. And the game (src/game) and the platform headers
(src/platform) never include a system library's header (SDL, Box2D, SQLite). The game's
folders stand in one order, GAME_FOLDERS, top first: a folder includes only folders below it,
so no two of them lean on each other (what both need moves down, to the lower one or to
common/). The README's source tree names them in the same order. Exits 1 and lists every
breach."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
LIBRARY = re.compile(r"^(SDL2?/|SDL[_.]|box2d/|sqlite3)")

# The game's folders, top first; common/ is the bottom.
GAME_FOLDERS = [
    "tutorials",
    "navigation",
    "gallery",
    "ads",
    "level",
    "shot",
    "canvas",
    "shop",
    "social",
    "playerdata",
    "effects",
    "audio",
    "common",
]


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
    yield from folder_order_breaches(src / "game")
    yield from readme_order_breaches(src.parent / "README.md")


def folder_order_breaches(game: pathlib.Path):
    rank = {name: i for i, name in enumerate(GAME_FOLDERS)}
    for folder in sorted(p for p in game.iterdir() if p.is_dir()):
        if folder.name not in rank:
            yield f"{folder}: a game folder missing from the folder order (GAME_FOLDERS in {__file__})"
    for path in sources(game):
        own = path.relative_to(game).parts[0]
        if own not in rank:
            continue  # the game's root files (the roster of rosters) see every folder
        for number, header in includes(path):
            other = header.split("/")[0]
            if other in rank and other != own and rank[other] <= rank[own]:
                yield (f"{path}:{number}: includes {header}, but {other}/ stands above {own}/ "
                       f"in the game's folder order; move what both need down")


def readme_order_breaches(readme: pathlib.Path):
    if not readme.is_file():
        return
    text = readme.read_text(errors="replace")
    tree = re.search(r"^src/game/(.*?)^src/app/", text, re.S | re.M)
    named = re.findall(r"\b([a-z]+)/", tree.group(1)) if tree else []
    named = [n for n in named if n in GAME_FOLDERS]
    if named != GAME_FOLDERS:
        yield (f"{readme}: the source tree names the game folders as {' '.join(named)}, "
               f"not in the checked order {' '.join(GAME_FOLDERS)}")


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    found = list(breaches(src))
    for b in found:
        print(b)
    print(f"{0 if found else 1} passed, {1 if found else 0} failed")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
