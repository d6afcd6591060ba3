#!/usr/bin/env python3
"""Runs scripts/check-layers on small repository trees, one per case."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

README = """# tLib

## Folders, lowest first

| folder | what it holds | builds on |
|---|---|---|
| `low/` | the low things | nothing |
| `mid/` | the middle things | low |
| `high/` | the high things | mid |

## Crossings

{crossings}

## Layers below

- `code/platform/tLayer/`: a layer linked into the library.
"""

# The tree every case starts from: downward includes only.
BASE = {
    "code/common/inc/tLib/low/tLow.h": "#pragma once\n",
    "code/common/inc/tLib/mid/tMid.h": '#pragma once\n#include "tLib/low/tLow.h"\n',
    "code/common/src/tLib/high/tHigh.cpp": '#include "tLib/mid/tMid.h"\n#include "tLib/high/tHigh.h"\n',
    "code/common/inc/tLib/high/tHigh.h": "#pragma once\n",
    "code/platform/tLayer/tLayer.cpp": '#include "tLayer/tLayer.h"\n#include "cOther/tOther.h"\n',
    "code/common/inc/tFlat/tFlat.h": '#include "tFlat/tFlatToo.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def run_check(self, files, crossings=""):
        with tempfile.TemporaryDirectory() as root:
            tree = dict(BASE)
            tree["code/common/inc/tLib/README.md"] = README.format(crossings=crossings)
            tree.update(files)
            for path, text in tree.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_cases(self):
        up = {"code/common/src/tLib/low/tLow.cpp": '#include "tLib/low/tLow.h"\n\n#include "tLib/mid/tMid.h"\n'}
        cases = [
            # (what, extra files, crossings, exit code, text each fault line must hold)
            ("downward and own-folder includes pass", {}, "", 0, []),
            ("an upward include fails with its file and line", up, "", 1,
             ["code/common/src/tLib/low/tLow.cpp:3: 'low' includes \"tLib/mid/tMid.h\" from 'mid'"]),
            ("a crossing listed by file passes", up, "- `low/tLow.cpp` → `mid/tMid.h`: why.", 0, []),
            ("a crossing naming a folder fails", up, "- `low/` → `mid/tMid.h`: why.", 1,
             ["README.md:13: a crossing names files, not the whole folder low/", "tLow.cpp:3:"]),
            ("a crossing naming a folder it reaches fails", up, "- `low/tLow.cpp` → `mid/`: why.", 1,
             ["README.md:13: a crossing names files, not the whole folder mid/", "tLow.cpp:3:"]),
            ("a crossing for another file does not", up, "- `low/tOther.cpp` → `mid/tMid.h`: why.", 1,
             ["tLow.cpp:3:", "README.md:13: the crossing low/tOther.cpp → mid/tMid.h is not an upward include"]),
            ("a crossing nothing uses fails", {}, "- `low/tLow.cpp` → `mid/tMid.h`: why.", 1,
             ["README.md:13: the crossing low/tLow.cpp → mid/tMid.h is not an upward include"]),
            ("a crossing without its why fails", up, "- `low/tLow.cpp` → `mid/tMid.h`", 1,
             ["README.md:13: a crossing names what includes, what it reaches and why", "tLow.cpp:3:"]),
            ("a platform file belongs to its folder",
             {"code/pc/src/tLib/mid/tMid_pc.cpp": '#include "tLib/high/tHigh.h"\n'}, "", 1,
             ["code/pc/src/tLib/mid/tMid_pc.cpp:1: 'mid' includes \"tLib/high/tHigh.h\" from 'high'"]),
            ("a folder missing from the table fails",
             {"code/common/inc/tLib/side/tSide.h": "#pragma once\n"}, "", 1,
             ["folder 'side' of tLib is not in the folder table"]),
            ("a layer below the library may not include it",
             {"code/platform/tLayer/tLayer.h": '#include "tLib/low/tLow.h"\n'}, "", 1,
             ["code/platform/tLayer/tLayer.h:1: the layer code/platform/tLayer, below tLib, includes \"tLib/low/tLow.h\""]),
        ]
        for what, files, crossings, code, faults in cases:
            with self.subTest(what):
                returned, output = self.run_check(files, crossings)
                self.assertEqual(returned, code, output)
                lines = output.splitlines()
                self.assertEqual(len(lines), len(faults), output)
                for fault in faults:
                    self.assertTrue(any(fault in line for line in lines), f"{fault!r} not in:\n{output}")


if __name__ == "__main__":
    unittest.main()
