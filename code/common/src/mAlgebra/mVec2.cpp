/*
 * Converts between a 2D vector and its heading in degrees, where 0 is +Y and 90 is -X, and
 * serialises x before y.
 */
#include "mAlgebra/mVec2.h"

#include "mAlgebra/mAngle.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

float mVec2::GetH() const
{
    return mAngle::Heading(x, y);
}

void mVec2::SetH(float h)
{
    const float radians = mAngle::ToRadians(h);
    Set(-mAngle::Sin(radians), mAngle::Cos(radians));
}

void mVec2::Write(cWriteBlock& block) const
{
    block.Write(x);
    block.Write(y);
}

void mVec2::Read(cReadBlock& block)
{
    block.Read(x);
    block.Read(y);
}
