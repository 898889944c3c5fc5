"""Small helpers for writing the game's SVG sources: one palette, bold outlines, flat fills."""

import math

# Warm Tavesh palette: sand, clay, sun and a deep sky.
P = {
    "ink": "#2a160c",      # outline colour of everything
    "sand": "#f0c878",
    "sand_dk": "#d89a4c",
    "clay": "#c8643c",
    "clay_dk": "#8e3a22",
    "rock": "#a8502e",
    "sun": "#ffd23c",
    "sun_dk": "#f09a1c",
    "red": "#d8342c",
    "red_dk": "#9a1e1a",
    "white": "#fffaf0",
    "cream": "#f6e6c4",
    "green": "#5f9a3a",
    "green_dk": "#3c6a24",
    "sky": "#8fd0ee",
    "wood": "#9a5c2c",
    "wood_dk": "#643200",
    "grey": "#8c8c8c",
    "grey_dk": "#404040",
    "steel": "#6c7a86",
    "skin": "#f2b483",
    "skin_dk": "#d98c5a",
    "oil": "#1c1410",
    "blue": "#2f6fb8",
    "purple": "#6a3a8a",
}

SW = 3  # default outline width


def doc(w, h, body, bg=None):
    back = f'<rect width="{w}" height="{h}" fill="{bg}"/>' if bg else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{back}{body}</svg>\n')


def st(fill, sw=SW, stroke=None, extra=""):
    stroke = P["ink"] if stroke is None else stroke
    s = f'fill="{fill}"'
    if sw:
        s += f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"'
    return s + (" " + extra if extra else "")


def path(d, fill, sw=SW, stroke=None, extra=""):
    return f'<path d="{d}" {st(fill, sw, stroke, extra)}/>'


def circle(cx, cy, r, fill, sw=SW, stroke=None, extra=""):
    return f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" {st(fill, sw, stroke, extra)}/>'


def ellipse(cx, cy, rx, ry, fill, sw=SW, stroke=None, extra=""):
    return f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" {st(fill, sw, stroke, extra)}/>'


def rect(x, y, w, h, fill, sw=SW, rx=0, stroke=None, extra=""):
    return (f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{rx}" '
            f'{st(fill, sw, stroke, extra)}/>')


def line(x1, y1, x2, y2, sw=SW, stroke=None):
    stroke = P["ink"] if stroke is None else stroke
    return (f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{stroke}" '
            f'stroke-width="{sw}" stroke-linecap="round"/>')


def poly(pts, fill, sw=SW, stroke=None, extra=""):
    d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z"
    return path(d, fill, sw, stroke, extra)


def polyline(pts, sw=SW, stroke=None):
    d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts)
    return path(d, "none", sw, stroke)


def group(body, transform=""):
    return f'<g transform="{transform}">{body}</g>' if transform else f"<g>{body}</g>"


def text(x, y, s, size, fill, sw=0, anchor="middle", weight="bold", family="DejaVu Sans",
         stroke=None, extra=""):
    stroke = P["ink"] if stroke is None else stroke
    outline = (f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" paint-order="stroke"'
               if sw else "")
    return (f'<text x="{x:.1f}" y="{y:.1f}" font-family="{family}" font-size="{size}" '
            f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}"{outline} {extra}>{s}</text>')


def lingrad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return (f'<defs><linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}'
            f'</linearGradient></defs>')


def star_pts(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def puff(cx, cy, r, fill, sw=SW):
    """A cartoon smoke/dust puff: a cluster of circles with one shared outline look."""
    lobes = [(0, 0, 1.0), (-0.62, 0.18, 0.66), (0.62, 0.2, 0.7), (-0.3, -0.5, 0.62),
             (0.34, -0.46, 0.6)]
    under = "".join(circle(cx + dx * r, cy + dy * r, rr * r * 0.78, fill, sw) for dx, dy, rr in lobes)
    over = "".join(circle(cx + dx * r, cy + dy * r, rr * r * 0.78 - sw / 2, fill, 0) for dx, dy, rr in lobes)
    return under + over


def wavy_ridge(x0, x1, base, amp, n, seed, period=None):
    """Points along a ridge line between x0 and x1, deterministic and seamless when tiled
    (both ends meet at the same height)."""
    pts = []
    period = period or (x1 - x0)
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        t = (x - x0) / period * 2 * math.pi
        y = base - amp * (0.55 * math.sin(t * 1 + seed) + 0.3 * math.sin(t * 3 + seed * 2.1)
                          + 0.15 * math.sin(t * 7 + seed * 0.7))
        pts.append((x, y))
    return pts
