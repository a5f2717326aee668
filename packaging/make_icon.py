#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes Lumiq's application icon, packaging/games.nobrin.Lumiq.svg, in the style of the game's art.

    python3 packaging/make_icon.py [--out FILE]

Three of the game's tiles stacked on the dark theme's blue-grey: the two below wear the veil of a
covered tile, the free one on top shows a golden star. The build renders the PNG sizes from this
file with SDL2_image's nanosvg, so it keeps to what tools/content/make_art.py keeps to (paths, rects,
circles, gradients, fill/stroke/opacity, transforms). Python 3 standard library only.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # leave no cache beside the art script
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools", "content"))

import make_art  # noqa: E402  (the game's colours and SVG helpers)

APP_ID = "games.nobrin.Lumiq"
OUT = os.path.join(HERE, APP_ID + ".svg")

BACK_TOP, BACK_BOTTOM = "#34425a", "#263040"   # the dark theme's background, lit from above


def tile(x, y, size, angle, veil_opacity):
    """One tile like tile.svg (a face over its thickness) with its top-left corner at (x, y)."""
    s = size / 128.0
    parts = ['  <g transform="translate(%s %s) rotate(%s %s %s)">' % (make_art.f(x), make_art.f(y), make_art.f(angle),
                                                                      make_art.f(size / 2), make_art.f(size / 2)),
             '    <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="url(#edge)"/>'
             % (make_art.f(4 * s), make_art.f(10 * s), make_art.f(120 * s), make_art.f(114 * s), make_art.f(20 * s)),
             '    <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="url(#face)"/>'
             % (make_art.f(4 * s), make_art.f(4 * s), make_art.f(120 * s), make_art.f(108 * s), make_art.f(20 * s))]
    if veil_opacity > 0:
        parts.append('    <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#11161f" fill-opacity="%g"/>'
                     % (make_art.f(4 * s), make_art.f(4 * s), make_art.f(120 * s), make_art.f(120 * s),
                        make_art.f(20 * s), veil_opacity))
    else:
        parts.append('    <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="none" stroke="#ffffff" '
                     'stroke-opacity="0.8" stroke-width="%s"/>'
                     % (make_art.f(10 * s), make_art.f(9 * s), make_art.f(108 * s), make_art.f(97 * s),
                        make_art.f(15 * s), make_art.f(2 * s)))
    parts.append("  </g>")
    return "\n".join(parts)


def star(cx, cy, r_out, r_in):
    pts = make_art.star_points(cx, cy, r_out, r_in)
    d = "M " + " L ".join("%s %s" % (make_art.f(px), make_art.f(py)) for px, py in pts) + " Z"
    hl = make_art.star_points(cx - r_out * 0.1, cy - r_out * 0.18, r_out * 0.4, r_in * 0.4)
    dh = "M " + " L ".join("%s %s" % (make_art.f(px), make_art.f(py)) for px, py in hl) + " Z"
    return "\n".join([
        '  <path d="%s" fill="%s" stroke="%s" stroke-width="9" stroke-linejoin="round" transform="translate(0 4)"/>'
        % (d, make_art.GOLD_EDGE, make_art.GOLD_EDGE),
        '  <path d="%s" fill="url(#star)" stroke="url(#star)" stroke-width="9" stroke-linejoin="round"/>' % d,
        '  <path d="%s" fill="#ffffff" fill-opacity="0.45"/>' % dh])


def icon():
    grads = make_art.defs(make_art.vgrad("back", BACK_TOP, BACK_BOTTOM),
                          make_art.vgrad("face", make_art.CREAM_TOP, make_art.CREAM_BOTTOM),
                          make_art.vgrad("edge", make_art.EDGE_TOP, make_art.EDGE_BOTTOM),
                          make_art.vgrad("star", make_art.GOLD_TOP, make_art.GOLD_BOTTOM))
    body = [grads,
            '  <rect x="8" y="8" width="240" height="240" rx="52" ry="52" fill="url(#back)"/>',
            '  <rect x="14" y="14" width="228" height="228" rx="47" ry="47" fill="none" stroke="#ffffff" '
            'stroke-opacity="0.10" stroke-width="3"/>',
            tile(30, 34, 112, -8, 0.55),     # the lowest layer, furthest covered
            tile(112, 42, 112, 7, 0.38),     # the middle layer
            tile(66, 100, 124, 0, 0),        # the free tile on top
            star(128, 160, 40, 17)]
    return make_art.svg(256, 256, "\n".join(body),
                        "Lumiq's icon: three stacked tiles, the covered ones veiled, a golden star on the free one.")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=OUT)
    args = ap.parse_args()
    with open(args.out, "w", encoding="utf-8") as fh:
        fh.write(icon())
    print("wrote %s" % args.out)


if __name__ == "__main__":
    main()
