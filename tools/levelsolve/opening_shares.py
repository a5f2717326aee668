#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How often a level's first deal is dealt again when it opens: levelsolve --opening over the list.

    python3 tools/levelsolve/opening_shares.py --levelsolve build/release/tools/levelsolve [--deals 500] [--jobs 8]

For every level of the level list it runs `levelsolve LEVEL --deals K --opening` (the game's own
fair-deal check on the deals of seeds 1..K) and prints, for docs/levels.md, the share of first deals
the check proved lost and dealt again over all levels, the levels where that happened, what the
check cost, and the share of deals that stand lost or undecided after it. Python 3 standard library
only.
"""

import argparse
import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RESOURCES = os.path.join(ROOT, "Assets", "GameData", "Resources")
LINE = re.compile(r"first deal dealt again ([\d.]+)%, (\d+) deals more in all \(at most (\d+) deals for one opening\); "
                  r"check median ([\d.]+) ms, slowest ([\d.]+) ms; the deal that stands lost ([\d.]+)%, "
                  r"undecided ([\d.]+)%")


def levels(resources):
    with open(os.path.join(resources, "levelinfo.json"), encoding="utf-8") as f:
        return sorted(item["level"] for item in json.load(f)["items"])


def measure(levelsolve, resources, level, deals):
    out = subprocess.run([levelsolve, str(level), "--deals", str(deals), "--opening", "--resources", resources],
                         capture_output=True, text=True, check=False).stdout
    m = LINE.search(out)
    if not m:
        raise RuntimeError("levelsolve gave no figures for level %d: %s" % (level, out.strip()))
    again, more, most, median, slowest, lost, undecided = m.groups()
    return {"level": level, "again": float(again), "more": int(more), "most": int(most), "median": float(median),
            "slowest": float(slowest), "lost": float(lost), "undecided": float(undecided)}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--levelsolve", required=True)
    ap.add_argument("--resources", default=RESOURCES)
    ap.add_argument("--deals", type=int, default=500)
    ap.add_argument("--jobs", type=int, default=3)
    args = ap.parse_args()

    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        rows = list(pool.map(lambda level: measure(args.levelsolve, args.resources, level, args.deals),
                             levels(args.resources)))
    openings = len(rows) * args.deals
    again = sum(r["again"] * args.deals / 100.0 for r in rows)
    medians = sorted(r["median"] for r in rows)
    print("openings: %d (%d levels x %d deals)" % (openings, len(rows), args.deals))
    print("first deals dealt again: %d, %.2f %% of all openings" % (round(again), 100.0 * again / openings))
    print("levels where it happened: %s" % (", ".join("%d (%.1f %%)" % (r["level"], r["again"])
                                                       for r in rows if r["again"] > 0) or "none"))
    print("most deals for one opening: %d" % max(r["most"] for r in rows))
    print("check time: median of the levels' medians %.2f ms, slowest level median %.2f ms, slowest opening %.1f ms"
          % (medians[len(medians) // 2], medians[-1], max(r["slowest"] for r in rows)))
    lost = sum(r["lost"] for r in rows) / len(rows)
    undecided = sum(r["undecided"] for r in rows) / len(rows)
    print("deals that stand after the check: lost %.2f %%, undecided %.2f %% (mean over the levels)" % (lost, undecided))
    return 0


if __name__ == "__main__":
    sys.exit(main())
