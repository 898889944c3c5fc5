#!/usr/bin/env python3
"""Rewrites PNG files so the game's own PNG reader takes them: the game decodes each IDAT chunk
by itself, so the whole compressed image goes into one IDAT chunk. Keeps only IHDR, PLTE, tRNS,
IDAT and IEND and recompresses the image data at the highest zlib level.

Usage: pngpack.py file.png ...
"""

import struct
import sys
import zlib

KEEP = (b"IHDR", b"PLTE", b"tRNS")


def chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    p = 8
    while p < len(data):
        n, kind = struct.unpack(">I4s", data[p:p + 8])
        yield kind, data[p + 8:p + 8 + n]
        p += 12 + n
        if kind == b"IEND":
            break


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def pack(data):
    head = b""
    idat = b""
    for kind, body in chunks(data):
        if kind in KEEP:
            head += chunk(kind, body)
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    return b"\x89PNG\r\n\x1a\n" + head + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    for name in sys.argv[1:]:
        with open(name, "rb") as f:
            data = f.read()
        with open(name, "wb") as f:
            f.write(pack(data))


if __name__ == "__main__":
    main()
