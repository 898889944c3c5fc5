#!/usr/bin/env python3
"""Checks that every rendered image has the size of its source and stays inside the PNG subset
the game's reader decodes: one IDAT chunk, non-interlaced, 8-bit grey, RGB, grey+alpha or RGBA, or 4/8-bit palette."""

import os
import re
import struct
import sys

ALLOWED = {(0, 8), (2, 8), (4, 8), (6, 8), (3, 4), (3, 8)}  # (colour type, bit depth)


def png_header(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", data[16:29])
    idat = 0
    p = 8
    while p < len(data):
        n, kind = struct.unpack(">I4s", data[p:p + 8])
        idat += kind == b"IDAT"
        p += 12 + n
    return w, h, depth, ctype, interlace, idat


def main():
    d = sys.argv[1]
    bad = 0
    total = 0
    for i in range(102):
        svg = open(os.path.join(d, f"{i}.svg")).read()
        m = re.search(r'width="(\d+)" height="(\d+)"', svg)
        want = (int(m.group(1)), int(m.group(2)))
        png = os.path.join(d, f"{i}.png")
        total += os.path.getsize(png)
        w, h, depth, ctype, interlace, idat = png_header(png)
        problems = []
        if (w, h) != want:
            problems.append(f"size {w}x{h}, source says {want[0]}x{want[1]}")
        if (ctype, depth) not in ALLOWED:
            problems.append(f"colour type {ctype} depth {depth}")
        if interlace:
            problems.append("interlaced")
        if idat != 1:
            problems.append(f"{idat} IDAT chunks (the game reads exactly one)")
        if problems:
            bad += 1
            print(f"{i}.png: " + "; ".join(problems))
    print(f"{102 - bad} of 102 images fine, {total} bytes of PNG")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
