"""Pelmar, the human cannonball: red stunt suit, white helmet with goggles, yellow scarf and
orange cloth wings strapped to his arms. Drawn facing right with his head on +x, then rotated
for each pose so that his face lands on the game's face point."""

import math
from svg import P, path, circle, ellipse, rect, line, poly, group, doc, star_pts, polyline

# Face point offsets of the seven poses, steep climb to steep dive.
FACE_X = [6, 27, 27, 33, 33, 33, 6]
FACE_Y = [-39, -21, -9, -3, 9, 24, 33]
POSE = 120  # pose image side


def head(cx, cy, r=12, look=0):
    """Helmeted head in profile, facing +x."""
    s = ""
    s += circle(cx, cy, r, P["skin"])
    # helmet: a dome over the top and back of the head with a red stripe
    s += path(f"M{cx - r * 0.98},{cy + r * 0.4} A{r + 1.5},{r + 1.5} 0 0 1 {cx + r * 0.92},{cy - r * 0.42} "
              f"L{cx - r * 0.1},{cy - r * 0.18} Q{cx - r * 0.55},{cy + r * 0.05} {cx - r * 0.98},{cy + r * 0.4} Z",
              P["white"])
    s += path(f"M{cx - r * 0.78},{cy - r * 0.45} Q{cx - r * 0.1},{cy - r * 0.95} {cx + r * 0.62},{cy - r * 0.6}",
              "none", 2.4, P["red"])
    # goggles
    s += rect(cx + r * 0.1, cy - r * 0.42, r * 0.85, r * 0.5, "#7fd3f0", 2, rx=3)
    # nose and grin
    s += circle(cx + r + 1, cy + 1, 3, P["skin_dk"], 2)
    s += path(f"M{cx + r * 0.25},{cy + r * 0.45} Q{cx + r * 0.6},{cy + r * 0.75} {cx + r * 0.9},{cy + r * 0.4}",
              "none", 2)
    return s


def wing(shoulder, tip, back, fill, dark):
    """Cloth wing strapped along the arm: curved leading edge, scalloped trailing edge."""
    sx, sy = shoulder
    tx, ty = tip
    bx, by = back
    # outward normal of the leading edge, used to bulge it
    nx, ny = -(ty - sy), (tx - sx)
    ln = math.hypot(nx, ny) or 1
    nx, ny = nx / ln, ny / ln
    mx, my = (sx + tx) / 2, (sy + ty) / 2
    side = 1 if (nx * (bx - mx) + ny * (by - my)) < 0 else -1
    cx, cy = mx + side * nx * 6, my + side * ny * 6
    d = f"M{sx:.1f},{sy:.1f} Q{cx:.1f},{cy:.1f} {tx:.1f},{ty:.1f}"
    pts = [(tx + (bx - tx) * f, ty + (by - ty) * f) for f in (1 / 3, 2 / 3, 1.0)]
    px, py = tx, ty
    for qx, qy in pts:
        ox, oy = (px + qx) / 2, (py + qy) / 2
        # scallop bows away from the shoulder
        vx, vy = ox - sx, oy - sy
        lv = math.hypot(vx, vy) or 1
        d += f" Q{ox + vx / lv * 7:.1f},{oy + vy / lv * 7:.1f} {qx:.1f},{qy:.1f}"
        px, py = qx, qy
    d += " Z"
    s = path(d, fill)
    for qx, qy in pts[:2]:
        s += line(sx, sy, qx, qy, 2, dark)
    s += line(sx, sy, tx, ty, 5)  # arm along the leading edge
    s += line(sx, sy, tx, ty, 2.2, P["red"])
    s += circle(tx, ty, 3.8, P["skin"], 2)  # hand
    return s


def body(wings="up"):
    """The whole figure, facing +x, head centre at (34, -2)."""
    s = ""
    if wings == "up":
        far = ((12, -7), (0, -42), (-22, -10))
        near = ((16, -6), (8, -46), (-16, -6))
    else:  # wings swept down on the down-stroke
        far = ((12, -2), (2, 34), (-20, 6))
        near = ((16, 0), (10, 40), (-14, 8))
    s += wing(*far, "#d9781c", "#9a4c10")
    # scarf streaming back
    s += path("M24,-7 Q4,-22 -20,-18 Q-10,-13 -26,-6 Q0,-3 22,2 Z", P["sun"])
    # legs and boots
    s += path("M-10,-7 L-32,-10 L-33,-2 L-12,3 Z", P["red_dk"])
    s += path("M-10,-1 L-31,5 L-30,13 L-8,8 Z", P["red"])
    s += path("M-31,-12 L-42,-13 Q-46,-7 -42,-1 L-33,-1 Z", P["wood_dk"], 2.5)
    s += path("M-30,3 L-40,5 Q-42,12 -37,16 L-29,14 Z", P["wood_dk"], 2.5)
    # torso with belt and star badge
    s += ellipse(4, 0, 22, 11, P["red"])
    s += path("M-8,-10 L-4,-10 L-4,10 L-8,10 Z", P["sun_dk"], 2)
    s += poly(star_pts(8, -1, 5.5, 2.4), P["sun"], 1.5)
    s += head(34, -2)
    s += wing(*near, "#f59a2a", "#b0601a")
    return s


HEAD_AT = (34.0, -2.0)


def pose_svg(k, wings, scale=1.05):
    """Pose k: the figure turned towards the face point, at one size for every pose, and
    shifted so that his head centre sits exactly on the face point."""
    fx, fy = FACE_X[k], FACE_Y[k]
    ang = math.atan2(fy, fx) - math.atan2(HEAD_AT[1], HEAD_AT[0])
    hx = scale * (HEAD_AT[0] * math.cos(ang) - HEAD_AT[1] * math.sin(ang))
    hy = scale * (HEAD_AT[0] * math.sin(ang) + HEAD_AT[1] * math.cos(ang))
    c = POSE / 2
    tx, ty = c + fx - hx, c + fy - hy
    return doc(POSE, POSE, group(body(wings), f"translate({tx:.2f},{ty:.2f}) "
                                 f"rotate({math.degrees(ang):.2f}) scale({scale})"))


def head_svg():
    # 41: the head sticking out of the cannon mouth, a little bigger than in flight
    return doc(48, 48, group(head(0, 0, 12), "translate(22,25) scale(1.4)"))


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
    sc = size / 36.0
    return group(head(0, 0, 12), f"translate({c - 1.5 * sc},{c}) scale({sc:.3f})")
