#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Start-up time and peak memory of the lumiq executable.

Start-up: lumiq is started RUNS times in each mode and stopped shortly after its first frame.
Two figures per run:
  in-process  the "lumiq: first frame drawn after N ms" line, measured by lumiq itself with a
              steady clock from the moment its program image was loaded (before main)
  external    from just before this script starts the process until that line arrives on its
              standard output (adds exec, the dynamic loader and the pipe): the budget's figure
Modes: "headless" (the virtual backend) and "window" (the SDL backend with SDL's offscreen video
driver and the dummy audio driver: real window set-up, text and picture rasterizing, no display).

Peak memory: lumiq --autoplay 1 plays the largest shipped level (the level list entry with the
most tiles) from a fresh data folder whose prefs.json holds SAVED_LEVEL = that level - 1; the
peak resident set size is the kernel's figure for the finished child (wait4 ru_maxrss, the same
number as VmHWM in /proc/PID/status at exit). --rss-window-runs adds plays on the SDL backend,
which plays in real time (about a minute); those plays run side by side.

Every run fetches the cross-promotion list from a server of this script on the loopback address
(six games with 256 x 256 pictures), so the banner's downloads and pictures are part of the
figures and nothing leaves the machine.

Medians over the runs are reported, with quartiles, extremes, the machine's core count and load
average.

  tools/measure_startup.py [--build build/bench] [--runs 15] [--rss-runs 5] [--rss-window-runs 1]
                           [--window-env NAME=VALUE ...] [--json]
