"""Landscape layers (all tile seamlessly across their width), buildings and the cannon."""

import math
from svg import (P, path, circle, ellipse, rect, line, poly, polyline, group, doc, lingrad,
                 wavy_ridge, star_pts, text)

TILE = 400
GROUND_TOP = "#c9874a"   # bottom row of every back layer = top row of the middle layer
MID_BOTTOM = "#d9a25c"   # bottom row of the middle layer = top row of the front layer


def ridge_path(pts, bottom, w):
    """Closed shape under a ridge line; its sides and bottom lie outside the tile so that no
    outline shows at the seams."""
    pts = [(-8, pts[0][1])] + pts + [(w + 8, pts[-1][1])]
    d = f"M-8,{bottom + 8} L" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + f" L{w + 8},{bottom + 8} Z"
    return d


def back_layer(kind):
    """13 storm, 14 sunset, 15 morning: sky fading from the set's colour 1 at the top row into
    the far mesas; the bottom rows are the shared plain colour. One tile spans the screen, so
    the sun shows once."""
    w, h = 2 * TILE, 200
    sets = {
        "storm": ("#2b323f", "#4a4e5a", "#3a3440", "#52443c", "#6a5a4a"),
        "sunset": ("#9d514b", "#e0774a", "#7a3a3a", "#9a4a38", "#b0603c"),
        "morning": ("#cdedf3", "#fff0c8", "#c89a8a", "#d0906a", "#c07a50"),
    }
    top, horizon, far, mid, near = sets[kind]
    s = lingrad("sky", [(0, top), (0.75, horizon), (1, horizon)])
    s += rect(0, 0, w, h, "url(#sky)", 0)
    if kind == "sunset":
        s += circle(560, 128, 40, "#ffb040", 0)
        s += circle(560, 128, 31, "#ffd870", 0)
    if kind == "morning":
        s += circle(150, 70, 24, "#fff6c8", 0)
    # far mesas: flat tops with steep sides
    s += path("M0,150 L30,150 L40,108 L96,106 L108,150 L170,150 L182,124 L232,122 L240,150 "
              "L290,150 L300,96 L330,92 L352,150 L450,150 L466,116 L540,112 L556,150 L640,150 "
              "L650,130 L690,128 L700,150 L740,150 L752,104 L780,102 L792,150 L800,150 L800,200 "
              "L0,200 Z", far, 0)
    s += path("M40,108 L96,106 L94,114 L42,116 Z M300,96 L330,92 L331,100 L301,104 Z "
              "M466,116 L540,112 L539,120 L468,124 Z M752,104 L780,102 L781,110 L753,112 Z", mid, 0)
    pts = wavy_ridge(0, w, 164, 10, 80, 1.3)
    s += path(ridge_path(pts, h, w), mid, 0)
    pts = wavy_ridge(0, w, 184, 6, 80, 2.6)
    s += path(ridge_path(pts, h, w), near, 0)
    s += lingrad("gnd", [(0, near), (1, GROUND_TOP)])
    s += rect(0, 186, w, 14, "url(#gnd)", 0)
    s += rect(0, 196, w, 4, GROUND_TOP, 0)
    if kind == "storm":
        # A darker cloud band that grows out of the sky colour, so the top row is the sky
        # the game paints above the layer. No painted lightning: the game draws its own bolt.
        s += lingrad("band", [(0, top), (0.4, "#1f252e"), (1, "#1f252e")])
        s += path("M0,30 Q60,10 120,34 Q180,14 240,36 Q300,16 400,30 Q480,12 560,34 Q640,14 720,32 "
                  "Q760,22 800,30 L800,0 L0,0 Z", "url(#band)", 0, extra='opacity="0.8"')
    return doc(w, h, s)


