#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes Lumiq's SVG art into Assets/GameData/Art (the tile face, tile.svg, is drawn by hand).

    python3 tools/content/make_art.py [--out DIR]

The game rasterizes SVG with SDL2_image's nanosvg, so the pictures use only paths, rects,
circles, ellipses, polygons, lines, linear and radial gradients and fill/stroke/opacity: no text,
filters, masks or clip paths. Pictures meant to be tinted by the theme are drawn in white and light
greys; the glyph icons come twice, white (for dark buttons) and dark brown (for light buttons).
Python 3 standard library only.
"""

import argparse
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ART = os.path.join(ROOT, "Assets", "GameData", "Art")

INK = "#5b4636"          # the game's brown text colour
WHITE = "#ffffff"
CREAM_TOP, CREAM_BOTTOM = "#fffdf6", "#f3ead6"   # the tile face
EDGE_TOP, EDGE_BOTTOM = "#d9c9a3", "#b89f72"     # the tile's thickness
NIGHT_TOP, NIGHT_BOTTOM = "#5f6f8a", "#4e5c75"   # dark-theme faces, a step lighter than the dark panels
NIGHT_EDGE_TOP, NIGHT_EDGE_BOTTOM = "#2c3546", "#1f2633"
ACCENT_TOP, ACCENT_BOTTOM = "#f08a66", "#e2643f"  # the main action of a screen (coral, as the item badges)
ACCENT_EDGE_TOP, ACCENT_EDGE_BOTTOM = "#b9482a", "#963920"
GOLD_TOP, GOLD_BOTTOM, GOLD_EDGE = "#ffd66b", "#f2a93b", "#c9801c"


def svg(w, h, body, comment):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '  <!-- %s -->\n%s\n</svg>\n' % (w, h, w, h, comment, body))


def vgrad(gid, top, bottom, top_opacity=1.0, bottom_opacity=1.0):
    return ('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s" stop-opacity="%g"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="%g"/></linearGradient>'
            % (gid, top, top_opacity, bottom, bottom_opacity))


def defs(*grads):
    return "  <defs>\n" + "\n".join("    " + g for g in grads) + "\n  </defs>"


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


# ---------------------------------------------------------------------------------------------
# Tiles and the tray.

def veil(colour, comment):
    # The same outline as tile.svg's face and edge together, so the whole tile darkens or mists.
    return svg(128, 128, '  <rect x="4" y="4" width="120" height="120" rx="20" ry="20" fill="%s"/>' % colour,
               comment)


def tray_bar():
    # Eight slots and a margin: 840 x 150 (5.6 : 1). White and greys, tinted by the theme.
    body = [defs(vgrad("top", "#ffffff", "#f4f4f4"), vgrad("lip", "#d8d8d8", "#c4c4c4")),
            '  <rect x="4" y="14" width="832" height="132" rx="48" ry="48" fill="url(#lip)"/>',
            '  <rect x="4" y="4" width="832" height="130" rx="48" ry="48" fill="url(#top)"/>',
            '  <rect x="12" y="10" width="816" height="116" rx="42" ry="42" fill="none" stroke="#ffffff" '
            'stroke-width="3" stroke-opacity="0.9"/>']
    return svg(840, 150, "\n".join(body), "The tray: a rounded bar with a lip, drawn white so the theme can tint it.")


def tray_warning():
    # Laid over the tray's bar when it is nearly full: the bar's outline as a bright rim around a
    # faint wash, white, tinted warm red by the game and pulsed.
    body = ['  <rect x="4" y="4" width="832" height="142" rx="50" ry="50" fill="#ffffff" fill-opacity="0.28"/>',
            '  <rect x="8" y="8" width="824" height="134" rx="46" ry="46" fill="none" stroke="#ffffff" '
            'stroke-width="8"/>',
            '  <rect x="18" y="18" width="804" height="114" rx="38" ry="38" fill="none" stroke="#ffffff" '
            'stroke-opacity="0.45" stroke-width="6"/>']
    return svg(840, 150, "\n".join(body), "The tray's warning rim (the bar's outline and a faint wash); white, tinted "
               "and pulsed by the game while the tray is nearly full.")


def tray_slot():
    body = [defs(vgrad("shade", "#000000", "#000000", 0.22, 0.0)),
            '  <rect x="6" y="6" width="116" height="116" rx="22" ry="22" fill="#000000" fill-opacity="0.10"/>',
            '  <rect x="6" y="6" width="116" height="40" rx="22" ry="22" fill="url(#shade)"/>',
            '  <path d="M 20 121 H 108" stroke="#ffffff" stroke-opacity="0.45" stroke-width="3" stroke-linecap="round"/>']
    return svg(128, 128, "\n".join(body),
               "A slot well pressed into the tray: a translucent hollow with a shadow under its upper rim.")


def padlock(x, y, s, body_top, body_bottom, edge, hole):
    """A padlock of size s (its width) whose body's top-left corner is at (x, y)."""
    bw, bh = s, s * 0.78
    sh_r = s * 0.30
    cx = x + bw / 2
    parts = [
        '  <path d="M %s %s V %s A %s %s 0 0 1 %s %s V %s" fill="none" stroke="%s" stroke-width="%s" '
        'stroke-linecap="round"/>' % (f(cx - sh_r), f(y + 2), f(y - sh_r * 0.6), f(sh_r), f(sh_r), f(cx + sh_r),
                                      f(y - sh_r * 0.6), f(y + 2), edge, f(s * 0.14)),
        '  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
        % (f(x), f(y + s * 0.05), f(bw), f(bh), f(s * 0.16), edge),
        '  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="url(#lockbody)"/>'
        % (f(x), f(y), f(bw), f(bh - s * 0.04), f(s * 0.16)),
        '  <circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx), f(y + bh * 0.42), f(s * 0.09), hole),
        '  <path d="M %s %s V %s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
        % (f(cx), f(y + bh * 0.45), f(y + bh * 0.68), hole, f(s * 0.08)),
    ]
    return defs(vgrad("lockbody", body_top, body_bottom)) + "\n" + "\n".join(parts)


