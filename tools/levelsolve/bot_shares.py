#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures the --autoplay bot on the shipped levels: for each level, K deals (seeds 1..K) played
headless from a fresh data folder; a deal counts as won when the bot clears the level at its first
attempt. Prints one line per level: "level won_share" (percent).

    tools/levelsolve/bot_shares.py build/release/app/lumiq --deals 20 [--levels 1-150] [--jobs N]
        [--style plan|thumb]

--style thumb measures the bot that plays by rules of thumb only (no look-ahead), as a casual
player would: its loss rate is the difficulty curve of the level list.
"""
import argparse
import json
import os
import re
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor


def play(lumiq, level, seed, style):
    with tempfile.TemporaryDirectory(prefix="lumiq-bot-") as data:
        with open(os.path.join(data, "prefs.json"), "w") as f:
            json.dump({"SAVED_LEVEL": level - 1, "OPTION_MUSIC": 0}, f)
        run = subprocess.run(
            [lumiq, "--headless", "--autoplay", "1", "--autoplay-style", style, "--seed", str(seed), "--data-dir", data,
             # never talk to anyone: the banner list comes from a closed loopback port
             "--banner-url", "http://127.0.0.1:9/banner.json", "--quit-after", "900"],
            capture_output=True, text=True, timeout=600)
        return re.search(r"Autoplay: level %d cleared \(attempt 1\)" % level, run.stderr) is not None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("lumiq")
    parser.add_argument("--deals", type=int, default=20)
    parser.add_argument("--levels", default="1-150")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--style", choices=("plan", "thumb"), default="plan")
    args = parser.parse_args()
    first, last = (int(x) for x in args.levels.split("-"))
    work = [(level, seed) for level in range(first, last + 1) for seed in range(1, args.deals + 1)]
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda w: play(args.lumiq, *w, args.style), work))
    won = {}
    for (level, _), ok in zip(work, results):
        won.setdefault(level, []).append(ok)
    for level in sorted(won):
        print(level, round(100.0 * sum(won[level]) / len(won[level]), 1))


if __name__ == "__main__":
    main()
