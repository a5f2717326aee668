#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures every level with levelsolve: prints the table for docs/levels.md and draws docs/levels.png.

    python3 tools/levelsolve/levels_table.py --levelsolve build/release/tools/levelsolve [--deals 500]
        [--bot bot.txt] [--casual casual.txt]

For every level of the level list it counts tiles, layers and the pictures the game deals, runs
`levelsolve LEVEL --deals K` (three at a time) and puts the shares into a table; the plot shows the
share of deals won along the level list. With --bot and --casual (the output of bot_shares.py,
"level share" per line, for the planning bot and for the rules-of-thumb bot) the table gains their
columns and the plot their lines; the loss rate of the rules-of-thumb bot along the list (the
difficulty curve) is checked: its largest jump between neighbouring levels is printed. Python 3 standard
library only (the PNG is written by hand).
"""

import argparse
import json
import os
import re
import struct
import subprocess
import sys
import zlib
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RESOURCES = os.path.join(ROOT, "Assets", "GameData", "Resources")
LINE = re.compile(r"won ([\d.]+)%, lost ([\d.]+)%, undecided ([\d.]+)%; median ([\d.]+) ms, slowest ([\d.]+) ms"
                  r"(?:; a casual player won ([\d.]+)%)?")


def level_facts(resources):
    with open(os.path.join(resources, "levelinfo.json"), encoding="utf-8") as f:
        items = json.load(f)["items"]
    facts = []
    for item in sorted(items, key=lambda i: i["level"]):
        with open(os.path.join(resources, "Levels", item["filepath"] + ".json"), encoding="utf-8") as f:
            board = json.load(f)
        tiles = sum(len(layer["t"]) for layer in board["l"])
        triples = tiles // 3
        pictures = triples // 3 + (1 if triples % 3 else 0)
        facts.append({"level": item["level"], "tiles": tiles, "layers": len(board["l"]), "pictures": pictures})
    return facts


def measure(levelsolve, resources, level, deals):
    out = subprocess.run([levelsolve, str(level), "--deals", str(deals), "--resources", resources],
                         capture_output=True, text=True, check=False).stdout
    m = LINE.search(out)
    if not m:
        raise RuntimeError("levelsolve gave no figures for level %d: %s" % (level, out.strip()))
    won, lost, undecided, median, slowest = (float(v) for v in m.groups()[:5])
    casual = float(m.group(6)) if m.group(6) is not None else None
    return {"won": won, "lost": lost, "undecided": undecided, "median": median, "slowest": slowest, "casual": casual}


def png(path, width, height, pixels):
    """pixels: rows of (r, g, b) tuples."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def plot(path, series, count):
    """Shares (0..100) along the levels; series: list of (colour, values)."""
    w, h, margin = 900, 360, 30
    img = [[(255, 255, 255)] * w for _ in range(h)]

    def put(x, y, c):
        if 0 <= x < w and 0 <= y < h:
            img[y][x] = c

    def to_px(i, v):
        x = margin + int((w - 2 * margin) * (i / max(1, count - 1)))
        y = h - margin - int((h - 2 * margin) * v / 100.0)
        return x, y

    for v in (0, 20, 40, 60, 80, 100):  # grid lines every 20 points, the 80 % target darker
        _, y = to_px(0, v)
        shade = (170, 170, 170) if v in (0, 80) else (225, 225, 225)
        for x in range(margin, w - margin):
            put(x, y, shade)
    for colour, values in series:
        points = [to_px(i, v) for i, v in enumerate(values)]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            steps = max(abs(x1 - x0), abs(y1 - y0), 1)
            for s in range(steps + 1):
                x = x0 + (x1 - x0) * s // steps
                y = y0 + (y1 - y0) * s // steps
                for dx in (0, 1):
                    for dy in (0, 1):
                        put(x + dx, y + dy, colour)
    png(path, w, h, img)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--levelsolve", help="the levelsolve program to measure with")
    ap.add_argument("--results", metavar="DIR", help="read figures saved earlier instead: DIR/m_LEVEL.txt, "
                                                      "the output of levelsolve LEVEL --deals K")
    ap.add_argument("--resources", default=RESOURCES)
    ap.add_argument("--deals", type=int, default=500)
    ap.add_argument("--docs", default=os.path.join(ROOT, "docs"))
    ap.add_argument("--bot", metavar="FILE", help="the planning bot's shares, as bot_shares.py prints them")
    ap.add_argument("--casual", metavar="FILE", help="the rules-of-thumb bot's shares (bot_shares.py --style thumb)")
    ap.add_argument("--jobs", type=int, default=3)
    args = ap.parse_args()

    facts = level_facts(args.resources)
    if args.results:
        figures = []
        for f in facts:
            with open(os.path.join(args.results, "m_%d.txt" % f["level"]), encoding="utf-8") as saved:
                m = LINE.search(saved.read())
            if not m:
                raise RuntimeError("no figures saved for level %d" % f["level"])
            won, lost, undecided, median, slowest = (float(v) for v in m.groups()[:5])
            casual = float(m.group(6)) if m.group(6) is not None else None
            figures.append({"won": won, "lost": lost, "undecided": undecided, "median": median, "slowest": slowest,
                            "casual": casual})
    elif args.levelsolve:
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            figures = list(pool.map(lambda f: measure(args.levelsolve, args.resources, f["level"], args.deals), facts))
    else:
        ap.error("give --levelsolve or --results")

    def shares(path):
        found = {}
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.strip():
                    level, share = line.split()
                    found[int(level)] = float(share)
        missing = [f["level"] for f in facts if f["level"] not in found]
        if missing:
            raise RuntimeError("%s misses levels %s" % (path, missing))
        return found

    bots = []  # (column title, colour, shares)
    if all(m["casual"] is not None for m in figures):
        bots.append(("casual player won", (150, 60, 170), {f["level"]: m["casual"] for f, m in zip(facts, figures)}))
    if args.bot:
        bots.append(("bot won", (220, 90, 60), shares(args.bot)))
    if args.casual:
        bots.append(("casual bot won", (60, 160, 80), shares(args.casual)))

    header = "| level | tiles | layers | pictures | won | lost | undecided | median ms | slowest ms |"
    rule = "|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
    for title, _, _ in bots:
        header += " %s |" % title
        rule += "---:|"
    rows = [header, rule]
    for f, m in zip(facts, figures):
        row = "| %d | %d | %d | %d | %.1f %% | %.1f %% | %.1f %% | %.2f | %.1f |" % (
            f["level"], f["tiles"], f["layers"], f["pictures"], m["won"], m["lost"], m["undecided"], m["median"],
            m["slowest"])
        for _, _, won in bots:
            row += " %.1f %% |" % won[f["level"]]
        rows.append(row)
    series = [((40, 110, 200), [m["won"] for m in figures])]
    for _, colour, won in bots:
        series.append((colour, [won[f["level"]] for f in facts]))
    os.makedirs(args.docs, exist_ok=True)
    plot(os.path.join(args.docs, "levels.png"), series, len(figures))
    print("\n".join(rows))
    for title, _, won in bots:
        losses = [100.0 - won[f["level"]] for f in facts]
        jumps = [(abs(b - a), facts[i]["level"], facts[i + 1]["level"]) for i, (a, b) in
                 enumerate(zip(losses, losses[1:]))]
        worst = max(jumps)
        print("\n%s, loss rate: largest jump between neighbours %.1f points (levels %d to %d); "
              "%d jumps over 25 points" % (title, worst[0], worst[1], worst[2],
                                           sum(1 for j in jumps if j[0] > 25)))
        # The trend under the waves: the mean of each block of ten levels.
        blocks = ["%d-%d: %.0f" % (facts[i]["level"], facts[min(i + 9, len(facts) - 1)]["level"],
                                   sum(losses[i:i + 10]) / len(losses[i:i + 10])) for i in range(0, len(losses), 10)]
        print("%s, mean loss rate by ten levels: %s" % (title, ", ".join(blocks)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
