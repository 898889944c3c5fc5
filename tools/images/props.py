"""Obstacles, landing objects, effects and HUD pieces of the flight."""

import math
from svg import (P, path, circle, ellipse, rect, line, poly, polyline, group, doc, text,
                 star_pts, puff, lingrad)


def cloud(w, h, fill, shade, dark=False):
    """Puffy cloud filling its box with a 3 px margin; lobes share one outline."""
    s = ""
    # (x, y, r) in units of the box height, x measured from the centre
    lobes = [(-0.62, 0.60, 0.26), (-0.30, 0.42, 0.33), (0.05, 0.36, 0.33), (0.38, 0.46, 0.30),
             (0.66, 0.64, 0.22), (0.0, 0.62, 0.30)]
    cx = w / 2
    base = (cx - w * 0.36, h * 0.62, w * 0.72, h * 0.3)
    for dx, dy, r in lobes:
        s += circle(cx + dx * h, dy * h, r * h, fill, 3)
    s += rect(*base, fill, 3, rx=h * 0.15)
    for dx, dy, r in lobes:
        s += circle(cx + dx * h, dy * h, r * h - 1.5, fill, 0)
    s += rect(base[0] + 1.5, base[1] + 1.5, base[2] - 3, base[3] - 3, fill, 0, rx=h * 0.15)
    s += path(f"M{w * 0.22},{h * 0.8} Q{w / 2},{h * 0.9} {w * 0.78},{h * 0.8}", "none", 5, shade)
    if dark:
        s += poly([(w * 0.5, h * 0.70), (w * 0.44, h * 0.86), (w * 0.52, h * 0.84), (w * 0.47, h * 0.98),
                   (w * 0.6, h * 0.80), (w * 0.53, h * 0.82), (w * 0.58, h * 0.70)], P["sun"], 2)
        s += path(f"M{w * 0.38},{h * 0.40} l12,5 M{w * 0.62},{h * 0.40} l-12,5", "none", 3)
        s += circle(w * 0.41, h * 0.52, 3.5, P["ink"], 0)
        s += circle(w * 0.59, h * 0.52, 3.5, P["ink"], 0)
        s += path(f"M{w * 0.44},{h * 0.64} Q{w * 0.5},{h * 0.59} {w * 0.56},{h * 0.64}", "none", 2.5)
    return doc(w, h, s)


def bird(frame):
    # 66, 67: small desert bird flying left, wings up / down; 68: hit, feathers flying
    s = ""
    if frame == 2:
        for x, y, a in [(8, 8, 30), (40, 6, -20), (42, 32, 60)]:
            s += ellipse(0, 0, 6, 2.5, P["cream"], 1.5, extra=f'transform="translate({x},{y}) rotate({a})"')
    wy = {0: -14, 1: 14, 2: -4}[frame]
    s += path(f"M26,20 Q30,{20 + wy} 40,{20 + wy * 1.1} Q34,{22 + wy * 0.3} 28,24 Z", "#7a4a2a", 2)
    s += ellipse(24, 22, 13, 7, "#b06a3a", 2.5)
    s += path("M34,20 L46,16 L44,24 Z", "#7a4a2a", 2)
    s += circle(12, 18, 7, "#b06a3a", 2.5)
    s += poly([(6, 16), (0, 19), (6, 21)], P["sun_dk"], 1.5)
    if frame == 2:
        s += path("M9,15 l5,5 M14,15 l-5,5", "none", 1.8)
    else:
        s += circle(10, 16.5, 1.8, P["ink"], 0)
    s += path(f"M20,22 Q18,{22 - wy} 8,{22 - wy * 1.0} Q16,{24 - wy * 0.2} 22,26 Z", "#8e5530", 2)
    return doc(48, 40, s)


