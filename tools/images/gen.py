#!/usr/bin/env python3
"""Writes assets/images/<id>.svg for the image ids 0..101 and assets/images/README.md.

Usage: gen.py [output-dir]   (default: assets/images of the source tree)
Render afterwards with tools/render-images.sh.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import hero      # noqa: E402
import props     # noqa: E402
import scenery   # noqa: E402
import screens   # noqa: E402

# id: (width, height, what it shows, builder)
IMAGES = {
    0: (162, 54, "menu scroll icons: three 54x54 cells side by side (up, down, end)", screens.scroll_strip),
    1: (200, 80, "small studio logo (not drawn by this build)", lambda: screens.studio_logo(200, 80, False)),
    2: (32, 32, "window icon: Pelmar's helmeted head on a sun disc", lambda: screens.frame_icon(32)),
    3: (32, 32, "mouse pointer, tip at (0, 0)", screens.cursor),
    4: (72, 72, "menu screen icon (main menu, exit question): Pelmar badge", screens.menu_icon),
    5: (480, 320, "studio splash, shown centred on white", lambda: screens.studio_logo(480, 320, True)),
    6: (800, 600, "title picture, full screen", screens.title),
    7: (96, 96, "sound question icon: loudspeaker with notes", screens.sound_query),
    8: (800, 260, "menu background far layer (dusk sky, sun, mesas); top row is 0x8E0606; tiles",
        lambda: scenery.menu_layer(0)),
    9: (400, 160, "menu background middle layer (red hills and buttes, transparent above them); tiles",
        lambda: scenery.menu_layer(1)),
    10: (400, 120, "menu background near layer (cacti, signpost, ground), opaque; tiles", lambda: scenery.menu_layer(2)),
    11: (192, 96, "white cloud", lambda: props.cloud(192, 96, "#fffaf0", "#d8e6ee")),
    12: (224, 112, "dark thundercloud with a bolt and a grumpy face",
         lambda: props.cloud(224, 112, "#6a6e7c", "#4a4e5a", dark=True)),
    13: (800, 200, "back layer, storm set; top row 0x2B323F, opaque; tiles", lambda: scenery.back_layer("storm")),
    14: (800, 200, "back layer, sunset set; top row 0x9D514B, opaque; tiles", lambda: scenery.back_layer("sunset")),
    15: (800, 200, "back layer, morning set; top row 0xCDEDF3, opaque; tiles", lambda: scenery.back_layer("morning")),
    16: (400, 120, "middle landscape layer: dunes and buttes, opaque; tiles", scenery.middle_layer),
    17: (400, 72, "front landscape layer: near ground, opaque; houses stand on its top, objects 22 px above "
         "its bottom; tiles", scenery.front_layer),
    18: (150, 90, "cannon carriage; barrel pivot at (67, 65) when drawn bottom-left on the screen corner",
         scenery.cannon_base),
    19: (240, 300, "back building: distant water tower and adobe block", scenery.back_building),
    20: (200, 240, "building: two-storey saloon", scenery.building),
    21: (180, 90, "trailer home", scenery.trailer),
    22: (180, 140, "house: adobe cottage", scenery.house),
    23: (72, 40, "bushes: sage bush", scenery.bushes),
    24: (240, 36, "flapping-power bar frame (transparent inside)", lambda: props.powerbar(False)),
    25: (240, 36, "flapping-power bar fill, clipped to the power left", lambda: props.powerbar(True)),
    26: (192, 192, "combo digits: 3x3 grid of 64x64 cells, cell k shows x(k+1)", props.combo_grid),
}
for k in range(7):
    IMAGES[27 + k] = (hero.POSE, hero.POSE, f"Pelmar gliding pose {k} (wings up), centred; face point ({hero.FACE_X[k]}, "
                      f"{hero.FACE_Y[k]})", lambda k=k: hero.pose_svg(k, "up"))
    IMAGES[34 + k] = (hero.POSE, hero.POSE, f"Pelmar falling pose {k} (wings down), centred; face point ({hero.FACE_X[k]}, "
                      f"{hero.FACE_Y[k]})", lambda k=k: hero.pose_svg(k, "down"))
IMAGES.update({
    41: (48, 48, "Pelmar's head waiting in the cannon", hero.head_svg),
    42: (120, 64, "crash pose: flat on his back in a skid", hero.crash_svg),
    43: (90, 100, "hit pose: sitting, dazed, stars", hero.hit_svg),
    44: (500, 400, "ending picture: all missions done", lambda: screens.ending(0)),
    45: (500, 400, "ending picture: career at 100 %", lambda: screens.ending(1)),
})
for r in range(4):
    IMAGES[46 + r] = (220, 300, f"rating picture {r} (" +
                      ["wreck in a body cast", "bandaged, one eye shut", "a plaster, a smile",
                       "cheering winner"][r] + ")", lambda r=r: screens.rating(r))
IMAGES[50] = (918, 168, "snapshot strip: six 153x168 photos (laundry, vulture, oil well, plane, tornado, "
              "balloon)", screens.snapshot_strip)
for d in range(10):
    IMAGES[51 + d] = (21, 27, f"HUD digit {d}", lambda d=d: props.digit(d))
IMAGES.update({
    61: (21, 27, "multiplication sign for combos", props.times_sign),
    62: (28, 28, "star (dizzy stars, particles, level icon)", props.star),
    63: (120, 96, "vulture, wings down (also carrying)", lambda: props.vulture(0)),
    64: (120, 96, "vulture, wings level", lambda: props.vulture(1)),
    65: (120, 96, "vulture, wings up", lambda: props.vulture(2)),
    66: (48, 40, "bird flying left, wings up", lambda: props.bird(0)),
    67: (48, 40, "bird flying left, wings down", lambda: props.bird(1)),
    68: (48, 40, "bird, hit (feathers flying)", lambda: props.bird(2)),
    69: (56, 60, "trousers (laundry line, over the face)", props.trousers),
    70: (140, 96, "cow standing, facing right", lambda: props.cow(False)),
    71: (140, 96, "cow kicking", lambda: props.cow(True)),
    72: (96, 160, "saguaro cactus", props.cactus),
    73: (318, 210, "derrick (pumpjack) frame 1, beam head down; stands on its bottom", lambda: props.derrick(0)),
    74: (318, 210, "derrick (pumpjack) frame 2, beam head up", lambda: props.derrick(1)),
    75: (44, 36, "oil barrel", props.barrel),
    76: (160, 72, "pickup car heading right", lambda: props.car(False)),
    77: (160, 72, "wrecked car", lambda: props.car(True)),
    78: (140, 260, "tornado frame 1", lambda: props.tornado(0)),
    79: (140, 260, "tornado frame 2", lambda: props.tornado(1)),
    80: (176, 88, "biplane flying left, nose at x 6..18, y 46 (propeller line drawn by the game)", props.plane),
    81: (72, 112, "cowboy striding right, frame 1", lambda: props.cowboy(0)),
    82: (72, 112, "cowboy striding right, frame 2", lambda: props.cowboy(1)),
    83: (52, 44, "balloon basket", props.basket),
    84: (140, 170, "hot-air balloon (envelope)", props.balloon),
    85: (48, 64, "oil well pipe with valve", lambda: props.pipe(0)),
    86: (48, 64, "oil well pipe, snapped", lambda: props.pipe(1)),
    87: (80, 32, "oil well pipe lying on the ground", lambda: props.pipe(2)),
})
for i, name in enumerate(["top-left corner", "top edge tile", "top-right corner", "right edge tile",
                          "bottom-right corner", "bottom edge tile", "bottom-left corner", "left edge tile"]):
    IMAGES[88 + i] = (16, 16, f"text box border: {name}", lambda i=i: screens.border(i))
IMAGES.update({
    96: (32, 32, "smoke puff, small", lambda: props.puffs(32)),
    97: (40, 40, "smoke/dust puff, large", lambda: props.puffs(40)),
    98: (48, 48, "smoke puff, biggest (not drawn by this build)", lambda: props.puffs(48)),
    99: (12, 18, "oil drip", lambda: props.oil(0)),
    100: (56, 48, "oil splash over the face", lambda: props.oil(1)),
    101: (16, 22, "falling glob: oil drop / the bird's dropping", lambda: props.oil(2)),
})


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "images")
    os.makedirs(out, exist_ok=True)
    assert sorted(IMAGES) == list(range(102)), "every id 0..101 needs an image"
    rows = []
    for i in range(102):
        w, h, what, build = IMAGES[i]
        svg = build()
        assert f'width="{w}" height="{h}"' in svg.split(">", 1)[0], f"image {i} has the wrong size"
        with open(os.path.join(out, f"{i}.svg"), "w") as f:
            f.write(svg)
        rows.append(f"| {i} | {w} x {h} | {what} |")
    with open(os.path.join(out, "README.md"), "w") as f:
        f.write("# Images 0..101\n\n"
                "Original art for Zavrosk, drawn as SVG (`<id>.svg`, written by tools/images/gen.py) and\n"
                "rendered to `<id>.png` by tools/render-images.sh: 8-bit RGBA (RGB where fully opaque),\n"
                "non-interlaced, the whole image in one IDAT chunk (tools/images/pngpack.py), since the\n"
                "game's PNG reader decodes each IDAT chunk by itself. tools/images/check.py checks sizes\n"
                "and format. Style: bold dark-brown outlines, flat fills, a warm desert-and-sky palette for\n"
                "Tavesh. Licence: all drawn for this project (no outside artwork); the lettering in 1, 5,\n"
                "6, 19, 20, 26, 44, 45, 51..60, 75 is DejaVu Sans Bold (fonts-dejavu-core, Bitstream Vera\n"
                "licence), rendered into the pictures. Images 102..105 are the font strips, made elsewhere.\n\n"
                "Frames: strips and grids are cut by the game at the cell sizes given below; landscape\n"
                "layers tile horizontally without seams.\n\n"
                "| id | size | shows |\n|---|---|---|\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
