"""Menu pieces, icons, splash and title, photos, rating and ending pictures."""

import math
from svg import (P, path, circle, ellipse, rect, line, poly, polyline, group, doc, text,
                 star_pts, lingrad, puff)
import hero
import props
import scenery


def place(svgdoc, x, y, scale=1.0, rot=0.0, flip=False):
    """Nest another image's SVG at (x, y) (its top-left corner), scaled and rotated about it."""
    inner = svgdoc.strip()
    t = f"translate({x},{y}) rotate({rot}) scale({-scale if flip else scale},{scale})"
    return f'<g transform="{t}">{inner}</g>'


def centred(svgdoc, w, h, cx, cy, scale=1.0, rot=0.0, flip=False):
    t = (f"translate({cx},{cy}) rotate({rot}) scale({-scale if flip else scale},{scale}) "
         f"translate({-w / 2},{-h / 2})")
    return f'<g transform="{t}">{svgdoc.strip()}</g>'


def scroll_strip():
    # 0: three 54 x 54 cells: up arrow, down arrow, end mark
    s = ""
    for i in range(3):
        cx = i * 54 + 27
        s += circle(cx, 27, 23, P["red"], 3)
        s += circle(cx, 27, 19, "none", 2, P["sun"])
    s += poly([(27, 13), (41, 31), (32, 31), (32, 40), (22, 40), (22, 31), (13, 31)], P["sun"], 2.5)
    s += poly([(81, 41), (95, 23), (86, 23), (86, 14), (76, 14), (76, 23), (67, 23)], P["sun"], 2.5)
    s += rect(122, 17, 24, 20, P["sun"], 2.5, rx=3)
    s += path("M127,27 l5,5 l9,-10", "none", 3)
    return doc(162, 54, s)


def studio_logo(w, h, big):
    # 1 (small) and 5 (splash): the studio mark, a sun over a mesa with a cannon ball arc
    s = ""
    r = h * (0.28 if big else 0.36)
    cx, cy = w / 2, h * (0.38 if big else 0.5)
    if not big:
        cx = h * 0.5
    s += circle(cx, cy, r, P["sun"], 4)
    s += path(f"M{cx - r * 1.4},{cy + r * 0.55} L{cx - r * 0.8},{cy - r * 0.1} L{cx + r * 0.7},{cy - r * 0.1} "
              f"L{cx + r * 1.4},{cy + r * 0.55} Z", P["clay"], 4)
    s += path(f"M{cx - r * 1.2},{cy + r * 0.2} Q{cx},{cy - r * 1.6} {cx + r * 1.3},{cy - r * 0.6}",
              "none", 3, P["red"])
    s += circle(cx + r * 1.3, cy - r * 0.6, r * 0.14, P["ink"], 0)
    if big:
        s += text(w / 2, h * 0.8, "SANDCANNON", h * 0.13, P["red"], 5)
        s += text(w / 2, h * 0.93, "STUDIO", h * 0.07, P["ink"], 0)
    else:
        s += text(h + (w - h) / 2 - 2, h * 0.5, "SANDCANNON", h * 0.16, P["red"], 3)
        s += text(h + (w - h) / 2 - 4, h * 0.78, "STUDIO", h * 0.15, P["ink"], 0)
    return doc(w, h, s)


def frame_icon(size):
    s = circle(size / 2, size / 2, size / 2 - 1.5, P["sun"], 2)
    s += hero.emblem_head(size).replace("<g", "<g", 1)
    return doc(size, size, s)


def cursor():
    # 3: pointing arrow with its tip on (0, 0)
    s = poly([(1.5, 1.5), (1.5, 25), (8, 19), (13, 29), (17.5, 27), (12.5, 17.5), (21, 17.5)],
             P["sun"], 2.5)
    return doc(32, 32, s)


