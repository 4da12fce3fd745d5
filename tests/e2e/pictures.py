"""Reads the PNG files the game writes (8-bit RGBA, any filter) to tell a picture from a blank."""

import struct
import zlib


def _add_bytes(a, b):
    """a + b byte by byte, each sum mod 256, as one big-integer sum with the carries held in."""
    n = len(a)
    low, high = int.from_bytes(b"\x7f" * n, "big"), int.from_bytes(b"\x80" * n, "big")
    x, y = int.from_bytes(a, "big"), int.from_bytes(b, "big")
    return bytearray((((x & low) + (y & low)) ^ ((x ^ y) & high)).to_bytes(n, "big"))


def read_png(path, first_rows=None):
    """Returns (width, height, rows) with rows a list of bytes objects of RGBA pixels (only the
    top `first_rows` of them when given: quicker for a large picture)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if (depth, colour) != (8, 6):
                raise ValueError(f"{path}: expected 8-bit RGBA, got depth {depth} colour type {colour}")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytes(stride)
    for y in range(height if first_rows is None else min(first_rows, height)):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        if kind == 0:  # unfiltered (the game's screenshots): the row as it stands
            rows.append(bytes(row))
            previous = row
            continue
        if kind == 2:  # "up": every byte plus the one above, mod 256, all at once
            row = _add_bytes(row, previous)
            rows.append(bytes(row))
            previous = row
            continue
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                row[i] = (row[i] + predictor) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, rows


def distinct_colours(path, step=7):
    """How many different colours a sample of every step-th pixel holds."""
    width, height, rows = read_png(path)
    seen = set()
    for y in range(0, height, step):
        row = rows[y]
        for x in range(0, width, step):
            seen.add(row[x * 4:x * 4 + 4])
    return width, height, len(seen)