def middle_layer():
    """16: rolling dunes and rock buttes of the middle distance, scrolled at a seventh."""
    w, h = TILE, 120
    s = rect(0, 0, w, h, GROUND_TOP, 0)
    s += path("M40,40 Q44,14 62,12 L84,12 Q98,14 100,40 Z", P["rock"], 3)
    s += path("M56,22 L86,22 M50,32 L94,32", "none", 2, P["clay_dk"])
    s += path("M250,46 Q256,26 270,24 L300,22 Q318,26 322,46 Z", P["rock"], 3)
    s += path("M262,34 L312,34", "none", 2, P["clay_dk"])
    pts = wavy_ridge(0, w, 46, 8, 40, 0.4)
    s += path(ridge_path(pts, h, w), "#d4944e", 3)
    pts = wavy_ridge(0, w, 78, 10, 40, 2.2)
    s += path(ridge_path(pts, h, w), "#dca060", 3)
    s += rect(0, 104, w, 16, MID_BOTTOM, 0)
    pts = wavy_ridge(0, w, 104, 3, 40, 4.0)
    s += path(ridge_path(pts, 121, w), MID_BOTTOM, 0)
    for x, y in [(30, 92), (150, 70), (210, 96), (330, 88), (380, 64)]:
        s += circle(x, y, 5, P["green_dk"], 2)
        s += circle(x + 6, y + 2, 4, P["green"], 2)
    return doc(w, h, s)


def front_layer():
    """17: the near ground. Houses stand on its top edge, cows and cacti 22 px above its
    bottom, so its lower part is the packed-sand track the hero lands on."""
    w, h = TILE, 72
    s = rect(0, 0, w, h, MID_BOTTOM, 0)
    s += line(0, 1.5, w, 1.5, 3)
    s += rect(0, 3, w, 20, "#e4b06a", 0)
    s += rect(0, 23, w, 27, P["sand"], 0)
    s += line(0, 23, w, 23, 2, P["sand_dk"])
    s += rect(0, 50, w, 22, "#e6b060", 0)
    s += line(0, 50, w, 50, 2.5, P["sand_dk"])
    for i in range(10):
        x = i * 40 + 8
        s += path(f"M{x},36 q6,-3 12,0", "none", 2, P["sand_dk"])
        s += ellipse(x + 24, 60 + (i % 3) * 3, 4, 2, P["sand_dk"], 1.5)
    for x in (60, 210, 330):
        s += ellipse(x, 12, 6, 3, P["rock"], 2)
    return doc(w, h, s)


MENU_FILL = "#8e0606"     # the menu's own fill, seen through the middle layer's sky
MENU_SEAM = "#c04a24"     # bottom of the middle layer = top of the near layer