def menu_icon():
    # 4: 72 x 72 badge with Pelmar's helmeted head
    s = circle(36, 36, 33, P["red"], 3)
    s += circle(36, 36, 28, P["sun"], 2)
    for a in range(0, 360, 30):
        r = math.radians(a)
        s += line(36 + 29 * math.cos(r), 36 + 29 * math.sin(r), 36 + 33 * math.cos(r),
                  36 + 33 * math.sin(r), 2, P["sun"])
    s += group(hero.head(0, 0, 12), "translate(33,37) scale(1.6)")
    return doc(72, 72, s)


def sound_query():
    # 7: a loudspeaker singing notes
    s = ""
    s += poly([(14, 38), (30, 38), (52, 18), (52, 78), (30, 58), (14, 58)], P["red"], 3.5)
    s += rect(14, 38, 16, 20, P["red_dk"], 3)
    for r in (12, 22):
        s += path(f"M{58},{48 - r} A{r},{r} 0 0 1 58,{48 + r}", "none", 4)
    s += path("M74,22 L74,10 L88,6 L88,18", "none", 3)
    s += ellipse(71, 23, 4.5, 3.5, P["ink"], 0)
    s += ellipse(85, 19, 4.5, 3.5, P["ink"], 0)
    s += path("M82,70 L82,58", "none", 3)
    s += ellipse(79, 71, 4.5, 3.5, P["ink"], 0)
    return doc(96, 96, s)


def title():
    # 6: the title picture, 800 x 600
    w, h = 800, 600
    s = lingrad("tsky", [(0, "#5a0a06"), (0.35, "#c8361c"), (0.7, "#f59a3a"), (1, "#ffd070")])
    s += rect(0, 0, w, h, "url(#tsky)", 0)
    for i in range(14):
        a = math.radians(-90 + (i - 6.5) * 13)
        s += poly([(400, 430), (400 + 900 * math.cos(a - 0.05), 430 + 900 * math.sin(a - 0.05)),
                   (400 + 900 * math.cos(a + 0.05), 430 + 900 * math.sin(a + 0.05))],
                  "#ffe08a", 0, extra='opacity="0.18"')
    s += circle(400, 430, 120, "#ffd86a", 0)
    s += circle(400, 430, 96, "#fff0a8", 0)
    s += path("M0,470 L60,470 L80,390 L210,384 L232,470 L330,470 L350,430 L450,426 L470,470 "
              "L560,470 L580,370 L700,362 L724,470 L800,470 L800,600 L0,600 Z", "#7a1e1a", 0)
    s += path("M80,390 L210,384 L206,400 L84,406 Z M580,370 L700,362 L697,378 L583,386 Z",
              "#9a2e22", 0)
    s += path("M0,510 Q200,490 400,512 Q600,534 800,508 L800,600 L0,600 Z", "#c04a24", 3)
    s += path("M0,556 Q220,540 420,560 Q620,580 800,552 L800,600 L0,600 Z", "#e0843a", 3)
    # cannon firing from the lower left, smoke, flight arc
    s += path("M300,400 Q420,200 700,250", "none", 6, "#fff0c8", extra='stroke-dasharray="14 14" opacity="0.8"')
    s += group(rect(-20, -26, 180, 52, P["grey_dk"], 5, rx=10) + rect(150, -32, 24, 64, P["grey"], 5, rx=6)
               + rect(20, -26, 14, 52, P["sun_dk"], 3) + rect(80, -26, 14, 52, P["sun_dk"], 3),
               "translate(121,554) rotate(-40)")
    s += place(scenery.cannon_base(), 14, 450, 1.6)
    s += puff(286, 414, 44, "#fff4e0", 4)
    s += puff(336, 372, 30, "#fff4e0", 4)
    # Pelmar soaring, wings spread
    s += centred(hero.pose_svg(2, "up"), hero.POSE, hero.POSE, 560, 300, 2.5)
    # vulture and laundry line hints
    s += centred(props.vulture(2), 120, 96, 720, 230, 0.8)
    # logo
    logo = text(400, 118, "ZAVROSK", 110, P["sun"], 16, extra='letter-spacing="6"')
    s += text(406, 126, "ZAVROSK", 110, P["ink"], 16, extra='letter-spacing="6"')
    s += logo
    s += text(400, 118, "ZAVROSK", 110, "none", 3, stroke=P["red"], extra='letter-spacing="6"')
    s += text(400, 168, "STUNT CANNONBALL OF TAVESH", 28, P["white"], 6)
    return doc(w, h, s)