"""

import argparse
import http.server
import json
import os
import platform
import re
import selectors
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RESOURCES = ROOT / "Assets" / "GameData" / "Resources"
FIRST_FRAME = re.compile(r"^lumiq: first frame drawn after (\d+) ms$")
START_BUDGET_MS = 300.0
RSS_BUDGET_MB = 120.0
BANNER_GAMES = 6
BANNER_PICTURE_SIDE = 256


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


def png(side, shade):
    """A square RGBA PNG of one colour."""
    row = b"\0" + bytes((shade, 0x60, 0xC0, 0xFF)) * side
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(row * side)) + chunk(b"IEND", b"")


class BannerServer:
    """The cross-promotion list and its pictures, served on the loopback address."""

    def __init__(self):
        files = {}
        items = []
        for i in range(BANNER_GAMES):
            sku = f"GAME{i}"
            files[f"/img/{sku}.png"] = ("image/png", png(BANNER_PICTURE_SIDE, 40 * i))
            items.append({"key": sku, "sku": sku, "title": f"Puzzle {i}", "image": f"/img/{sku}.png",
                          "download": f"https://store.example/{sku}",
                          "description": f"Another game by the same maker, number {i}."})
        files_ref = files

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):  # noqa: N802 (the standard library's name)
                kind, body = files_ref.get(self.path, (None, None))
                if body is None:
                    self.send_error(404)
                    return
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        base = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        for item in items:
            item["image"] = base + item["image"]
        files["/banner.json"] = ("application/json", json.dumps({"items": items}).encode())
        self.url = base + "/banner.json"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def lumiq_command(lumiq, mode, data, banner_url, *extra):
    args = [str(lumiq)]
    if mode == "headless":
        args.append("--headless")
    args += ["--data-dir", data, "--banner-url", banner_url, *extra]
    return args, (None if mode == "headless" else window_env())


def run_until_first_frame(lumiq, mode, banner_url, timeout):
    """One start: returns (in-process ms, external ms) or raises RuntimeError. The game's log
    lines, the first-frame one among them, come on standard error."""
    data = tempfile.mkdtemp(prefix="lumiq-startup-")
    args, env = lumiq_command(lumiq, mode, data, banner_url, "--quit-after", "0.2")
    try:
        start = time.perf_counter()
        proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        inside = external = None
        sel = selectors.DefaultSelector()
        sel.register(proc.stderr, selectors.EVENT_READ)
        buffer = b""
        deadline = start + timeout
        while inside is None and time.perf_counter() < deadline:
            if not sel.select(timeout=max(0.0, deadline - time.perf_counter())):
                break
            chunk = os.read(proc.stderr.fileno(), 65536)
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
            proc.stderr.read()  # let it finish its 0.2 s and quit on its own
        try:
            proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        proc.stderr.close()
        if inside is None:
            raise RuntimeError(f"{mode}: no first-frame line within {timeout} s (exit {proc.returncode})")
        return inside, external
    finally:
        shutil.rmtree(data, ignore_errors=True)


def peak_rss_of_largest_level(lumiq, level, mode, banner_url, timeout):
    """Plays the level once with the bot; returns (peak RSS in MB, wall seconds, cleared)."""
    data = tempfile.mkdtemp(prefix="lumiq-rss-")
    try:
        Path(data, "prefs.json").write_text(json.dumps({"SAVED_LEVEL": level - 1}) + "\n")
        args, env = lumiq_command(lumiq, mode, data, banner_url, "--autoplay", "1")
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
    """Median, quartiles and extremes of a list of figures."""
    ordered = sorted(values)
    if len(ordered) >= 2:
        q1, _, q3 = statistics.quantiles(ordered, n=4, method="inclusive")
    else:
        q1 = q3 = ordered[0]
    return {"median": statistics.median(ordered), "q1": q1, "q3": q3, "min": ordered[0], "max": ordered[-1],
            "runs": len(ordered), "values": ordered}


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


def rss_plays(lumiq, level, mode, banner_url, runs, side_by_side, timeout):
    """Peak RSS of `runs` plays, one after the other or side by side."""
    def play(_):
        return peak_rss_of_largest_level(lumiq, level, mode, banner_url, timeout)
    if side_by_side:
        with ThreadPoolExecutor(max_workers=runs) as pool:
            results = list(pool.map(play, range(runs)))
    else:
        results = [play(i) for i in range(runs)]
    rss = [r[0] for r in results]
    return dict(summary(rss), wall_s=statistics.median(r[1] for r in results), cleared=sum(1 for r in results if r[2]),
                side_by_side=side_by_side)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build" / "bench"), help="build folder holding app/lumiq")
    parser.add_argument("--runs", type=int, default=15, help="starts per mode")
    parser.add_argument("--rss-runs", type=int, default=5, help="headless plays of the largest level")
    parser.add_argument("--rss-window-runs", type=int, default=0,
                        help="real-time plays of the largest level on the SDL backend, side by side")
    parser.add_argument("--rss-window", action="store_true", help="the same as --rss-window-runs 1")
    parser.add_argument("--window-env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable for the window runs only (e.g. an SDL hint)")
    parser.add_argument("--json", action="store_true", help="print the figures as JSON")
    options = parser.parse_args()
    for item in options.window_env:
        name, sep, value = item.partition("=")
        if not sep or not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", name):
            sys.exit(f"measure_startup: --window-env wants NAME=VALUE, not {item!r}")
        EXTRA_WINDOW_ENV[name] = value
    window_runs = max(options.rss_window_runs, 1 if options.rss_window else 0)

    lumiq = Path(options.build) / "app" / "lumiq"
    if not lumiq.is_file() or not os.access(lumiq, os.X_OK):
        sys.exit(f"measure_startup: no lumiq executable at {lumiq}; build it first")
    if options.runs < 1 or options.rss_runs < 0 or window_runs < 0:
        sys.exit("measure_startup: --runs must be at least 1 and the play counts at least 0")

    report = {"machine": machine(), "window_env": EXTRA_WINDOW_ENV, "startup_ms": {}, "peak_rss_mb": {}}
    server = BannerServer()
    try:
        for mode in ("headless", "window"):
            inside, external = [], []
            run_until_first_frame(lumiq, mode, server.url, 30.0)  # warm the file cache; not counted
            for _ in range(options.runs):
                a, b = run_until_first_frame(lumiq, mode, server.url, 30.0)
                inside.append(a)
                external.append(b)
            report["startup_ms"][mode] = {"in_process": summary(inside), "external": summary(external)}

        level, tiles, layers = largest_level()
        report["largest_level"] = {"level": level, "tiles": tiles, "layers": layers}
        if level > 0 and options.rss_runs > 0:
            report["peak_rss_mb"]["headless"] = rss_plays(lumiq, level, "headless", server.url, options.rss_runs,
                                                          False, 120.0)
        if level > 0 and window_runs > 0:
            report["peak_rss_mb"]["window"] = rss_plays(lumiq, level, "window", server.url, window_runs, True, 900.0)
    finally:
        server.close()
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
            print(f"  {mode:8s} {kind:10s} median {s['median']:7.1f} ms  (quartiles {s['q1']:.1f} to {s['q3']:.1f}, "
                  f"min {s['min']:.1f}, max {s['max']:.1f})  {100.0 * s['median'] / START_BUDGET_MS:5.1f}% of budget")
    big = report["largest_level"]
    print(f"peak resident memory playing level {big['level']} ({big['tiles']} tiles, {big['layers']} layers), "
          f"budget {RSS_BUDGET_MB:.0f} MB:")
    for mode, s in report["peak_rss_mb"].items():
        print(f"  {mode:8s} median {s['median']:6.1f} MB  (min {s['min']:.1f}, max {s['max']:.1f}, {s['runs']} runs, "
              f"{s['cleared']} cleared, {s['wall_s']:.1f} s each)  {100.0 * s['median'] / RSS_BUDGET_MB:5.1f}% of budget")


if __name__ == "__main__":
    main()