def slot_lock():
    body = ['  <rect x="6" y="6" width="116" height="116" rx="22" ry="22" fill="#5b4636" fill-opacity="0.42"/>',
            padlock(40, 56, 48, GOLD_TOP, GOLD_BOTTOM, GOLD_EDGE, "#7a4f12")]
    return svg(128, 128, "\n".join(body), "The lock over an extra tray slot: a veil with a golden padlock.")


# ---------------------------------------------------------------------------------------------
# Buttons, panels, toggles.

def round_button(dark, pressed):
    top, bottom = (NIGHT_TOP, NIGHT_BOTTOM) if dark else (CREAM_TOP, CREAM_BOTTOM)
    etop, ebottom = (NIGHT_EDGE_TOP, NIGHT_EDGE_BOTTOM) if dark else (EDGE_TOP, EDGE_BOTTOM)
    if pressed:  # the face sinks onto its edge, darker a touch
        top, bottom = bottom, bottom
    lift = 3 if pressed else 8
    body = [defs(vgrad("face", top, bottom), vgrad("edge", etop, ebottom)),
            '  <circle cx="80" cy="86" r="72" fill="url(#edge)"/>',
            '  <circle cx="80" cy="%d" r="72" fill="url(#face)"/>' % (86 - lift),
            '  <circle cx="80" cy="%d" r="64" fill="none" stroke="#ffffff" stroke-opacity="%g" stroke-width="2.5"/>'
            % (86 - lift, 0.18 if dark else 0.8)]
    return svg(160, 160, "\n".join(body), "A round %s button%s, raised on its own edge like a tile."
               % ("dark-theme" if dark else "light-theme", ", pressed" if pressed else ""))


def pill_faces(dark, accent):
    if accent:
        return (ACCENT_TOP, ACCENT_BOTTOM), (ACCENT_EDGE_TOP, ACCENT_EDGE_BOTTOM)
    if dark:
        return (NIGHT_TOP, NIGHT_BOTTOM), (NIGHT_EDGE_TOP, NIGHT_EDGE_BOTTOM)
    return (CREAM_TOP, CREAM_BOTTOM), (EDGE_TOP, EDGE_BOTTOM)