def vulture(frame):
    # 63..65: wings down, level, up. Flies right (same way as the hero).
    w, h = 120, 96
    s = ""
    wy = {0: 30, 1: 0, 2: -34}[frame]
    # far wing
    s += path(f"M58,44 Q40,{40 + wy * 0.6} 22,{44 + wy} L34,{50 + wy * 0.7} L28,{52 + wy * 0.8} "
              f"L44,{52 + wy * 0.4} Z", "#3a2a22", 2.5)
    # tail
    s += poly([(36, 50), (12, 46), (16, 56), (38, 58)], "#4a342a", 2.5)
    s += ellipse(56, 52, 26, 13, "#5a4030", 3)
    s += ellipse(74, 46, 10, 7, P["white"], 2.5)  # ruff
    # bald pink neck and head
    s += path("M76,44 Q88,30 94,30 Q100,32 98,38 Q90,40 84,48 Z", "#e58a8a", 2.5)
    s += circle(96, 32, 7, "#e58a8a", 2.5)
    s += path("M101,30 Q112,31 110,40 Q106,36 101,37 Z", P["sun_dk"], 2)
    s += circle(97, 30, 2, P["ink"], 0)
    s += path("M92,26 l8,2", "none", 2)
    # feet
    s += path("M56,64 l-3,9 M62,64 l1,9", "none", 3, P["sun_dk"])
    # near wing
    s += path(f"M62,46 Q50,{40 + wy * 0.8} 30,{42 + wy * 1.2} L42,{50 + wy * 0.9} L34,{54 + wy} "
              f"L50,{54 + wy * 0.5} Z", "#4a342a", 3)
    return doc(w, h, s)


def trousers():
    # 69: striped long johns on a peg
    s = ""
    s += path("M10,8 L46,8 L50,56 L34,56 L28,24 L22,56 L6,56 Z", "#e8e0ff")
    for y in (18, 30, 42):
        s += path(f"M8,{y} L27,{y} M29,{y} L49,{y}", "none", 4, "#d8342c")
    s += rect(8, 4, 40, 8, P["red_dk"], 2.5, rx=2)
    s += rect(24, 0, 8, 10, P["wood"], 2, rx=1)
    return doc(56, 60, s)


def cow(kick):
    # 70 standing, 71 kicking (back legs up): facing right
    s = ""
    if kick:
        legs = [(40, 62, -30, 24), (52, 62, -18, 22)]
    else:
        legs = [(36, 62, 0, 26), (50, 62, 0, 26)]
    for x, y, dx, dy in legs:
        s += path(f"M{x},{y} l{dx},{dy}", "none", 9)
        s += path(f"M{x},{y} l{dx},{dy}", "none", 5, P["white"])
        s += circle(x + dx, y + dy, 4, P["ink"], 0)
    for x in (92, 104):
        s += path(f"M{x},60 l0,28", "none", 9)
        s += path(f"M{x},60 l0,28", "none", 5, P["white"])
        s += rect(x - 4, 84, 8, 6, P["ink"], 0)
    s += path("M30,40 Q24,36 20,50" if not kick else "M30,40 Q20,24 14,30", "none", 3)
    s += ellipse(68, 52, 42, 22, P["white"])
    s += path("M48,36 Q60,34 62,46 Q52,54 44,46 Z", P["ink"], 0)
    s += path("M80,58 Q92,52 98,62 Q88,72 80,66 Z", P["ink"], 0)
    s += path("M72,32 Q80,30 82,38 Q76,42 70,38 Z", P["ink"], 0)
    s += ellipse(64, 72, 9, 5, "#f4a0b0", 2)  # udder
    # head
    s += path("M104,36 Q112,20 126,26 Q136,34 132,48 Q124,58 112,54 Q104,48 104,36 Z", P["white"])
    s += ellipse(128, 48, 10, 8, "#f4a0b0", 2.5)
    s += circle(125, 47, 1.6, P["ink"], 0)
    s += circle(131, 47, 1.6, P["ink"], 0)
    s += path("M108,26 Q104,16 110,12 M118,24 Q120,14 128,12", "none", 3, P["cream"])
    s += path("M108,26 Q104,16 110,12 M118,24 Q120,14 128,12", "none", 1, P["ink"])
    if kick:
        s += path("M114,34 l8,2", "none", 3)  # angry brow
        s += circle(118, 38, 2.4, P["ink"], 0)
        s += polyline([(8, 80), (4, 74), (12, 76), (6, 68)], 2, P["sun_dk"])
    else:
        s += circle(118, 36, 2.4, P["ink"], 0)
    s += path("M104,30 Q94,28 96,36 Q102,36 106,34 Z", P["white"], 2.5)  # ear
    return doc(140, 96, s)


