/*
 * Orders four-component vectors lexicographically, with w compared last, and streams them as four
 * consecutive components starting at x, in the same order both ways.
 */
#include "mAlgebra/mVec4.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

bool mVec4::operator<(const mVec4& a) const
{
    for (int i = 0; i < 3; ++i) {
        if ((*this)[i] < a[i]) {
            return true;
        }
        if (a[i] < (*this)[i]) {
            return false;
        }
    }
    return w < a.w;
}

void mVec4::Write(cWriteBlock& block) const
{
    block.Write(4, &x);
}

void mVec4::Read(cReadBlock& block)
{
    block.Read(4, &x);
}
