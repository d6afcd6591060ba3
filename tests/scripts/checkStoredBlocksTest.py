#!/usr/bin/env python3
"""Runs scripts/check-stored-blocks on small repository trees, one per case."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-stored-blocks")

TABLE_CLASS = """#include "tLib/tTabled.h"

const cFields& tTabled::Fields()
{
    static const cFieldTable<1> s_fields("General", tBase::Properties(), {
        cField<&tTabled::m_fSpeed>(cPropertyKind_Float, "Speed", nullptr),
    });
    return s_fields;
}
"""

TABLE_HEADER = """#pragma once
// Written by hand no more: Write(cFile& file) const { WriteBlock(file, 1); }
/* nor bool tTabled::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, 1, 1); } */
class tTabled : public cReflected<tTabled, tBase> {
public:
    static constexpr unsigned int kVersion = 1;
    static const cFields& Fields();
    void Write(cOutStream& out) const { out.Write(m_fSpeed); }
    bool Read(cFile& file, cMemPool* pool) override;
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;
    float m_fSpeed = 1.0f;
};
"""

HAND_WRITTEN = """#include "tLib/tHand.h"

void tHand::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_nCount); });
}

bool tHand::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) { return block.Read(m_nCount); });
}

const cPropertyGroup* tHand::Properties()
{
    return &s_general;
}
"""

INLINE_HEADER = """#pragma once
class tInline : public cReflected<tInline, tBase> {
public:
    bool Read(cFile& file, cMemPool* pool) override
    {
        return true;
    }
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override {}
};
"""

PLATFORM_BLOCK = """void tStream::WriteBlock(cFile& file)
{
    cWriteBlock block(file, 2);
}
"""

FORMS = "# forms\ncode/pc/src/tLib/tStream_pc.cpp: a platform block\n"

# The tree every case starts from: one class on its table, one form.
BASE = {
    "code/common/src/tLib/tTabled.cpp": TABLE_CLASS,
    "code/common/inc/tLib/tTabled.h": TABLE_HEADER,
    "code/pc/src/tLib/tStream_pc.cpp": PLATFORM_BLOCK,
    "scripts/stored-block-forms.txt": FORMS,
}

HAND = "code/common/src/tLib/tHand.cpp"


class CheckStoredBlocksTest(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as root:
            tree = dict(BASE)
            tree.update(files)
            for path, text in tree.items():
                if text is None:
                    continue
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_cases(self):
        forms = "scripts/stored-block-forms.txt"
        cases = [
            # (what, files changed from the base, exit code, text of each fault line)
            ("a table, declarations, calls of a base's group, comments and a listed form pass", {}, 0, []),
            ("each hand-written form fails with its file and line", {HAND: HAND_WRITTEN}, 1,
             [f"{HAND}:3: defines Write", f"{HAND}:5: calls WriteBlock", f"{HAND}:8: defines Read",
              f"{HAND}:10: calls ReadBlock", f"{HAND}:13: defines Properties"]),
            ("definitions inside a class fail too", {"code/common/inc/tLib/tInline.h": INLINE_HEADER}, 1,
             ["tInline.h:4: defines Read", "tInline.h:8: defines VisitReferences"]),
            ("a form that hand-writes nothing fails", {"code/pc/src/tLib/tStream_pc.cpp": None}, 1,
             [f"{forms}:2: code/pc/src/tLib/tStream_pc.cpp hand-writes no stored block any more"]),
            ("a form without its why fails", {forms: "code/pc/src/tLib/tStream_pc.cpp\n"}, 1,
             [f"{forms}:1: a form reads `path: why`"]),
        ]
        for what, files, code, faults in cases:
            with self.subTest(what):
                returned, output = self.run_check(files)
                self.assertEqual(returned, code, output)
                lines = output.splitlines()
                self.assertEqual(len(lines), len(faults), output)
                for fault in faults:
                    self.assertTrue(any(fault in line for line in lines), f"{fault!r} not in:\n{output}")


if __name__ == "__main__":
    unittest.main()
