#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the site: the page, its script, the manifest, the service worker and the icons, with the
program and the data under names that carry a hash of their content.

    make_site.py --pages DIR --program PREFIX --data FILE --icons DIR --version V --out DIR

PREFIX.js and PREFIX.wasm are emscripten's output; DIR of --icons holds SIZExSIZE/apps/lumiq.png
for 180, 192 and 512. The site is written beside OUT and then put in OUT's place, so a server
never shows half of one version and half of another.
"""

import argparse
import hashlib
import json
import os
import shutil


def digest(data):
    return hashlib.sha256(data).hexdigest()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--pages", required=True)
    p.add_argument("--program", required=True)
    p.add_argument("--data", required=True)
    p.add_argument("--icons", required=True)
    p.add_argument("--version", required=True)
    p.add_argument("--out", required=True)
    args = p.parse_args()

    files = {}  # site path -> bytes

    def hashed(stem, ext, data):
        name = f"{stem}.{digest(data)[:12]}.{ext}"
        files[name] = data
        return name

    program = hashed("lumiq", "js", read(args.program + ".js"))
    wasm = hashed("lumiq", "wasm", read(args.program + ".wasm"))
    data = hashed("lumiq", "data", read(args.data))
    names = {"program": program, "wasm": wasm, "data": data}

    page_source = read(os.path.join(args.pages, "page.js")).decode()
    if "'@FILES@'" not in page_source:
        raise SystemExit("make_site.py: page.js has no '@FILES@'")
    version = digest("".join(digest(files[n]) for n in sorted(files)).encode() + page_source.encode())[:16]
    names["version"] = f"{args.version}+{version}"
    page = hashed("page", "js", page_source.replace("'@FILES@'", json.dumps(names, sort_keys=True)).encode())

    index = read(os.path.join(args.pages, "index.html")).decode().replace("@PAGE_SCRIPT@", page)
    files["index.html"] = index.encode()
    files["manifest.webmanifest"] = read(os.path.join(args.pages, "manifest.webmanifest"))
    for size in (180, 192, 512):
        files[f"icons/icon-{size}.png"] = read(os.path.join(args.icons, f"{size}x{size}", "apps", "lumiq.png"))

    # The worker lists every other file with its hash; its own text names the version, so any
    # change of any file is a new worker, which the browser installs.
    listed = [{"url": n, "sha256": digest(files[n])} for n in sorted(files)]
    worker = read(os.path.join(args.pages, "sw.js")).decode()
    if "'@FILES@'" not in worker or "'@VERSION@'" not in worker:
        raise SystemExit("make_site.py: sw.js has no '@FILES@' or '@VERSION@'")
    worker = worker.replace("'@VERSION@'", json.dumps(names["version"])).replace("'@FILES@'", json.dumps(listed))
    files["sw.js"] = worker.encode()

    out = os.path.abspath(args.out)
    fresh, stale = out + ".new", out + ".old"
    for d in (fresh, stale):
        shutil.rmtree(d, ignore_errors=True)
    for name, blob in files.items():
        path = os.path.join(fresh, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(blob)
    if os.path.exists(out):
        os.rename(out, stale)
    os.rename(fresh, out)
    shutil.rmtree(stale, ignore_errors=True)
    total = sum(len(b) for b in files.values())
    print(f"make_site.py: {len(files)} files, {total} bytes, version {names['version']} in {out}")


if __name__ == "__main__":
    main()
