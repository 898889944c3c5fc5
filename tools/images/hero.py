"""Pelmar, the human cannonball: red stunt suit, white helmet with goggles, yellow scarf and
orange cloth wings strapped to his arms. Drawn facing right with his head on +x, then rotated
for each pose so that his face lands on the game's face point."""

import math
from svg import P, path, circle, ellipse, rect, line, poly, group, doc, star_pts, polyline

# Face point offsets of the seven poses, steep climb to steep dive.
FACE_X = [6, 27, 27, 33, 33, 33, 6]
FACE_Y = [-39, -21, -9, -3, 9, 24, 33]
POSE = 110  # pose image side


def head(cx, cy, r=12, look=0):
    """Helmeted head in profile, facing +x."""
    s = ""
    s += circle(cx, cy, r, P["skin"])
    # helmet covers the back and top
    s += path(f"M{cx - r - 1},{cy + 3} A{r + 1},{r + 1} 0 0 1 {cx + r * 0.8},{cy - r * 0.55} "
              f"L{cx + r * 0.2},{cy - 1} Z", P["white"])
    s += path(f"M{cx - r * 0.55},{cy - r * 0.85} Q{cx},{cy - r * 0.6} {cx + r * 0.55},{cy - r * 0.75}",
              "none", 3, P["red"])
    # goggles
    s += rect(cx + r * 0.1, cy - r * 0.42, r * 0.85, r * 0.5, "#7fd3f0", 2, rx=3)
    # nose and grin
    s += circle(cx + r + 1, cy + 1, 3, P["skin_dk"], 2)
    s += path(f"M{cx + r * 0.25},{cy + r * 0.45} Q{cx + r * 0.6},{cy + r * 0.75} {cx + r * 0.9},{cy + r * 0.4}",
              "none", 2)
    return s


def wing(shoulder, tip, back, fill, dark):
    sx, sy = shoulder
    tx, ty = tip
    bx, by = back
    s = path(f"M{sx},{sy} Q{(sx + tx) / 2 + 4},{(sy + ty) / 2} {tx},{ty} "
             f"Q{(tx + bx) / 2 - 6},{(ty + by) / 2 + 2} {bx},{by} Z", fill)
    # ribs of the cloth wing
    for f in (0.35, 0.7):
        mx, my = tx + (bx - tx) * f, ty + (by - ty) * f
        s += line(sx, sy, mx, my, 2, dark)
    s += line(sx, sy, tx, ty, 4)  # arm along the leading edge
    s += circle(tx, ty, 3.5, P["skin"], 2)  # hand
    return s


def body(wings="up"):
    """The whole figure, centre at (0,0), head at about (+36, -2)."""
    s = ""
    if wings == "up":
        far = ((12, -6), (2, -44), (-22, -14))
        near = ((16, -5), (8, -50), (-16, -10))
    elif wings == "down":
        far = ((12, -2), (4, 36), (-20, 8))
        near = ((16, 0), (10, 42), (-14, 10))
    else:  # tucked: wings swept back along the body
        far = ((12, -4), (-30, -20), (-20, -6))
        near = ((16, -2), (-34, -12), (-18, 4))
    # far wing behind body, darker
    s += wing(*far, "#d9781c", "#9a4c10")
    # scarf streaming back
    s += path("M22,-6 Q2,-20 -22,-16 Q-8,-12 -26,-4 Q0,-2 20,2 Z", P["sun"])
    # legs
    s += path("M-10,-6 L-38,-10 L-40,-2 L-12,4 Z", P["red_dk"])
    s += path("M-10,0 L-36,6 L-36,14 L-8,8 Z", P["red"])
    s += ellipse(-42, -6, 7, 5, P["wood_dk"], 2)
    s += ellipse(-40, 10, 7, 5, P["wood_dk"], 2)
    # torso with belt and star badge
    s += ellipse(4, 0, 22, 11, P["red"])
    s += rect(-12, -11, 5, 22, P["sun_dk"], 2)
    s += poly(star_pts(8, -1, 5.5, 2.4), P["sun"], 1.5)
    s += head(34, -2)
    s += wing(*near, "#f59a2a", "#b0601a")
    return s


def pose_svg(k, wings):
    fx, fy = FACE_X[k], FACE_Y[k]
    ang = math.degrees(math.atan2(fy, fx))
    # scale so the head centre sits on the face point
    dist = math.hypot(fx, fy)
    sc = dist / 36.0
    c = POSE / 2
    return doc(POSE, POSE, group(body(wings), f"translate({c},{c}) rotate({ang:.1f}) scale({sc:.3f})"))


def head_svg():
    # 41: the head sticking out of the cannon mouth, a little bigger than in flight
    return doc(48, 48, group(head(0, 0, 13), "translate(20,26) scale(1.35) translate(-1,0)"))


def crash_svg():
    # 42: flat on his back in a skid, legs in the air, helmet askew
    s = ""
    s += ellipse(60, 56, 56, 5, "#b07a3c", 0, extra='opacity="0.45"')
    s += path("M34,48 L10,22 L4,28 L26,52 Z", P["red"])
    s += path("M40,50 L24,18 L16,22 L30,54 Z", P["red_dk"])
    s += ellipse(8, 20, 6, 8, P["wood_dk"], 2)
    s += ellipse(20, 15, 6, 8, P["wood_dk"], 2)
    s += ellipse(56, 46, 24, 10, P["red"])
    s += path("M70,40 L96,30 L100,38 L74,48 Z", "#f59a2a")
    s += path("M50,40 L40,28 L64,36 Z", P["sun"])
    s += group(head(0, 0, 12), "translate(90,46) rotate(-100)")
    for i, (x, y) in enumerate([(76, 12), (96, 8), (110, 20)]):
        s += poly(star_pts(x, y, 7, 3, rot=-90 + i * 20), P["sun"], 2)
    return doc(120, 64, s)


def hit_svg():
    # 43: sitting bump, legs forward, dazed
    s = ""
    s += ellipse(45, 94, 40, 5, "#b07a3c", 0, extra='opacity="0.45"')
    s += path("M40,80 L78,84 L78,92 L38,92 Z", P["red_dk"])
    s += path("M40,74 L76,70 L78,78 L42,84 Z", P["red"])
    s += ellipse(82, 88, 7, 6, P["wood_dk"], 2)
    s += ellipse(80, 72, 7, 6, P["wood_dk"], 2)
    s += ellipse(38, 66, 14, 22, P["red"])
    s += path("M30,50 Q10,60 8,80 Q20,72 28,70 Z", "#d9781c")
    s += path("M46,50 Q68,52 74,62 Q60,62 48,62 Z", "#f59a2a")
    s += path("M30,48 Q20,56 14,52 Q22,46 36,44 Z", P["sun"])
    s += group(head(0, 0, 13), "translate(40,34)")
    s += polyline([(22, 14), (30, 8), (40, 12), (50, 6), (58, 12)], 2, P["sun_dk"])
    for x, y in [(22, 10), (44, 4), (62, 12)]:
        s += poly(star_pts(x, y, 6, 2.5), P["sun"], 1.5)
    return doc(90, 100, s)


def emblem_head(size):
    """Big friendly head used for icons."""
    c = size / 2
    sc = size / 30.0
    return group(head(0, 0, 12), f"translate({c - sc},{c}) scale({sc:.3f})")