def pill_button(dark, pressed, accent=False):
    (top, bottom), (etop, ebottom) = pill_faces(dark, accent)
    if pressed:
        top, bottom = bottom, bottom
    lift = 3 if pressed else 10
    highlight = 0.35 if accent else (0.18 if dark else 0.8)
    body = [defs(vgrad("face", top, bottom), vgrad("edge", etop, ebottom)),
            '  <rect x="6" y="18" width="468" height="136" rx="68" ry="68" fill="url(#edge)"/>',
            '  <rect x="6" y="%d" width="468" height="136" rx="68" ry="68" fill="url(#face)"/>' % (18 - lift),
            '  <rect x="16" y="%d" width="448" height="116" rx="58" ry="58" fill="none" stroke="#ffffff" '
            'stroke-opacity="%g" stroke-width="2.5"/>' % (28 - lift, highlight)]
    if accent:
        what = "the coral pill of a screen's main action (both themes; white label)"
    else:
        what = "a wide pill button (3 : 1) for a label, %s" % ("dark theme" if dark else "light theme")
    return svg(480, 160, "\n".join(body), "%s%s." % (what[0].upper() + what[1:], ", pressed" if pressed else ""))


def panel():
    body = [defs(vgrad("lip", "#e6e1d8", "#d6cfc2")),
            '  <rect x="0" y="10" width="256" height="246" rx="40" ry="40" fill="url(#lip)"/>',
            '  <rect x="0" y="0" width="256" height="246" rx="40" ry="40" fill="#ffffff"/>']
    return svg(256, 256, "\n".join(body), "A soft-cornered panel with a slight lip; white, tinted by the theme.")


# The popup panels, one per screen, drawn at half the size they stand on the 1080 x 1920 canvas so
# that the corners and the lip keep their shape (a picture is stretched to its rectangle).
PANELS = {
    "panel_options": (900, 1010, "the options popup"),
    "panel_level_clear": (900, 1190, "the level-cleared popup"),
    "panel_game_over": (900, 980, "the game-over popup"),
    "panel_banner": (1000, 240, "the cross-promotion banner's card"),
    "dialog_panel": (900, 620, "a one-button dialog"),
    "dialog_panel_double": (900, 840, "a two-button dialog (its buttons one above the other)"),
    "panel_screen": (920, 1500, "a stand-in screen of the platform (the leaderboard)"),
    "panel_video": (960, 540, "the place of a video on the video ad's stand-in screen"),
}


def sized_panel(canvas_w, canvas_h, what):
    w, h = canvas_w // 2, canvas_h // 2
    r, lip = 36, 10
    body = [defs(vgrad("lip", "#e6e1d8", "#d2cabb")),
            '  <rect x="0" y="%d" width="%d" height="%d" rx="%d" ry="%d" fill="url(#lip)"/>' % (lip, w, h - lip, r, r),
            '  <rect x="0" y="0" width="%d" height="%d" rx="%d" ry="%d" fill="#ffffff"/>' % (w, h - lip, r, r)]
    return svg(w, h, "\n".join(body), "The panel of %s (%d x %d on the canvas), with a slight lip; white, tinted "
               "by the theme." % (what, canvas_w, canvas_h))


def toggle_track():
    body = [defs(vgrad("inner", "#000000", "#000000", 0.12, 0.0)),
            '  <rect x="4" y="4" width="232" height="112" rx="56" ry="56" fill="#ffffff"/>',
            '  <rect x="4" y="4" width="232" height="44" rx="22" ry="22" fill="url(#inner)"/>',
            '  <rect x="4" y="4" width="232" height="112" rx="56" ry="56" fill="none" stroke="#000000" '
            'stroke-opacity="0.10" stroke-width="3"/>']
    return svg(240, 120, "\n".join(body), "The track of an on/off switch (2 : 1); white, coloured by the toggle.")


def toggle_knob():
    body = [defs(vgrad("knob", "#ffffff", "#e9e9e9")),
            '  <circle cx="60" cy="63" r="52" fill="#000000" fill-opacity="0.14"/>',
            '  <circle cx="60" cy="59" r="52" fill="url(#knob)"/>',
            '  <circle cx="60" cy="59" r="45" fill="none" stroke="#ffffff" stroke-width="3"/>']
    return svg(120, 120, "\n".join(body), "The knob of an on/off switch; white, coloured by the toggle.")


