#include "mAlgebra/mVec2.h"

#include "mAngle.h"

float mVec2::GetH() const
{
    return mAngle::Heading(x, y);
}

void mVec2::SetH(float h)
{
    const float radians = mAngle::ToRadians(h);
    Set(-mAngle::Sin(radians), mAngle::Cos(radians));
}
