#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Puts the project's licence line, "SPDX-License-Identifier: MIT", at the top of every source.

    tools/spdx.py                 adds the line to every source of the repository that lacks it
    tools/spdx.py --check         changes nothing; lists the sources that lack it, exit 1 if any
    tools/spdx.py [--check] PATH...   the same for the given files or folders only

Sources are the files git tracks (or, outside a git checkout, every file under the folders given)
with code or build rules in them: C and C++ (.c .cc .cpp .h .hpp), CMake (CMakeLists.txt,
.cmake), shell (.sh) and Python (.py). Data (levels, phrase tables, art, fuzz cases) carries no
comment syntax of its own; LICENSE and the package's copyright file cover it.

The line is the first line of a file, after a "#!" line and a Python coding line when there are
those. A file that names any SPDX-License-Identifier in its first lines is left as it is.
"""

import argparse
import os
import re
import subprocess
import sys
from pathlib import Path

LICENSE = "MIT"
MARKER = "SPDX-License-Identifier:"
# How far down an existing line is looked for (a shebang and a coding line may come first).
HEAD_LINES = 5

SLASHES = {".c", ".cc", ".cpp", ".h", ".hpp"}
HASHES = {".cmake", ".sh", ".py"}
HASH_NAMES = {"CMakeLists.txt"}
# Folders of data or of other people's files: never touched.
SKIPPED_PARTS = {".git", "build", "corpus", "fuzzcases", "testdata", "__pycache__"}

CODING = re.compile(r"^#.*coding[:=]")


def comment_for(path):
    """The comment that starts the licence line in this kind of file, or None if not a source."""
    if path.name in HASH_NAMES or path.suffix in HASHES:
        return "#"
    if path.suffix in SLASHES:
        return "//"
    return None


def is_skipped(relative):
    return any(part in SKIPPED_PARTS for part in relative.parts[:-1])


def candidates(root, paths):
    """The files to look at, relative to root, sorted."""
    tracked = None
    try:
        listed = subprocess.run(["git", "-C", str(root), "ls-files", "-z", "--", *[str(p) for p in paths]],
                                check=True, capture_output=True)
        tracked = [Path(name) for name in listed.stdout.decode("utf-8").split("\0") if name]
    except (OSError, subprocess.CalledProcessError):
        pass
    if tracked is None:  # not a git checkout: walk the folders
        tracked = []
        for start in paths or [Path(".")]:
            full = root / start
            if full.is_file():
                tracked.append(Path(start))
                continue
            for folder, _, files in os.walk(full):
                for name in files:
                    tracked.append((Path(folder) / name).relative_to(root))
    return sorted(p for p in tracked if not is_skipped(p) and comment_for(p) and (root / p).is_file())


def has_line(text):
    return any(MARKER in line for line in text.splitlines()[:HEAD_LINES])


def with_line(text, comment):
    """The text with the licence line put in its place."""
    lines = text.splitlines(keepends=True)
    at = 0
    if lines and lines[0].startswith("#!"):
        at = 1
    if comment == "#" and len(lines) > at and CODING.match(lines[at]):
        at += 1
    newline = "\r\n" if lines and lines[0].endswith("\r\n") else "\n"
    if at > 0 and not lines[at - 1].endswith(("\n", "\r")):
        lines[at - 1] += newline  # a file of one line without its line end
    lines.insert(at, f"{comment} {MARKER} {LICENSE}{newline}")
    return "".join(lines)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="change nothing; list the sources without the line")
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent,
                        help="the repository (default: the one this script is in)")
    parser.add_argument("paths", nargs="*", type=Path, help="files or folders (default: the whole repository)")
    args = parser.parse_args(argv)
    root = args.root.resolve()
    paths = []
    for given in args.paths:  # as the caller wrote them, relative to where they are
        try:
            paths.append(given.resolve().relative_to(root))
        except ValueError:
            parser.error(f"{given} is not inside {root}")

    lacking = []
    for relative in candidates(root, paths):
        path = root / relative
        try:
            with path.open(encoding="utf-8", newline="") as f:  # line ends as they are
                text = f.read()
        except UnicodeDecodeError:
            print(f"spdx: {relative}: not UTF-8 text; left alone", file=sys.stderr)
            continue
        if has_line(text):
            continue
        lacking.append(relative)
        if not args.check:
            with path.open("w", encoding="utf-8", newline="") as f:
                f.write(with_line(text, comment_for(relative)))

    if args.check:
        for relative in lacking:
            print(f"{relative}: no '{MARKER}' line")
        if lacking:
            print(f"spdx: {len(lacking)} sources lack the licence line; tools/spdx.py adds it", file=sys.stderr)
            return 1
        return 0
    for relative in lacking:
        print(f"added: {relative}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