# ---------------------------------------------------------------------------------------------
# Glyph icons, 128 x 128, drawn with round strokes of about 12 units.

def stroke(d, c, w=12, extra=""):
    return ('  <path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"%s/>' % (d, c, f(w), extra))


def fill(d, c, extra=""):
    return '  <path d="%s" fill="%s"%s/>' % (d, c, extra)


def arrowhead(x, y, angle_deg, size, c, w=12):
    """An open arrowhead with its tip at (x, y) pointing along angle_deg (screen degrees)."""
    a = math.radians(angle_deg)
    pts = []
    for side in (-1, 1):
        b = a + math.pi + side * math.radians(42)
        pts.append((x + size * math.cos(b), y + size * math.sin(b)))
    return stroke("M %s %s L %s %s L %s %s" % (f(pts[0][0]), f(pts[0][1]), f(x), f(y), f(pts[1][0]), f(pts[1][1])),
                  c, w)


def arc_point(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def gear(c):
    teeth, r_out, r_in, r_hole = 8, 50, 38, 16
    pts = []
    for i in range(teeth):
        base = 360.0 / teeth * i
        # A tooth: its flat top spans 20 degrees at the outer radius, its flanks slope to the root.
        pts.append(arc_point(64, 64, r_in, base - 18))
        pts.append(arc_point(64, 64, r_out, base - 10))
        pts.append(arc_point(64, 64, r_out, base + 10))
        pts.append(arc_point(64, 64, r_in, base + 18))
    d = "M " + " L ".join("%s %s" % (f(x), f(y)) for x, y in pts) + " Z"
    hole = "M %s 64 A %s %s 0 1 0 %s 64 A %s %s 0 1 0 %s 64 Z" % (
        f(64 - r_hole), r_hole, r_hole, f(64 + r_hole), r_hole, r_hole, f(64 - r_hole))
    return ('  <path d="%s %s" fill="%s" fill-rule="evenodd" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
            % (d, hole, c, c))


def crescent(c):
    # The part of a big disc outside a smaller one that overlaps it: a crescent moon.
    (x1, y1, r1), (x2, y2, r2) = (58, 68, 40), (84, 44, 34)
    d = math.hypot(x2 - x1, y2 - y1)
    a = (r1 * r1 - r2 * r2 + d * d) / (2 * d)
    h = math.sqrt(r1 * r1 - a * a)
    mx, my = x1 + a * (x2 - x1) / d, y1 + a * (y2 - y1) / d
    p = (mx + h * (y2 - y1) / d, my - h * (x2 - x1) / d)
    q = (mx - h * (y2 - y1) / d, my + h * (x2 - x1) / d)
    path = "M %s %s A %d %d 0 1 0 %s %s A %d %d 0 0 1 %s %s Z" % (
        f(p[0]), f(p[1]), r1, r1, f(q[0]), f(q[1]), r2, r2, f(p[0]), f(p[1]))
    return fill(path, c, ' stroke="%s" stroke-width="3" stroke-linejoin="round"' % c)


def icons(c):
    """name -> SVG body for glyph colour c."""
    out = {}
    # Undo: a hooked arrow turning back to the left.
    out["undo"] = "\n".join([stroke("M 40 50 H 78 A 26 26 0 0 1 78 102 H 50", c),
                             arrowhead(34, 50, 180, 22, c)])
    # Restart: a circular arrow running clockwise, its head at the top pointing into the gap.
    start, end = -40, 285
    sx, sy = arc_point(64, 66, 34, start)
    ex, ey = arc_point(64, 66, 34, end)
    heading = end + 90
    tx, ty = ex + 8 * math.cos(math.radians(heading)), ey + 8 * math.sin(math.radians(heading))
    out["restart"] = "\n".join([stroke("M %s %s A 34 34 0 1 1 %s %s" % (f(sx), f(sy), f(ex), f(ey)), c),
                                arrowhead(tx, ty, heading, 20, c)])
    # Shuffle: two crossing arrows.
    out["shuffle"] = "\n".join([
        stroke("M 22 40 H 40 C 62 40 62 88 84 88 H 102", c),
        stroke("M 22 88 H 40 C 62 88 62 40 84 40 H 102", c),
        arrowhead(104, 40, 0, 18, c), arrowhead(104, 88, 0, 18, c)])
    out["options"] = gear(c)
    out["previous"] = stroke("M 78 30 L 44 64 L 78 98", c, 14)
    out["next"] = stroke("M 50 30 L 84 64 L 50 98", c, 14)
    out["play"] = fill("M 46 30 L 98 64 L 46 98 Z", c, ' stroke="%s" stroke-width="12" stroke-linejoin="round"' % c)
    # More games: four small tiles.
    out["more"] = "\n".join('  <rect x="%d" y="%d" width="30" height="30" rx="8" fill="%s"/>' % (x, y, c)
                            for x in (30, 68) for y in (30, 68))
    out["close"] = stroke("M 38 38 L 90 90 M 90 38 L 38 90", c, 14)
    # Share: three linked dots.
    out["share"] = "\n".join([
        stroke("M 86 36 L 42 64 L 86 92", c, 8),
        '  <circle cx="88" cy="34" r="15" fill="%s"/>' % c,
        '  <circle cx="40" cy="64" r="15" fill="%s"/>' % c,
        '  <circle cx="88" cy="94" r="15" fill="%s"/>' % c])
    # Leaderboard: a podium with a star over the winner.
    out["leaderboard"] = "\n".join([
        '  <rect x="22" y="68" width="28" height="38" rx="5" fill="%s"/>' % c,
        '  <rect x="50" y="50" width="28" height="56" rx="5" fill="%s"/>' % c,
        '  <rect x="78" y="80" width="28" height="26" rx="5" fill="%s"/>' % c,
        star_path(64, 28, 15, 6.5, c)])
    # Feedback: an envelope.
    out["feedback"] = "\n".join([
        '  <rect x="22" y="34" width="84" height="60" rx="9" fill="none" stroke="%s" stroke-width="10" '
        'stroke-linejoin="round"/>' % c,
        stroke("M 28 42 L 64 70 L 100 42", c, 10)])
    # Music: two beamed eighth notes.
    out["music"] = "\n".join([
        '  <ellipse cx="42" cy="92" rx="15" ry="12" fill="%s"/>' % c,
        '  <ellipse cx="90" cy="82" rx="15" ry="12" fill="%s"/>' % c,
        stroke("M 55 92 V 38 M 103 82 V 28", c, 8),
        fill("M 51 34 L 107 22 L 107 40 L 51 52 Z", c, ' stroke="%s" stroke-width="4" stroke-linejoin="round"' % c)])
    # Sound: a speaker and two waves.
    out["sound"] = "\n".join([
        fill("M 24 52 H 42 L 62 34 V 94 L 42 76 H 24 Z", c, ' stroke="%s" stroke-width="8" stroke-linejoin="round"' % c),
        stroke("M 78 50 A 20 20 0 0 1 78 78", c, 9),
        stroke("M 90 38 A 36 36 0 0 1 90 90", c, 9)])
    # Haptic: a phone that shakes.
    out["haptic"] = "\n".join([
        '  <rect x="44" y="22" width="40" height="84" rx="9" fill="none" stroke="%s" stroke-width="9"/>' % c,
        stroke("M 58 92 H 70", c, 7),
        stroke("M 28 46 V 82 M 100 46 V 82", c, 8),
        stroke("M 14 56 V 72 M 114 56 V 72", c, 8)])
    out["darkmode"] = crescent(c)
    # Exit: a door frame with an arrow leaving it.
    out["exit"] = "\n".join([
        stroke("M 66 40 V 26 H 28 V 102 H 66 V 88", c, 10),
        stroke("M 52 64 H 106", c, 11),
        arrowhead(108, 64, 0, 20, c, 11)])
    # Video: a screen with a play triangle.
    out["video"] = "\n".join([
        '  <rect x="16" y="30" width="96" height="70" rx="16" ry="16" fill="none" stroke="%s" stroke-width="11"/>' % c,
        fill("M 54 48 L 54 82 L 82 65 Z", c, ' stroke="%s" stroke-width="6" stroke-linejoin="round"' % c)])
    # Home: a house.
    out["home"] = "\n".join([
        stroke("M 22 62 L 64 26 L 106 62", c, 12),
        stroke("M 36 54 V 102 H 92 V 54", c, 11),
        '  <rect x="55" y="74" width="18" height="28" rx="3" fill="%s"/>' % c])
    return out


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 / n * i)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_path(cx, cy, r_out, r_in, c):
    pts = star_points(cx, cy, r_out, r_in)
    d = "M " + " L ".join("%s %s" % (f(x), f(y)) for x, y in pts) + " Z"
    return fill(d, c, ' stroke="%s" stroke-width="3" stroke-linejoin="round"' % c)


