#!/usr/bin/env python3
"""Sample-level steps of the sound build, on raw mono 32-bit float PCM.

    pcm.py loop RENDER.f32 RATE LOOP_SAMPLES PEAK_DB OUT.wav PREROLL
        Cuts the second of three rendered passes, so the loop starts with the
        release tails of the pass before it. Its first XFADE samples are blended
        from the third pass (the true continuation of the loop's end) into the
        second, which hides the onset jitter of the renderer at the seam. The
        loop is written with PREROLL samples of its own end before it and of its
        start after it, so the MP3 encoder sees the wrapped signal at both edges.
    pcm.py once RENDER.f32 RATE PEAK_DB OUT.wav
        Trims trailing near-silence and fades the last 200 ms.
    pcm.py gapless FILE.mp3 PREROLL
        Adds PREROLL to the encoder delay and padding in the LAME tag (and
        recomputes its CRC), so a gapless decoder drops the pre-roll again.
"""

import array
import math
import struct
import sys
import wave

XFADE = 1024


def read_f32(path):
    a = array.array("f")
    with open(path, "rb") as f:
        a.frombytes(f.read())
    if sys.byteorder != "little":
        a.byteswap()
    return list(a)


def write_wav16(path, samples, rate, gain):
    frames = array.array("h", (max(-32767, min(32767, int(round(s * gain * 32767))))
                               for s in samples))
    if sys.byteorder != "little":
        frames.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames.tobytes())


def peak_gain(samples, peak_db):
    peak = max(abs(s) for s in samples)
    return (10 ** (peak_db / 20)) / peak


def cut_loop(render, n):
    if len(render) < 2 * n + XFADE:
        raise SystemExit(f"render too short: {len(render)} samples for a loop of {n}")
    loop = render[n:2 * n]
    for i in range(XFADE):
        w = 0.5 - 0.5 * math.cos(math.pi * i / XFADE)  # 0 at the seam, 1 after the fade
        loop[i] = (1 - w) * render[2 * n + i] + w * render[n + i]
    return loop


def cmd_loop(args):
    render_path, rate, n, peak_db, out, preroll = args
    rate, n, peak_db, preroll = int(rate), int(n), float(peak_db), int(preroll)
    loop = cut_loop(read_f32(render_path), n)
    wrapped = loop[n - preroll:] + loop + loop[:preroll]
    write_wav16(out, wrapped, rate, peak_gain(loop, peak_db))


def cmd_once(args):
    render_path, rate, peak_db, out = args
    rate, peak_db = int(rate), float(peak_db)
    s = read_f32(render_path)
    threshold = max(abs(v) for v in s) * 10 ** (-60 / 20)
    end = len(s)
    while end > 0 and abs(s[end - 1]) < threshold:
        end -= 1
    s = s[:end]
    fade = min(len(s), rate // 5)
    for i in range(fade):
        s[end - fade + i] *= 0.5 + 0.5 * math.cos(math.pi * (i + 1) / fade)
    write_wav16(out, s, rate, peak_gain(s, peak_db))


def crc16(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def cmd_gapless(args):
    path, preroll = args[0], int(args[1])
    data = bytearray(open(path, "rb").read())
    start = 0
    if data[:3] == b"ID3":
        size = data[6] << 21 | data[7] << 14 | data[8] << 7 | data[9]
        start = 10 + size
    info = data.find(b"Info", start, start + 200)
    if info < 0:
        info = data.find(b"Xing", start, start + 200)
    lame = data.find(b"LAME", info, info + 200)
    if info < 0 or lame != info + 120:
        raise SystemExit(f"{path}: no LAME tag in the first frame")
    crc_at = lame + 34
    stored = data[crc_at] << 8 | data[crc_at + 1]
    if crc16(data[start:crc_at]) != stored:
        raise SystemExit(f"{path}: LAME tag CRC does not match before patching")
    packed = data[lame + 21] << 16 | data[lame + 22] << 8 | data[lame + 23]
    delay, padding = packed >> 12, packed & 0xFFF
    delay, padding = delay + preroll, padding + preroll
    if delay > 0xFFF or padding > 0xFFF:
        raise SystemExit(f"{path}: pre-roll {preroll} does not fit the 12-bit fields")
    packed = delay << 12 | padding
    data[lame + 21:lame + 24] = bytes([packed >> 16, (packed >> 8) & 0xFF, packed & 0xFF])
    crc = crc16(data[start:crc_at])
    data[crc_at:crc_at + 2] = bytes([crc >> 8, crc & 0xFF])
    open(path, "wb").write(bytes(data))


def main(argv):
    commands = {"loop": cmd_loop, "once": cmd_once, "gapless": cmd_gapless}
    if len(argv) < 2 or argv[1] not in commands:
        raise SystemExit(__doc__)
    commands[argv[1]](argv[2:])


if __name__ == "__main__":
    main(sys.argv)
