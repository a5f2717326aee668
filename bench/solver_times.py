#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Decision time of the level solver on deals of the largest shipped level.

Runs `levelsolve LEVEL --seed S` once per deal, S = FIRST .. FIRST+DEALS-1, one after the other,
and reads each deal's line ("level L seed S: N tiles, X states, Y ms") and its answer (a winning
order, "no solution" or "undecided"). The time is the solver's own measurement of its search,
without the process start and the dealing. The largest level is the level list entry with the
most tiles, found as tools/measure_startup.py finds it.

  bench/solver_times.py [--build build/bench] [--deals 500] [--first-seed 1] [--level N] [--json]
"""

import argparse
import importlib.util
import json
import re
import statistics
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DEAL_LINE = re.compile(r"^level (\d+) seed (-?\d+): (\d+) tiles, (\d+) states, ([0-9.eE+-]+) ms$")
BUDGET_MS = 100.0


def measure_startup():
    """tools/measure_startup.py as a module: its largest_level() and summary()."""
    spec = importlib.util.spec_from_file_location("measure_startup", ROOT / "tools" / "measure_startup.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def solve(levelsolve, level, seed):
    """(outcome, states, ms, tiles) of one deal."""
    proc = subprocess.run([str(levelsolve), str(level), "--seed", str(seed)], capture_output=True, text=True,
                          timeout=600)
    if proc.returncode != 0:
        raise RuntimeError(f"levelsolve {level} --seed {seed} ended with {proc.returncode}: {proc.stderr.strip()}")
    found = None
    for line in proc.stderr.splitlines():
        match = DEAL_LINE.match(line.strip())
        if match:
            found = match
    if found is None:
        raise RuntimeError(f"levelsolve {level} --seed {seed}: no timing line in {proc.stderr.strip()!r}")
    answer = proc.stdout.strip()
    outcome = answer if answer in ("no solution", "undecided") else "won"
    return outcome, int(found.group(4)), float(found.group(5)), int(found.group(3))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build" / "bench"), help="build folder holding tools/levelsolve")
    parser.add_argument("--deals", type=int, default=500)
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--level", type=int, default=0, help="a level number instead of the largest level")
    parser.add_argument("--json", action="store_true", help="print the figures as JSON")
    options = parser.parse_args()
    levelsolve = Path(options.build) / "tools" / "levelsolve"
    if not levelsolve.is_file():
        sys.exit(f"solver_times: no levelsolve at {levelsolve}; build it first")
    if options.deals < 1:
        sys.exit("solver_times: --deals must be at least 1")

    tools = measure_startup()
    level, tiles, layers = (options.level, 0, 0) if options.level > 0 else tools.largest_level()
    times, states, outcomes = [], [], {"won": 0, "no solution": 0, "undecided": 0}
    for seed in range(options.first_seed, options.first_seed + options.deals):
        outcome, nodes, ms, tiles = solve(levelsolve, level, seed)
        times.append(ms)
        states.append(nodes)
        outcomes[outcome] += 1
    figures = tools.summary(times)
    ordered = figures.pop("values")
    figures["p90"] = ordered[min(len(ordered) - 1, round(0.9 * (len(ordered) - 1)))]
    report = {"level": level, "tiles": tiles, "layers": layers, "deals": options.deals,
              "first_seed": options.first_seed, "outcomes": outcomes, "ms": figures,
              "states_median": statistics.median(states), "times_ms": times}
    if options.json:
        print(json.dumps(report, indent=2))
        return
    m = report["ms"]
    print(f"level {level} ({tiles} tiles), {options.deals} deals from seed {options.first_seed}: "
          f"won {outcomes['won']}, no solution {outcomes['no solution']}, undecided {outcomes['undecided']}")
    print(f"decision time: median {m['median']:.2f} ms (quartiles {m['q1']:.2f} to {m['q3']:.2f}, "
          f"90th percentile {m['p90']:.2f}, slowest {m['max']:.2f}); budget {BUDGET_MS:.0f} ms")


if __name__ == "__main__":
    main()
