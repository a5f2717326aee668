#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Chooses the boards of the level list and their order, and writes tools/content/level_plan.json.

    python3 tools/content/tune_levels.py --levelsolve build/release/tools/levelsolve [--jobs N]
        [--work build/level_tuning] [--report]

How hard a board is for a player shows in how often a casual player clears it: the --autoplay bot's
rules of thumb with no look-ahead and no items (levelsolve's "a casual player won"). This script
builds a pool of boards (every shape family of make_levels.py in many sizes, heights, shrinks and
grids, and the hand-described shapes), measures every board with levelsolve on the same deals the
level table uses (seeds 1..500), and then fills the list level by level with the board that best
fits the difficulty curve below, among those that:

- the solver clears on at least 82 % of deals with at most 1 % undecided (the table's targets are
  80 % and 2 %: the margin is for the seeds the table may use later);
- are no smaller than the level before less a breather's allowance, and no larger than a growing
  ceiling, so that boards grow along the list;
- do not repeat the shape of the last six levels, and stack at most five layers.

The curve is the casual player's loss rate: 0 for the first levels, then a slope that climbs along
the list with a wave of ten levels on it (seven climbing, three easing off: breathers as a slope,
not a cliff), no step of it more than 10 points, its peaks at or under 82 %; the list ends on a
ridge of its hardest levels, the last one a stack of five layers and 100 tiles or more. Among
boards that fit about as well, larger ones, stacks nearer a height that grows from 3.5 to 5
layers, shapes used less so far and the hand-described shapes are preferred.

Results are kept in WORK/pool.json by board, so a second run only measures new boards. --report
prints the chosen list with its figures and the largest jump between neighbours, and writes nothing.
Python 3 standard library only (levelsolve does the playing).
"""

import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels as ml  # noqa: E402

DEALS = 500
# The first levels stay as they are: the tutorial and the first stacks, every deal winnable.
FIXED = ["tutorial", "two steps", "square", "little pyramid", "diamond", "tower", "twin columns", "heart", "ring"]
LEVEL_COUNT = 150
MIN_SOLVED = 82.0
MAX_UNDECIDED = 1.0
# Six layers are left out: on them a player's Undo and Shuffle rescue far fewer deals (the bot with
# items lost 44 % of the six-layer "summit" where five-layer boards as hard for the casual player
# lose 10 to 20 %), so the curve of a player with items would jump there.
MAX_LAYERS = 5

SIZES = [round(0.4 + 0.015 * step, 3) for step in range(40)]
LAYERS = tuple(range(2, MAX_LAYERS + 1))
SHRINKS = (0.07, 0.085, 0.10)


def target_loss(n):
    """The casual player's loss rate (percent) the curve asks of level n."""
    if n <= len(FIXED):
        return 0.0
    k = n - len(FIXED) - 1           # 0 for the first tuned level
    base = min(56.0, 4.0 + 0.4 * k)  # the slope: up to 56 by level 140
    wave = (-10, -5, 0, 5, 10, 15, 20, 10, 0, -10)[k % 10]
    if n > LEVEL_COUNT - 4:
        wave = 20  # the list ends on a ridge of its hardest levels, not on a slope down
    # Peaks stay at or under ~82: above it a player's items stop rescuing the deals (the
    # --autoplay bot with Undo and Shuffle loses a quarter to a half of them), and the curve of
    # the player with items would jump where this one climbs gently.
    return max(0.0, base + wave + 6)


def size_ceiling(n):
    """The most tiles level n may have: boards grow along the list."""
    return min(165, 45 + 1.2 * n)


def size_floor(n):
    return min(90, 10 + 0.7 * n)


def layer_floor(n):
    return 2 if n < 30 else 3


def layer_target(n):
    """Stacks grow along the list too: from three or four layers to five, the way a level's
    layers are weighed against how well its board fits the curve."""
    return 3.5 + 1.5 * (n - len(FIXED)) / (LEVEL_COUNT - len(FIXED))


def pool():
    """Every candidate board, one per distinct board: its recipe, layers, key and tile count."""
    seen = set()
    out = []

    def add(recipe):
        layers = ml.board_of(recipe)
        if layers is None or len(layers) > MAX_LAYERS:
            return
        count = sum(len(l) for l in layers)
        if count < 12 or count > 165:
            return
        key = board_key(layers)
        if key in seen:
            return
        seen.add(key)
        out.append({"recipe": recipe, "layers": layers, "key": key, "tiles": count})

    for name in ml.HAND_MADE:
        add({"shape": name})
    for family, _ in ml.FAMILIES:
        for layers in LAYERS:
            for shrink in SHRINKS:
                for grid in range(len(ml.GRIDS)):
                    for size in SIZES:
                        add({"family": family, "size": size, "layers": layers, "shrink": shrink, "grid": grid})
    return out


def board_key(layers):
    text = json.dumps([sorted(l) for l in layers])
    return hashlib.sha1(text.encode()).hexdigest()[:16]


LINE = re.compile(r"won ([\d.]+)%, lost ([\d.]+)%, undecided ([\d.]+)%.*a casual player won ([\d.]+)%")
CASUAL_LINE = re.compile(r"a casual player won ([\d.]+)%")


def measure(levelsolve, resources, jobs, todo, casual_only, deals):
    """Runs levelsolve over the pool entries `todo` (index, key); returns {key: figures}."""
    def run(item):
        index, key = item
        cmd = [levelsolve, str(index + 1), "--deals", str(deals), "--resources", resources]
        if casual_only:
            cmd.append("--casual")
        text = subprocess.run(cmd, capture_output=True, text=True, check=True).stdout
        if casual_only:
            return key, {"casual%d" % deals: float(CASUAL_LINE.search(text).group(1))}
        m = LINE.search(text)
        return key, {"won": float(m.group(1)), "undecided": float(m.group(3)), "casual": float(m.group(4))}

    out = {}
    with ThreadPoolExecutor(max_workers=jobs) as workers:
        for done, (key, figures) in enumerate(workers.map(run, todo), start=1):
            out[key] = figures
            if done % 500 == 0:
                print("  %d of %d" % (done, len(todo)), file=sys.stderr)
    return out


def write_pool(resources, candidates):
    """The pool as a Resources folder levelsolve can read: candidate i is level i + 1."""
    src = ml.RESOURCES
    if os.path.exists(resources):
        shutil.rmtree(resources)
    shutil.copytree(src, resources, ignore=shutil.ignore_patterns("Levels", "levelinfo.json"))
    os.makedirs(os.path.join(resources, "Levels"))
    items = []
    for i, c in enumerate(candidates):
        name = "cand_%05d" % i
        with open(os.path.join(resources, "Levels", name + ".json"), "w", encoding="utf-8") as f:
            f.write(ml.dump_level(ml.to_record(c["layers"])))
        items.append({"mode": 0, "level": i + 1, "filepath": name})
    with open(os.path.join(resources, "levelinfo.json"), "w", encoding="utf-8") as f:
        json.dump({"items": items}, f)


def choose(entries):
    """Fills the list: the fixed first levels, then for each level the best-fitting board.
    entries: the pool's boards, each with its measured "figures"."""
    by_name = {e["recipe"].get("shape"): e for e in entries if "shape" in e["recipe"]}
    plan = [by_name[name] for name in FIXED]
    used = {e["key"] for e in plan}
    uses = {}  # how often each shape has been used so far: spread them over the list
    for n in range(len(FIXED) + 1, LEVEL_COUNT + 1):
        want = target_loss(n)
        recent = [ml.recipe_name(e["recipe"]) for e in plan[-6:]]
        best, best_cost = None, None
        for e in entries:
            f = e["figures"]
            if e["key"] in used or "casual" not in f:
                continue
            if f["won"] < MIN_SOLVED or f["undecided"] > MAX_UNDECIDED:
                continue
            if not size_floor(n) <= e["tiles"] <= size_ceiling(n) or len(e["layers"]) < layer_floor(n):
                continue
            if n == LEVEL_COUNT and (len(e["layers"]) < 5 or e["tiles"] < 100):
                continue  # the last level is a high stack
            name = ml.recipe_name(e["recipe"])
            if name in recent:
                continue
            loss = 100.0 - f["casual"]
            cost = (abs(loss - want) + 0.02 * (size_ceiling(n) - e["tiles"]) +
                    3.0 * abs(len(e["layers"]) - layer_target(n)) + 0.5 * uses.get(name, 0))
            if "shape" in e["recipe"]:
                cost -= 1.5  # the hand-described shapes are worth a place
            if best_cost is None or cost < best_cost:
                best, best_cost = e, cost
        if best is None:
            raise SystemExit("no board fits level %d" % n)
        plan.append(best)
        used.add(best["key"])
        uses[ml.recipe_name(best["recipe"])] = uses.get(ml.recipe_name(best["recipe"]), 0) + 1
    return plan


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--levelsolve", required=True)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--work", default=os.path.join(ml.ROOT, "build", "level_tuning"))
    ap.add_argument("--report", action="store_true", help="print the chosen list only; write no plan")
    args = ap.parse_args()

    candidates = pool()
    print("pool: %d boards" % len(candidates), file=sys.stderr)
    os.makedirs(args.work, exist_ok=True)
    cache_path = os.path.join(args.work, "pool.json")
    cache = {}
    if os.path.exists(cache_path):
        with open(cache_path, encoding="utf-8") as f:
            cache = json.load(f)
    resources = os.path.join(args.work, "Resources")
    pool_written = False

    def run_stage(todo, casual_only, deals):
        """Measures the boards of `todo` (index, key) and keeps their figures in the cache."""
        nonlocal pool_written
        if not todo:
            return
        if not pool_written:  # the pool's files, written once and only when something is measured
            write_pool(resources, candidates)
            pool_written = True
        for key, figures in measure(args.levelsolve, resources, args.jobs, todo, casual_only, deals).items():
            cache.setdefault(key, {}).update(figures)
        with open(cache_path, "w", encoding="utf-8") as f:
            json.dump(cache, f)

    # A quick look first (100 deals, the casual player only): boards it never or always clears are
    # far from any level's target and are left out of the full measurement, which runs the solver.
    run_stage([(i, c["key"]) for i, c in enumerate(candidates) if "casual100" not in cache.get(c["key"], {})],
              True, 100)
    todo = [(i, c["key"]) for i, c in enumerate(candidates)
            if "casual" not in cache[c["key"]] and 2.0 <= cache[c["key"]]["casual100"] and
            (cache[c["key"]]["casual100"] < 100.0 or c["tiles"] < 100)]
    print("full measurement of %d boards" % len(todo), file=sys.stderr)
    run_stage(todo, False, DEALS)

    for c in candidates:
        c["figures"] = cache[c["key"]]
    plan = choose(candidates)

    worst = (0.0, 0)
    for n, e in enumerate(plan, start=1):
        loss = 100.0 - e["figures"].get("casual", 100.0)
        if n > 1:
            jump = abs(loss - (100.0 - plan[n - 2]["figures"].get("casual", 100.0)))
            worst = max(worst, (jump, n))
        if args.report:
            print("%3d %-12s tiles %3d layers %d  won %5.1f  undecided %3.1f  casual loss %5.1f  (target %4.1f)" % (
                n, ml.recipe_name(e["recipe"]), e["tiles"], len(e["layers"]), e["figures"].get("won", 100.0),
                e["figures"].get("undecided", 0.0), loss, target_loss(n)))
    print("largest jump of the casual loss rate: %.1f points (levels %d to %d)" % (worst[0], worst[1] - 1, worst[1]),
          file=sys.stderr)
    if not args.report:
        with open(ml.PLAN, "w", encoding="utf-8") as f:
            f.write('{"levels":[\n')
            f.write(",\n".join(json.dumps(e["recipe"], separators=(",", ":")) for e in plan))
            f.write("\n]}\n")
        print("wrote %s" % os.path.relpath(ml.PLAN, ml.ROOT), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
