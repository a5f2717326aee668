#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What Lumiq costs in a real window when nothing moves, beside two desktop tile games.

Every program runs in an X server of its own (Xvfb, 1080 x 1920, with the openbox window manager,
as on a desktop), all of them at once, so that each measuring window falls on all of them alike:

  lumiq, main menu       a fresh data folder, no banner list (it cannot be fetched, as offline):
                         nothing on the menu moves once its title has come to rest
  lumiq, menu + banner   the same with the banner list served on the loopback address (its
                         picture, title and description fade to the next game every 5 s, as a
                         player sees it) unless --no-banner
  lumiq, largest level   the level-list entry with the most tiles opened from the menu (Enter)
  gnome-mahjongg         Debian's GNOME game, at its board (under dbus-run-session)
  kmahjongg              Debian's KDE game, at its board (under dbus-run-session)

A round: start everything, let it settle, measure a window at rest, minimize every window
(xdotool), measure a window minimized, stop everything. Per program and window:
  CPU        utime + stime of all its threads over the window (/proc/PID/stat), % of one core
  wakeups    voluntary context switches of all its threads over the window (each one is a sleep
             the thread was woken from), per second (/proc/PID/task/*/status)
  memory     peak resident set (VmHWM) at the end of the window at rest

Lumiq alone, in the same kind of X server:
  start      process start to the first frame presented after the window is mapped, from the
             frame log (LUMIQ_FRAME_LOG), --quit-after 0.3
  playing    --autoplay 1 on the largest level: peak resident set of the run (wait4), and the
             intervals between presents of consecutive frames from the frame log; frames that
             load a scene, and the frame after one, are "scene loads"

  tools/measure_idle.py [--build build/bench] [--rounds 5] [--window 30] [--starts 9] [--json]
"""

import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import measure_startup  # noqa: E402 (the banner server and the level finder are shared)

SCREEN = "1080x1920x24"
PEERS = (("gnome-mahjongg", "/usr/games/gnome-mahjongg"), ("kmahjongg", "/usr/games/kmahjongg"))
CLK_TCK = os.sysconf("SC_CLK_TCK")
SETTLE_S = 14.0          # start to the first measuring window (the splash, the menu, the level)
LEVEL_KEY_AT_S = 6.0     # when Enter is pressed on the menu to open the level
MINIMIZED_SETTLE_S = 3.0


def which(tool):
    return shutil.which(tool) or (tool if Path(tool).is_file() else None)


class Display:
    """An Xvfb with openbox on a display number of its own."""

    def __init__(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", SCREEN, "-nolisten", "tcp",
                                      "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:  # openbox is ready once it names itself on the root window
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, capture_output=True,
                                 text=True).stdout
            if "window id" in out:
                break
            time.sleep(0.1)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True).stdout.split()

    def close(self):
        for p in (self.wm, self.xvfb):
            p.terminate()
        for p in (self.wm, self.xvfb):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()


def descendants(pid):
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        try:
            kids = Path(f"/proc/{p}/task/{p}/children").read_text().split()
        except OSError:
            kids = []
        for k in kids:
            out.append(int(k))
            todo.append(int(k))
    return out


def comm(pid):
    try:
        return Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return ""


def sample(pid):
    """CPU seconds of a process, each thread's voluntary and nonvoluntary switches, and the time."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / CLK_TCK
    threads = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        counts = [0, 0]
        try:
            for line in (task / "status").read_text().splitlines():
                if line.startswith("voluntary_ctxt_switches"):
                    counts[0] = int(line.split()[1])
                elif line.startswith("nonvoluntary_ctxt_switches"):
                    counts[1] = int(line.split()[1])
        except OSError:
            continue
        threads[task.name] = counts
    return cpu, threads, time.monotonic()


def peak_rss_mb(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM"):
            return int(line.split()[1]) / 1024.0
    return None


class Subject:
    """One program in its own X server; `pid` is the process measured (not a wrapper's)."""

    def __init__(self, name, command, env_extra=None, target=None):
        self.name = name
        self.display = Display()
        env = dict(self.display.env, **(env_extra or {}))
        self.proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        self.target = target
        self.pid = None
        self.window = None

    def find(self, timeout=20.0):
        """The measured process and its window."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and (self.pid is None or self.window is None):
            if self.pid is None:
                candidates = [self.proc.pid] + descendants(self.proc.pid)
                found = [p for p in candidates if comm(p) == (self.target or comm(self.proc.pid))]
                self.pid = found[0] if found else None
            if self.pid is not None:
                ids = self.display.xdotool("search", "--onlyvisible", "--pid", str(self.pid))
                self.window = ids[0] if ids else None
            if self.window is None:
                time.sleep(0.2)
        if self.pid is None or self.window is None:
            raise RuntimeError(f"{self.name}: no window within {timeout} s")

    def key(self, key):
        self.display.xdotool("windowactivate", "--sync", self.window)
        self.display.xdotool("key", "--window", self.window, key)

    def minimize(self):
        self.display.xdotool("windowminimize", self.window)

    def stop(self):
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        self.display.close()


def rates(before, after):
    """Per second over the window; a thread that ended during it is not counted, one that began is
    counted from its start."""
    seconds = after[2] - before[2]
    voluntary = sum(n[0] - before[1].get(tid, [0, 0])[0] for tid, n in after[1].items())
    nonvoluntary = sum(n[1] - before[1].get(tid, [0, 0])[1] for tid, n in after[1].items())
    return {"cpu_percent": 100.0 * (after[0] - before[0]) / seconds, "wakeups_per_s": voluntary / seconds,
            "preemptions_per_s": nonvoluntary / seconds}


def measure_window(subjects, seconds):
    before = {s.name: sample(s.pid) for s in subjects}
    time.sleep(seconds)
    after = {s.name: sample(s.pid) for s in subjects}
    return {name: rates(before[name], after[name]) for name in before}


def lumiq_command(lumiq, data, banner_url, *extra):
    return [str(lumiq), "--data-dir", str(data), "--banner-url", banner_url, *extra]


NO_BANNER_URL = "http://127.0.0.1:9/banner.json"  # nothing listens there: the list cannot be had


def one_round(lumiq, level, banner_url, window_s, peers):
    data = Path(tempfile.mkdtemp(prefix="lumiq-idle-"))
    (data / "menu").mkdir()
    (data / "banner").mkdir()
    (data / "level").mkdir()
    (data / "level" / "prefs.json").write_text(json.dumps({"SAVED_LEVEL": level - 1}) + "\n")
    homes = []
    subjects = []
    try:
        subjects.append(Subject("lumiq menu", lumiq_command(lumiq, data / "menu", NO_BANNER_URL)))
        subjects.append(Subject("lumiq level", lumiq_command(lumiq, data / "level", banner_url)))
        if banner_url != NO_BANNER_URL:
            subjects.append(Subject("lumiq banner", lumiq_command(lumiq, data / "banner", banner_url)))
        for name, path in peers:
            home = tempfile.mkdtemp(prefix=f"{name}-home-")
            homes.append(home)
            subjects.append(Subject(name, ["dbus-run-session", "--", path],
                                    {"HOME": home, "XDG_CONFIG_HOME": home + "/.config",
                                     "XDG_DATA_HOME": home + "/.local/share", "XDG_RUNTIME_DIR": home},
                                    target=Path(path).name[:15]))
        started = time.monotonic()
        for s in subjects:
            s.find()
        time.sleep(max(0.0, started + LEVEL_KEY_AT_S - time.monotonic()))
        subjects[1].key("Return")  # the menu's start button
        time.sleep(max(0.0, started + SETTLE_S - time.monotonic()))
        rest = measure_window(subjects, window_s)
        memory = {s.name: peak_rss_mb(s.pid) for s in subjects}
        for s in subjects:
            s.minimize()
        time.sleep(MINIMIZED_SETTLE_S)
        minimized = measure_window(subjects, window_s)
        alive = {s.name: s.proc.poll() is None for s in subjects}
        return {"rest": rest, "minimized": minimized, "peak_rss_mb": memory, "alive": alive}
    finally:
        for s in subjects:
            s.stop()
        shutil.rmtree(data, ignore_errors=True)
        for h in homes:
            shutil.rmtree(h, ignore_errors=True)


def read_frame_log(path):
    shown, presents = None, []
    for line in Path(path).read_text().splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[1] == "shown":
            shown = int(parts[0]) / 1e6
        elif len(parts) >= 4 and parts[1] == "present":
            presents.append((int(parts[0]) / 1e6, int(parts[2]), parts[-1] == "scene", float(parts[3])))
    return shown, presents


def start_to_first_picture(lumiq, banner_url):
    display = Display()
    time.sleep(1.0)  # the window manager's own start is not ours to count
    data = Path(tempfile.mkdtemp(prefix="lumiq-start-"))
    log = data / "frames.log"
    try:
        env = dict(display.env, LUMIQ_FRAME_LOG=str(log))
        began = time.monotonic()
        subprocess.run(lumiq_command(lumiq, data / "data", banner_url, "--quit-after", "0.3"), env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=True)
        shown, presents = read_frame_log(log)
        if shown is None:
            raise RuntimeError("the window was never shown")
        first = next(p[0] for p in presents if p[0] >= shown)
        return {"first_picture_ms": (first - began) * 1000.0, "shown_ms": (shown - began) * 1000.0}
    finally:
        display.close()
        shutil.rmtree(data, ignore_errors=True)


def play(lumiq, level, banner_url):
    display = Display()
    data = Path(tempfile.mkdtemp(prefix="lumiq-play-"))
    (data / "data").mkdir()
    (data / "data" / "prefs.json").write_text(json.dumps({"SAVED_LEVEL": level - 1}) + "\n")
    log = data / "frames.log"
    try:
        env = dict(display.env, LUMIQ_FRAME_LOG=str(log))
        began = time.monotonic()
        proc = subprocess.Popen(lumiq_command(lumiq, data / "data", banner_url, "--autoplay", "1"), env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        watchdog = threading.Timer(900.0, proc.kill)
        watchdog.start()
        out = proc.stdout.read().decode("utf-8", "replace")
        _, status, usage = os.wait4(proc.pid, 0)
        watchdog.cancel()
        proc.returncode = os.waitstatus_to_exitcode(status)
        proc.stdout.close()
        wall = time.monotonic() - began
        _, presents = read_frame_log(log)
        scene_frames = {p[1] for p in presents if p[2]}
        intervals, loads, shares = [], [], []
        for (t0, f0, _, _), (t1, f1, _, share) in zip(presents, presents[1:]):
            if f1 != f0 + 1:
                continue  # the picture rested in between: not an interval between frames
            ms = (t1 - t0) * 1000.0
            if f1 in scene_frames or f1 - 1 in scene_frames:
                loads.append(ms)
            else:
                intervals.append(ms)
                shares.append(share)
        renderer = next((line for line in out.splitlines() if line.startswith("Graphics: ")), "")
        return {"peak_rss_mb": usage.ru_maxrss / 1024.0, "wall_s": wall, "exit": proc.returncode, "cleared": f"Level cleared: {level}" in out,
                "intervals_ms": intervals, "drawn_shares": shares, "scene_load_intervals_ms": loads,
                "presents": len(presents), "partial_presents": sum(1 for p in presents if p[3] < 1.0),
                "renderer": renderer}
    finally:
        display.close()
        shutil.rmtree(data, ignore_errors=True)


def summary(values):
    values = [v for v in values if v is not None]
    return measure_startup.summary(values) if values else None


def percentile(values, q):
    ordered = sorted(values)
    if not ordered:
        return None
    return ordered[min(len(ordered) - 1, max(0, round(q * (len(ordered) - 1))))]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(measure_startup.ROOT / "build" / "bench"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--window", type=float, default=30.0, help="seconds of each measuring window")
    parser.add_argument("--starts", type=int, default=9)
    parser.add_argument("--no-banner", action="store_true", help="no banner list (it cannot be fetched)")
    parser.add_argument("--no-peers", action="store_true")
    parser.add_argument("--no-play", action="store_true", help="leave out the bot's play of the largest level")
    parser.add_argument("--json", action="store_true")
    options = parser.parse_args()

    lumiq = Path(options.build) / "app" / "lumiq"
    if not lumiq.is_file():
        sys.exit(f"measure_idle: no lumiq executable at {lumiq}; build it first")
    missing = [t for t in ("Xvfb", "openbox", "xdotool", "xprop", "dbus-run-session") if not which(t)]
    peers = [] if options.no_peers else [(n, p) for n, p in PEERS if Path(p).is_file()]
    absent = [] if options.no_peers else [n for n, p in PEERS if not Path(p).is_file()]
    if missing:
        sys.exit(f"measure_idle: missing {', '.join(missing)} (tools/bench.sh installs them)")

    level, tiles, _ = measure_startup.largest_level()
    server = measure_startup.BannerServer()
    banner_url = NO_BANNER_URL if options.no_banner else server.url
    report = {"machine": measure_startup.machine(), "screen": SCREEN, "window_s": options.window,
              "rounds": [], "peers": [n for n, _ in peers], "absent_peers": absent,
              "largest_level": {"level": level, "tiles": tiles}, "banner": not options.no_banner}
    try:
        for _ in range(options.rounds):
            report["rounds"].append(one_round(lumiq, level, banner_url, options.window, peers))
        report["starts"] = [start_to_first_picture(lumiq, banner_url) for _ in range(options.starts)]
        report["play"] = None if options.no_play else play(lumiq, level, banner_url)
    finally:
        server.close()
    report["machine"]["load_after"] = os.getloadavg()

    # Medians over the rounds, per program and window.
    figures = {}
    for name in ["lumiq menu", "lumiq banner", "lumiq level"] + [n for n, _ in peers]:
        if not any(name in r["rest"] for r in report["rounds"]):
            continue
        f = {}
        for window in ("rest", "minimized"):
            for key in ("cpu_percent", "wakeups_per_s"):
                f[f"{window}_{key}"] = summary([r[window][name][key] for r in report["rounds"] if name in r[window]])
        f["peak_rss_mb"] = summary([r["peak_rss_mb"].get(name) for r in report["rounds"]])
        figures[name] = f
    report["figures"] = figures
    report["start_ms"] = summary([s["first_picture_ms"] for s in report["starts"]])
    p = report["play"]
    if p:
        p["p50_ms"], p["p99_ms"] = percentile(p["intervals_ms"], 0.5), percentile(p["intervals_ms"], 0.99)
        p["max_ms"] = max(p["intervals_ms"]) if p["intervals_ms"] else None
        p["over_33_ms"] = sum(1 for v in p["intervals_ms"] if v > 33.0)

    if options.json:
        print(json.dumps(report, indent=2))
        return
    for name, f in figures.items():
        print(f"{name:16s} at rest {f['rest_cpu_percent']['median']:6.2f} % {f['rest_wakeups_per_s']['median']:7.1f}/s"
              f"   minimized {f['minimized_cpu_percent']['median']:6.2f} % {f['minimized_wakeups_per_s']['median']:7.1f}/s"
              f"   peak {f['peak_rss_mb']['median']:.1f} MB")
    if report["start_ms"]:
        print(f"start to first picture: median {report['start_ms']['median']:.1f} ms")
    if p:
        print(f"playing level {level}: peak {p['peak_rss_mb']:.1f} MB, present intervals p50 {p['p50_ms']} ms, "
          f"p99 {p['p99_ms']} ms, max {p['max_ms']} ms, {p['over_33_ms']} over 33 ms ({p['renderer']})")


if __name__ == "__main__":
    main()
