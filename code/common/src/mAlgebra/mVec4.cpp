#include "mAlgebra/mVec4.h"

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