def snapshot_strip():
    # 50: six 153 x 168 photos: laundry, vulture, oil well, plane, tornado, balloon
    W, H = 153, 168
    skies = ["#9fd8f0", "#a6d4ee", "#f0c890", "#8fc8e8", "#8a8c96", "#f2a878"]
    s = ""
    for k in range(6):
        x0 = k * W
        cell = rect(0, 0, W, H, skies[k], 0)
        cell += rect(0, 138, W, 30, P["sand"], 0) + line(0, 138, W, 138, 2.5)
        if k == 0:  # laundry: trousers over his face
            cell += line(8, 40, 8, 138, 4, P["grey_dk"]) + line(146, 40, 146, 138, 4, P["grey_dk"])
            cell += path("M8,42 Q77,86 146,42", "none", 2.5)
            cell += centred(hero.pose_svg(3, "down"), hero.POSE, hero.POSE, 70, 80, 1.2)
            cell += centred(props.trousers(), 56, 60, 70 + 33 * 1.2, 80 - 3 * 1.2, 1.0)
        elif k == 1:  # vulture carrying him off
            cell += centred(hero.pose_svg(1, "down"), hero.POSE, hero.POSE, 70, 96, 1.1)
            cell += centred(props.vulture(0), 120, 96, 80, 44, 1.0)
        elif k == 2:  # oil spray from a well
            cell += rect(96, 120, 32, 18, P["grey_dk"], 3)
            cell += centred(props.pipe(0), 48, 64, 112, 104, 0.9)
            cell += path("M110,76 Q112,40 86,30 Q96,52 104,78 Z", P["oil"], 2.5)
            for x, y in [(100, 22), (128, 40), (120, 60), (76, 18)]:
                cell += centred(props.oil(0), 12, 18, x, y, 1.0)
            cell += centred(hero.pose_svg(1, "up"), hero.POSE, hero.POSE, 60, 70, 0.95)
            cell += centred(props.oil(1), 56, 48, 60 + 27 * 0.95, 70 - 21 * 0.95, 0.75)
        elif k == 3:  # plane collision
            cell += centred(props.plane(), 176, 88, 96, 96, 0.75, rot=-12)
            cell += centred(hero.pose_svg(4, "down"), hero.POSE, hero.POSE, 52, 60, 1.05)
            cell += poly(star_pts(84, 70, 20, 9, n=8), P["sun"], 2.5)
        elif k == 4:  # tornado spin
            cell += centred(props.tornado(0), 140, 260, 80, 90, 0.55)
            cell += centred(hero.pose_svg(5, "up"), hero.POSE, hero.POSE, 80, 60, 0.95, rot=40)
        else:  # balloon bump
            cell += centred(props.balloon(), 140, 170, 96, 58, 0.62)
            cell += centred(props.basket(), 52, 44, 96, 124, 0.8)
            cell += poly(star_pts(74, 92, 14, 6, n=8), P["sun"], 2.5)
            cell += centred(hero.pose_svg(1, "down"), hero.POSE, hero.POSE, 52, 100, 0.95)
        cell += rect(1.5, 1.5, W - 3, H - 3, "none", 3)
        s += f'<svg x="{x0}" y="0" width="{W}" height="{H}" viewBox="0 0 {W} {H}">{cell}</svg>'
    return doc(W * 6, H, s)


