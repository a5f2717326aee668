#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Packs the game's data into one file that the page unpacks into its file system.

    pack_data.py OUT NAME=FOLDER...

Every file under each FOLDER goes in as NAME/<path inside FOLDER>, in sorted order, except the
developers' notes (*.md) and hidden files, as the desktop's install leaves them out. The file is:

    4 bytes   "LQD1"
    4 bytes   length of the index, little-endian
    index     UTF-8 JSON: {"files": [{"path": ..., "offset": ..., "size": ...}, ...]}
    data      the files' bytes; offsets count from the end of the index
"""

import json
import os
import struct
import sys


def shipped(folder):
    for base, dirs, files in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(files):
            if name.startswith(".") or name.endswith(".md"):
                continue
            full = os.path.join(base, name)
            yield os.path.relpath(full, folder).replace(os.sep, "/"), full


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out, mounts = sys.argv[1], sys.argv[2:]
    entries, blobs, offset = [], [], 0
    for mount in mounts:
        name, sep, folder = mount.partition("=")
        if not sep or not os.path.isdir(folder):
            sys.exit(f"pack_data.py: {mount}: expected NAME=FOLDER with an existing folder")
        for rel, full in shipped(folder):
            with open(full, "rb") as f:
                data = f.read()
            entries.append({"path": f"{name}/{rel}", "offset": offset, "size": len(data)})
            blobs.append(data)
            offset += len(data)
    index = json.dumps({"files": entries}, separators=(",", ":")).encode()
    tmp = out + ".tmp"
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(tmp, "wb") as f:
        f.write(b"LQD1" + struct.pack("<I", len(index)) + index)
        for blob in blobs:
            f.write(blob)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