def cactus():
    s = ""
    body = P["green"]
    s += path("M36,160 L36,30 Q36,10 48,10 Q60,10 60,30 L60,160 Z", body)
    s += path("M36,96 L22,96 Q10,96 10,84 L10,52 Q10,44 17,44 Q24,44 24,52 L24,80 L36,80 Z", body)
    s += path("M60,78 L74,78 Q86,78 86,66 L86,40 Q86,32 79,32 Q72,32 72,40 L72,62 L60,62 Z", body)
    for x in (42, 48, 54):
        s += line(x, 22, x, 150, 2, P["green_dk"])
    for x, y in [(38, 40), (58, 60), (38, 100), (58, 120), (14, 60), (82, 50), (40, 140)]:
        s += path(f"M{x},{y} l-4,-3 M{x},{y} l4,-3", "none", 1.5, P["cream"])
    s += circle(48, 10, 6, "#ff5a8a", 2)
    s += ellipse(48, 158, 30, 3, P["sand_dk"], 0)
    return doc(96, 160, s)


def derrick(frame):
    # 73, 74: a nodding pumpjack, beam head down / up. 318 x 210, stands on its bottom edge.
    w, h = 318, 210
    s = ""
    s += rect(20, 196, 280, 12, P["grey_dk"], 3, rx=2)
    # A-frame
    s += poly([(140, 196), (160, 70), (170, 70), (196, 196), (184, 196), (165, 96), (152, 196)],
              "#b04a2a")
    s += line(146, 150, 186, 150, 4)
    # motor and crank
    s += rect(232, 150, 56, 46, P["steel"], 3, rx=4)
    s += circle(250, 150, 22, P["grey_dk"])
    crank = 20 if frame == 0 else -20
    # beam pivots at (165, 70)
    ang = 12 if frame == 0 else -12
    beam = group(
        rect(-110, -8, 230, 16, P["sun_dk"], 3, rx=3) +
        path("M-110,-26 Q-140,-20 -142,10 Q-140,40 -110,46 L-100,46 L-100,-26 Z", P["sun_dk"]) +
        line(-120, 46, -120, 120, 3) +
        circle(0, 0, 7, P["grey"], 3) +
        circle(112, 0, 5, P["grey"], 3),
        f"translate(165,70) rotate({ang})")
    s += line(250, 150 + crank, 165 + 112 * math.cos(math.radians(ang)),
              70 + 112 * math.sin(math.radians(ang)), 6)
    s += line(250, 150 + crank, 165 + 112 * math.cos(math.radians(ang)),
              70 + 112 * math.sin(math.radians(ang)), 3, P["grey"])
    s += beam
    s += circle(250, 150 + crank, 6, P["ink"], 0)
    # wellhead
    s += rect(40, 170, 16, 26, P["grey"], 3)
    s += rect(34, 164, 28, 8, P["grey_dk"], 3)
    return doc(w, h, s)


def barrel():
    s = ""
    s += path("M6,3 Q2,18 6,33 L38,33 Q42,18 38,3 Z", P["red"])
    s += ellipse(22, 4, 16, 3, P["red_dk"], 2.5)
    s += line(4, 12, 40, 12, 3)
    s += line(4, 24, 40, 24, 3)
    s += path("M16,16 l4,4 M20,16 l-4,4", "none", 2, P["sun"])
    s += text(30, 22, "!", 10, P["sun"], 0)
    return doc(44, 36, s)


def car(wreck):
    # 76 a rusty pickup heading right; 77 the same after a hero landed on it
    s = ""
    if not wreck:
        s += path("M8,50 L8,34 L60,34 L72,14 L112,14 L124,34 L150,38 Q156,40 156,50 L156,58 L8,58 Z",
                  "#3f8fb0")
        s += path("M76,18 L108,18 L118,34 L70,34 Z", "#bfe9f6", 2.5)
        s += line(94, 18, 94, 34, 2.5)
        s += rect(144, 42, 10, 6, P["sun"], 2)
        s += rect(6, 44, 8, 6, P["red"], 2)
        s += line(16, 44, 56, 44, 2, "#2d6a84")
        for x in (40, 126):
            s += circle(x, 58, 13, P["grey_dk"])
            s += circle(x, 58, 5, P["grey"], 2)
    else:
        s += path("M8,56 L10,40 L60,44 L74,34 L110,30 L124,42 L150,44 Q156,48 154,58 L8,62 Z",
                  "#3a7a96")
        s += path("M78,36 L106,33 L116,42 L72,44 Z", "#5a6a70", 2.5)
        s += polyline([(80, 36), (90, 40), (98, 34), (104, 40)], 2, P["white"])
        s += path("M60,44 l6,8 l6,-8", "none", 2.5)
        s += circle(38, 62, 11, P["grey_dk"])
        s += ellipse(128, 64, 14, 7, P["grey_dk"])
        s += path("M140,44 l8,-10 l4,8", "none", 3)
        s += circle(94, 46, 3, P["sun"], 1.5)
    return doc(160, 72, s)


