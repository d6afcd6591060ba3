#pragma once

// mMatrix4: the 4×4 float matrix handed to rendering, four 16-byte aligned rows;
// element (i, j) is row i, column j. Row vectors: a point (x, y, z, 1) is multiplied
// on the left, so an affine matrix keeps its translation in row 3 and (0, 0, 0, 1) in
// column 3. A plain value: any thread may use distinct values.

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"
#include "mAlgebra/mVec4.h"

#include <xmmintrin.h>

class cReadBlock;
class cWriteBlock;

class mMatrix4 {
public:
    // Leaves the elements uninitialised.
    mMatrix4() = default;
    constexpr mMatrix4(const mVec4& row0, const mVec4& row1, const mVec4& row2, const mVec4& row3)
        : m_rows { row0, row1, row2, row3 }
    {
    }
    mMatrix4(const mBasis& basis, const mVec3& origin) { Set(basis, origin); }
    explicit mMatrix4(const mOCS& f) { Set(f); }

    // Rows 0 to 2 the basis rows with 0 in column 3; row 3 (origin, 1).
    void Set(const mBasis& basis, const mVec3& origin);
    void Set(const mOCS& f) { Set(f.basis, f.origin); }
    // The first three columns: rows 0 to 2 become the basis, row 3 the origin.
    void Get(mOCS* outFrame) const;

    // Row i. No bounds check.
    mVec4& operator[](int i) { return m_rows[i]; }
    const mVec4& operator[](int i) const { return m_rows[i]; }

    // Exact, sixteen elements.
    bool operator==(const mMatrix4& m) const;
    bool operator!=(const mMatrix4& m) const { return !(*this == m); }
    // True for the matrix of the frame exactly: equal basis and origin in columns 0 to
    // 2, and column 3 exactly (0, 0, 0, 1).
    bool operator==(const mOCS& f) const;
    bool operator!=(const mOCS& f) const { return !(*this == f); }

    // The stored form inside the owner's block: the 16 elements row by row.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    static const mMatrix4& Identity();
    void MakeIdentity() { *this = Identity(); }
    // diag(sx, sy, sz, 1) with row 3 = (ox, oy, oz, 1).
    void MakeScaleOffset(float sx, float sy, float sz, float ox, float oy, float oz);

    // this = mᵀ. The products: this = a·b and this = (a·b)ᵀ. Operands may be this
    // matrix.
    void Transpose(const mMatrix4& m);
    inline void Xform(const mMatrix4& a, const mMatrix4& b);
    void XformTranspose(const mMatrix4& a, const mMatrix4& b);
    // out = (p.x, p.y, p.z, 1)·this.
    void Xform(const mVec3& p, mVec4* out) const;

    // this = diag(sa, sb, sc, 1)·m: rows 0, 1, 2 scaled, row 3 copied.
    void Scale(const mMatrix4& m, float sa, float sb, float sc);
    // this = diag(sa, sb, sc, 1)·a·b, and its transpose. Operands may be this matrix.
    void ScaleXform(float sa, float sb, float sc, const mMatrix4& a, const mMatrix4& b);
    void ScaleXformTranspose(float sa, float sb, float sc, const mMatrix4& a, const mMatrix4& b);

private:
    // row·m for one row vector.
    static __m128 RowTimes(__m128 row, const mMatrix4& m)
    {
        __m128 sum = _mm_mul_ps(_mm_shuffle_ps(row, row, _MM_SHUFFLE(0, 0, 0, 0)), m[0].Lanes());
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(row, row, _MM_SHUFFLE(1, 1, 1, 1)), m[1].Lanes()));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(row, row, _MM_SHUFFLE(2, 2, 2, 2)), m[2].Lanes()));
        return _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(row, row, _MM_SHUFFLE(3, 3, 3, 3)), m[3].Lanes()));
    }

    mVec4 m_rows[4];
};

inline void mMatrix4::Xform(const mMatrix4& a, const mMatrix4& b)
{
    const __m128 row0 = RowTimes(a[0].Lanes(), b);
    const __m128 row1 = RowTimes(a[1].Lanes(), b);
    const __m128 row2 = RowTimes(a[2].Lanes(), b);
    const __m128 row3 = RowTimes(a[3].Lanes(), b);
    m_rows[0] = row0;
    m_rows[1] = row1;
    m_rows[2] = row2;
    m_rows[3] = row3;
}
