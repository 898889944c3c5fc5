#!/usr/bin/env python3
"""Composes the game's music as Standard MIDI Files.

    compose.py OUT_DIR [--passes N]

Writes OUT_DIR/<id>.mid for the eight music resources. Loops are written
with their end-of-track exactly one loop long, so a sequencer looping the file
is seamless; --passes N repeats each loop N times (the renderer cuts the middle
pass, which carries the release tails of the pass before it). One-shot jingles
are written once, with a silent bar after them so the last chord rings out.
"""

import struct
import sys
from pathlib import Path

PPQ = 480
DRUMS = 9  # GM percussion channel

NOTE_BASE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# GM percussion keys
KICK, SIDESTICK, SNARE, CLAP = 36, 37, 38, 39
HAT, CRASH = 42, 49
TOM_LOW, TOM_MID, TOM_HIGH = 45, 47, 50
TAMBOURINE, TRIANGLE, MARACAS, CASTANETS = 54, 81, 70, 85
WOOD_HIGH, WOOD_LOW, CLAVES = 76, 77, 75


def pitch(name):
    """'C4' is middle C (60); accepts '#' and 'b'."""
    letter, rest = name[0].upper(), name[1:]
    semis = NOTE_BASE[letter]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + semis


CHORD_SHAPES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11), "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "dim": (0, 3, 6),
}


def chord(symbol):
    """Root pitch class and intervals of a chord symbol such as 'F#m' or 'A7'."""
    root = NOTE_BASE[symbol[0]]
    rest = symbol[1:]
    if rest[:1] in ("#", "b"):
        root += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return root % 12, CHORD_SHAPES[rest]


def chord_tones(symbol, low, high):
    root, shape = chord(symbol)
    classes = {(root + i) % 12 for i in shape}
    return [p for p in range(low, high + 1) if p % 12 in classes]


def root_in(symbol, low):
    """The chord's root at or above `low`."""
    root, _ = chord(symbol)
    p = low
    while p % 12 != root:
        p += 1
    return p


def fifth_in(symbol, low):
    root, shape = chord(symbol)
    p = low
    while p % 12 != (root + shape[2]) % 12:
        p += 1
    return p


class Part:
    def __init__(self, name, channel, program, volume=100, pan=64, reverb=40):
        self.name, self.channel, self.program = name, channel, program
        self.volume, self.pan, self.reverb = volume, pan, reverb
        self.notes = []  # (start beat, length in beats, pitch, velocity)

    def note(self, start, length, key, velocity=90):
        self.notes.append((start, length, key, velocity))

    def line(self, start, text, velocity=90, legato=0.92, transpose=0):
        """Plays 'NOTE:BEATS' tokens ('r' rests, '+' joins a chord); returns the end beat."""
        t = start
        for token in text.split():
            names, beats = token.split(":")
            beats = float(beats)
            if names != "r":
                for n in names.split("+"):
                    self.note(t, beats * legato, pitch(n) + transpose, velocity)
            t += beats
        return t