def menu_layer(which):
    """8 far, 9 middle, 10 near layer behind every menu: a red desert dusk. The far layer
    starts and ends in the menu fill colour, the middle layer is transparent above its hills
    (the fill shows through), and the near layer's top rows continue the middle's bottom."""
    w = TILE
    if which == 0:
        w, h = 2 * TILE, 260
        s = lingrad("ms", [(0, MENU_FILL), (0.5, "#d8461e"), (0.8, "#f4a43a"), (0.92, "#f8c058"),
                           (1, "#f8c058")])
        s += rect(0, 0, w, h, "url(#ms)", 0)
        s += circle(520, 206, 60, "#ffd86a", 0)
        s += circle(520, 206, 46, "#fff0a8", 0)
        for x, y, r in [(40, 50, 2), (210, 24, 1.5), (330, 64, 2), (280, 16, 1.5), (370, 34, 1.5),
                        (150, 60, 1.2), (20, 20, 1.2), (460, 40, 2), (610, 22, 1.5), (700, 60, 2),
                        (760, 30, 1.2), (560, 80, 1.2)]:
            s += circle(x, y, r, "#ffd0b0", 0)
        s += path("M0,232 L40,232 L52,186 L120,182 L132,232 L230,232 L244,204 L300,202 L310,232 "
                  "L420,232 L436,196 L470,194 L482,232 L600,232 L616,176 L700,172 L716,232 "
                  "L800,232 L800,260 L0,260 Z", "#6a1410", 0)
        s += path("M52,186 L120,182 L119,192 L54,196 Z M244,204 L300,202 L299,208 L245,210 Z "
                  "M616,176 L700,172 L699,182 L618,186 Z", "#8a2418", 0)
        s += rect(0, 244, w, 16, MENU_FILL, 0)
        return doc(w, h, s)
    if which == 1:
        h = 160
        s = ""
        s += path("M60,50 Q66,10 84,8 L108,8 Q124,12 128,50 Z", "#8a2618", 3)
        s += path("M290,44 L300,4 L322,2 L332,44 Z", "#8a2618", 3)
        pts = wavy_ridge(0, w, 40, 14, 50, 0.9)
        s += path(ridge_path(pts, h + 4, w), "#a8321e", 3)
        pts = wavy_ridge(0, w, 112, 12, 50, 3.1)
        s += path(ridge_path(pts, h + 4, w), MENU_SEAM, 3)
        return doc(w, h, s)
    h = 120
    s = rect(0, 0, w, h, MENU_SEAM, 0)
    pts = wavy_ridge(0, w, 52, 8, 50, 1.7)
    s += path(ridge_path(pts, h + 4, w), "#d86a2e", 3)
    # saguaro silhouettes and a signpost standing on the near ground
    for x, sc in [(70, 1.0), (300, 0.8)]:
        s += group(
            path("M-8,0 L-8,-70 Q-8,-80 0,-80 Q8,-80 8,-70 L8,0 Z", "#3a5a24", 3) +
            path("M-8,-40 L-20,-40 Q-26,-40 -26,-46 L-26,-60 Q-26,-64 -22,-64 Q-18,-64 -18,-60 "
                 "L-18,-48 L-8,-48 Z", "#3a5a24", 3) +
            path("M8,-34 L20,-34 Q26,-34 26,-40 L26,-54 Q26,-58 22,-58 Q18,-58 18,-54 L18,-42 "
                 "L8,-42 Z", "#3a5a24", 3),
            f"translate({x},{84}) scale({sc})")
    s += rect(196, 30, 6, 54, P["wood"], 3)
    s += poly([(176, 32), (230, 32), (238, 40), (230, 48), (176, 48)], P["wood"], 3)
    s += path("M184,40 L222,40", "none", 2, P["wood_dk"])
    s += rect(0, 92, w, 28, "#e0843a", 0)
    s += line(0, 92, w, 92, 3)
    for i in range(8):
        s += ellipse(i * 50 + 20, 104 + (i % 2) * 8, 8, 3, "#b85a24", 0)
    return doc(w, h, s)


def house():
    w, h = 180, 140
    s = ""
    s += rect(14, 50, 152, 88, "#e8c48c")
    for y in range(60, 136, 12):
        s += line(16, y, 164, y, 1.5, "#c49a60")
    s += poly([(4, 56), (90, 6), (176, 56)], P["clay"])
    s += path("M20,46 L90,12 L160,46", "none", 2, P["clay_dk"])
    s += rect(76, 88, 28, 50, P["wood"], 3)
    s += circle(98, 114, 2.5, P["sun"], 1.5)
    for x in (30, 124):
        s += rect(x, 72, 26, 24, "#8fd0ee", 3)
        s += line(x + 13, 72, x + 13, 96, 2)
        s += rect(x - 3, 94, 32, 5, P["wood"], 2)
    s += rect(126, 20, 16, 26, P["rock"], 3)
    s += rect(70, 136, 40, 4, P["wood_dk"], 0)
    return doc(w, h, s)


def trailer():
    w, h = 180, 90
    s = ""
    s += rect(8, 14, 160, 60, "#d8dce0", 3, rx=18)
    s += rect(8, 40, 160, 8, "#3f8fb0", 0)
    s += line(8, 40, 168, 40, 2)
    s += line(8, 48, 168, 48, 2)
    s += rect(120, 24, 26, 44, "#a8b0b8", 3, rx=3)
    s += rect(24, 22, 34, 16, "#8fd0ee", 3, rx=5)
    s += rect(70, 22, 34, 16, "#8fd0ee", 3, rx=5)
    s += circle(60, 76, 12, P["grey_dk"])
    s += circle(60, 76, 4, P["grey"], 2)
    s += line(168, 66, 178, 76, 3)
    s += rect(30, 72, 10, 18, P["grey"], 2)
    s += rect(140, 72, 10, 18, P["grey"], 2)
    return doc(w, h, s)


