#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The performance report: every budget with its figure, spread and verdict.

Reads what tools/bench.sh leaves in its results folder:
  render.json board.json play_frame.json banner.json    Google Benchmark JSON, every repetition
  physics.json tween.json storage.json                  (the same; figures without a budget)
  startup.json                                          tools/measure_startup.py --json
  solver.json                                           bench/solver_times.py --json
  load.txt                                              /proc/loadavg before the build, before
                                                        the measurements and after them
prints the budget table and writes the Markdown report (docs/performance.md by default).

A figure is the median over repetitions (or runs, or deals) of a per-repetition figure; its spread
is the interquartile range (IQR) and the extremes over the same repetitions. A ratio of two
benchmarks is the ratio of their medians; its spread comes from resampling the repetitions of
both (a seeded bootstrap). Ratios that a benchmark takes within each repetition (two scenes in
one loop) are figures of their own, with the spread over the repetitions.

  bench/report.py RESULTS [--build build/bench] [--out docs/performance.md]
"""

import argparse
import datetime
import json
import math
import os
import platform
import random
import re
import statistics
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

FRAME_BUDGET_US = 1000.0
WEB_DOWNLOAD_BUDGET_BYTES = 3e6
WEB_FIRST_FRAME_BUDGET_MS = 1500.0
WEB_FRAME_BUDGET_MS = 2.0
# The play-frame benchmark plays with the snapshot written by the game's writer thread, as a
# windowed game does (/1), and written in the tap frame itself, as headless runs do (/0).
PLAYING = "BM_PlayFrame_Playing/1"
PLAYING_INLINE = "BM_PlayFrame_Playing/0"
RENDER_RATIO_BUDGET = 1.25
START_BUDGET_MS = 300.0
RSS_BUDGET_MB = 120.0
SOLVER_BUDGET_MS = 100.0
BANNER_BUDGET = 0.05
IDLE_CPU_BUDGET = 0.5         # % of one core, at rest and minimized, in a real X window
WAKEUP_BUDGET = 20.0          # per second, when nothing moves
WINDOW_RSS_BUDGET = 80.0      # MiB, real X window
PRESENT_P99_BUDGET_MS = 18.0  # while playing
LONG_FRAME_MS = 33.0          # no present interval over this outside scene loads
WINDOW_START_BUDGET_MS = 150.0
# UpdateLayers compares every pair of tiles: for 4 times the tiles its own arithmetic grows 16
# times. That is the bound we hold the whole call to; growing faster would mean work per pair
# beyond the pair test itself.
GROWTH_SIZES = (150, 600)
GROWTH_BUDGET = (GROWTH_SIZES[1] / GROWTH_SIZES[0]) ** 2

BOOTSTRAP_ROUNDS = 2000
UNIT_TO_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


# ---- statistics ----------------------------------------------------------------------------

def spread(values):
    """Median, quartiles and extremes."""
    ordered = sorted(values)
    if not ordered:
        return None
    if len(ordered) >= 2:
        q1, _, q3 = statistics.quantiles(ordered, n=4, method="inclusive")
    else:
        q1 = q3 = ordered[0]
    return {"median": statistics.median(ordered), "q1": q1, "q3": q3, "min": ordered[0], "max": ordered[-1],
            "n": len(ordered)}


def bootstrap_ratio(top, bottom, rounds=BOOTSTRAP_ROUNDS):
    """The ratio of medians of `top` over `bottom` with both resampled (with replacement) `rounds`
    times: its quartiles and its 2.5 and 97.5 percentiles, as a spread. Seeded, so one set of
    results always gives the same report."""
    if len(top) < 2 or len(bottom) < 2:
        return {"median": statistics.median(top) / statistics.median(bottom), "n": 1}
    draw = random.Random(20261223)
    ratios = []
    for _ in range(rounds):
        low = statistics.median(draw.choices(bottom, k=len(bottom)))
        if low > 0:
            ratios.append(statistics.median(draw.choices(top, k=len(top))) / low)
    s = spread(ratios)
    s.update(min=nearest_rank(ratios, 0.025), max=nearest_rank(ratios, 0.975), kind="bootstrap")
    return s


def nearest_rank(values, q):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, round(q * (len(ordered) - 1)))]


# ---- Google Benchmark results --------------------------------------------------------------

class Bench:
    """One Google Benchmark JSON file: the repetitions of each benchmark, by name."""

    def __init__(self, path):
        self.path = path
        self.runs = {}
        self.aggregates = {}
        self.context = {}
        self.ok = False
        try:
            data = json.loads(Path(path).read_text())
        except (OSError, ValueError) as error:
            print(f"report: {path}: {error}", file=sys.stderr)
            return
        self.ok = True
        self.context = data.get("context", {})
        for b in data.get("benchmarks", []):
            key = self.key(b.get("run_name", b.get("name", "")))
            if b.get("error_occurred"):
                print(f"report: {key}: {b.get('error_message', 'failed')}", file=sys.stderr)
                continue
            if b.get("run_type") == "aggregate":
                self.aggregates.setdefault(key, {})[b.get("aggregate_name", "")] = b
            else:
                self.runs.setdefault(key, []).append(b)
        for runs in self.runs.values():
            runs.sort(key=lambda b: b.get("repetition_index", 0))

    @staticmethod
    def key(run_name):
        """The benchmark's name and arguments, without the timing options."""
        return "/".join(p for p in run_name.split("/") if p != "manual_time" and not p.startswith(("iterations:",
                                                                                                      "min_time:",
                                                                                                      "repeats:")))

    def values(self, name, field):
        """One figure of every repetition, times in microseconds."""
        out = []
        for b in self.runs.get(name, []):
            if field not in b:
                continue
            v = float(b[field])
            if field in ("real_time", "cpu_time"):
                v *= UNIT_TO_US.get(b.get("time_unit", "ns"), 1e-3)
            out.append(v)
        return out

    def stat(self, name, field):
        return spread(self.values(name, field))

    def repetitions(self):
        return max((len(v) for v in self.runs.values()), default=0)

    def counter(self, name, field):
        """A counter that is the same in every repetition (tiles, quads), from the first one."""
        v = self.values(name, field)
        return v[0] if v else None

    def ratio(self, top, bottom, field):
        """Ratio of the medians, and its spread by resampling the repetitions of both."""
        a, b = self.values(top, field), self.values(bottom, field)
        if not a or not b or statistics.median(b) <= 0:
            return None, None
        return statistics.median(a) / statistics.median(b), bootstrap_ratio(a, b)


# ---- formatting ----------------------------------------------------------------------------

def us(v):
    if v is None:
        return "n/a"
    if v < 1.0:
        return f"{v * 1000.0:.1f} ns"
    if v >= 1000.0:
        return f"{v / 1000.0:.2f} ms"
    if v >= 100.0:
        return f"{v:.0f} µs"
    if v >= 10.0:
        return f"{v:.1f} µs"
    return f"{v:.2f} µs"


def ms(v):
    return "n/a" if v is None else (f"{v:.0f} ms" if v >= 100 else f"{v:.1f} ms")


def mb(v):
    return "n/a" if v is None else f"{v:.1f} MB"


def mib(v):
    return "n/a" if v is None else f"{v:.1f} MiB"


def pct(v):
    return "n/a" if v is None else f"{v:.2f} %"


def per_s(v):
    return "n/a" if v is None else f"{v:.1f}/s"


def times(v):
    return "n/a" if v is None else f"{v:.2f}×"


def percent_apart(ratio):
    return "n/a" if ratio is None else f"{100.0 * (ratio - 1.0):+.1f} %"


def span(s, fmt):
    """'IQR a–b, range c–d' of a spread."""
    if s is None:
        return "n/a"
    if s.get("n", s.get("runs", 0)) < 2:
        return "one run"
    if s.get("kind") == "bootstrap":
        return f"bootstrap IQR {fmt(s['q1'])} – {fmt(s['q3'])}; 95 % {fmt(s['min'])} – {fmt(s['max'])}"
    return f"IQR {fmt(s['q1'])} – {fmt(s['q3'])}; range {fmt(s['min'])} – {fmt(s['max'])}"


class Row:
    def __init__(self, what, budget, figure, spread_text, verdict, note=""):
        self.what, self.budget, self.figure, self.spread, self.verdict, self.note = (what, budget, figure, spread_text,
                                                                                    verdict, note)