def tornado(frame):
    """78, 79: a dusty funnel leaning one way, then the other; swirl bands across it."""
    w, h = 140, 260
    lean = 10 if frame == 0 else -10
    tipx = 70 + lean
    left = [(8, 28), (30, 90), (50, 160), (tipx - 7, 236)]
    right = [(tipx + 7, 236), (92 + lean * 0.5, 160), (112, 90), (132, 28)]
    d = f"M{left[0][0]},{left[0][1]} C{left[1][0]},{left[1][1]} {left[2][0]},{left[2][1]} {left[3][0]},{left[3][1]} "
    d += f"L{right[0][0]},{right[0][1]} C{right[1][0]},{right[1][1]} {right[2][0]},{right[2][1]} {right[3][0]},{right[3][1]} Z"
    s = lingrad(f"tg{frame}", [(0, "#9a9088"), (0.5, "#c0b2a0"), (1, "#8a7e74")], 0, 0, 1, 0)
    s += path(d, f"url(#tg{frame})", 3)
    s += ellipse(70, 26, 64, 16, "#b4a898", 3)
    s += ellipse(70, 24, 40, 7, "#8a7e74", 0)
    # swirl bands: arcs across the funnel, shifted between the frames
    for i in range(7):
        t = (i + 0.6 + frame * 0.5) / 8
        y = 40 + t * 190
        half = 60 * (1 - t) ** 1.1 + 6
        cx = 70 + lean * t
        s += path(f"M{cx - half:.1f},{y - 6:.1f} Q{cx:.1f},{y + 8:.1f} {cx + half:.1f},{y - 6:.1f}", "none", 2.5,
                  "#6d6666")
    # debris caught in the wind
    s += rect(24 + frame * 80, 70, 14, 8, P["wood"], 2)
    s += circle(112 - frame * 76, 128, 5, P["green"], 2)
    s += path(f"M{40 + frame * 50},180 l10,-4 l2,6 Z", P["red"], 2)
    # dust at the foot
    s += puff(tipx - 14, 244, 13, "#d8b47a", 2.5)
    s += puff(tipx + 16, 246, 11, "#d8b47a", 2.5)
    return doc(w, h, s)


def plane():
    # 80: yellow crop-duster biplane flying left (nose at the left edge); the game adds the
    # spinning propeller as a line at the nose
    w, h = 176, 88
    s = ""
    s += rect(36, 20, 96, 9, P["red"], 3, rx=4)  # top wing
    s += line(60, 28, 60, 56, 3)
    s += line(104, 28, 104, 56, 3)
    s += path("M10,46 Q12,36 30,34 L130,40 L168,30 L170,46 L150,52 L130,58 L30,60 Q12,58 10,46 Z",
              P["sun"])
    s += poly([(150, 40), (168, 20), (174, 22), (166, 44)], P["red"])  # tail fin
    s += poly([(138, 50), (170, 48), (168, 56), (140, 58)], P["red"], 2.5)
    s += rect(30, 52, 100, 9, P["red"], 3, rx=4)  # lower wing
    s += ellipse(12, 46, 6, 12, P["grey_dk"])  # nose cowl
    s += circle(12, 46, 3, P["grey"], 2)
    # pilot
    s += circle(76, 32, 9, P["skin"], 2.5)
    s += path("M67,30 Q76,18 85,30 Z", P["wood"], 2.5)
    s += rect(68, 28, 8, 5, "#7fd3f0", 1.5, rx=2)
    s += path("M84,30 Q98,26 104,32", "none", 3, P["white"])
    s += path("M60,38 L92,38", "none", 3)
    # wheels
    s += line(44, 62, 40, 76, 3)
    s += line(56, 62, 60, 76, 3)
    s += circle(40, 78, 7, P["grey_dk"])
    s += circle(60, 78, 7, P["grey_dk"])
    return doc(w, h, s)


