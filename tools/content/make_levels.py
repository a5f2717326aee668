#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the level files and the level list of Lumiq.

    python3 tools/content/make_levels.py            # write Levels/level_NNN.json and levelinfo.json
    python3 tools/content/make_levels.py --check    # also play every level many times with a simple bot

The levels and their order come from tools/content/level_plan.json, one recipe a level: a
hand-described shape by name (levels() below) or a shape family stacked to a size, a height, a
shrink between layers and a grid (family_desc). tools/content/tune_levels.py writes that plan from
measured figures; this script only builds what it says.

Each level is a stack of layers. A layer is a shape sampled on a grid of one unit; the layers above
sit on a grid shifted by half a tile where the shape asks for it, so a tile of a higher layer covers
the one to four tiles below it (two tiles of different layers overlap when their centres are closer
than 0.9). Every board is symmetric about x = 0, centred at y = +1.5 (the tray stands below it),
at most 9 units wide and 10 units tall, and holds a number of tiles divisible by three.

The check deals the pictures the way the game does (n // 3 triples, ceil(triples / 3) pictures,
triple j showing picture j mod P on a shuffled order of the tiles) and lets a plain bot play with a
7-slot tray and no items: it finishes a triple when it can, else takes the tile that frees the most
others. The rate it wins at is a rough guide to how hard a level is, not a proof either way.
Python 3 standard library only.
"""

import argparse
import json
import math
import os
import random
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RESOURCES = os.path.join(ROOT, "Assets", "GameData", "Resources")

COVER_DISTANCE = 0.9
CENTRE_Y = 1.5
MAX_WIDTH = 9.0
MAX_HEIGHT = 10.0
TRAY_SLOTS = 7


# ---------------------------------------------------------------------------------------------
# Shapes: a mask is a function (x, y) -> bool in board units, the origin at the shape's centre.

def rect(w, h):
    return lambda x, y: abs(x) <= (w - 1) / 2 + 1e-6 and abs(y) <= (h - 1) / 2 + 1e-6


def diamond(r):
    return lambda x, y: abs(x) + abs(y) <= r + 1e-6


def ellipse(rx, ry):
    return lambda x, y: (x / rx) ** 2 + (y / ry) ** 2 <= 1.0 + 1e-6


def ring(r_out, r_in, sy=1.0):
    return lambda x, y: r_in ** 2 - 1e-6 <= x * x + (y / sy) ** 2 <= r_out ** 2 + 1e-6


def heart(s):
    # The classic heart curve, (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled by s and lowered a little.
    def f(x, y):
        u, v = x / s, y / s + 0.15
        return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0
    return f


def cross(arm, thick):
    return lambda x, y: (abs(x) <= (thick - 1) / 2 + 1e-6 and abs(y) <= arm + 1e-6) or \
                        (abs(y) <= (thick - 1) / 2 + 1e-6 and abs(x) <= arm + 1e-6)


def hourglass(w, h):
    return lambda x, y: abs(y) <= (h - 1) / 2 + 1e-6 and abs(x) <= 0.5 + abs(y) * (w - 1) / (h - 1) + 1e-6


def triangle(w, h):
    # Point up: full width at the bottom row.
    return lambda x, y: abs(y) <= (h - 1) / 2 + 1e-6 and \
        abs(x) <= (w - 1) / 2 * ((h - 1) / 2 - y) / (h - 1) + 0.5 + 1e-6


def columns(count, gap, h):
    # `count` columns of width one, `gap` units apart, symmetric about x = 0.
    xs = [(i - (count - 1) / 2) * gap for i in range(count)]
    return lambda x, y: abs(y) <= (h - 1) / 2 + 1e-6 and any(abs(x - c) < 0.26 for c in xs)


def union(*masks):
    return lambda x, y: any(m(x, y) for m in masks)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def shift(mask, dx, dy):
    return lambda x, y: mask(x - dx, y - dy)


def mirror(mask):
    """Mask and its mirror image: keeps a board symmetric about x = 0."""
    return lambda x, y: mask(x, y) or mask(-x, y)


# ---------------------------------------------------------------------------------------------
# Building a level from layer descriptions.

def grid_points(mask, ox, oy, half_w=4.0, half_h=5.5):
    pts = []
    ny = int(math.ceil(half_h)) + 1
    nx = int(math.ceil(half_w)) + 1
    for j in range(-ny, ny + 1):
        y = j + oy
        for i in range(-nx, nx + 1):
            x = i + ox
            if abs(x) <= half_w + 1e-6 and abs(y) <= half_h + 1e-6 and mask(x, y):
                pts.append((x, y))
    return pts


def near(a, b):
    return (a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2 < COVER_DISTANCE ** 2


def build(layers, supported=True):
    """layers: list of (mask, ox, oy). Returns a list of lists of (x, y), bottom layer first.

    With `supported`, a tile of an upper layer is kept only when it rests on at least one tile of
    a lower layer, so no tile floats over empty table."""
    out = []
    for idx, (mask, ox, oy) in enumerate(layers):
        pts = grid_points(mask, ox, oy)
        if supported and idx > 0:
            below = [q for l in out for q in l]
            pts = [p for p in pts if any(near(p, q) for q in below)]
        out.append(pts)
    return [l for l in out if l]


def fix_count(layers):
    """Removes as few tiles as possible, from the top down and keeping the mirror symmetry,
    until the tile count is divisible by three."""
    total = sum(len(l) for l in layers)
    need = total % 3
    if need == 0:
        return layers
    layers = [list(l) for l in layers]

    def centre_tiles(l):
        return [p for p in l if abs(p[0]) < 1e-6]

    def pairs(l):
        return [p for p in l if p[0] > 1e-6]

    def take_centre(l):
        c = sorted(centre_tiles(l), key=lambda p: -p[1])
        l.remove(c[0])

    def take_pair(l):
        # The outermost pair: removing it changes the silhouette least.
        p = sorted(pairs(l), key=lambda q: (-abs(q[0]) - abs(q[1]), -q[1]))[0]
        l.remove(p)
        l.remove((-p[0], p[1]))

    for l in reversed(layers):
        if need == 1 and centre_tiles(l):
            take_centre(l)
            return layers
        if need == 2 and len(pairs(l)) >= 1:
            take_pair(l)
            return layers
        if need == 2 and len(centre_tiles(l)) >= 2:
            take_centre(l)
            take_centre(l)
            return layers
    for l in reversed(layers):
        if need == 1 and len(pairs(l)) >= 2:
            take_pair(l)
            take_pair(l)
            return layers
    raise ValueError("cannot make the tile count divisible by three")


def stacked_straight(layers):
    """True when a tile lies exactly on a tile of the layer right below it, hiding it whole: each
    layer should sit half a tile off the one below."""
    for below, above in zip(layers, layers[1:]):
        under = set(below)
        if any(p in under for p in above):
            return True
    return False


def centre_vertically(layers):
    ys = [p[1] for l in layers for p in l]
    mid = (min(ys) + max(ys)) / 2
    dy = round((CENTRE_Y - mid) * 2) / 2  # stay on the half-unit lattice
    return [[(x, y + dy) for (x, y) in l] for l in layers]


def bounds(layers):
    # As the game measures them: the tiles' 1 x 1 colliders and the board's origin.
    xs = [p[0] for l in layers for p in l]
    ys = [p[1] for l in layers for p in l]
    min_x, max_x = min(min(xs) - 0.5, 0.0), max(max(xs) + 0.5, 0.0)
    min_y, max_y = min(min(ys) - 0.5, 0.0), max(max(ys) + 0.5, 0.0)
    return min_x, min_y, max_x, max_y


def free_flags(layers):
    flags = []
    for li, l in enumerate(layers):
        upper = [q for lj in range(li + 1, len(layers)) for q in layers[lj]]
        flags.append([not any(near(p, q) for q in upper) for p in l])
    return flags


def num(v):
    v = round(v, 4)
    return int(v) if v == int(v) else v


def vec(x, y, z):
    return {"x": num(x), "y": num(y), "z": num(z)}


def to_record(layers):
    min_x, min_y, max_x, max_y = bounds(layers)
    flags = free_flags(layers)
    record = {
        "c": vec((min_x + max_x) / 2, (min_y + max_y) / 2, 0),
        "b": vec(max_x - min_x, max_y - min_y, 0),
        "l": [],
    }
    for i, l in enumerate(layers):
        # Within a layer, tiles go top row first, left to right: the order a reader expects.
        order = sorted(range(len(l)), key=lambda k: (-l[k][1], l[k][0]))
        record["l"].append({
            "i": i,
            "p": vec(0, 0, -i),
            "t": [{"p": vec(l[k][0], l[k][1], 0), "i": i, "a": flags[i][k]} for k in order],
        })
    return record


def dump_level(record):
    """The level as JSON, one tile a line, so that a change to a board reads well in a diff."""
    def compact(v):
        return json.dumps(v, separators=(",", ":"))
    out = ['{"c":%s,"b":%s,"l":[' % (compact(record["c"]), compact(record["b"]))]
    layers = []
    for layer in record["l"]:
        tiles = ",\n".join("  " + compact(t) for t in layer["t"])
        layers.append('{"i":%d,"p":%s,"t":[\n%s\n]}' % (layer["i"], compact(layer["p"]), tiles))
    out.append(",\n".join(layers))
    out.append("]}\n")
    return "\n".join(out)


# ---------------------------------------------------------------------------------------------
# The levels, in play order. Breathers (fewer tiles, fewer layers) follow the harder ones.

H = 0.5  # half a tile


def pyramid(sizes):
    """Square or rectangular steps: each (w, h) is one layer; odd and even sizes alternate their
    grid by half a tile on their own."""
    return [(rect(w, h), 0.0 if w % 2 else H, 0.0 if h % 2 else H) for (w, h) in sizes]


def levels():
    L = []
    # 1: the tutorial, one layer: every tile is free.
    L.append(("tutorial", [(rect(4, 3), H, 0.0)]))
    # 2-6: first stacks.
    L.append(("two steps", pyramid([(4, 3), (3, 2)])))
    L.append(("square", pyramid([(4, 4), (3, 3)])))
    L.append(("little pyramid", pyramid([(4, 4), (3, 3), (2, 2)])))
    L.append(("diamond", [(diamond(3), 0.0, 0.0), (diamond(2.5), H, H)]))
    L.append(("tower", pyramid([(5, 5), (4, 4), (3, 3)])))
    # 7: breather.
    L.append(("twin columns", [(columns(2, 3, 5), H, 0.0), (columns(2, 3, 4), H, H), (rect(3, 3), 0.0, 0.0)]))
    L.append(("heart", [(heart(3.0), 0.0, 0.0), (heart(2.4), H, H), (heart(1.7), 0.0, 0.0)]))
    L.append(("ring", [(ring(3.6, 1.6), 0.0, 0.0), (ring(3.1, 1.6), H, H), (rect(3, 3), 0.0, 0.0)]))
    L.append(("step pyramid", pyramid([(6, 5), (5, 4), (4, 3), (3, 2)])))
    # 11: breather.
    L.append(("cross", [(cross(3, 3), 0.0, 0.0), (cross(2, 2), H, H), (rect(3, 3), 0.0, 0.0)]))
    L.append(("hourglass", [(hourglass(7, 7), 0.0, 0.0), (hourglass(6, 6), H, H),
                            (hourglass(5, 5), 0.0, 0.0), (rect(2, 2), H, H)]))
    L.append(("big diamond", [(diamond(3.5), 0.0, H), (diamond(3), H, 0.0), (diamond(2.5), 0.0, H),
                              (diamond(2), H, 0.0)]))
    L.append(("double ring", [(ring(4.1, 2.4), 0.0, 0.0), (ring(3.6, 2.1), H, H),
                              (ring(3.1, 1.6), 0.0, 0.0), (rect(2, 2), H, H)]))
    # 15: breather.
    L.append(("arch", [(minus(rect(7, 5), shift(rect(3, 3), 0, -1)), 0.0, 0.0),
                       (minus(rect(6, 4), shift(rect(2, 2), 0, -1)), H, H), (rect(5, 1), 0.0, 0.0)]))
    L.append(("big heart", [(heart(3.4), 0.0, 0.0), (heart(2.9), H, H), (heart(2.3), 0.0, 0.0),
                            (heart(1.6), H, H)]))
    L.append(("triangle", [(triangle(9, 7), 0.0, 0.0), (triangle(8, 6), H, H),
                           (triangle(6, 5), 0.0, 0.0), (triangle(4, 3), H, H)]))
    L.append(("butterfly", [(mirror(shift(ellipse(2.2, 3.2), 2.0, 0.5)), 0.0, 0.0),
                            (mirror(shift(ellipse(1.8, 2.6), 2.0, 0.5)), H, H),
                            (rect(1, 6), 0.0, 0.0),
                            (mirror(shift(ellipse(1.3, 1.8), 2.0, 0.5)), H, H)]))
    # 19: breather.
    L.append(("flower", [(union(ring(3.7, 2.2), rect(1, 1)), 0.0, 0.0), (ring(3.2, 1.9), H, H),
                         (diamond(1.5), 0.0, 0.0), (rect(2, 2), H, H)]))
    L.append(("temple", pyramid([(7, 6), (6, 5), (5, 4), (4, 3), (3, 2)])))
    L.append(("pinwheel", [(union(cross(4, 3), diamond(2.5)), 0.0, 0.0), (cross(3.5, 2), H, H),
                           (diamond(2.5), 0.0, 0.0), (rect(2, 2), H, H), (rect(1, 1), 0.0, 0.0)]))
    L.append(("lantern", [(ellipse(3.4, 3.9), 0.0, 0.0), (ellipse(2.9, 3.3), H, H),
                          (ellipse(2.4, 2.7), 0.0, 0.0), (ellipse(1.8, 2.1), H, H),
                          (ellipse(1.2, 1.4), 0.0, 0.0)]))
    # 23: breather.
    L.append(("twin towers", [(union(shift(rect(3, 8), -2.5, 0), shift(rect(3, 8), 2.5, 0), rect(9, 2)), 0.0, 0.0),
                              (union(shift(rect(2, 7), -2.5, 0), shift(rect(2, 7), 2.5, 0)), H, H),
                              (union(shift(rect(1, 6), -2.5, 0), shift(rect(1, 6), 2.5, 0)), 0.0, 0.0),
                              (rect(4, 1), H, 0.0)]))
    L.append(("castle", [(union(rect(9, 5), columns(5, 2, 7)), 0.0, 0.0), (rect(8, 4), H, H),
                         (union(rect(7, 3), columns(4, 2, 5)), 0.0, 0.0), (rect(6, 2), H, H),
                         (rect(5, 1), 0.0, 0.0)]))
    L.append(("ziggurat", pyramid([(8, 6), (7, 5), (6, 4), (5, 3), (4, 2), (3, 1)])))
    L.append(("great diamond", [(diamond(4.5), 0.0, H), (diamond(4), H, 0.0), (diamond(3.5), 0.0, H),
                                (diamond(3), H, 0.0), (diamond(2), 0.0, H)]))
    # 27: breather.
    L.append(("twin peaks", [(mirror(shift(triangle(5, 6), 2, 0)), 0.0, 0.0),
                             (mirror(shift(triangle(4, 5), 2, 0)), H, H),
                             (mirror(shift(triangle(3, 4), 2, 0)), 0.0, 0.0),
                             (mirror(shift(triangle(2, 3), 2, 0)), H, H)]))
    L.append(("great heart", [(heart(4.0), 0.0, 0.0), (heart(3.4), H, H), (heart(2.8), 0.0, 0.0),
                              (heart(2.1), H, H), (heart(1.4), 0.0, 0.0)]))
    L.append(("grand ring", [(ring(4.1, 2.0, 1.15), 0.0, 0.0), (ring(3.6, 1.8, 1.15), H, H),
                             (ring(3.1, 1.5, 1.15), 0.0, 0.0), (ring(2.6, 1.3, 1.15), H, H),
                             (ring(2.1, 0.9, 1.15), 0.0, 0.0), (rect(2, 2), H, H)]))
    L.append(("summit", [(ellipse(4.1, 4.6), 0.0, 0.0), (ellipse(3.3, 3.7), H, H),
                         (ellipse(2.5, 2.8), 0.0, 0.0), (ellipse(1.9, 2.1), H, H),
                         (ellipse(1.3, 1.4), 0.0, 0.0), (rect(2, 2), H, H)]))
    return L


# ---------------------------------------------------------------------------------------------
# Shape families: one outline stacked into layers that shrink upwards, in any size, height and grid
# (family_desc below). Most of the list is made of them.

def scaled(mask, f):
    return lambda x, y: mask(x / f, y / f)


def star(r_out, r_in, points=5):
    """A star with its first point up."""
    def f(x, y):
        r = math.hypot(x, y)
        if r < 1e-9:
            return True
        a = (math.atan2(x, y) % (2 * math.pi / points)) / (2 * math.pi / points)  # 0 .. 1 over one point
        t = abs(a - 0.5) * 2  # 1 at a point, 0 between two
        return r <= r_in + (r_out - r_in) * t ** 1.5 + 1e-6
    return f


def spiral_arms(r_max, turns=1.4, thick=0.75):
    """Two spiral arms curling out of the centre, mirrored left and right (a ram's horns)."""
    def arm(x, y):
        r = math.hypot(x, y)
        if r > r_max + 1e-6:
            return False
        if r < 1.0:
            return True
        a = math.atan2(y, x)
        pitch = r_max / (turns * 2 * math.pi)
        # Distance from the curve r = pitch * theta, over the windings near this radius.
        best = min(abs(r - pitch * (a + 2 * math.pi * k)) for k in range(-1, int(turns) + 2))
        return best <= thick
    return mirror(arm)


def letter(rows):
    """A block letter from rows of '#' and '.', one unit a cell, centred; should read the same
    mirrored (A, H, M, O, T, U, V, W, X, Y)."""
    h, w = len(rows), len(rows[0])

    def f(x, y):
        c = math.floor(x + w / 2 + 1e-6)
        r = math.floor(h / 2 - y + 1e-6)
        return 0 <= r < h and 0 <= c < w and rows[r][c] == "#"
    return f


LETTERS = {
    "H": ["##...##", "##...##", "##...##", "#######", "#######", "##...##", "##...##", "##...##"],
    "A": ["..###..", ".#####.", "##...##", "##...##", "#######", "#######", "##...##", "##...##"],
    "T": ["#######", "#######", "..###..", "..###..", "..###..", "..###..", "..###..", "..###.."],
    "U": ["##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "#######", ".#####."],
    "X": ["##...##", "##...##", ".##.##.", "..###..", "..###..", ".##.##.", "##...##", "##...##"],
    "Y": ["##...##", "##...##", ".##.##.", "..###..", "..###..", "..###..", "..###..", "..###.."],
    "M": ["##...##", "###.###", "#######", "##.#.##", "##...##", "##...##", "##...##", "##...##"],
    "O": [".#####.", "#######", "##...##", "##...##", "##...##", "##...##", "#######", ".#####."],
}


def cat_face():
    head = ellipse(3.4, 3.0)
    ears = mirror(shift(triangle(3, 3), 2.0, 3.0))
    return union(head, ears)


def owl():
    body = ellipse(3.0, 4.0)
    tufts = mirror(shift(triangle(2, 2), 1.8, 4.0))
    wings = mirror(shift(ellipse(1.0, 2.4), 3.2, -0.5))
    return union(body, tufts, wings)


def bug():
    body = ellipse(2.0, 3.6)
    legs = mirror(union(shift(rect(2, 1), 2.5, 1.5), shift(rect(2, 1), 2.5, -0.5), shift(rect(2, 1), 2.5, -2.5)))
    return union(body, legs)


def fish_pair():
    one = union(ellipse(2.4, 1.5), shift(triangle(3, 3), 0.0, -2.0))
    return mirror(shift(one, 2.0, 0.5))


FAMILIES = [
    ("pyramid", rect(9, 10)),
    ("diamond", diamond(5.0)),
    ("heart", heart(4.3)),
    ("ring", ring(4.5, 1.6, 1.1)),
    ("cat", cat_face()),
    ("star", star(5.2, 2.6)),
    ("letter H", letter(LETTERS["H"])),
    ("oval", ellipse(4.5, 5.2)),
    ("horns", spiral_arms(4.6)),
    ("cross", cross(4.5, 3)),
    ("owl", owl()),
    ("triangle", triangle(9, 9)),
    ("letter A", letter(LETTERS["A"])),
    ("butterfly", union(mirror(shift(ellipse(2.3, 3.4), 2.2, 0.5)), rect(1, 7))),
    ("hourglass", hourglass(9, 9)),
    ("letter X", letter(LETTERS["X"])),
    ("bug", bug()),
    ("letter O", letter(LETTERS["O"])),
    ("fish", fish_pair()),
    ("letter T", letter(LETTERS["T"])),
    ("letter M", letter(LETTERS["M"])),
    ("letter U", letter(LETTERS["U"])),
    ("letter Y", letter(LETTERS["Y"])),
]


FAMILY = dict(FAMILIES)

# The grids of a stack, first layer and every other layer above it: on whole units, or shifted by
# half a tile across, or up.
GRIDS = (((0.0, 0.0), (H, H)), ((H, 0.0), (0.0, H)), ((0.0, H), (H, 0.0)))


def family_desc(family, size, layers, shrink, grid):
    """A stack of `layers` copies of a family's shape, the first scaled by `size`, each one above
    smaller by `shrink` of the first, alternating between the two grids of GRIDS[grid]."""
    base = FAMILY[family]
    even, odd = GRIDS[grid]
    return [(scaled(base, size * (1.0 - shrink * k)),) + (odd if k % 2 else even) for k in range(layers)]


def recipe_desc(recipe):
    """A level of the plan: a hand-described shape by name, or a family stack."""
    if "shape" in recipe:
        return HAND_MADE[recipe["shape"]]
    return family_desc(recipe["family"], recipe["size"], recipe["layers"], recipe["shrink"], recipe["grid"])


def recipe_name(recipe):
    return recipe.get("shape") or recipe["family"]


def board_of(recipe):
    """The tiles of a recipe's board, bottom layer first, or None when it cannot be a level (no
    tile count divisible by three, too large for the view, or a layer lying straight on another)."""
    try:
        layers = centre_vertically(fix_count(build(recipe_desc(recipe))))
    except (ValueError, IndexError):
        return None
    if not layers or sum(len(l) for l in layers) % 3:
        return None
    min_x, min_y, max_x, max_y = bounds(layers)
    if max_x - min_x > MAX_WIDTH or max_y - min_y > MAX_HEIGHT or stacked_straight(layers):
        return None
    return layers


HAND_MADE = dict(levels())

# The level list in play order, one recipe a level: written by tools/content/tune_levels.py, which
# picks each board for its size and for how often a casual player clears it (see docs/levels.md).
PLAN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "level_plan.json")


def make_all(plan_path=PLAN):
    with open(plan_path, encoding="utf-8") as f:
        plan = json.load(f)["levels"]
    out = []
    for number, recipe in enumerate(plan, start=1):
        layers = board_of(recipe)
        if layers is None:
            raise ValueError("level %d (%s) cannot be built" % (number, recipe_name(recipe)))
        out.append((recipe_name(recipe), layers))
    return out


# ---------------------------------------------------------------------------------------------
# The rough check: a plain bot and a bounded search.

def deal(n, rng):
    """Pattern indexes for n tiles, dealt as the game deals them."""
    triples = n // 3
    pictures = max(1, -(-triples // 3))
    order = list(range(n))
    rng.shuffle(order)
    pattern = [0] * n
    k = 0
    for pos, t in enumerate(order):
        pattern[t] = k
        if pos % 3 == 2:
            k = k + 1 if k + 1 <= pictures - 1 else 0
    return pattern


class Game:
    """The board and tray of one deal; `take` and `undo` keep the covering counts up to date."""

    def __init__(self, covers, pattern):
        n = len(covers)
        self.pattern = pattern
        self.blockers = [len(c) for c in covers]
        self.lies_on = [[] for _ in range(n)]
        for t, c in enumerate(covers):
            for u in c:
                self.lies_on[u].append(t)
        self.on_board = set(range(n))
        self.tray = {}
        self.tray_size = 0

    def free(self):
        return [t for t in self.on_board if self.blockers[t] == 0]

    def take(self, t):
        """Takes a free tile into the tray (a triple leaves it); returns what `undo` needs."""
        self.on_board.remove(t)
        for u in self.lies_on[t]:
            self.blockers[u] -= 1
        p = self.pattern[t]
        before = self.tray.get(p, 0)
        self.tray[p] = before + 1
        self.tray_size += 1
        if self.tray[p] == 3:
            del self.tray[p]
            self.tray_size -= 3
        return (t, p, before)

    def undo(self, move):
        t, p, before = move
        if before == 2:
            self.tray_size += 3
        self.tray_size -= 1
        if before:
            self.tray[p] = before
        else:
            self.tray.pop(p, None)
        for u in self.lies_on[t]:
            self.blockers[u] += 1
        self.on_board.add(t)

    def lost(self):
        return self.tray_size >= TRAY_SLOTS

    def ranked(self, rng=None):
        """Free tiles, most promising first: finish a triple, then a triple within reach, then
        what is already in the tray and what frees other tiles."""
        free = self.free()
        by_pattern = {}
        for t in free:
            by_pattern[self.pattern[t]] = by_pattern.get(self.pattern[t], 0) + 1
        room = TRAY_SLOTS - self.tray_size

        def score(t):
            p = self.pattern[t]
            in_tray = self.tray.get(p, 0)
            freed = sum(1 for u in self.lies_on[t] if self.blockers[u] == 1)
            if in_tray == 2:
                return 10000.0
            if in_tray + by_pattern[p] >= 3 and 3 - in_tray <= room:
                return 5000.0 + 100 * in_tray + freed
            return 100.0 * in_tray + 10 * freed + (rng.random() if rng else 0.0)

        return sorted(free, key=score, reverse=True)


def play_greedy(covers, pattern, rng):
    """The plain bot: always the most promising free tile. True when it clears the board."""
    g = Game(covers, pattern)
    while g.on_board:
        g.take(g.ranked(rng)[0])
        if g.lost():
            return False
    return True


def solve(covers, pattern, budget):
    """A bounded depth-first search over the same ranking. True when it finds a way to clear the
    board, False when there is none, None when the budget ran out first."""
    g = Game(covers, pattern)
    seen = set()
    nodes = 0

    def dfs():
        nonlocal nodes
        if not g.on_board:
            return True
        nodes += 1
        if nodes > budget:
            return None
        k = (frozenset(g.on_board), tuple(sorted(g.tray.items())))
        if k in seen:
            return False
        seen.add(k)
        for t in g.ranked():
            move = g.take(t)
            r = False if g.lost() else dfs()
            g.undo(move)
            if r or r is None:
                return r
        return False

    sys.setrecursionlimit(10000)
    return dfs()


def covers_of(layers):
    tiles = [(li, x, y) for li, l in enumerate(layers) for (x, y) in l]
    return [[u for u, (lj, ux, uy) in enumerate(tiles) if lj > li and near((x, y), (ux, uy))]
            for (li, x, y) in tiles]


def check(layers, games, seed, budget=3000):
    """(bot win rate, share of deals the search clears) over `games` deals."""
    covers = covers_of(layers)
    rng = random.Random(seed)
    bot = solved = 0
    for _ in range(games):
        pattern = deal(len(covers), rng)
        bot += play_greedy(covers, pattern, rng)
        solved += solve(covers, pattern, budget) is True
    return bot / games, solved / games


def preview_svg(layers):
    """The board as the player sees it, roughly: an 11 x 11 unit window centred on (0, 1.5), layers
    drawn bottom first, covered tiles darker."""
    scale = 40
    w, h = 11.0, 11.0
    flags = free_flags(layers)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (w * scale, h * scale, w * scale, h * scale),
             '<rect width="100%" height="100%" fill="#f6ead2"/>']
    for li, l in enumerate(layers):
        shade = 255 - 18 * (len(layers) - 1 - li)
        for k, (x, y) in enumerate(sorted(l, key=lambda p: (-p[1], p[0]))):
            px = (x + w / 2 - 0.46) * scale
            py = (h / 2 + CENTRE_Y - y - 0.46) * scale
            fill = "#%02x%02x%02x" % (shade, shade - 6, shade - 30)
            free = flags[li][l.index((x, y))]
            parts.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="6" fill="%s" '
                         'stroke="#8a6d45" stroke-width="1.5"/>' % (px, py, 0.92 * scale, 0.92 * scale, fill))
            if not free:
                parts.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="6" fill="#000" '
                             'fill-opacity="0.35"/>' % (px, py, 0.92 * scale, 0.92 * scale))
    parts.append("</svg>\n")
    return "\n".join(parts)