def rating(r):
    # 46..49: Pelmar after a flight, from bandaged wreck (0) to proud winner (3)
    w, h = 220, 300
    s = ellipse(110, 286, 90, 10, "#00000030", 0)
    s += rect(70, 150, 80, 120, P["red"], 4, rx=30)          # body
    s += rect(78, 250, 24, 40, P["red_dk"], 4, rx=6)          # legs
    s += rect(118, 250, 24, 40, P["red_dk"], 4, rx=6)
    s += ellipse(88, 290, 18, 8, P["wood_dk"], 3)
    s += ellipse(132, 290, 18, 8, P["wood_dk"], 3)
    s += poly(star_pts(110, 190, 14, 6), P["sun"], 2.5)
    s += path("M80,146 Q110,170 140,146 L134,170 Q110,180 86,170 Z", P["sun"], 3)  # scarf
    s += circle(64, 112, 9, P["skin_dk"], 3) + circle(156, 112, 9, P["skin_dk"], 3)  # ears
    s += circle(110, 106, 46, P["skin"], 4)                   # head
    s += path("M62,100 A48,48 0 0 1 158,100 Q110,80 62,100 Z", P["white"], 4)  # helmet dome
    s += path("M110,58 L110,90", "none", 8, P["red"])
    s += path("M64,86 Q110,70 156,86", "none", 5, P["ink"])   # goggle strap
    for gx in (92, 128):
        s += circle(gx, 80, 12, "#7fd3f0", 4)
        s += circle(gx - 4, 76, 3, P["white"], 0)
    # arms by rating
    if r == 3:
        s += path("M150,170 L192,110", "none", 16) + path("M150,170 L192,110", "none", 10, P["red"])
        s += path("M70,170 L28,110", "none", 16) + path("M70,170 L28,110", "none", 10, P["red"])
        s += circle(192, 104, 10, P["skin"], 3) + circle(28, 104, 10, P["skin"], 3)
        s += poly(star_pts(110, 220, 16, 7), "#ffe040", 3)
        s += path("M96,196 L110,220 L124,196", "none", 4, P["blue"])
    else:
        s += path("M150,170 L170,236", "none", 16) + path("M150,170 L170,236", "none", 10, P["red"])
        s += path("M70,170 L50,236", "none", 16) + path("M70,170 L50,236", "none", 10, P["red"])
        s += circle(170, 240, 10, P["skin"], 3) + circle(50, 240, 10, P["skin"], 3)
    # face
    if r == 0:
        s += path("M84,104 l12,10 M96,104 l-12,10 M124,104 l12,10 M136,104 l-12,10", "none", 4)
        s += path("M94,136 Q110,126 126,136", "none", 4)
        s += rect(64, 88, 92, 14, P["white"], 3, rx=4, extra='transform="rotate(-12 110 95)"')
        s += rect(58, 140, 104, 100, P["white"], 4, rx=14)  # body cast
        s += line(70, 170, 150, 170, 2, "#c8c0b0") + line(70, 200, 150, 200, 2, "#c8c0b0")
        s += rect(40, 200, 20, 60, P["white"], 4, rx=6)
        s += polyline([(36, 40), (50, 20), (64, 40), (78, 20)], 4, P["sun_dk"])
    elif r == 1:
        s += circle(92, 108, 5, P["ink"], 0) + path("M120,104 l14,8 M120,112 l14,-8", "none", 4)
        s += path("M96,136 Q110,130 124,136", "none", 4)
        s += rect(112, 120, 30, 12, P["white"], 3, rx=3, extra='transform="rotate(30 126 126)"')
        s += rect(160, 180, 18, 70, P["white"], 4, rx=6)
        s += poly(star_pts(160, 50, 10, 4), P["sun"], 2.5)
    else:
        s += circle(92, 108, 6, P["ink"], 0) + circle(128, 108, 6, P["ink"], 0)
        s += path("M88,130 Q110,152 132,130", "none", 4)
        if r == 2:
            s += rect(124, 80, 24, 10, P["white"], 3, rx=3, extra='transform="rotate(-20 136 85)"')
        else:
            s += circle(80, 124, 7, "#f08a8a", 0) + circle(140, 124, 7, "#f08a8a", 0)
    s += ellipse(110, 120, 7, 6, P["skin_dk"], 3)  # nose
    return doc(w, h, s)