def cowboy(frame):
    # 81, 82: an angry cowboy striding right, waving his lasso
    s = ""
    step = 10 if frame == 0 else -10
    s += path(f"M34,72 L{30 - step},104", "none", 10)
    s += path(f"M34,72 L{30 - step},104", "none", 6, "#3c5a8a")
    s += path(f"M40,72 L{44 + step},104", "none", 10)
    s += path(f"M40,72 L{44 + step},104", "none", 6, "#4a6a9a")
    s += ellipse(30 - step, 106, 8, 4, P["wood_dk"], 2)
    s += ellipse(46 + step, 106, 8, 4, P["wood_dk"], 2)
    s += path("M24,44 Q36,36 50,44 L48,76 L26,76 Z", "#c83a2a")
    s += path("M30,44 L37,60 L44,44", "none", 2.5, P["cream"])
    s += rect(24, 70, 26, 6, P["wood_dk"], 2)
    s += rect(34, 70, 6, 6, P["sun"], 1.5)
    # lasso arm
    arm = (54, 24) if frame == 0 else (58, 34)
    s += line(48, 48, arm[0], arm[1], 6)
    s += line(48, 48, arm[0], arm[1], 3, "#c83a2a")
    s += ellipse(arm[0], arm[1] - 10, 12 if frame == 0 else 9, 5, "none", 2.5, P["wood"])
    s += line(26, 50, 20, 66, 6)
    s += line(26, 50, 20, 66, 3, "#c83a2a")
    # head with mustache and hat
    s += circle(37, 30, 11, P["skin"])
    s += path("M30,34 Q37,38 44,34 Q40,40 37,37 Q34,40 30,34 Z", P["wood_dk"], 1.5)
    s += path("M35,24 l6,2", "none", 2.5)
    s += circle(40, 28, 1.8, P["ink"], 0)
    s += ellipse(37, 20, 22, 4, P["wood"], 2.5)
    s += path("M26,20 Q26,4 37,4 Q48,4 48,20 Z", P["wood"], 2.5)
    s += line(27, 16, 47, 16, 2, P["red_dk"])
    return doc(72, 112, s)


def balloon():
    w, h = 140, 170
    s = ""
    s += path("M70,6 Q132,8 132,74 Q132,120 84,150 L56,150 Q8,120 8,74 Q8,8 70,6 Z", P["red"])
    s += path("M70,6 Q100,12 102,74 Q100,122 78,150 L62,150 Q40,122 38,74 Q40,12 70,6 Z", P["sun"], 2.5)
    s += path("M70,6 L70,150", "none", 2.5)
    s += path("M14,60 Q70,74 126,60", "none", 3, P["white"])
    s += path("M14,60 Q70,74 126,60", "none", 1)
    s += rect(54, 148, 32, 10, P["wood"], 3, rx=2)
    s += path("M58,158 L56,168 M82,158 L84,168", "none", 2)
    return doc(w, h, s)


def basket():
    s = ""
    s += path("M4,8 L48,8 L44,42 L8,42 Z", P["wood"])
    for y in (18, 28):
        s += line(6, y, 46, y, 2, P["wood_dk"])
    for x in (16, 26, 36):
        s += line(x, 8, x, 42, 2, P["wood_dk"])
    s += rect(2, 4, 48, 7, P["wood_dk"], 2.5, rx=3)
    # passenger peeking over the rim
    s += circle(34, 2, 6, P["skin"], 2)
    return doc(52, 44, s)


