#!/usr/bin/env python3
"""Start-up time and peak memory of the lumiq executable.

Start-up: lumiq is started RUNS times in each mode and stopped shortly after its first frame.
Two figures per run:
  in-process  the "lumiq: first frame drawn after N ms" line, measured by lumiq itself with a
              steady clock from the moment its program image was loaded (before main)
  external    from just before this script starts the process until that line arrives on its
              standard output (adds exec, the dynamic loader and the pipe)
Modes: "headless" (the virtual backend) and "window" (the SDL backend with SDL's offscreen video
driver and the dummy audio driver: real window set-up, text and picture rasterizing, no display).

Peak memory: lumiq --headless --autoplay 1 plays the largest shipped level (the level list entry
with the most tiles) from a fresh data folder whose prefs.json holds SAVED_LEVEL = that level - 1;
the peak resident set size is the kernel's figure for the finished child (wait4 ru_maxrss, the
same number as VmHWM in /proc/PID/status at exit). --rss-window adds one such run on the SDL
backend, which plays in real time (a minute or two).

Medians over the runs are reported, with the machine's core count and load average.

  tools/measure_startup.py [--build build/gbench] [--runs 15] [--rss-runs 5] [--rss-window]
                           [--window-env NAME=VALUE ...] [--json]
"""

import argparse
import json
import os
import platform
import re
import selectors
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RESOURCES = ROOT / "Assets" / "GameData" / "Resources"
FIRST_FRAME = re.compile(r"^lumiq: first frame drawn after (\d+) ms$")
START_BUDGET_MS = 300.0
RSS_BUDGET_MB = 120.0


EXTRA_WINDOW_ENV = {}  # --window-env NAME=VALUE, for trying SDL hints on the window runs


def window_env():
    env = dict(os.environ)
    env["SDL_VIDEODRIVER"] = "offscreen"
    env["SDL_AUDIODRIVER"] = "dummy"
    env.update(EXTRA_WINDOW_ENV)
    return env


def largest_level():
    """(level, tiles, layers) of the level list entry with the most tiles."""
    entries = json.loads((RESOURCES / "levelinfo.json").read_text())["items"]
    best = (0, 0, 0)
    for entry in entries:
        path = RESOURCES / "Levels" / (entry["filepath"] + ".json")
        try:
            board = json.loads(path.read_text())
        except (OSError, ValueError):
            continue
        tiles = sum(len(layer.get("t", [])) for layer in board.get("l", []))
        if tiles > best[1]:
            best = (int(entry["level"]), tiles, len(board.get("l", [])))
    return best


def run_until_first_frame(lumiq, mode, timeout):
    """One start: returns (in-process ms, external ms) or raises RuntimeError."""
    data = tempfile.mkdtemp(prefix="lumiq-startup-")
    args = [str(lumiq), "--data-dir", data, "--quit-after", "0.2"]
    env = None
    if mode == "headless":
        args.insert(1, "--headless")
    else:
        env = window_env()
    try:
        start = time.perf_counter()
        proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        inside = external = None
        sel = selectors.DefaultSelector()
        sel.register(proc.stdout, selectors.EVENT_READ)
        buffer = b""
        deadline = start + timeout
        while inside is None and time.perf_counter() < deadline:
            if not sel.select(timeout=max(0.0, deadline - time.perf_counter())):
                break
            chunk = os.read(proc.stdout.fileno(), 65536)
            if not chunk:
                break
            buffer += chunk
            while b"\n" in buffer:
                line, buffer = buffer.split(b"\n", 1)
                match = FIRST_FRAME.match(line.decode("utf-8", "replace"))
                if match and inside is None:
                    external = (time.perf_counter() - start) * 1000.0
                    inside = float(match.group(1))
        sel.close()
        if inside is None:
            proc.kill()
        else:
            proc.stdout.read()  # let it finish its 0.2 s and quit on its own
        try:
            proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        proc.stdout.close()
        if inside is None:
            raise RuntimeError(f"{mode}: no first-frame line within {timeout} s (exit {proc.returncode})")
        return inside, external
    finally:
        shutil.rmtree(data, ignore_errors=True)


def peak_rss_of_largest_level(lumiq, level, mode, timeout):
    """Plays the level once with the bot; returns (peak RSS in MB, wall seconds, cleared)."""
    data = tempfile.mkdtemp(prefix="lumiq-rss-")
    try:
        Path(data, "prefs.json").write_text(json.dumps({"SAVED_LEVEL": level - 1}) + "\n")
        args = [str(lumiq), "--autoplay", "1", "--data-dir", data]
        env = None
        if mode == "headless":
            args.insert(1, "--headless")
        else:
            env = window_env()
        start = time.perf_counter()
        proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        out = b""
        sel = selectors.DefaultSelector()
        sel.register(proc.stdout, selectors.EVENT_READ)
        deadline = start + timeout
        while time.perf_counter() < deadline:
            if not sel.select(timeout=max(0.0, deadline - time.perf_counter())):
                break
            chunk = os.read(proc.stdout.fileno(), 65536)
            if not chunk:
                break
            out += chunk
        sel.close()
        if time.perf_counter() >= deadline:
            proc.kill()
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        proc.stdout.close()
        wall = time.perf_counter() - start
        text = out.decode("utf-8", "replace")
        cleared = f"Level cleared: {level}" in text
        if proc.returncode != 0:
            raise RuntimeError(f"{mode} autoplay of level {level} ended with {proc.returncode}:\n{text[-2000:]}")
        return usage.ru_maxrss / 1024.0, wall, cleared
    finally:
        shutil.rmtree(data, ignore_errors=True)