# ---------------------------------------------------------------------------------------------
# The title, celebration and break pieces.

def title(letters, shadow, tile_face, comment):
    # "Lumiq" in round strokes; the dot of the i is a little tile.
    strokes = [
        "M 34 40 V 168 H 100",                                    # L
        "M 142 92 V 132 A 36 36 0 0 0 214 132 V 92 M 214 92 V 168",  # u
        "M 256 168 V 92 M 256 124 A 32 32 0 0 1 320 124 V 168 M 320 124 A 32 32 0 0 1 384 124 V 168",  # m
        "M 426 96 V 168",                                         # i
        "",                                                       # q, below
    ]
    # The q: a full circle for its bowl and a straight descender.
    strokes[4] = "M 472 130 A 38 38 0 1 0 548 130 A 38 38 0 1 0 472 130 M 548 96 V 214"

    def layer(colour, dy):
        return "\n".join('  <path d="%s" fill="none" stroke="%s" stroke-width="32" stroke-linecap="round" '
                         'stroke-linejoin="round" transform="translate(0 %d)"/>' % (d, colour, dy) for d in strokes)

    # The letters span x = 18 to 564; the picture keeps an equal margin on both sides.

    dot = ('  <g transform="translate(426 50) rotate(-12)">\n'
           '    <rect x="-22" y="-20" width="44" height="46" rx="11" fill="url(#edge)"/>\n'
           '    <rect x="-22" y="-24" width="44" height="44" rx="11" fill="url(#face)"/>\n'
           '  </g>')
    body = "\n".join([defs(vgrad("face", tile_face[0], tile_face[1]), vgrad("edge", EDGE_TOP, EDGE_BOTTOM)),
                      layer(shadow, 8), layer(letters, 0), dot])
    return svg(582, 240, body, comment)