def pipe(kind):
    # 85 the oil well pipe with its nozzle and valve wheel, 86 snapped, 87 lying on the ground
    if kind == 2:
        s = ""
        s += rect(6, 12, 62, 14, P["grey"], 3, rx=3)
        s += rect(60, 6, 14, 26, P["grey_dk"], 3, rx=2)
        s += circle(26, 10, 7, "none", 3, P["red"])
        s += path("M4,14 l-2,4 l4,2 l-2,4", "none", 2)
        s += ellipse(20, 29, 18, 3, P["oil"], 0)
        return doc(80, 32, s)
    s = ""
    s += rect(16, 20 if kind == 0 else 30, 16, 44 if kind == 0 else 34, P["grey"], 3, rx=2)
    s += rect(10, 52, 28, 10, P["grey_dk"], 3, rx=2)
    if kind == 0:
        s += rect(12, 8, 24, 14, P["grey_dk"], 3, rx=3)
        s += rect(18, 0, 12, 10, P["grey"], 3, rx=1)
        s += circle(24, 36, 9, "none", 3, P["red"])
        s += line(15, 36, 33, 36, 2, P["red"])
        s += line(24, 27, 24, 45, 2, P["red"])
    else:
        s += poly([(16, 30), (20, 24), (24, 30), (28, 22), (32, 30)], P["grey"], 3)
        s += path("M22,22 q2,-8 6,-12 M30,24 q6,-6 10,-6", "none", 3, P["oil"])
        s += circle(38, 14, 3, P["oil"], 0)
        s += ellipse(24, 28, 6, 2, P["oil"], 0)
    return doc(48, 64, s)


def puffs(size):
    s = puff(size / 2, size / 2 + size * 0.05, size * 0.36, "#f4eee4", 2.5)
    s += circle(size * 0.42, size * 0.4, size * 0.08, P["white"], 0)
    return doc(size, size, s)


def oil(kind):
    if kind == 0:  # 99: a drip
        return doc(12, 18, path("M6,1 Q11,9 11,12 Q11,17 6,17 Q1,17 1,12 Q1,9 6,1 Z", P["oil"], 1.5,
                                P["ink"]) + circle(4.5, 11, 1.5, "#8a7a6a", 0))
    if kind == 1:  # 100: a splat that covers the face
        pts = star_pts(28, 24, 22, 14, n=9, rot=-80)
        s = poly(pts, P["oil"], 2.5)
        s += circle(8, 40, 4, P["oil"], 2)
        s += circle(50, 8, 3.5, P["oil"], 2)
        s += ellipse(22, 18, 6, 3, "#6a5a4a", 0)
        return doc(56, 48, s)
    # 101: a falling glob (oil drop, or the bird's dropping on the cactus)
    s = path("M8,1 Q15,12 15,15 Q15,21 8,21 Q1,21 1,15 Q1,12 8,1 Z", P["white"], 2.5)
    s += ellipse(8, 15, 4, 3, "#d8d0c0", 0)
    return doc(16, 22, s)


def star():
    s = poly(star_pts(14, 15, 13, 5.8), P["sun"], 2.5)
    s += circle(11, 12, 2, P["white"], 0)
    return doc(28, 28, s)


def digit(d, w=21, h=27):
    return doc(w, h, text(w / 2, h - 4, str(d), 25, P["sun"], 4, family="DejaVu Sans"))


def times_sign(w=21, h=27):
    s = path("M5,9 L16,20 M16,9 L5,20", "none", 7)
    s += path("M5,9 L16,20 M16,9 L5,20", "none", 3.5, P["sun"])
    return doc(w, h, s)


def combo_grid(cell=64):
    s = ""
    for k in range(9):
        cx = (k % 3) * cell + cell / 2
        cy = (k // 3) * cell
        s += poly(star_pts(cx, cy + cell / 2, cell * 0.48, cell * 0.34, n=10), P["red"], 3)
        s += text(cx - 12, cy + cell * 0.66, "x", 20, P["white"], 4)
        s += text(cx + 7, cy + cell * 0.74, str(k + 1), 34, P["sun"], 5)
    return doc(cell * 3, cell * 3, s)


def powerbar(fill):
    w, h = 240, 36
    s = ""
    if fill:
        s += lingrad("pf", [(0, "#ffe46a"), (0.5, "#ff9a2a"), (1, "#e8361e")], 0, 0, 1, 0)
        s += rect(10, 10, 220, 16, "url(#pf)", 0, rx=6)
        s += rect(14, 12, 212, 4, "#fff6c0", 0, rx=2, extra='opacity="0.7"')
    else:
        s += rect(4, 4, 232, 28, "none", 6, rx=11, stroke=P["ink"])
        s += rect(4, 4, 232, 28, "none", 3, rx=11, stroke=P["cream"])
        s += rect(8, 8, 224, 20, "none", 2, rx=8, stroke=P["ink"])
        for x in (64, 120, 176):
            s += line(x, 8, x, 12, 2)
            s += line(x, 24, x, 28, 2)
    return doc(w, h, s)