class Song:
    def __init__(self, rid, tempo_us, bars, beats_per_bar=4, loop=True, swing=0.0, tail_beats=0):
        # A loop's length in samples is an exact, even number at 44.1 kHz only when the
        # quarter note lasts a multiple of 20 ms; the render is cut on those samples.
        assert tempo_us % 20000 == 0, "tempo must be a multiple of 20000 us"
        self.rid, self.tempo_us, self.bars = rid, tempo_us, bars
        self.beats_per_bar, self.loop, self.swing = beats_per_bar, loop, swing
        self.tail_beats = tail_beats
        self.parts = []

    @property
    def beats(self):
        return self.bars * self.beats_per_bar

    def part(self, *args, **kwargs):
        p = Part(*args, **kwargs)
        self.parts.append(p)
        return p

    def swung(self, beat):
        """Delays off-beat eighths towards the triplet for a shuffle feel."""
        whole = int(beat // 1)
        frac = beat - whole
        if self.swing == 0.0:
            return beat
        pivot = 0.5 + self.swing / 2
        if frac <= 0.5:
            return whole + frac * pivot / 0.5
        return whole + pivot + (frac - 0.5) * (1 - pivot) / 0.5


def var_len(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def chunk(tag, body):
    return tag + struct.pack(">I", len(body)) + body


def track_bytes(events):
    """events: (tick, order, raw bytes); order keeps note-offs before note-ons on one tick."""
    events.sort(key=lambda e: (e[0], e[1]))
    body, last = bytearray(), 0
    for tick, _, raw in events:
        body += var_len(tick - last) + raw
        last = tick
    return chunk(b"MTrk", bytes(body))


def to_ticks(beat):
    return int(round(beat * PPQ))


def midi_bytes(song, passes):
    span = song.beats if song.loop else song.beats + song.tail_beats
    total = to_ticks(span * (passes if song.loop else 1))
    name = f"Zavrosk sound {song.rid}".encode()
    conductor = [
        (0, 0, b"\xff\x03" + var_len(len(name)) + name),
        (0, 1, b"\xff\x51\x03" + song.tempo_us.to_bytes(3, "big")),
        (0, 2, bytes([0xFF, 0x58, 4, song.beats_per_bar, 2, 24, 8])),
        (total, 9, b"\xff\x2f\x00"),
    ]
    tracks = [track_bytes(conductor)]
    for part in song.parts:
        ch = part.channel
        ev = [
            (0, 0, b"\xff\x03" + var_len(len(part.name)) + part.name.encode()),
            (0, 1, bytes([0xB0 | ch, 7, part.volume])),
            (0, 1, bytes([0xB0 | ch, 10, part.pan])),
            (0, 1, bytes([0xB0 | ch, 91, part.reverb])),
            (0, 1, bytes([0xB0 | ch, 93, 0])),
        ]
        if ch != DRUMS:
            ev.append((0, 2, bytes([0xC0 | ch, part.program])))
        for n in range(passes if song.loop else 1):
            offset = n * song.beats
            for start, length, key, vel in part.notes:
                on = to_ticks(offset + song.swung(start))
                off = to_ticks(offset + song.swung(start + length))
                # a note may not sound past the loop's end: the next pass restarts it
                if song.loop:
                    off = min(off, to_ticks(offset + song.beats))
                off = max(off, on + 1)
                ev.append((on, 4, bytes([0x90 | ch, key, vel])))
                ev.append((off, 3, bytes([0x80 | ch, key, 0])))
        ev.append((total, 9, b"\xff\x2f\x00"))
        tracks.append(track_bytes(ev))
    header = chunk(b"MThd", struct.pack(">HHH", 1, len(tracks), PPQ))
    return header + b"".join(tracks)


# ---------------------------------------------------------------------------
# accompaniment patterns


def boom_chick(bass, comp, chords, bar_beats=4, bass_low=40, comp_low=55, comp_high=67,
               vel=85, comp_vel=70, strum=0.02):
    """Root and fifth on the strong beats, a strummed chord on the off beats."""
    for bar, symbol in enumerate(chords):
        for half, sym in enumerate(split(symbol)):
            t0 = bar * bar_beats + half * bar_beats / len(split(symbol))
            span = bar_beats / len(split(symbol))
            for beat in range(int(span)):
                t = t0 + beat
                if beat % 2 == 0:
                    key = root_in(sym, bass_low) if (beat // 2) % 2 == 0 else fifth_in(sym, bass_low)
                    bass.note(t, 0.9, key, vel)
                else:
                    strum_chord(comp, t, 0.45, chord_tones(sym, comp_low, comp_high), comp_vel, strum)


def strum_chord(part, t, length, keys, vel, spread=0.02, down=True):
    order = keys if down else list(reversed(keys))
    for i, k in enumerate(order):
        part.note(t + i * spread, length - i * spread, k, vel)


def split(symbol):
    """'G A7' in one bar means two chords of half a bar each."""
    return symbol.split()


def pad(part, chords, bar_beats=4, low=55, high=69, vel=55):
    for bar, symbol in enumerate(chords):
        parts = split(symbol)
        for i, sym in enumerate(parts):
            span = bar_beats / len(parts)
            for k in chord_tones(sym, low, high):
                part.note(bar * bar_beats + i * span, span * 0.98, k, vel)


def arpeggio(part, chords, pattern, step=0.5, bar_beats=4, low=57, vel=75, accent=10):
    """Plays chord tones by index (0 = lowest tone at or above `low`)."""
    for bar, symbol in enumerate(chords):
        parts = split(symbol)
        per_chord = int(bar_beats / step / len(parts))
        for i, sym in enumerate(parts):
            tones = chord_tones(sym, low, low + 36)
            for s in range(per_chord):
                t = bar * bar_beats + (i * per_chord + s) * step
                v = vel + (accent if s % 4 == 0 else 0)
                part.note(t, step * 0.95, tones[pattern[(i * per_chord + s) % len(pattern)]], v)


def harmony_below(src, dst, chords, bar_beats=4, min_gap=3, vel_drop=12):
    """A second voice on the nearest chord tone at least `min_gap` semitones below."""
    for start, length, key, vel in src.notes:
        bar = int(start // bar_beats)
        parts = split(chords[bar % len(chords)])
        sym = parts[min(int((start % bar_beats) / (bar_beats / len(parts))), len(parts) - 1)]
        below = [k for k in chord_tones(sym, key - 9, key - min_gap)]
        if below:
            dst.note(start, length, below[-1], max(vel - vel_drop, 1))


def bass_pattern(part, chords, hits, low, bar_beats=4):
    """hits: (beat, length, degree, velocity) per bar; degree 'R' root, '5' fifth, '8' octave."""
    for bar, sym in enumerate(chords):
        for beat, length, degree, vel in hits:
            key = fifth_in(sym, low) if degree == "5" else root_in(sym, low)
            part.note(bar * bar_beats + beat, length, key + (12 if degree == "8" else 0), vel)


def drum_bar(part, bar, hits, bar_beats=4):
    """hits: {key: [(beat, velocity), ...]} inside one bar."""
    for key, times in hits.items():
        for beat, vel in times:
            part.note(bar * bar_beats + beat, 0.25, key, vel)


def kit(song, volume, groove, fills=None):
    """The percussion part: `groove` in every bar, then the bar-numbered `fills` on top."""
    drums = song.part("drums", DRUMS, 0, volume=volume)
    for bar in range(song.bars):
        drum_bar(drums, bar, groove)
    for bar, hits in (fills or {}).items():
        drum_bar(drums, bar, hits)
    return drums


def every(step, vel, beats=4, start=0.0, accent_every=0, accent=0):
    out, t, i = [], start, 0
    while t < beats - 1e-9:
        v = vel + (accent if accent_every and i % accent_every == 0 else 0)
        out.append((t, v))
        t += step
        i += 1
    return out


# ---------------------------------------------------------------------------
# the pieces


# The lead melodies, one bar a line: NOTE:BEATS, r a rest, + joins a chord.
TUNES = {
    106: """
        A4:0.5 D5:0.5 F#5:1 E5:0.5 D5:0.5 A4:1
        r:0.5 A4:0.5 D5:0.5 E5:0.5 F#5:1.5 A5:0.5
        B5:1 A5:0.5 G5:0.5 D5:1 B4:1
        A5:1.5 F#5:0.5 D5:2
        F#5:0.5 F#5:0.5 F#5:0.5 G5:0.5 A5:1 F#5:1
        G5:0.5 F#5:0.5 E5:0.5 D5:0.5 B4:2
        G#4:0.5 B4:0.5 D5:0.5 E5:0.5 G#5:1 B5:1
        A5:1 G5:0.5 F#5:0.5 E5:1 C#5:1
    """,
    107: """
        A4:0.5 D5:0.5 F#5:1 E5:0.5 D5:0.5 A4:1
        B4:0.5 D5:0.5 G5:1 F#5:0.5 E5:0.5 D5:1
        E5:1 G5:1 A5:0.5 B5:0.5 C#6:1
        D6:4
    """,
    109: """
        E5:0.5 A5:0.5 A5:0.5 B5:0.5 C6:1 B5:0.5 A5:0.5
        B5:0.5 G5:0.5 G5:0.5 A5:0.5 B5:1 A5:0.5 G5:0.5
        A5:0.5 F5:0.5 F5:0.5 G5:0.5 A5:1 G5:0.5 F5:0.5
        G#5:1.5 F5:0.5 E5:2
        C6:1 B5:0.5 A5:0.5 E5:1 A5:1
        D6:1 C6:0.5 B5:0.5 G5:1 B5:1
        C6:0.5 B5:0.5 A5:0.5 G5:0.5 F5:1 A5:1
        G#5:1 F5:0.5 E5:0.5 D5:0.5 E5:0.5 G#5:0.5 B5:0.5
    """,
    110: """
        E5:1.5 C#5:0.5 A4:2
        F#5:1.5 E5:0.5 D5:2
        C#5:0.5 D5:0.5 E5:1 A5:1 E5:1
        B4:3 r:1
        A4:1 C#5:1 F#5:1.5 E5:0.5
        D5:1 F#5:1 A5:2
        F#5:1 D5:0.5 B4:0.5 D5:1 F#5:1
        E5:2 D5:1 B4:1
    """,
    111: """
        D5:1.5 E5:0.5 F5:1 A5:1
        G5:1 F5:0.5 E5:0.5 D5:2
        Bb4:1.5 C5:0.5 D5:1 G5:1
        E5:0.5 D5:0.5 C#5:1 A4:2
        D5:0.5 D5:0.5 F5:0.5 A5:0.5 D6:1.5 A5:0.5
        Bb5:1 A5:0.5 G5:0.5 F5:1 D5:1
        E5:1 G5:1 Bb5:1 G5:1
        A5:1.5 G5:0.5 E5:0.5 C#5:0.5 A4:1
    """,
    112: """
        G5:0.5 A5:0.5 B5:0.5 G5:0.5 D6:1 B5:1
        C6:0.5 B5:0.5 A5:0.5 G5:0.5 E5:1 G5:1
        B5:0.5 A5:0.5 G5:0.5 A5:0.5 B5:0.5 D6:0.5 B5:1
        A5:0.5 B5:0.5 A5:0.5 F#5:0.5 D5:2
        G5:0.5 B5:0.5 D6:0.5 B5:0.5 G5:0.5 B5:0.5 D6:1
        E6:0.5 D6:0.5 C6:0.5 B5:0.5 A5:0.5 G5:0.5 E5:1
        F#5:0.5 G5:0.5 A5:0.5 B5:0.5 C6:0.5 B5:0.5 A5:1
        D6:1 C6:0.5 A5:0.5 F#5:0.5 E5:0.5 F#5:0.5 A5:0.5
    """,
    113: """
        D5:1 B4:0.5 D5:0.5 G5:1 D5:1
        E5:1.5 D5:0.5 B4:1 G4:1
        C5:0.5 D5:0.5 E5:0.5 G5:0.5 E5:1 C5:1
        D5:2.5 r:0.5 C5:0.5 B4:0.5
        A4:1 G4:0.5 B4:0.5 D5:1 G5:1
        F#5:0.5 G5:0.5 E5:1 B4:2
        C5:0.5 B4:0.5 A4:0.5 C5:0.5 E5:1 A5:1
        F#5:1 E5:0.5 D5:0.5 C5:1 A4:1
    """,
}


def title():
    """106: the title theme, a galloping cartoon western in D major."""
    s = Song(106, 440000, 8)
    chords = ["D", "D", "G", "D", "Bm", "G", "E7", "A7"]
    lead = s.part("trumpet", 0, 56, volume=110, pan=70, reverb=45)
    lead.line(0, TUNES[106], velocity=100, legato=0.85)
    horn = s.part("horn", 1, 60, volume=55, pan=50)
    harmony_below(lead, horn, chords)
    bass = s.part("bass", 2, 32, volume=110, pan=64, reverb=20)
    guitar = s.part("guitar", 3, 25, volume=100, pan=90)
    boom_chick(bass, guitar, chords, bass_low=38)
    strings = s.part("strings", 4, 48, volume=70, pan=40)
    pad(strings, chords, low=50, high=66, vel=50)
    gallop = [(b + o, v) for b in range(4) for o, v in ((0, 70), (0.5, 50), (0.75, 55))]
    kit(s, 100, {KICK: [(0, 95), (2, 90)], SNARE: [(1, 70), (3, 75)],
                 WOOD_HIGH: gallop, TAMBOURINE: [(1, 55), (3, 55)]},
        {7: {TOM_HIGH: [(3, 80)], TOM_MID: [(3.5, 80)], TOM_LOW: [(3.75, 85)]},
         0: {CRASH: [(0, 80)]}})
    return s


def menu():
    """113: the menu loop, a relaxed campfire shuffle in G major."""
    s = Song(113, 480000, 8, swing=0.33)
    chords = ["G", "Em", "C", "D", "G", "Em", "Am", "D7"]
    lead = s.part("clarinet", 0, 71, volume=100, pan=70, reverb=50)
    lead.line(0, TUNES[113], velocity=92, legato=0.9)
    guitar = s.part("guitar", 1, 24, volume=95, pan=45)
    arpeggio(guitar, chords, [0, 2, 1, 3, 2, 1, 3, 2], low=52, vel=70)
    bass = s.part("bass", 2, 32, volume=105, reverb=20)
    bass_pattern(bass, chords, [(0, 1.4, "R", 90), (2, 1.4, "5", 80)], low=40)
    kit(s, 110, {MARACAS: every(0.5, 45, accent_every=2, accent=15),
                 WOOD_LOW: [(1, 60), (3, 60)], SIDESTICK: [(3.5, 35)]})
    return s


def morning():
    """110: calm flight on a clear morning, marimba and harmonica in A major."""
    s = Song(110, 500000, 8)
    chords = ["A", "D", "A", "E", "F#m", "D", "Bm", "E"]
    lead = s.part("harmonica", 0, 22, volume=85, pan=70, reverb=60)
    lead.line(0, TUNES[110], velocity=80, legato=0.95)
    marimba = s.part("marimba", 1, 12, volume=100, pan=40)
    arpeggio(marimba, chords, [0, 2, 4, 2, 1, 3, 5, 3], low=57, vel=70)
    bass = s.part("bass", 2, 32, volume=80, reverb=25)
    bass_pattern(bass, chords, [(0, 1.9, "R", 85), (2, 1.4, "5", 75), (3.5, 0.45, "R", 65)],
                 low=40)
    strings = s.part("strings", 3, 49, volume=75, pan=80, reverb=70)
    pad(strings, chords, low=57, high=71, vel=45)
    kit(s, 110, {MARACAS: every(0.5, 55, accent_every=2, accent=12),
                 CLAVES: [(1.5, 45), (3, 45)]},
        {0: {TRIANGLE: [(0, 55)]},
         4: {TRIANGLE: [(0, 50)]}})
    return s


def storm():
    """111: flight through the storm, tense pizzicato and brass in D minor."""
    s = Song(111, 420000, 8)
    chords = ["Dm", "Bb", "Gm", "A", "Dm", "Bb", "Gm", "A7"]
    lead = s.part("brass", 0, 61, volume=127, pan=64, reverb=45)
    lead.line(0, TUNES[111], velocity=100, legato=0.8,
              transpose=-12)
    pizz = s.part("pizzicato", 1, 45, volume=85, pan=35)
    arpeggio(pizz, chords, [0, 3, 1, 3, 2, 3, 1, 3], low=50, vel=80, accent=20)
    tremolo = s.part("tremolo", 2, 44, volume=70, pan=90, reverb=60)
    for bar, sym in enumerate(chords):
        root = root_in(sym, 38)
        tremolo.note(bar * 4, 3.95, root, 60)
        tremolo.note(bar * 4, 3.95, root + 12, 50)
    bass = s.part("bass", 3, 33, volume=105, reverb=15)
    bass_pattern(bass, chords, [(0, 0.45, "R", 95), (1.5, 0.45, "R", 85),
                                (2.5, 0.45, "R", 80), (3.5, 0.45, "R", 75)], low=28)
    timp = s.part("timpani", 4, 47, volume=100, reverb=50)
    for bar, sym in enumerate(chords):
        timp.note(bar * 4, 0.9, root_in(sym, 40), 95)
    for i in range(8):
        timp.note(7 * 4 + 2 + i * 0.25, 0.24, pitch("A2"), 60 + 5 * i)
    kit(s, 95, {KICK: [(0, 100), (1.5, 85), (2.5, 90)],
                 SNARE: [(1, 80), (3, 85)],
                 HAT: every(0.5, 50, accent_every=2, accent=15)},
        {3: {TOM_HIGH: [(3.5, 75)], TOM_LOW: [(3.75, 85)]},
         0: {CRASH: [(0, 85)]},
         4: {CRASH: [(0, 75)]}})
    return s


def evening():
    """109: the hardest flights at sunset, a driving mariachi in A minor."""
    s = Song(109, 380000, 8)
    chords = ["Am", "G", "F", "E", "Am", "G", "F", "E7"]
    lead = s.part("trumpet 1", 0, 56, volume=110, pan=75, reverb=45)
    lead.line(0, TUNES[109], velocity=105, legato=0.82, transpose=-12)
    second = s.part("trumpet 2", 1, 56, volume=95, pan=50, reverb=45)
    harmony_below(lead, second, chords)
    guitar = s.part("guitar", 2, 25, volume=90, pan=30)
    for bar, sym in enumerate(chords):
        keys = chord_tones(sym, 52, 66)
        for i, (beat, v) in enumerate(((0, 85), (0.5, 55), (1, 75), (1.5, 60),
                                       (2, 80), (2.5, 55), (3, 75), (3.5, 65))):
            strum_chord(guitar, bar * 4 + beat, 0.45, keys, v, 0.012, down=(i % 2 == 0))
    bass = s.part("bass", 3, 32, volume=85, reverb=15)
    bass_pattern(bass, chords, [(0, 0.8, "R", 90), (1, 0.8, "5", 90),
                                (2, 0.8, "8", 90), (3, 0.8, "5", 90)], low=33)
    strings = s.part("strings", 4, 48, volume=70, pan=90)
    pad(strings, chords, low=57, high=72, vel=55)
    kit(s, 95, {KICK: [(0, 100), (2, 95)], SNARE: [(1, 80), (3, 85)],
                 CASTANETS: every(0.5, 55, accent_every=2, accent=15)
                 + [(3.25, 50), (3.75, 50)],
                 TAMBOURINE: every(1, 50, start=0.5)},
        {7: {TOM_HIGH: [(2.5, 80)], TOM_MID: [(3, 85)], TOM_LOW: [(3.5, 90)]},
         0: {CRASH: [(0, 90)]},
         4: {CRASH: [(0, 80)]}})
    return s


def highscore():
    """112: the high-score flight, a showy banjo-and-fiddle hoedown in G major."""
    s = Song(112, 400000, 8)
    chords = ["G", "C", "G", "D", "G", "C", "D", "D7"]
    fiddle = s.part("fiddle", 0, 110, volume=100, pan=70, reverb=45)
    fiddle.line(0, TUNES[112], transpose=-12, velocity=95, legato=0.9)
    banjo = s.part("banjo", 1, 105, volume=90, pan=35)
    arpeggio(banjo, chords, [0, 2, 4, 3, 1, 4, 3, 5], low=55, vel=70)
    bass = s.part("bass", 2, 32, volume=110, reverb=15)
    guitar = s.part("guitar", 3, 25, volume=90, pan=90)
    boom_chick(bass, guitar, chords, bass_low=40, comp_low=55, comp_high=67)
    kit(s, 90, {KICK: [(0, 95), (2, 90)],
                 SNARE: every(0.5, 40) + [(1, 85), (3, 85)],
                 CLAP: [(3.5, 45)]},
        {7: {SNARE: [(3.25, 70), (3.75, 75)]},
         0: {CRASH: [(0, 80)]}})
    return s


def level_complete():
    """108: the mission-accomplished jingle, played once."""
    s = Song(108, 440000, 2, loop=False, tail_beats=6)
    lead = s.part("trumpet", 0, 56, volume=115, reverb=50)
    lead.line(0, "A4:0.333 D5:0.333 F#5:0.334 A5:1 F#5:0.5 A5:0.5 D6:4.5",
              velocity=105, legato=0.9)
    horn = s.part("horn", 1, 60, volume=90, pan=45, reverb=50)
    horn.line(1, "C#5:1 r:1 F#5:4.5", velocity=85)
    horn.line(1, "A4:1 r:1 D5:4.5", velocity=80)
    strings = s.part("strings", 2, 48, volume=85, pan=80, reverb=60)
    strings.line(1, "E4+G4+A4:1 r:1 D4+F#4+A4+D5:4.5", velocity=75)
    bass = s.part("bass", 3, 32, volume=110, reverb=20)
    bass.line(1, "A2:1 r:1 D2:4", velocity=100)
    timp = s.part("timpani", 4, 47, volume=100, reverb=50)
    for i in range(8):
        timp.note(2 + i * 0.125, 0.12, pitch("A2"), 55 + 5 * i)
    timp.note(3, 2, pitch("D2"), 110)
    drums = s.part("drums", DRUMS, 0, volume=100)
    drum_bar(drums, 0, {CRASH: [(3, 100)], KICK: [(1, 90), (3, 110)],
                        SNARE: [(1, 85)], TRIANGLE: [(3, 70)]})
    return s


def game_complete():
    """107: the ending fanfare after the whole career, played once."""
    s = Song(107, 540000, 4, loop=False, tail_beats=6)
    chords = ["D", "G", "Em A7", "D"]
    lead = s.part("trumpet", 0, 56, volume=115, pan=64, reverb=55)
    lead.line(0, TUNES[107], velocity=105, legato=0.88)
    horn = s.part("horn", 1, 60, volume=70, pan=45, reverb=55)
    harmony_below(lead, horn, chords)
    strings = s.part("strings", 2, 48, volume=85, pan=85, reverb=60)
    pad(strings, chords, low=50, high=69, vel=70)
    bass = s.part("bass", 3, 32, volume=110, reverb=20)
    bass.line(0, "D2:2 A2:2 G2:2 D2:2 E2:2 A2:2 D2:4", velocity=100)
    timp = s.part("timpani", 4, 47, volume=100, reverb=50)
    timp.line(0, "D2:2 A2:2 G2:2 D2:2 E2:1 A2:1", velocity=90)
    for i in range(16):
        timp.note(10 + i * 0.125, 0.12, pitch("A2"), 50 + 3 * i)
    timp.note(12, 3, pitch("D2"), 115)
    drums = s.part("drums", DRUMS, 0, volume=100)
    for bar in range(3):
        drum_bar(drums, bar, {KICK: [(0, 95), (2, 85)], SNARE: [(1, 75), (3, 80)],
                              TAMBOURINE: every(1, 55, start=0.5)})
    drum_bar(drums, 0, {CRASH: [(0, 85)]})
    drum_bar(drums, 3, {CRASH: [(0, 110)], KICK: [(0, 115)], TRIANGLE: [(0, 70)]})
    return s


SONGS = [title, game_complete, level_complete, evening, morning, storm, highscore, menu]


def main(argv):
    out = Path(argv[1])
    passes = 1
    if "--passes" in argv:
        passes = int(argv[argv.index("--passes") + 1])
    out.mkdir(parents=True, exist_ok=True)
    for make in SONGS:
        song = make()
        (out / f"{song.rid}.mid").write_bytes(midi_bytes(song, passes))
        kind = "loop" if song.loop else "once"
        # one line per piece for the render script: id, kind, beats of one pass, us per beat
        span = song.beats if song.loop else song.beats + song.tail_beats
        print(song.rid, kind, span, song.tempo_us)


if __name__ == "__main__":
    main(sys.argv)