def star_piece(top, bottom, edge, comment):
    pts = star_points(64, 68, 56, 24)
    d = "M " + " L ".join("%s %s" % (f(x), f(y)) for x, y in pts) + " Z"
    hl = star_points(58, 58, 22, 9)
    dh = "M " + " L ".join("%s %s" % (f(x), f(y)) for x, y in hl) + " Z"
    body = [defs(vgrad("star", top, bottom)),
            '  <path d="%s" fill="%s" stroke="%s" stroke-width="10" stroke-linejoin="round" transform="translate(0 4)"/>'
            % (d, edge, edge),
            '  <path d="%s" fill="url(#star)" stroke="url(#star)" stroke-width="10" stroke-linejoin="round"/>' % d,
            '  <path d="%s" fill="#ffffff" fill-opacity="0.45"/>' % dh]
    return svg(128, 128, "\n".join(body), comment)


def confetti(shape):
    if shape == "square":
        body = ['  <rect x="10" y="10" width="44" height="44" rx="6" fill="#ffffff"/>',
                '  <path d="M 16 48 L 48 16 L 54 16 V 48 A 6 6 0 0 1 48 54 H 16 Z" fill="#000000" fill-opacity="0.12"/>']
        return svg(64, 64, "\n".join(body), "Confetti: a square, white with a shaded half, tinted when thrown.")
    if shape == "circle":
        body = ['  <circle cx="32" cy="32" r="24" fill="#ffffff"/>',
                '  <path d="M 15 49 A 24 24 0 0 0 49 15 Z" fill="#000000" fill-opacity="0.12"/>']
        return svg(64, 64, "\n".join(body), "Confetti: a disc, white with a shaded half, tinted when thrown.")
    if shape == "ribbon":
        body = [stroke("M 32 8 C 52 24 12 40 32 56 C 52 72 12 88 32 104 C 42 112 36 118 32 120", "#ffffff", 14),
                stroke("M 36 12 C 54 26 16 42 36 58 C 54 74 16 90 36 106", "#000000", 4, ' stroke-opacity="0.10"')]
        return svg(64, 128, "\n".join(body), "Confetti: a curled ribbon, white, tinted when thrown.")
    body = ['  <path d="M 32 8 L 58 54 H 6 Z" fill="#ffffff" stroke="#ffffff" stroke-width="6" stroke-linejoin="round"/>',
            '  <path d="M 32 8 L 58 54 H 32 Z" fill="#000000" fill-opacity="0.12"/>']
    return svg(64, 64, "\n".join(body), "Confetti: a triangle, white with a shaded half, tinted when thrown.")


