/*
 * Builds, combines and stores 4×4 matrices that act on row vectors, with the translation in the
 * last row. Products therefore read from left to right, the left matrix being applied first.
 */
#include "mAlgebra/mMatrix4.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

void mMatrix4::Set(const mBasis& basis, const mVec3& origin)
{
    for (int i = 0; i < 3; ++i) {
        m_rows[i] = basis[i];
    }
    m_rows[3].Set(origin.x, origin.y, origin.z, 1.0f);
}

// The fourth column is dropped, so a projection does not survive the trip through a frame.
void mMatrix4::Get(mOCS* outFrame) const
{
    for (int i = 0; i < 3; ++i) {
        outFrame->basis[i].Set(m_rows[i].x, m_rows[i].y, m_rows[i].z);
    }
    outFrame->origin.Set(m_rows[3].x, m_rows[3].y, m_rows[3].z);
}

bool mMatrix4::operator==(const mMatrix4& m) const
{
    return m_rows[0] == m[0] && m_rows[1] == m[1] && m_rows[2] == m[2] && m_rows[3] == m[3];
}

bool mMatrix4::operator==(const mOCS& f) const
{
    return *this == mMatrix4(f);
}

const mMatrix4& mMatrix4::Identity()
{
    // Being constexpr, it needs no run-time initialisation and can be used while other statics are
    // being set up.
    static constexpr mMatrix4 kIdentity(mVec4(1.0f, 0.0f, 0.0f, 0.0f), mVec4(0.0f, 1.0f, 0.0f, 0.0f),
                                        mVec4(0.0f, 0.0f, 1.0f, 0.0f), mVec4(0.0f, 0.0f, 0.0f, 1.0f));
    return kIdentity;
}

void mMatrix4::MakeScaleOffset(float sx, float sy, float sz, float ox, float oy, float oz)
{
    m_rows[0].Set(sx, 0.0f, 0.0f, 0.0f);
    m_rows[1].Set(0.0f, sy, 0.0f, 0.0f);
    m_rows[2].Set(0.0f, 0.0f, sz, 0.0f);
    m_rows[3].Set(ox, oy, oz, 1.0f);
}

void mMatrix4::Transpose(const mMatrix4& m)
{
    // All four rows are loaded before one is written, so m may be this matrix.
    __m128 row0 = m[0].Lanes();
    __m128 row1 = m[1].Lanes();
    __m128 row2 = m[2].Lanes();
    __m128 row3 = m[3].Lanes();
    _MM_TRANSPOSE4_PS(row0, row1, row2, row3);
    m_rows[0] = row0;
    m_rows[1] = row1;
    m_rows[2] = row2;
    m_rows[3] = row3;
}

void mMatrix4::XformTranspose(const mMatrix4& a, const mMatrix4& b)
{
    mMatrix4 product;
    product.Xform(a, b);
    Transpose(product);
}

// The w of 1 brings in the translation row. The result is not divided by its w; a caller
// projecting points has to do that.
void mMatrix4::Xform(const mVec3& p, mVec4* out) const
{
    *out = RowTimes(mVec4(p.x, p.y, p.z, 1.0f).Lanes(), *this);
}

// Scales the axes of the space m takes its input from, which is why the translation row is copied
// unscaled.
void mMatrix4::Scale(const mMatrix4& m, float sa, float sb, float sc)
{
    m_rows[0].Scale(m[0], sa);
    m_rows[1].Scale(m[1], sb);
    m_rows[2].Scale(m[2], sc);
    m_rows[3] = m[3];
}

void mMatrix4::ScaleXform(float sa, float sb, float sc, const mMatrix4& a, const mMatrix4& b)
{
    // The product goes to a local first, so this matrix may also be one of the operands.
    mMatrix4 scaled;
    scaled.Scale(a, sa, sb, sc);
    Xform(scaled, b);
}

void mMatrix4::ScaleXformTranspose(float sa, float sb, float sc, const mMatrix4& a, const mMatrix4& b)
{
    mMatrix4 scaled;
    scaled.Scale(a, sa, sb, sc);
    XformTranspose(scaled, b);
}

void mMatrix4::Write(cWriteBlock& block) const
{
    for (const mVec4& row : m_rows) {
        row.Write(block);
    }
}

void mMatrix4::Read(cReadBlock& block)
{
    for (mVec4& row : m_rows) {
        row.Read(block);
    }
}