def verdict(ok):
    if ok is None:
        return "NO FIGURE"
    return "PASS" if ok else "MISS"


# ---- the machine ---------------------------------------------------------------------------

def read_load(results):
    loads = {}
    try:
        for line in (results / "load.txt").read_text().splitlines():
            name, _, rest = line.partition(":")
            parts = rest.split()
            if len(parts) >= 3:
                loads[name.strip()] = tuple(float(p) for p in parts[:3])
    except (OSError, ValueError):
        pass
    return loads


def command_line(args):
    try:
        return subprocess.run(args, capture_output=True, text=True, timeout=10).stdout.strip()
    except (OSError, subprocess.SubprocessError):
        return ""


def machine(build, context):
    info = {"cores": os.cpu_count(), "kernel": platform.release(), "cpu": "", "family": "", "hypervisor": ""}
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            name, _, value = line.partition(":")
            name, value = name.strip(), value.strip()
            if name == "model name" and not info["cpu"]:
                info["cpu"] = value
            elif name == "cpu family" and not info["family"]:
                info["family"] = value
            elif name == "model" and "model_number" not in info:
                info["model_number"] = value
    except OSError:
        pass
    lscpu = command_line(["lscpu"])
    match = re.search(r"Hypervisor vendor:\s*(.+)", lscpu)
    info["hypervisor"] = match.group(1).strip() if match else ""
    caches = []
    for c in context.get("caches", []):
        if c.get("type") == "Instruction":
            continue
        size = c.get("size", 0) // 1024
        text = f"L{c.get('level')} {size // 1024} MiB" if size >= 4096 else f"L{c.get('level')} {size} KiB"
        sharing = c.get("num_sharing", 0)
        caches.append(text + (f" shared by {sharing}" if sharing > 1 else " per core"))
    info["caches"] = ", ".join(caches)
    info["mhz"] = context.get("mhz_per_cpu")
    info["benchmark_build"] = context.get("library_build_type", "")
    compiler, flags, build_type = "", "", ""
    try:
        cache = (Path(build) / "CMakeCache.txt").read_text()
        m = re.search(r"^CMAKE_CXX_COMPILER:\w+=(.+)$", cache, re.M)
        compiler = m.group(1).strip() if m else ""
        m = re.search(r"^CMAKE_BUILD_TYPE:\w+=(.*)$", cache, re.M)
        build_type = m.group(1).strip() if m else ""
        m = re.search(r"^CMAKE_CXX_FLAGS_RELWITHDEBINFO:\w+=(.*)$", cache, re.M)
        flags = m.group(1).strip() if m else ""
    except OSError:
        pass
    version = command_line([compiler, "--version"]).splitlines() if compiler else []
    info["compiler"] = (f"{version[0]} (`{os.path.realpath(compiler)}`)" if version else compiler)
    info["build_type"] = build_type
    info["flags"] = flags
    info["sdl"] = command_line(["pkg-config", "--modversion", "sdl2"])
    info["os"] = ""
    try:
        m = re.search(r'^PRETTY_NAME="?([^"\n]+)', Path("/etc/os-release").read_text(), re.M)
        info["os"] = m.group(1) if m else ""
    except OSError:
        pass
    info["commit"] = command_line(["git", "-C", str(ROOT), "rev-parse", "--short", "HEAD"])
    info["dirty"] = bool(command_line(["git", "-C", str(ROOT), "status", "--porcelain", "--untracked-files=no"]))
    return info


# ---- the report ----------------------------------------------------------------------------