def building():
    # 20: a two-storey saloon with a false front
    w, h = 200, 240
    s = ""
    s += path("M10,238 L10,40 L30,40 L30,20 L170,20 L170,40 L190,40 L190,238 Z", "#c8843c")
    for y in range(50, 236, 14):
        s += line(12, y, 188, y, 1.5, "#a8662c")
    s += rect(40, 26, 120, 26, P["cream"], 3)
    s += text(100, 46, "SALOON", 18, P["red_dk"], 0)
    for x in (30, 84, 138):
        s += rect(x, 70, 32, 40, "#8fd0ee", 3)
        s += line(x + 16, 70, x + 16, 110, 2)
    s += rect(4, 124, 192, 10, P["wood_dk"], 3)
    for x in (12, 100, 188):
        s += rect(x - 3, 134, 6, 104, P["wood"], 2)
    s += rect(78, 170, 44, 68, P["wood_dk"], 3)
    s += path("M80,180 L98,180 L98,214 L80,214 Z M102,180 L120,180 L120,214 L102,214 Z", P["wood"], 2)
    s += rect(26, 170, 32, 36, "#8fd0ee", 3)
    s += rect(142, 170, 32, 36, "#8fd0ee", 3)
    return doc(w, h, s)


def back_building():
    # 19: a distant water tower and adobe block, muted so it sits behind
    w, h = 240, 300
    s = ""
    s += rect(20, 170, 200, 128, "#b98a66", 3)
    for x in (40, 90, 140, 190):
        s += rect(x - 8, 196, 16, 22, "#7a5a4a", 2)
        s += rect(x - 8, 240, 16, 22, "#7a5a4a", 2)
    s += rect(14, 164, 212, 10, "#a07050", 3)
    for x in (60, 180):
        s += line(x, 60, x - 14, 170, 4, "#7a5a4a")
    s += line(120, 60, 120, 170, 4, "#7a5a4a")
    s += line(60, 120, 180, 120, 3, "#7a5a4a")
    s += path("M40,60 L40,26 Q120,4 200,26 L200,60 Z", "#9a8a7a", 3)
    s += path("M36,28 Q120,-4 204,28 L200,20 Q120,-6 40,20 Z", "#7a6a5a", 2)
    s += rect(36, 56, 168, 8, "#7a6a5a", 3)
    s += text(120, 48, "TAVESH", 22, "#efe2cc", 0)
    # distant: soften the outline so it sits behind the near buildings
    s = s.replace(P["ink"], "#6a4a3a")
    return doc(w, h, s)


def bushes():
    w, h = 72, 40
    s = ""
    for cx, cy, r, c in [(18, 28, 12, P["green_dk"]), (36, 22, 16, P["green"]), (54, 28, 12, P["green_dk"])]:
        s += circle(cx, cy, r, c)
    for cx, cy, r, c in [(18, 28, 10.5, P["green_dk"]), (36, 22, 14.5, P["green"]), (54, 28, 10.5, P["green_dk"])]:
        s += circle(cx, cy, r, c, 0)
    s += rect(4, 36, 64, 4, P["green_dk"], 0)
    for x, y in [(30, 16), (44, 24), (20, 26)]:
        s += circle(x, y, 2.5, "#ff7a5a", 1)
    return doc(w, h, s)


def cannon_base():
    """18: the cannon carriage. The barrel pivots at (67, 65) of this image when the image is
    drawn with its bottom-left corner on the bottom-left of the screen."""
    w, h = 150, 90
    s = ""
    s += poly([(20, 88), (40, 56), (96, 56), (120, 88)], P["red"])
    s += poly([(36, 70), (100, 70), (104, 78), (32, 78)], P["sun"], 2)
    s += circle(67, 65, 14, P["grey"])
    s += circle(67, 65, 5, P["grey_dk"], 2)
    for cx in (40, 98):
        s += circle(cx, 72, 17, P["wood"])
        s += circle(cx, 72, 5, P["sun"], 2)
        for a in range(0, 360, 45):
            r = math.radians(a)
            s += line(cx + 6 * math.cos(r), 72 + 6 * math.sin(r), cx + 15 * math.cos(r),
                      72 + 15 * math.sin(r), 2)
    s += rect(120, 74, 26, 14, P["wood_dk"], 3, rx=2)
    s += rect(126, 66, 14, 10, P["grey_dk"], 2, rx=2)
    s += path("M133,66 q4,-10 -2,-16", "none", 2, P["grey_dk"])
    return doc(w, h, s)