def summary(values):
    return {
        "median": statistics.median(values),
        "min": min(values),
        "max": max(values),
        "runs": len(values),
    }


def machine():
    model = ""
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    return {"cores": os.cpu_count(), "cpu": model, "kernel": platform.release(), "load_before": os.getloadavg()}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build" / "gbench"), help="build folder holding app/lumiq")
    parser.add_argument("--runs", type=int, default=15, help="starts per mode")
    parser.add_argument("--rss-runs", type=int, default=5, help="headless plays of the largest level")
    parser.add_argument("--rss-window", action="store_true", help="also one real-time play on the SDL backend")
    parser.add_argument("--window-env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable for the window runs only (e.g. an SDL hint)")
    parser.add_argument("--json", action="store_true", help="print the figures as JSON")
    options = parser.parse_args()
    for item in options.window_env:
        name, sep, value = item.partition("=")
        if not sep or not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", name):
            sys.exit(f"measure_startup: --window-env wants NAME=VALUE, not {item!r}")
        EXTRA_WINDOW_ENV[name] = value

    lumiq = Path(options.build) / "app" / "lumiq"
    if not lumiq.is_file() or not os.access(lumiq, os.X_OK):
        sys.exit(f"measure_startup: no lumiq executable at {lumiq}; build it first")
    if options.runs < 1 or options.rss_runs < 0:
        sys.exit("measure_startup: --runs must be at least 1 and --rss-runs at least 0")

    report = {"machine": machine(), "window_env": EXTRA_WINDOW_ENV, "startup_ms": {}, "peak_rss_mb": {}}
    for mode in ("headless", "window"):
        inside, external = [], []
        run_until_first_frame(lumiq, mode, 30.0)  # warm the file cache; not counted
        for _ in range(options.runs):
            a, b = run_until_first_frame(lumiq, mode, 30.0)
            inside.append(a)
            external.append(b)
        report["startup_ms"][mode] = {"in_process": summary(inside), "external": summary(external)}

    level, tiles, layers = largest_level()
    report["largest_level"] = {"level": level, "tiles": tiles, "layers": layers}
    if level > 0 and options.rss_runs > 0:
        rss, walls, cleared = [], [], 0
        for _ in range(options.rss_runs):
            mb, wall, ok = peak_rss_of_largest_level(lumiq, level, "headless", 120.0)
            rss.append(mb)
            walls.append(wall)
            cleared += 1 if ok else 0
        report["peak_rss_mb"]["headless"] = dict(summary(rss), wall_s=statistics.median(walls), cleared=cleared)
        if options.rss_window:
            mb, wall, ok = peak_rss_of_largest_level(lumiq, level, "window", 900.0)
            report["peak_rss_mb"]["window"] = dict(summary([mb]), wall_s=wall, cleared=1 if ok else 0)
    report["machine"]["load_after"] = os.getloadavg()

    if options.json:
        print(json.dumps(report, indent=2))
        return
    m = report["machine"]
    print(f"machine: {m['cores']} cores, {m['cpu']}, load average before {m['load_before'][0]:.2f}, "
          f"after {m['load_after'][0]:.2f}")
    if EXTRA_WINDOW_ENV:
        print("window runs with " + " ".join(f"{k}={v}" for k, v in EXTRA_WINDOW_ENV.items()))
    print(f"start to first drawn frame (budget {START_BUDGET_MS:.0f} ms), {options.runs} runs per mode:")
    for mode, figures in report["startup_ms"].items():
        for kind, s in figures.items():
            print(f"  {mode:8s} {kind:10s} median {s['median']:7.1f} ms  (min {s['min']:.1f}, max {s['max']:.1f})"
                  f"  {100.0 * s['median'] / START_BUDGET_MS:5.1f}% of budget")
    big = report["largest_level"]
    print(f"peak resident memory playing level {big['level']} ({big['tiles']} tiles, {big['layers']} layers), "
          f"budget {RSS_BUDGET_MB:.0f} MB:")
    for mode, s in report["peak_rss_mb"].items():
        print(f"  {mode:8s} median {s['median']:6.1f} MB  (min {s['min']:.1f}, max {s['max']:.1f}, {s['runs']} runs, "
              f"{s['cleared']} cleared, {s['wall_s']:.1f} s each)  {100.0 * s['median'] / RSS_BUDGET_MB:5.1f}% of budget")


if __name__ == "__main__":
    main()
