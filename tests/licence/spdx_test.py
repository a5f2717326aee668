#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""tools/spdx.py on a small tree of its own: where the line goes, what is left alone, --check."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "tools" / "spdx.py"
LINE = "SPDX-License-Identifier: MIT"


def run(root, *args):
    return subprocess.run([sys.executable, str(SCRIPT), "--root", str(root), *args], capture_output=True, text=True,
                          cwd=root)


class SpdxScript(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = Path(self.dir.name)
        self.files = {
            "src/a.cpp": "#include <a>\n",
            "src/b.h": "#pragma once\n",
            "CMakeLists.txt": "project(x)\n",
            "cmake/x.cmake": "set(a 1)",  # no line end at all
            "tools/run.sh": "#!/bin/sh\necho hi\n",
            "tools/gen.py": "#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\nprint(1)\n",
            "tools/dos.py": "print(1)\r\n",
            "src/done.cpp": "// SPDX-License-Identifier: Apache-2.0\nint x;\n",
            "data/level.json": "{}\n",
            "README.md": "# x\n",
            "build/generated.cpp": "int y;\n",
            "fuzz/corpus/case.cpp": "not ours\n",
        }
        for name, text in self.files.items():
            path = self.root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(text.encode())

    def tearDown(self):
        self.dir.cleanup()

    def read(self, name):
        return (self.root / name).read_bytes().decode()

    def test_check_lists_the_sources_without_the_line_and_changes_nothing(self):
        done = run(self.root, "--check")
        self.assertEqual(done.returncode, 1, done.stderr)
        listed = sorted(line.split(":")[0] for line in done.stdout.splitlines())
        self.assertEqual(listed, ["CMakeLists.txt", "cmake/x.cmake", "src/a.cpp", "src/b.h", "tools/dos.py",
                                  "tools/gen.py", "tools/run.sh"])
        for name, text in self.files.items():
            self.assertEqual(self.read(name), text, name)

    def test_adding_puts_the_line_first_after_shebang_and_coding_lines_once(self):
        self.assertEqual(run(self.root).returncode, 0)
        self.assertEqual(self.read("src/a.cpp"), f"// {LINE}\n#include <a>\n")
        self.assertEqual(self.read("src/b.h"), f"// {LINE}\n#pragma once\n")
        self.assertEqual(self.read("CMakeLists.txt"), f"# {LINE}\nproject(x)\n")
        self.assertEqual(self.read("cmake/x.cmake"), f"# {LINE}\nset(a 1)")
        self.assertEqual(self.read("tools/run.sh"), f"#!/bin/sh\n# {LINE}\necho hi\n")
        self.assertEqual(self.read("tools/gen.py"),
                         f"#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\n# {LINE}\nprint(1)\n")
        self.assertEqual(self.read("tools/dos.py"), f"# {LINE}\r\nprint(1)\r\n")
        # Another licence already named, data, and folders of generated or foreign files stay as they were.
        for name in ["src/done.cpp", "data/level.json", "README.md", "build/generated.cpp", "fuzz/corpus/case.cpp"]:
            self.assertEqual(self.read(name), self.files[name], name)
        # A second run finds nothing to do.
        again = run(self.root, "--check")
        self.assertEqual(again.returncode, 0, again.stdout)
        self.assertEqual(run(self.root).stdout, "")

    def test_paths_limit_the_run(self):
        done = run(self.root, "src")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(self.read("src/a.cpp").startswith(f"// {LINE}"))
        self.assertEqual(self.read("tools/run.sh"), self.files["tools/run.sh"])


if __name__ == "__main__":
    unittest.main()