def ending(which):
    # 44 all missions done, 45 career at 100 %
    w, h = 500, 400
    s = lingrad("eg", [(0, "#8fd0ee"), (1, "#fff0c8")])
    s += rect(0, 0, w, h, "url(#eg)", 0)
    s += circle(250, 180, 120, "#ffe08a", 0)
    s += path("M0,320 L60,320 L74,270 L170,266 L184,320 L330,320 L344,280 L430,276 L444,320 L500,320 "
              "L500,400 L0,400 Z", P["clay"], 3)
    s += rect(0, 340, w, 60, P["sand"], 3)
    # podium with trophy
    s += rect(180, 270, 140, 80, P["red"], 4, rx=6)
    s += text(250, 326, "1", 48, P["sun"], 5)
    s += rating_small(250, 200, which)
    for x, y in [(60, 80), (440, 70), (110, 160), (400, 170), (250, 40)]:
        s += poly(star_pts(x, y, 16, 7), P["sun"], 3)
    if which == 0:
        s += place(scenery.cannon_base(), 20, 262, 0.9)
        s += group(rect(-10, -14, 100, 28, P["grey_dk"], 4, rx=6) + rect(84, -18, 14, 36, P["grey"], 4, rx=4),
                   "translate(80,320) rotate(-35)")
        s += place(scenery.cannon_base(), 20, 262, 0.9)
    else:
        colours = [P["red"], P["blue"], P["green"], P["sun"], P["purple"], P["white"]]
        for i in range(28):
            x = (i * 97) % 480 + 10
            y = (i * 53) % 230 + 20
            s += rect(x, y, 10, 5, colours[i % 6], 1.5, extra=f'transform="rotate({(i * 37) % 180} {x + 5} {y + 2})"')
    label = "ALL MISSIONS!" if which == 0 else "100 % STUNTMAN!"
    s += text(250, 390, label, 34, P["white"], 7)
    s += rect(2, 2, w - 4, h - 4, "none", 4)
    return doc(w, h, s)


def rating_small(cx, cy, which):
    """The cheering hero standing on the podium top (y 272) holding up a trophy or a medal."""
    sc = 0.72
    top = cy - 10 + 0 * sc
    ccy = 272 - (290 - 150) * sc
    s = centred(rating(3), 220, 300, cx, ccy, sc)
    hx, hy = cx + (192 - 110) * sc, ccy + (104 - 150) * sc
    if which == 0:
        s += path(f"M{hx - 22},{hy - 52} l44,0 l-6,30 q-16,12 -32,0 Z", P["sun"], 4)
        s += path(f"M{hx - 22},{hy - 46} q-14,2 -10,14 q4,6 10,4 M{hx + 22},{hy - 46} q14,2 10,14 q-4,6 -10,4",
                  "none", 4)
        s += rect(hx - 6, hy - 20, 12, 14, P["sun_dk"], 3)
        s += rect(hx - 14, hy - 8, 28, 8, P["wood"], 3, rx=2)
    else:
        s += line(hx, hy, hx, hy - 22, 4, P["blue"])
        s += circle(hx, hy - 40, 22, P["sun"], 4)
        s += text(hx, hy - 33, "100", 17, P["red"], 0)
    del top
    return s


BORDER = 16


def border(i):
    """88..95 text box frame: corners TL, T edge, TR, R edge, BR, B edge, BL, L edge. The
    frame is a red band with a sun-yellow middle line, 2..14 px away from the box edge."""
    b = BORDER
    s = ""
    if i % 2 == 0:  # corners: a quarter ring centred on the box corner
        cx, cy = {0: (b, b), 2: (0, b), 4: (0, 0), 6: (b, 0)}[i]
        s += circle(cx, cy, 8, "none", 15, P["ink"])
        s += circle(cx, cy, 8, "none", 9, P["red"])
        s += circle(cx, cy, 8, "none", 2, P["sun"])
    else:
        band = (rect(-1, 2, b + 2, b - 4, P["red"], 0) + line(-2, 2, b + 2, 2, 3)
                + line(-2, b - 2, b + 2, b - 2, 3) + line(-2, b / 2, b + 2, b / 2, 2, P["sun"]))
        s += group(band, "rotate(90 8 8)") if i in (3, 7) else band
    return doc(b, b, s)