def sparkle():
    # A four-pointed twinkle with curved sides and a round heart.
    d = ("M 32 2 C 35 22 42 29 62 32 C 42 35 35 42 32 62 C 29 42 22 35 2 32 C 22 29 29 22 32 2 Z")
    body = [fill(d, "#ffffff"), '  <circle cx="32" cy="32" r="7" fill="#ffffff"/>']
    return svg(64, 64, "\n".join(body), "A sparkle of the match burst: a four-pointed twinkle, white, tinted when thrown.")


def flash():
    body = ['  <defs>\n    <radialGradient id="glow" cx="64" cy="64" r="64" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
            '<stop offset="0.35" stop-color="#ffffff" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>\n  </defs>',
            '  <circle cx="64" cy="64" r="64" fill="url(#glow)"/>']
    return svg(128, 128, "\n".join(body), "The flash of a match: a white glow fading to nothing at its edge.")


def ring():
    body = ['  <circle cx="64" cy="64" r="54" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="16"/>',
            '  <circle cx="64" cy="64" r="54" fill="none" stroke="#ffffff" stroke-width="6"/>']
    return svg(128, 128, "\n".join(body), "The ring that spreads from a match: a white ring with a soft edge, tinted.")


# ---------------------------------------------------------------------------------------------
# The keyboard's focus: a coral band (the main actions' colour) between white halos, with a dark
# hairline outside, so it shows on the cream of the light theme and on the slate of the dark one.

FOCUS_CORAL = "#e8684a"


def focus_outline(x, y, w, h, r, band):
    """A rounded-rectangle outline whose band (centre line at x, y, w, h, corner radius r) is
    `band` wide, with its halos and hairline."""
    shape = '  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="%s"%s/>'
    def ring(colour, width, extra=""):
        return shape % (f(x), f(y), f(w), f(h), f(r), f(r), colour, f(width), extra)
    return "\n".join([ring(INK, band + 8, ' stroke-opacity="0.55"'), ring(WHITE, band + 6),
                      ring(FOCUS_CORAL, band)])


def focus_ring(w, h, what):
    # Drawn in canvas units for the size it usually stands at (the button's rectangle and 26 units
    # around it), so the band is about 12 units wide on every shape, with a little air between it
    # and the button; a stadium of the picture's ratio.
    inset = 10
    body = focus_outline(inset, inset, w - 2 * inset, h - 2 * inset, (h - 2 * inset) / 2.0, 12)
    return svg(w, h, body, "The keyboard's focus ring around %s: a coral band between white halos." % what)


def focus_tile():
    # 1.3 tiles wide, in hundredths of a tile: the tile (0.94 of its square) with the ring just
    # outside it.
    body = focus_outline(10, 10, 110, 110, 26, 9)
    return svg(130, 130, body, "The keyboard's focus around a free tile: a coral band between white halos.")


# The focus ring's shapes by their ratio: round buttons, the switches, the pill buttons, the banner.
FOCUS_RINGS = {
    "focus_ring_round": (182, 182, "a round button"),
    "focus_ring_switch": (252, 152, "an on/off switch"),
    "focus_ring_pill": (592, 232, "a pill button"),
    "focus_ring_banner": (1052, 322, "the cross-promotion banner's card"),
}