class Report:
    def __init__(self, results, build):
        self.results = Path(results)
        self.build = build
        self.render = Bench(self.results / "render.json")
        self.board = Bench(self.results / "board.json")
        self.play = Bench(self.results / "play_frame.json")
        self.banner = Bench(self.results / "banner.json")
        self.others = [(name, Bench(self.results / f"{name}.json")) for name in ("physics", "tween", "storage")]
        self.startup = self.read_json("startup.json")
        self.solver = self.read_json("solver.json")
        self.idle = self.read_json("idle.json")
        self.web = self.read_json("web.json")
        self.loads = read_load(self.results)
        self.machine = machine(build, self.render.context or self.board.context)
        self.rows = []
        self.collect()

    def read_json(self, name):
        try:
            return json.loads((self.results / name).read_text())
        except (OSError, ValueError) as error:
            print(f"report: {self.results / name}: {error}", file=sys.stderr)
            return {}

    # -- the budget rows --

    # Where the budget rows come from, in the table's order: each name is a method that appends its
    # rows to self.rows (a Row per budget). A new measurement adds a method here and, for its own
    # explanation, a section to SECTIONS; the results it reads are loaded in __init__.
    ROW_SOURCES = ("render_rows", "play_rows", "board_rows", "startup_rows", "idle_rows", "solver_rows",
                   "banner_rows", "web_rows")
    SECTIONS = ("render_section", "board_section", "play_section", "startup_section", "idle_section",
                "solver_section", "banner_section", "web_section", "other_section")

    def collect(self):
        for source in self.ROW_SOURCES:
            getattr(self, source)()

    def render_rows(self):
        r = self.render
        s = r.stat("BM_HeadlessFrame", "cpu_p50_us")
        self.rows.append(Row("Engine frame, 500 sprites + 50 UI, headless (median frame, CPU)", "≤ 1 ms",
                             us(s and s["median"]), span(s, us), verdict(s and s["median"] <= FRAME_BUDGET_US)))
        s = r.stat("BM_SoftwareSideBySide", "ratio")
        self.render_ratio = s
        self.rows.append(Row("Same scene, software renderer 540×960: ours / bare SDL loop, side by side",
                             "≤ 1.25×", times(s and s["median"]), span(s, times),
                             verdict(s and s["median"] <= RENDER_RATIO_BUDGET)))

    def play_rows(self):
        p = self.play
        s = p.stat(PLAYING, "cpu_p50_us")
        level = p.counter(PLAYING, "level") or p.counter("BM_PlayFrame_Idle", "level")
        tiles = p.counter(PLAYING, "tiles") or p.counter("BM_PlayFrame_Idle", "tiles")
        self.play_level = (int(level) if level else None, int(tiles) if tiles else None)
        where = f"level {self.play_level[0]}, {self.play_level[1]} tiles" if level else "largest level"
        self.rows.append(Row(f"Play-scene frame while playing, {where}, headless (median frame, CPU)", "≤ 1 ms",
                             us(s and s["median"]), span(s, us), verdict(s and s["median"] <= FRAME_BUDGET_US)))
        s = p.stat("BM_PlayFrame_Idle", "cpu_p50_us")
        self.rows.append(Row(f"Play-scene frame idle, {where}, headless (median frame, CPU)", "≤ 1 ms",
                             us(s and s["median"]), span(s, us), verdict(s and s["median"] <= FRAME_BUDGET_US)))

    def board_rows(self):
        b = self.board
        s = b.stat("BM_UpdateLayers_LargestShipped", "cpu_time")
        lv, lt = b.counter("BM_UpdateLayers_LargestShipped", "level"), b.counter("BM_UpdateLayers_LargestShipped",
                                                                               "tiles")
        share = f"{100.0 * s['median'] / FRAME_BUDGET_US:.0f} % of a 1 ms frame" if s else ""
        self.rows.append(Row(f"`Board::UpdateLayers`, level {int(lv) if lv else '?'} ({int(lt) if lt else '?'} tiles)",
                             "none (runs in the landing frame)", us(s and s["median"]), span(s, us), "—", share))
        small, large = (f"BM_UpdateLayers_Synthetic/{n}" for n in GROWTH_SIZES)
        growth, pairs = b.ratio(large, small, "cpu_time")
        self.growth = (growth, pairs)
        exponent = math.log(growth) / math.log(GROWTH_SIZES[1] / GROWTH_SIZES[0]) if growth else None
        linear = GROWTH_SIZES[1] / GROWTH_SIZES[0]
        note = (f"N^{exponent:.2f}; linear would be {linear:.0f}×, quadratic {GROWTH_BUDGET:.0f}×"
                if exponent is not None else "")
        self.rows.append(Row(f"`UpdateLayers` growth {GROWTH_SIZES[0]} → {GROWTH_SIZES[1]} tiles",
                             f"≤ {GROWTH_BUDGET:.0f}× (quadratic; our bound)", times(growth), span(pairs, times),
                             verdict(growth and growth <= GROWTH_BUDGET), note))

    def startup_rows(self):
        st = self.startup.get("startup_ms", {})
        for mode, label in (("headless", "headless"), ("window", "SDL window, offscreen driver")):
            s = st.get(mode, {}).get("external")
            inside = st.get(mode, {}).get("in_process")
            note = f"{ms(inside['median'])} of it inside the program" if inside else ""
            self.rows.append(Row(f"Process start to first drawn splash frame, {label}", "≤ 300 ms",
                                 ms(s and s["median"]), span(s, ms), verdict(s and s["median"] <= START_BUDGET_MS),
                                 note))
        rss = self.startup.get("peak_rss_mb", {})
        big = self.startup.get("largest_level", {})
        for mode, label in (("headless", "headless"), ("window", "SDL window, offscreen driver")):
            s = rss.get(mode)
            note = f"{s['runs']} play{'s' if s['runs'] != 1 else ''}, {s['cleared']} cleared" if s else ""
            self.rows.append(Row(f"Peak resident memory playing level {big.get('level', '?')}, {label}", "≤ 120 MB",
                                 mb(s and s["median"]), span(s, mb), verdict(s and s["median"] <= RSS_BUDGET_MB),
                                 note))

    def solver_rows(self):
        sv = self.solver.get("ms")
        note = (f"{self.solver['deals']} deals: won {self.solver['outcomes']['won']}, "
                f"undecided {self.solver['outcomes']['undecided']}" if sv else "")
        self.rows.append(Row(f"Solver decision time, a deal of level {self.solver.get('level', '?')}", "≤ 100 ms",
                             ms(sv and sv["median"]), span(sv, ms), verdict(sv and sv["median"] <= SOLVER_BUDGET_MS),
                             note))

    def idle_figure(self, program, field):
        f = self.idle.get("figures", {}).get(program, {}).get(field)
        return f

    def peers_note(self, field, fmt, where="at its board"):
        parts = []
        for peer in self.idle.get("peers", []):
            f = self.idle_figure(peer, field)
            parts.append(f"{peer} {fmt(f['median']) if f else 'n/a'}")
        for peer in self.idle.get("absent_peers", []):
            parts.append(f"{peer} not installed")
        return ("; ".join(parts) + (f" ({where})" if parts and where else "")) if parts else ""

    def idle_rows(self):
        level = self.idle.get("largest_level", {}).get("level", "?")
        rows = (("lumiq menu", "rest_cpu_percent", "Idle CPU at the main menu, nothing moving, real X window",
                 "at their boards"),
                ("lumiq level", "rest_cpu_percent", f"Idle CPU in level {level}, nothing moving, real X window",
                 "at their boards"),
                ("lumiq menu", "minimized_cpu_percent", "CPU minimized, real X window", "minimized"))
        for program, field, what, where in rows:
            s = self.idle_figure(program, field)
            self.rows.append(Row(what, f"≤ {IDLE_CPU_BUDGET} % of a core", pct(s and s["median"]), span(s, pct),
                                 verdict(s and s["median"] <= IDLE_CPU_BUDGET),
                                 self.peers_note(field, pct, where)))
        s = self.idle_figure("lumiq banner", "rest_cpu_percent")
        wake = self.idle_figure("lumiq banner", "rest_wakeups_per_s")
        if s:
            self.rows.append(Row("CPU at the main menu with the banner rotating (a fade every 5 s), real X window",
                                 "none (it moves)", pct(s["median"]), span(s, pct), "—",
                                 (f"{per_s(wake['median'])} wake-ups; " if wake else "")
                                 + "the fades are drawn by SDL's software renderer here"))
        rest, hidden = self.idle_figure("lumiq level", "rest_wakeups_per_s"), self.idle_figure("lumiq menu",
                                                                                              "minimized_wakeups_per_s")
        worst = max((x for x in (rest, hidden) if x), key=lambda x: x["median"], default=None)
        note = (f"level at rest {per_s(rest['median'])}, minimized {per_s(hidden['median'])}; "
                if rest and hidden else "") + self.peers_note("rest_wakeups_per_s", per_s)
        self.rows.append(Row(f"Wake-ups when nothing moves (level {level} at rest, minimized), real X window",
                             f"≤ {WAKEUP_BUDGET:.0f}/s", per_s(worst and worst["median"]), span(worst, per_s),
                             verdict(worst and worst["median"] <= WAKEUP_BUDGET), note))
        s = self.idle_figure("lumiq menu", "peak_rss_mb")
        self.rows.append(Row("Peak resident memory at the main menu, real X window", f"≤ {WINDOW_RSS_BUDGET:.0f} MiB",
                             mib(s and s["median"]), span(s, mib), verdict(s and s["median"] <= WINDOW_RSS_BUDGET),
                             self.peers_note("peak_rss_mb", mib)))
        play = self.idle.get("play") or {}
        rss = play.get("peak_rss_mb")
        self.rows.append(Row(f"Peak resident memory playing level {level}, real X window",
                             f"≤ {WINDOW_RSS_BUDGET:.0f} MiB", mib(rss), "one play" if rss else "n/a",
                             verdict(rss and rss <= WINDOW_RSS_BUDGET),
                             "cleared" if play.get("cleared") else ("not cleared" if play else "")))
        p99 = play.get("p99_ms")
        self.rows.append(Row(f"Present intervals playing level {level}, real X window: 99th percentile",
                             f"≤ {PRESENT_P99_BUDGET_MS:.0f} ms", ms(p99),
                             f"median {ms(play.get('p50_ms'))}; {len(play.get('intervals_ms', []))} intervals"
                             if p99 else "n/a", verdict(p99 and p99 <= PRESENT_P99_BUDGET_MS),
                             self.renderer_note(play)))
        over = play.get("over_33_ms")
        self.rows.append(Row(f"Present intervals over {LONG_FRAME_MS:.0f} ms playing, outside scene loads",
                             "none", "n/a" if over is None else str(over),
                             f"longest {ms(play.get('max_ms'))}" if over is not None else "n/a",
                             verdict(None if over is None else over == 0)))
        s = self.idle.get("start_ms")
        self.rows.append(Row("Process start to the first splash frame on screen, real X window",
                             f"≤ {WINDOW_START_BUDGET_MS:.0f} ms", ms(s and s["median"]), span(s, ms),
                             verdict(s and s["median"] <= WINDOW_START_BUDGET_MS),
                             "window shown once its first frame is drawn"))

    @staticmethod
    def renderer_note(play):
        line = play.get("renderer", "")
        if not line:
            return ""
        kind = "SDL's software renderer" if "software renderer" in line else "OpenGL"
        return kind + (", vsync" if "vsync" in line else ", no vsync (frame cap)")

    def banner_rows(self):
        s = self.banner.stat("BM_MainMenuFrame_BannerToggled", "ratio")
        self.rows.append(Row("Main menu frame, banner rotating vs hidden, alternating in one loop (median frames)",
                             "≤ 5 % apart", percent_apart(s and s["median"]), span(s, percent_apart),
                             verdict(s and abs(s["median"] - 1.0) <= BANNER_BUDGET)))

    def web_rows(self):
        wb = self.web
        level = wb.get("level", "?")
        visit = wb.get("firstVisitBytes")
        self.rows.append(Row("The page: what a first visit downloads, compressed", "≤ 3 MB",
                             f"{visit / 1e6:.2f} MB" if visit else "n/a", "median of the first visits" if visit else "n/a",
                             verdict(visit and visit <= WEB_DOWNLOAD_BUDGET_BYTES)))
        first = wb.get("firstFrameMs")
        spread = wb.get("firstFrameSpreadMs")
        self.rows.append(Row("The page: open to the first drawn frame, headless Chromium as a phone", "≤ 1.5 s",
                             ms(first), f"range {ms(spread[0])} – {ms(spread[1])}" if spread else "n/a",
                             verdict(first and first <= WEB_FIRST_FRAME_BUDGET_MS)))
        med = wb.get("frameScriptMedianMs")
        self.rows.append(Row(f"The page: script time per frame playing level {level} (median)", "≤ 2 ms", ms(med),
                             f"99th percentile {ms(wb.get('frameScriptP99Ms'))}, largest {ms(wb.get('frameScriptMaxMs'))}"
                             if med is not None else "n/a", verdict(None if med is None else med <= WEB_FRAME_BUDGET_MS)))
        over = wb.get("framesOver16_7ms")
        self.rows.append(Row("The page: frames over 16.7 ms of script while playing", "none",
                             "n/a" if over is None else str(over),
                             f"of {wb.get('playFrames')} frames" if over is not None else "n/a",
                             verdict(None if over is None else over == 0)))
        idle = wb.get("idleFramesPer10s")
        busy = wb.get("idleBusyPercent")
        self.rows.append(Row(f"The page: frames drawn in 10 s at rest on level {level}", "none (or ≤ 1 % busy)",
                             "n/a" if idle is None else str(idle),
                             f"main thread busy {busy:.1f} %" if busy is not None else "n/a",
                             verdict(None if idle is None else (idle == 0 or (busy is not None and busy <= 1.0)))))

    def web_section(self, w):
        if not self.web:
            return
        w("## The page in a browser\n")
        w("`bench/web/page_bench.mjs` on the site `tools/web.sh --build-only` writes to `build/web/site`, served by "
          "`web/serve.mjs` on the loopback address with brotli as a host would send it, in Debian's Chromium "
          "(headless) emulating a phone: 412 × 915 CSS pixels at a device pixel ratio of 2.625. First visits run "
          "in fresh browser profiles (no cache, no service worker, no saved data): the bytes are what the server "
          "sent until the service worker has its copy and the network is quiet, the first frame is the time from "
          "navigation start to the game's first drawn frame. Then the largest level is opened through the page's "
          "own data folder, left at rest for 10 s (frames counted, and Chromium's main-thread task time), and "
          "played for 60 s by taps as a casual player makes them; the script time of a frame is the game's "
          "`World::Step` (which draws), timed inside the page.\n")

    # -- console --

    def print_table(self):
        m = self.machine
        print()
        print(f"Lumiq performance budgets — {m['cores']} cores, {m['cpu']}, load average "
              f"{self.load_text('before')} before, {self.load_text('after')} after")
        width = max(len(r.what) for r in self.rows)
        for r in self.rows:
            what = r.what.replace("`", "")
            print(f"  {what:{width}s}  {r.figure:>10s}  {r.budget:<34s} {r.verdict:<5s}  {r.spread}"
                  + (f"  [{r.note}]" if r.note else ""))
        missed = sum(1 for r in self.rows if r.verdict == "MISS")
        unmeasured = sum(1 for r in self.rows if r.verdict == "NO FIGURE")
        if missed or unmeasured:
            print(f"\n{missed} budget(s) missed, {unmeasured} without a figure.")
        else:
            print("\nEvery budget met.")

    def run_date(self):
        """When the benchmarks ran (Google Benchmark's own stamp), else now."""
        stamp = self.render.context.get("date") or self.board.context.get("date")
        try:
            when = datetime.datetime.fromisoformat(stamp) if stamp else datetime.datetime.now().astimezone()
        except ValueError:
            when = datetime.datetime.now().astimezone()
        return when.strftime("%Y-%m-%d %H:%M UTC%z")

    def load_text(self, name):
        v = self.loads.get(name)
        return " / ".join(f"{x:.2f}" for x in v) if v else "n/a"

    # -- Markdown --

    def markdown(self):
        out = []
        w = out.append
        m = self.machine
        now = self.run_date()
        w("# Performance\n")
        w("Every speed and memory budget of the game with its measured figure and a verdict, and where the "
          "time goes. This page is written by `tools/bench.sh` from one run (the figures below are "
          f"from the run of {now}); the explanatory sections are ours and were checked against profiles of "
          "the same code. Figures are medians over repetitions; on a shared machine the ratios (against "
          "the budget, between two benchmarks, between sizes) are the figures to compare across machines, "
          "the microseconds only hold for this one.\n")

        w("## Machine and method\n")
        cpu = m["cpu"] + (f" (family {m['family']}, model {m.get('model_number', '?')})" if m["family"] else "")
        w(f"- {m['cores']} cores, {cpu}" + (f", {m['mhz']} MHz" if m.get("mhz") else "")
          + (f"; {m['caches']}" if m["caches"] else "") + (f"; a {m['hypervisor']} virtual machine"
                                                           if m["hypervisor"] else "") + ".")
        w(f"- {m['os']}, Linux {m['kernel']}; {m['compiler']}; SDL {m['sdl'] or '?'}.")
        w(f"- Build: `{m['build_type']}` ({m['flags']}) in `build/bench`, commit {m['commit'] or '?'}"
          + (" with uncommitted changes" if m["dirty"] else "") + ". Google Benchmark reports its library as a "
          f"{m['benchmark_build'] or '?'} build; that is the harness, not our code.")
        w(f"- Load average (1 / 5 / 15 min): {self.load_text('before build')} before the build, "
          f"{self.load_text('before')} before the measurements (build work of ours still counts in the 1-minute "
          "figure), "
          f"{self.load_text('after')} after them. The machine is shared: other builds and tests ran meanwhile.")
        reps = ", ".join(f"{name} {n}" for name, n in (("render", self.render.repetitions()),
                                                        ("board", self.board.repetitions()),
                                                        ("play frame", self.play.repetitions()),
                                                        ("banner", self.banner.repetitions())) if n)
        w(f"- Benchmarks run with `--benchmark_repetitions` ({reps}) and "
          "`--benchmark_enable_random_interleaving`, so the repetitions of benchmarks compared with each other "
          "alternate in one process and a change of load falls on both; the software renderer's pair also runs "
          "a frame of each in turn in one loop. Frame benchmarks time every frame "
          "(`bench/FrameSamples.h`) and report the median frame of each repetition: a frame the machine "
          "descheduled moves a repetition's mean but not its median frame. CPU figures are this thread's CPU "
          "time per frame.")
        w("- Spread: the interquartile range (IQR) and the extremes over the repetitions, runs or deals. A ratio "
          "of two benchmarks is the ratio of their medians; its spread comes from resampling the repetitions of "
          f"both ({BOOTSTRAP_ROUNDS} rounds): the IQR and the 95 % interval of the resampled ratio. The software "
          "renderer's ratio is taken within each repetition (both in one loop), its spread over the repetitions.")
        w("- Start-up and memory: `tools/measure_startup.py`, the banner list and its six pictures served on the "
          "loopback address (its window figures use SDL's offscreen driver, no display). Idle, real-window and "
          "peer figures: `tools/measure_idle.py` in Xvfb with a window manager. Solver: `bench/solver_times.py`, one `levelsolve` run per deal. The largest "
          "level is the level-list entry with the most tiles; every tool finds it itself.\n")

        w("## The budgets\n")
        w("| What | Budget | Median | Spread | Verdict | |")
        w("|---|---|---|---|---|---|")
        for r in self.rows:
            w(f"| {r.what} | {r.budget} | {r.figure} | {r.spread} | **{r.verdict}** | {r.note} |")
        misses = [r for r in self.rows if r.verdict not in ("PASS", "—")]
        if misses:
            w("\nMissed in this run: " + "; ".join(r.what.replace("`", "") for r in misses)
              + ". The sections below show where the time goes and what would make it faster.\n")
        else:
            w("\nEvery budget is met in this run.\n")
        w("`UpdateLayers` has no budget of its own: it runs in the frame in which a tile lands, which the "
          "play-frame budget covers. For its growth we hold it to the quadratic bound: the covering rule "
          "compares every pair of tiles, so 16 times the work for 4 times the tiles is what the rule itself "
          "costs; growing faster would mean work per pair beyond the pair test.\n")

        for section in self.SECTIONS:
            getattr(self, section)(w)
        w("## Reproducing\n")
        w("```")
        w("tools/bench.sh            # configure, build build/bench, run everything, write this page (~10 min)")
        w("tools/bench.sh --quick    # fewer repetitions; writes build/bench/results/performance.md instead")
        w("```\n")
        w("The raw results stay in `build/bench/results/` (Google Benchmark JSON with every repetition, the "
          "start-up and solver JSON, the load averages); `bench/report.py build/bench/results` prints the "
          "table again and rewrites the page from them. Each benchmark also runs on its own, e.g. "
          "`build/bench/bench/play_frame_bench --benchmark_repetitions=9`; the frame benchmarks' median frame "
          "is the counter `p50_us` (`cpu_p50_us` for CPU time), not the \"Time\" column (the mean).")
        return "\n".join(out) + "\n"

    def render_section(self, w):
        r = self.render
        w("## Engine frame and the bare SDL loop\n")
        w("`bench/render_bench.cpp`: 250 tiles, each a face sprite with an emoji picture above it (500 sprites in "
          "three layers, every fifth tile bobbing), under a HUD of 44 images and 6 texts. The headless frame is "
          "the engine's update plus the draw submission, without a rasterizer; the software frames draw the same "
          "scene with SDL's software renderer into a 540 × 960 window (offscreen driver). The bare loop draws the "
          "same textured quads, taken from the engine's own frame, with `SDL_RenderCopyExF`, one texture per "
          "picture, into the same kind of window surface.\n")
        w("| Frame | Median frame | Spread | Mean frame | Quads | Texture switches |")
        w("|---|---|---|---|---|---|")
        for name, label, field in (("BM_HeadlessFrame", "Engine, headless (CPU)", "cpu_p50_us"),
                                   ("BM_SoftwareEngineFrame", "Engine, software renderer, on its own", "p50_us"),
                                   ("BM_SoftwareBareLoop", "Bare SDL loop, software renderer, on its own", "p50_us")):
            s = r.stat(name, field)
            mean = r.stat(name, "real_time")
            tex = r.counter(name, "textureChanges")
            w(f"| {label} | {us(s and s['median'])} | {span(s, us)} | {us(mean and mean['median'])} | "
              f"{int(r.counter(name, 'quads') or 0)} | {int(tex) if tex is not None else '—'} |")
        side = self.render_ratio
        separate, _ = r.ratio("BM_SoftwareEngineFrame", "BM_SoftwareBareLoop", "p50_us")
        ours, plain = r.stat("BM_SoftwareSideBySide", "ours_p50_us"), r.stat("BM_SoftwareSideBySide", "bare_p50_us")
        w("")
        if side and ours and plain:
            w(f"Side by side (`BM_SoftwareSideBySide`: one frame of each in turn, so both see the same load) our "
              f"median frame is {us(ours['median'])} against the bare loop's {us(plain['median'])}: the ratio "
              f"of each repetition's two median frames is {side['median']:.3f} (spread {span(side, times)}; "
              "budget 1.25)."
              + (f" From the two separate benchmarks, whose repetitions ran at different moments, the ratio is "
                 f"{separate:.2f}, which shows how much the machine's load moved between them rather than a "
                 "difference in the code." if separate else ""))
            w("")
            w("Nearly all of a software frame is SDL blending pixels, the same work in both; what ours adds is "
              "the engine frame (the headless figure) and drawing from atlas pages instead of one texture per "
              "picture. The engine keeps pictures drawn together in one atlas page and draws runs of one texture "
              "back to back, so a frame switches texture only a handful of times (the texts have textures of "
              "their own).\n")

    def board_section(self, w):
        b = self.board
        w("## Board::UpdateLayers\n")
        w("`bench/board_bench.cpp`. The boards are built by `LevelManager` with the game's own tile template "
          "(face, picture child, veil child, trigger collider), initialized and shown, in a world holding the "
          "option and theme managers as the play scene does. The synthetic boards stack 6 near-square grids in a "
          "pyramid (each layer smaller than the one below, every other layer shifted half a tile), so most tiles "
          "are covered by two to four tiles above, as on the shipped boards. `BM_CoverPairs_Plain` runs the same "
          "pair test on bare numbers (layer, x, y in a vector) over the same positions: the floor of the rule's "
          "own arithmetic. It finds the same free tiles.\n")
        w("| Board | Tiles | Free | `UpdateLayers` | Spread | Plain pair test | `UpdateLayers` / plain | "
          "Growth from 150 (`UpdateLayers` / plain / N²) |")
        w("|---|---|---|---|---|---|---|---|")
        for name, label in (("BM_UpdateLayers_LargestShipped", None), ("BM_UpdateLayers_MidPlay", None)):
            s = b.stat(name, "cpu_time")
            if s is None:
                continue
            lv = b.counter("BM_UpdateLayers_LargestShipped", "level")
            taken = b.counter(name, "taken")
            label = f"level {int(lv) if lv else '?'}" + (f", {int(taken)} tiles in the tray" if taken else "")
            w(f"| {label} | {int(b.counter(name, 'tiles') or 0)} | {int(b.counter(name, 'free') or 0)} | "
              f"{us(s['median'])} | {span(s, us)} | — | — | — |")
        base = b.stat(f"BM_UpdateLayers_Synthetic/{GROWTH_SIZES[0]}", "cpu_time")
        base_plain = b.stat(f"BM_CoverPairs_Plain/{GROWTH_SIZES[0]}", "cpu_time")
        for n in (150, 300, 450, 600):
            s = b.stat(f"BM_UpdateLayers_Synthetic/{n}", "cpu_time")
            p = b.stat(f"BM_CoverPairs_Plain/{n}", "cpu_time")
            if s is None:
                continue
            plain = p["median"] if p else None
            growth = (f"{s['median'] / base['median']:.1f} / {plain / base_plain['median']:.1f} / {(n / 150) ** 2:.0f}"
                      if base and plain and base_plain else "—")
            w(f"| synthetic | {n} | {int(b.counter(f'BM_UpdateLayers_Synthetic/{n}', 'free') or 0)} | {us(s['median'])} | "
              f"{span(s, us)} | {us(plain)} | {s['median'] / plain:.1f} | {growth} |" if plain else
              f"| synthetic | {n} | — | {us(s['median'])} | {span(s, us)} | — | — | — |")
        fit = b.aggregates.get("BM_UpdateLayers_Synthetic", {}).get("BigO")
        rms = b.aggregates.get("BM_UpdateLayers_Synthetic", {}).get("RMS")
        plain_fit = b.aggregates.get("BM_CoverPairs_Plain", {}).get("BigO")
        plain_rms = b.aggregates.get("BM_CoverPairs_Plain", {}).get("RMS")
        growth, pairs = self.growth
        w("")
        if growth:
            exponent = math.log(growth) / math.log(GROWTH_SIZES[1] / GROWTH_SIZES[0])
            kind = ("close to linear" if exponent < 1.25 else "between linear and quadratic" if exponent < 1.9
                    else "close to quadratic" if exponent <= 2.1 else "faster than quadratic")
            w(f"From {GROWTH_SIZES[0]} to {GROWTH_SIZES[1]} tiles the call grows {growth:.1f} times for 4 times the "
              f"tiles (spread {span(pairs, times)}): N^{exponent:.2f}, {kind} (linear would be 4 times, quadratic "
              "16). " + (f"Google Benchmark's quadratic fit: {fit['cpu_coefficient']:.2f} ns · N² with "
                         f"{100.0 * rms['rms']:.0f} % RMS error (a large per-tile term rides on the pair test)"
                         + (f"; the plain pair test {plain_fit['cpu_coefficient']:.2f} ns · N² with "
                            f"{100.0 * plain_rms['rms']:.0f} %" if plain_fit and plain_rms else "") + ". "
                         if fit and rms else "") + "\n")
        w("Since the play model keeps the covering up move by move (a take or an undo updates only the tiles "
          "the moved one lies on), `UpdateLayers` no longer runs the pair test: it shows the model's state. "
          "Where its time goes (perf, 600 tiles, shares of the call; profile taken on this code when this "
          "page's text was written):")
        w("- about 40 % is finding components: `dynamic_cast` in the component lookups (`GetComponent` of the "
          "tile's renderers and layer) and the `strcmp` GCC's `dynamic_cast` does on every failing cast;")
        w("- about 30 % is the draw orders: `Tile::UpdateDefaultSortOrder` / `UpdateSortOrder` and "
          "`SpriteRenderer::SetSortingOrder` for the face, the picture and the veil of every tile;")
        w("- about 15 % is resolving `Ref`s through the object table (`ObjectTable::Resolve`, `Object::IsAlive`);")
        w("- about 13 % is `Tile::LayoutPosition` (a sine and cosine per tile for the layer's rotation).\n")
        w("What would make it faster (not needed for any budget): keep each tile's renderers in `Ref`s set at "
          "`Init`, set a draw order only when it changes, and skip the rotation when the layer is not rotated.\n")
        model = (("BM_TakeAndUndo_MidPlay", "A take and its undo in the play model, middle of the largest level"),
                 ("BM_OpenLevel", "Opening the largest level: the board built from its file and dealt"),
                 ("BM_FairDealCheck", "The fair-deal check on a fresh deal of it (the solver, within its budget)"))
        if any(b.stat(name, "cpu_time") for name, _ in model):
            w("### The play model\n")
            w("| What | CPU time | Spread |")
            w("|---|---|---|")
            for name, label in model:
                s = b.stat(name, "cpu_time")
                w(f"| {label} | {us(s and s['median'])} | {span(s, us)} |")
            opening, check = b.stat("BM_OpenLevel", "cpu_time"), b.stat("BM_FairDealCheck", "cpu_time")
            states = b.counter("BM_FairDealCheck", "states_per_check")
            w("")
            if opening and check:
                w(f"The fair-deal check is {100.0 * check['median'] / (opening['median'] + check['median']):.0f} % "
                  "of a level's opening (it runs once, behind the scene's cover)"
                  + (f"; it visits {states:.0f} states a check on the median" if states else "") + ". "
                  "`tools/levelsolve/opening_shares.py` gives the same share over every shipped level and how "
                  "many first deals are dealt again.\n")
        w("Note for harnesses: without a `ThemeManager` in the world, `ThemeManager::Instance()` searches every "
          "object each time a veil is shown, and without a `PlayController`, `Board::Init` searches per tile "
          "while dealing; in the game both exist (the benchmark adds the managers for that reason).\n")

    def play_section(self, w):
        p = self.play
        level, tiles = self.play_level
        w("## A frame of the play scene\n")
        w(f"`bench/play_frame_bench.cpp`. The game's own scenes in the headless world: the splash scene builds the "
          f"persistent managers, the main menu is reached, the largest level (level {level}, {tiles} tiles) is "
          "selected and \"PlayScene\" is loaded; the measurement starts once its layers have popped in. The deal "
          "is fixed (`ArrayControl::Seed(7)`).\n")
        w("- `BM_PlayFrame_Idle`: the board on screen, nothing touched"
          + (f" ({int(p.counter('BM_PlayFrame_Idle', 'objects') or 0)} objects, "
             f"{int(p.counter('BM_PlayFrame_Idle', 'quads') or 0)} quads in its picture; at rest the picture is "
             "collected and found unchanged, and nothing is submitted)." if p.runs else "."))
        taps = p.stat(PLAYING, "taps")
        restarts = p.stat(PLAYING, "restarts")
        w("- `BM_PlayFrame_Playing`: 6000 frames (100 s of game time). A scripted player takes a free tile every "
          "0.4 s (press in one frame, release in the next), preferring tiles that complete or extend a tray "
          "pattern, declines video offers and starts the level again 4 s after it ends"
          + (f"; in those 100 s it makes {taps['median']:.0f} taps and starts over {restarts['median']:.0f} times "
             "(each start builds a new board behind the cover)" if taps and restarts else "")
          + ". \"Handover\" frames are those in which a touch ends on a tile: the play model takes the tile, the "
          "tile starts its flight and a haptic pulse is requested; the snapshot of the new state is handed to "
          "the writer thread (`/1`, as a windowed game does) or written in that frame (`/0`, as headless runs "
          "do), atomically and flushed to the disk either way.\n")
        w("| Frame (headless) | Median over repetitions | Spread |")
        w("|---|---|---|")
        rows = (("BM_PlayFrame_Idle", "cpu_p50_us", "Idle, median frame, CPU"),
                ("BM_PlayFrame_Idle", "p50_us", "Idle, median frame, wall"),
                (PLAYING, "cpu_p50_us", "Playing, median frame, CPU"),
                (PLAYING, "p50_us", "Playing, median frame, wall"),
                (PLAYING, "p90_us", "Playing, 90th percentile, wall"),
                (PLAYING, "p99_us", "Playing, 99th percentile, wall"),
                (PLAYING, "cpu_p99_us", "Playing, 99th percentile, CPU"),
                (PLAYING, "max_us", "Playing, slowest frame, wall"),
                (PLAYING, "handover_p50_us", "Handover frames, median, wall"),
                (PLAYING, "handover_cpu_p50_us", "Handover frames, median, CPU"),
                (PLAYING, "other_p99_us", "Frames other than handovers, 99th percentile, wall"),
                (PLAYING_INLINE, "p50_us", "Snapshot in the tap frame: playing, median frame, wall"),
                (PLAYING_INLINE, "handover_p50_us", "Snapshot in the tap frame: handover frames, median, wall"),
                (PLAYING_INLINE, "handover_max_us", "Snapshot in the tap frame: slowest handover frame, wall"),
                (PLAYING, "handover_max_us", "Slowest handover frame, wall"))
        for name, field, label in rows:
            s = p.stat(name, field)
            w(f"| {label} | {us(s and s['median'])} | {span(s, us)} |")
        idle, playing = p.stat("BM_PlayFrame_Idle", "cpu_p50_us"), p.stat(PLAYING, "cpu_p50_us")
        hw, hc = p.stat(PLAYING, "handover_p50_us"), p.stat(PLAYING,
                                                                           "handover_cpu_p50_us")
        w("")
        if idle and playing:
            w(f"The median playing frame is {100.0 * playing['median'] / FRAME_BUDGET_US:.0f} % of its budget and "
              f"{playing['median'] / idle['median']:.2f} times the idle one."
              + (f" A handover frame's wall time is {hw['median'] / hc['median']:.1f} times its CPU time "
                 "(the writer thread's disk waits are not the frame's)." if hw and hc and hc["median"] > 0 else "")
              + " Among the other frames are those that load the play scene again after a level ends (a new "
                "board built and dealt), the game-over tumble and the break effects, which step Box2D with up to "
                "one body per tile.\n")
        w("Where the idle frame goes (perf, on the code before frames at rest stopped being drawn; collecting the "
          "picture walks the same trees): about half is drawing (some 30 % walking the canvas "
          "trees, 20 % sprites), a quarter the UI event system, a sixth component updates. Most of the canvas and "
          "event-system time is the same thing: `CanvasTree` looks up `Canvas`, `RectTransform` and `CanvasGroup` "
          "on every UI node with `dynamic_cast` on every walk (about 40 % of the frame is `dynamic_cast` and the "
          "`strcmp` it does), and `EventSystem::Process` raycasts the whole UI every frame even when the pointer "
          "has not moved and no button changed.\n")
        w("What would make it faster (engine): raycast in `EventSystem::Process` only when the pointer moved, a "
          "button or touch changed, or \"over UI\" is asked; cache the UI components per node, or give components "
          "a cheap type tag so the walks need no `dynamic_cast`. Together that is up to about half of the idle "
          "frame. The handover frame's disk waits are already off the tap frame: the snapshot goes to one "
          "writer thread (the newest snapshot wins, still written beside the old file and renamed over it); "
          "the `/0` rows show what the same frames cost with the write in the frame, on this machine's disk "
          "(on phone flash a flush can take several milliseconds).\n")
        w("Before and after the play model (not from this run: measured once, on 2026-12-25, with this "
          "benchmark built from the commit before the play model, 375482d, and from the play model, run side "
          "by side on a loaded machine, medians of 3 runs): handover frames, median wall, 1.68 ms before, "
          "0.20 ms after with the writer thread (1.52 ms with the write in the frame); median CPU 852 µs "
          "before, 204 µs after; slowest handover frame 9.45 ms with the write in the frame, 1.13 ms with the "
          "writer thread; frames other than handovers, 99th percentile, 1.36 ms before, 0.28 ms after. "
          "`Board::UpdateLayers` on level 114 (162 tiles): 84.4 µs before (each pass switched every free "
          "tile's veil and looked its renderers up), 22.0 µs after. The solver's check of a fresh deal "
          "(`BM_FairDealCheck`, 110 µs) is about a seventh of opening the largest level (`BM_OpenLevel`, "
          "652 µs).\n")

    def startup_section(self, w):
        st = self.startup.get("startup_ms", {})
        rss = self.startup.get("peak_rss_mb", {})
        big = self.startup.get("largest_level", {})
        w("## Start-up and memory\n")
        w("`tools/measure_startup.py` starts `lumiq` and stops it 0.2 s of game time after its first frame. "
          "`app/main.cpp` writes \"lumiq: first frame drawn after N ms\" once the first frame has been drawn (the "
          "splash scene is built at the end of frame 1 and drawn by it), measured with a steady clock from a time "
          "taken during the program's static initialization. The script also measures from just before it "
          "starts the process to the moment that line arrives, which adds `exec` and the dynamic loader: the "
          "budget's figure. The window mode is the SDL backend with SDL's offscreen video driver and the dummy "
          "audio driver (there is no display here), so the engine picks SDL's software renderer.\n")
        w("| Start to first drawn frame | Runs | External (budget figure) | Spread | In-process | Share of 300 ms |")
        w("|---|---|---|---|---|---|")
        for mode, label in (("headless", "Headless"), ("window", "SDL window (offscreen driver)")):
            e, i = st.get(mode, {}).get("external"), st.get(mode, {}).get("in_process")
            if e and i:
                w(f"| {label} | {e['runs']} | {ms(e['median'])} | {span(e, ms)} | {ms(i['median'])} "
                  f"({ms(i['min'])} – {ms(i['max'])}) | {100.0 * e['median'] / START_BUDGET_MS:.0f} % |")
        w("")
        w(f"| Peak resident memory, `--autoplay 1` on level {big.get('level', '?')} ({big.get('tiles', '?')} tiles, "
          f"{big.get('layers', '?')} layers) | Plays | Peak RSS | Spread | Share of 120 MB |")
        w("|---|---|---|---|---|")
        for mode, label in (("headless", "Headless, one after the other"),
                            ("window", "SDL window (offscreen driver), real time, side by side")):
            s = rss.get(mode)
            if s:
                w(f"| {label} | {s['runs']} ({s['cleared']} cleared, {s['wall_s']:.1f} s each) | {mb(s['median'])} | "
                  f"{span(s, mb)} | {100.0 * s['median'] / RSS_BUDGET_MB:.0f} % |")
        hl = st.get("headless", {})
        w("")
        if hl.get("external") and hl.get("in_process"):
            before = hl["external"]["median"] - hl["in_process"]["median"]
            w(f"About {before:.0f} ms of every start passes before the program's own clock starts (external minus "
              "in-process, headless): starting the process and the dynamic loader binding SDL2 and its image, font "
              "and mixer libraries, Box2D, and libcurl with its TLS libraries.\n")
        w("Where the window start goes (perf, on this code, the whole process up to its first frames): about a "
          "fifth is the dynamic loader, a fifth loading the sound clips while the splash scene is built "
          "(`Mix_LoadWAV`; the music loop alone is a 3.5 MB WAV), and about half the first frame: rasterizing the "
          "splash art from SVG into the atlas, its texts, and presenting. The software renderer's window surface "
          "is kept in plain memory (`SDL_HINT_FRAMEBUFFER_ACCELERATION` = 0, set in `SdlGraphics`): without it "
          "SDL 2 first tries a GPU-backed framebuffer, which on a machine without a GPU loads Mesa's software "
          "OpenGL (llvmpipe, built on libLLVM); measured before that hint went in, the window run peaked at "
          "161 MB and took 139 ms to its first frame after `main`.\n")
        w("What would make it faster: load the sound clips when first played, or stream the music instead of "
          "decoding it whole (a fifth of the window start and 3.5 MB). On a machine with a GPU the accelerated "
          "renderer is used and its driver's memory is the driver's; that case cannot be measured here.\n")

    def idle_section(self, w):
        idle = self.idle
        w("## Idle, and a real window beside gnome-mahjongg and kmahjongg\n")
        if not idle.get("figures"):
            w("No idle figures in this run.\n")
            return
        level = idle.get("largest_level", {}).get("level", "?")
        rounds = len(idle.get("rounds", []))
        w(f"`tools/measure_idle.py`: every program runs in an X server of its own (Xvfb {idle.get('screen', '')}, "
          "with the openbox window manager), all of them at once, so that each measuring window falls on all of "
          f"them alike; {rounds} rounds, each with a window of {idle.get('window_s', 0):.0f} s at rest and one "
          "minimized (xdotool), medians over the rounds. CPU is the user and system time of all of a "
          "program's threads over the window (`/proc/PID/stat`), in % of one core; wake-ups are the voluntary "
          "context switches of all its threads (each is a sleep the thread was woken from, "
          "`/proc/PID/task/*/status`); memory is the peak resident set (`VmHWM`) at the end of the window at rest. "
          "Lumiq runs three times: at the main menu without a banner list (as offline: nothing moves once the "
          "title's tile has come to rest), at the main menu with the banner list served on the loopback address "
          "(its picture, title and description fade to the next game every 5 s, as a player with a network sees "
          f"it), and in level {level} opened from the menu with Enter. The peers run "
          "under `dbus-run-session` with fresh home folders, at the board they open with.\n")
        w("| Program | At rest: CPU | At rest: wake-ups | Minimized: CPU | Minimized: wake-ups | Peak memory |")
        w("|---|---|---|---|---|---|")
        labels = {"lumiq menu": "Lumiq, main menu", "lumiq banner": "Lumiq, main menu (banner rotating)",
                  "lumiq level": f"Lumiq, level {level}"}
        for program in ["lumiq menu", "lumiq banner", "lumiq level"] + idle.get("peers", []):
            f = idle["figures"].get(program, {})
            cell = lambda key, fmt: fmt(f[key]["median"]) if f.get(key) else "n/a"  # noqa: E731
            w(f"| {labels.get(program, program)} | {cell('rest_cpu_percent', pct)} | "
              f"{cell('rest_wakeups_per_s', per_s)} | {cell('minimized_cpu_percent', pct)} | "
              f"{cell('minimized_wakeups_per_s', per_s)} | {cell('peak_rss_mb', mib)} |")
        for peer in idle.get("absent_peers", []):
            w(f"| {peer} | not installed | | | | |")
        w("")
        start = idle.get("start_ms")
        if start:
            w(f"Start to the first frame on screen: {len(idle.get('starts', []))} starts, median {ms(start['median'])} "
              f"({span(start, ms)}), from just before the process is started to the first frame presented after "
              "the window was mapped (the frame log, `LUMIQ_FRAME_LOG`, records both on the monotonic clock). The "
              "window opens hidden and is shown once its first frame, the splash with its logo, is drawn.\n")
        play = idle.get("play")
        if play:
            w(f"Playing: `--autoplay 1` on level {level} in the same kind of X server, "
              f"{play.get('wall_s', 0):.0f} s, {play.get('presents', 0)} frames presented; an interval is counted "
              "between the presents of two consecutive frames (a picture at rest presents nothing, and the wait is "
              "no interval), those ending at a frame that loads a scene or the frame after are scene loads "
              f"({len(play.get('scene_load_intervals_ms', []))}, longest "
              f"{ms(max(play.get('scene_load_intervals_ms') or [0]))}). Median interval {ms(play.get('p50_ms'))}, "
              f"99th percentile {ms(play.get('p99_ms'))}, longest {ms(play.get('max_ms'))}, "
              f"{play.get('over_33_ms', 0)} over {LONG_FRAME_MS:.0f} ms. {play.get('renderer', '')}.\n")
            intervals, shares = play.get("intervals_ms", []), play.get("drawn_shares", [])
            if intervals and len(shares) == len(intervals):
                slow = [i for i, v in enumerate(intervals) if v > PRESENT_P99_BUDGET_MS]
                whole = [i for i, share in enumerate(shares) if share >= 0.999]
                big = sum(1 for i in slow if shares[i] >= 0.25)
                whole_ms = statistics.median([intervals[i] for i in whole]) if whole else None
                load = self.idle.get("machine", {}).get("load_before") or [0.0]
                w(f"Where the long intervals come from: {len(slow)} of {len(intervals)} intervals are longer than "
                  f"{PRESENT_P99_BUDGET_MS:.0f} ms, {big} of them frames that drew a quarter of the window or more "
                  f"again. {len(whole)} frames drew the whole window (a change spread over more than half of it: "
                  f"the tray and the board at once, a fade), with a median interval of {ms(whole_ms)}: SDL's "
                  "software renderer drawing the whole board again, some 500 pictures into 540 × 960 (scaling "
                  "them nearest-pixel instead of linearly made no difference in a trial), on a machine whose load "
                  f"average was {load[0]:.1f} when the measurement began. With a GPU the renderer is OpenGL with "
                  "vsync, which this machine cannot show.\n")
        w("How the game rests (engine, on this code): a frame is collected first (the quads every renderer "
          "would submit) and drawn only when it differs from the last one drawn; with SDL's software renderer "
          "only the rectangle around what changed is drawn again and presented. The world knows when nothing "
          "will change before an outside event or its next timer (a routine's wait, a delayed call, a tween's "
          "delay) and then waits in SDL's event queue instead of running frames; the time waited counts as "
          "passed, so every timer keeps its time. Frames keep coming while a tween moves, a body is awake, a "
          "transfer is under way or game code reads the clock during a frame. A minimized or hidden window "
          "pauses the game. Where OpenGL would run on the CPU (llvmpipe, softpipe, swrast: Xvfb here) SDL's "
          "software renderer draws instead; presents wait for vsync where the renderer has it, and the frame "
          "cap otherwise sleeps the whole wait. SDL queues a frame's pictures and would draw them inside the "
          "present, after that wait; they are drawn before it, so the wait ends where the frame reaches the "
          "screen, and a frame that costs more to draw than the one before is not shown late. The quads that "
          "changed are found by a difference of the two frames that keeps their order, so a tile that leaves "
          "or a sparkle that comes draws its own places again, not everything drawn between them.\n")
        w("How the main menu rests: its title tile pops in and out four times after the menu appears and then "
          "stays (shown again, it starts over), and the banner's rotation is a timer, so between two games the "
          "menu waits in the event queue; each rotation fades the picture and texts over about 37 frames, "
          "drawing only the banner's rectangle again. That is the CPU of the banner's own row.\n")

    def solver_section(self, w):
        sv = self.solver
        w("## Solver decision time\n")
        if not sv.get("ms"):
            w("No solver figures in this run.\n")
            return
        m, o = sv["ms"], sv["outcomes"]
        w(f"`bench/solver_times.py` runs `tools/levelsolve` on {sv['deals']} deals (seeds {sv['first_seed']} to "
          f"{sv['first_seed'] + sv['deals'] - 1}) of level {sv['level']} ({sv['tiles']} tiles), one process per "
          "deal, and reads the solver's own time for its search (the deal and the process start are not counted). "
          "The search is the game's `MovePlanner` over the board's own covering rule, with the tray's 7 slots, no "
          "items and a budget of 2 000 000 states.\n")
        w("| Deals | Won | No solution | Undecided | Median | IQR | 90th percentile | Slowest | States (median) |")
        w("|---|---|---|---|---|---|---|---|---|")
        w(f"| {sv['deals']} | {o['won']} | {o['no solution']} | {o['undecided']} | {ms(m['median'])} | "
          f"{ms(m['q1'])} – {ms(m['q3'])} | {ms(m['p90'])} | {ms(m['max'])} | {sv['states_median']:.0f} |")
        w("")
        over = sum(1 for t in sv.get("times_ms", []) if t > SOLVER_BUDGET_MS)
        w(f"The distribution has a long tail: half the deals are decided within {sv['states_median']:.0f} "
          f"states, and {over} of {sv['deals']} took longer than 100 ms. The budget is on the median.\n")

    def banner_section(self, w):
        b = self.banner
        w("## Banner frame cost\n")
        w("`bench/banner_bench.cpp`: the game started from its splash scene and waiting on the main menu, in the "
          "headless backend. The banner's list and pictures come from a loopback server (six games with 128 × 128 "
          "pictures). The budget's figure is `BM_MainMenuFrame_BannerToggled`: one menu whose banner is shown and "
          "rotating for 300 frames (5 s, one change of game), then hidden for 300 (slid out at once, not "
          "rotating, the last game's picture and texts still set but off screen), and so on, each frame counted "
          "to its half; the ratio of the halves' median frames is taken in every repetition. Alternating every "
          "few milliseconds of wall time, both halves see the same machine load. As a cross-check, "
          "`BM_MainMenuFrame_NoBanner` (the list is not found, the banner never shows) and "
          "`BM_MainMenuFrame_BannerRotating` run as separate benchmarks with their repetitions interleaved.\n")
        t = b.stat("BM_MainMenuFrame_BannerToggled", "ratio")
        shown, hidden = (b.stat("BM_MainMenuFrame_BannerToggled", f) for f in ("shown_p50_us", "hidden_p50_us"))
        if t and shown and hidden:
            w(f"Alternating: the median frame is {us(shown['median'])} with the banner rotating and "
              f"{us(hidden['median'])} with it hidden; per repetition the two are {percent_apart(t['median'])} "
              f"apart (spread {span(t, percent_apart)}; budget ±5 %).\n")
        w("| Main menu frame | Median frame | Spread | Mean frame | Banner changes per repetition |")
        w("|---|---|---|---|---|")
        for name, label in (("BM_MainMenuFrame_NoBanner", "No banner"),
                            ("BM_MainMenuFrame_BannerRotating", "Banner rotating")):
            s, mean = b.stat(name, "p50_us"), b.stat(name, "real_time")
            ch = b.stat(name, "changes")
            w(f"| {label} | {us(s and s['median'])} | {span(s, us)} | {us(mean and mean['median'])} | "
              f"{ch['median']:.0f} |" if ch else f"| {label} | n/a | | | |")
        ratio, pairs = b.ratio("BM_MainMenuFrame_BannerRotating", "BM_MainMenuFrame_NoBanner", "p50_us")
        mean_ratio, _ = b.ratio("BM_MainMenuFrame_BannerRotating", "BM_MainMenuFrame_NoBanner", "real_time")
        w("")
        if ratio and mean_ratio:
            w(f"Separately, the median frame with the banner rotating is {percent_apart(ratio)} against the menu that "
              f"never showed it (spread {span(pairs, percent_apart)}); the means, which also carry the frames of a "
              "change (the old texts and picture fade out, the new ones are set and fade in) and every frame the "
              f"machine descheduled, are {percent_apart(mean_ratio)} apart. What the banner adds to a frame is its own `Update` and, "
              "during a change, its fades and the new texts; its panel (card, picture frame, picture, title, "
              "description) is part of the canvas whether shown or hidden (hidden means slid above the top edge), "
              "so the canvas walks and the event system's raycasts pass over it in both.\n")

    def other_section(self, w):
        rows = []
        for name, bench in self.others:
            for key in bench.runs:
                s = bench.stat(key, "cpu_time")
                if s:
                    rows.append((name, key, s))
        if not rows:
            return
        w("## Other figures (no budget)\n")
        w("Engine pieces the frame leans on, for comparison between runs (CPU time per iteration).\n")
        w("| Benchmark | Median | Spread |")
        w("|---|---|---|")
        for name, key, s in rows:
            w(f"| `{name}_bench` {key} | {us(s['median'])} | {span(s, us)} |")
        w("")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("results", help="the results folder tools/bench.sh wrote")
    parser.add_argument("--build", default=str(ROOT / "build" / "bench"), help="the build folder (for the compiler)")
    parser.add_argument("--out", default=str(ROOT / "docs" / "performance.md"), help="where the Markdown goes")
    options = parser.parse_args()
    if not Path(options.results).is_dir():
        sys.exit(f"report: no results folder {options.results}")
    report = Report(options.results, options.build)
    report.print_table()
    text = report.markdown()
    out = Path(options.out)
    out.parent.mkdir(parents=True, exist_ok=True)
    temporary = out.with_name(out.name + ".tmp")
    temporary.write_text(text)
    temporary.replace(out)
    print(f"\nwrote {out}")
    return 1 if any(r.verdict == "NO FIGURE" for r in report.rows) else 0


if __name__ == "__main__":
    sys.exit(main())