# ---------------------------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="play every level with the bot")
    ap.add_argument("--games", type=int, default=100)
    ap.add_argument("--out", default=RESOURCES, help="the Resources folder to write into")
    ap.add_argument("--preview", metavar="DIR", help="also draw every board as an SVG picture in DIR")
    ap.add_argument("--verify", action="store_true",
                    help="write nothing; exit 1 when a level file or the list differs from what the plan makes")
    args = ap.parse_args()

    made = make_all()
    differing = []

    def emit(relative, text):
        path = os.path.join(args.out, relative)
        if args.verify:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                differing.append(relative)
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    items = []
    for number, (name, layers) in enumerate(made, start=1):  # make_all built only sound boards
        count = sum(len(l) for l in layers)
        min_x, min_y, max_x, max_y = bounds(layers)
        width, height = max_x - min_x, max_y - min_y
        fname = "level_%03d" % number
        emit(os.path.join("Levels", fname + ".json"), dump_level(to_record(layers)))
        items.append({"mode": 0, "level": number, "filepath": fname})
        if args.preview:
            os.makedirs(args.preview, exist_ok=True)
            with open(os.path.join(args.preview, fname + ".svg"), "w", encoding="utf-8") as f:
                f.write(preview_svg(layers))
        line = "%3d %-15s tiles %3d layers %d  %4.1f x %4.1f" % (number, name, count, len(layers), width, height)
        if args.check:
            bot, solved = check(layers, args.games, number)
            line += "  bot wins %3.0f%%  search clears %3.0f%%" % (100 * bot, 100 * solved)
        if not args.verify:
            print(line)
    emit("levelinfo.json",
         '{"items":[\n' + ",\n".join(json.dumps(i, separators=(",", ":")) for i in items) + "\n]}\n")
    if differing:
        for relative in differing:
            print("%s differs from what %s makes" % (relative, os.path.relpath(PLAN, ROOT)), file=sys.stderr)
        print("run tools/content/make_levels.py to write them again", file=sys.stderr)
        return 1
    if args.verify:
        print("%d level files and the level list match the plan" % len(made))
    return 0


if __name__ == "__main__":
    sys.exit(main())