def shard(points, comment):
    """A broken piece of a tile: the face colour over a strip of its thickness."""
    d = "M " + " L ".join("%s %s" % p for p in points) + " Z"
    body = [defs(vgrad("face", CREAM_TOP, CREAM_BOTTOM), vgrad("edge", EDGE_TOP, EDGE_BOTTOM)),
            '  <path d="%s" fill="url(#edge)" stroke="url(#edge)" stroke-width="3" stroke-linejoin="round" '
            'transform="translate(0 6)"/>' % d,
            '  <path d="%s" fill="url(#face)" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (d, EDGE_TOP)]
    return svg(64, 64, "\n".join(body), comment)


# ---------------------------------------------------------------------------------------------

def pictures():
    p = {}
    # The game draws a veil over every covered tile and sets its transparency by layer. The tile
    # blind shows the picture of the other theme (its theme component is reversed), so a scene puts
    # the light theme's veil in the blind's dark slot and the dark theme's veil in its light slot.
    p["tile_veil_light_theme"] = veil("#3b2f22", "The veil over a covered tile in the light theme: a warm "
                                                 "brown shade; the game sets its transparency.")
    p["tile_veil_dark_theme"] = veil("#11161f", "The veil over a covered tile in the dark theme: a night "
                                                "shade that sinks the tile into the background.")
    p["tray_bar"] = tray_bar()
    p["tray_slot"] = tray_slot()
    p["tray_warning"] = tray_warning()
    p["slot_lock"] = slot_lock()
    for dark in (False, True):
        theme = "dark" if dark else "light"
        p["button_round_" + theme] = round_button(dark, False)
        p["button_round_%s_pressed" % theme] = round_button(dark, True)
        p["button_pill_" + theme] = pill_button(dark, False)
        p["button_pill_%s_pressed" % theme] = pill_button(dark, True)
    p["button_accent"] = pill_button(False, False, accent=True)
    p["button_accent_pressed"] = pill_button(False, True, accent=True)
    p["panel"] = panel()
    for name, (w, h, what) in PANELS.items():
        p[name] = sized_panel(w, h, what)
    p["toggle_track"] = toggle_track()
    p["toggle_knob"] = toggle_knob()
    for colour_name, colour in (("white", WHITE), ("dark", INK)):
        for name, body in icons(colour).items():
            p["icon_%s_%s" % (name, colour_name)] = svg(
                128, 128, body, "Icon: %s, %s glyph." % (name, colour_name))
    p["title_light"] = title(INK, "#3b2c21", (CREAM_TOP, CREAM_BOTTOM),
                             'The title "Lumiq" for the light theme: brown letters, the dot of the i a tile.')
    p["title_dark"] = title("#f6ead2", "#b8a47f", (CREAM_TOP, CREAM_BOTTOM),
                            'The title "Lumiq" for the dark theme: cream letters, the dot of the i a tile.')
    p["star"] = star_piece(GOLD_TOP, GOLD_BOTTOM, GOLD_EDGE, "A golden star for the celebration.")
    p["star_white"] = star_piece("#ffffff", "#eeeeee", "#d2d2d2", "A white star, tinted when thrown.")
    for shape in ("square", "circle", "ribbon", "triangle"):
        p["confetti_" + shape] = confetti(shape)
    p["sparkle"] = sparkle()
    p["flash"] = flash()
    p["ring"] = ring()
    p["focus_tile"] = focus_tile()
    for name, (w, h, what) in FOCUS_RINGS.items():
        p[name] = focus_ring(w, h, what)
    p["shard_1"] = shard([(6, 10), (40, 4), (52, 26), (24, 44)], "A broken piece of a tile.")
    p["shard_2"] = shard([(10, 18), (30, 6), (58, 20), (48, 46), (16, 40)], "A broken piece of a tile.")
    p["shard_3"] = shard([(20, 6), (44, 14), (34, 50), (8, 36)], "A broken piece of a tile.")
    return p


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=ART)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, text in sorted(pictures().items()):
        with open(os.path.join(args.out, name + ".svg"), "w", encoding="utf-8") as fh:
            fh.write(text)
    print("wrote %d pictures to %s" % (len(pictures()), args.out))


if __name__ == "__main__":
    main()
