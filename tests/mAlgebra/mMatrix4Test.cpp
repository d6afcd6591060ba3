/*
 * Checks 4x4 matrix products, transposes, scaling and conversion from frames, mostly on random
 * input. The expected products come from plain loops kept separate from the code under test, and
 * the scaled products are compared with the same loops applied to a diagonal matrix. Points are
 * treated as row vectors: the left operand of a product acts first, row 3 holds the translation
 * and the w column is (0, 0, 0, 1) for a frame.
 */
#include "mTestSupport.h"

namespace {

// All sixteen entries are random, including the w column, so a product that assumed affine
// operands would not match the reference.
mMatrix4 RandomMatrix(mTestRandom& random)
{
    mMatrix4 m;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            m[i][j] = random.Uniform(-3.0f, 3.0f);
        }
    }
    return m;
}

// The textbook triple loop, in double, as the independent reference.
mMatrix4 ReferenceProduct(const mMatrix4& a, const mMatrix4& b)
{
    mMatrix4 m;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                // Widening one factor makes the multiplication itself run in double, so rounding
                // to float happens only in the cast after the sum.
                sum += static_cast<double>(a[i][k]) * b[k][j];
            }
            m[i][j] = static_cast<float>(sum);
        }
    }
    return m;
}

mMatrix4 ReferenceTranspose(const mMatrix4& a)
{
    mMatrix4 m;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            m[i][j] = a[j][i];
        }
    }
    return m;
}

mOCS RandomFrame(mTestRandom& random)
{
    mBasis basis = random.Rotation();
    // Factors between 0.5 and 2 keep the determinant between 0.125 and 8, well away from singular,
    // so the inverse tests can use a tight tolerance.
    basis.Scale(mVec3(random.Uniform(0.5f, 2.0f), random.Uniform(0.5f, 2.0f), random.Uniform(0.5f, 2.0f)));
    return mOCS(random.Vector(20.0f), basis);
}

} // namespace

TEST(mMatrix4Test, ProductIsTheRowTimesColumnProduct)
{
    mTestRandom random(43);
    for (int i = 0; i < 50; ++i) {
        const mMatrix4 a = RandomMatrix(random);
        const mMatrix4 b = RandomMatrix(random);
        mMatrix4 m;
        m.Xform(a, b);
        EXPECT_TRUE(Near(m, ReferenceProduct(a, b), 1e-5f));
        m.XformTranspose(a, b);
        EXPECT_TRUE(Near(m, ReferenceTranspose(ReferenceProduct(a, b)), 1e-5f));

        // The result overwrites first the left and then the right operand. Writing entries before
        // all reads of that operand are done would break the exact match with the separately
        // stored product.
        mMatrix4 inPlace = a;
        inPlace.Xform(inPlace, b);
        mMatrix4 product;
        product.Xform(a, b);
        EXPECT_TRUE(inPlace == product) << "the result may be an operand";
        inPlace = b;
        inPlace.Xform(a, inPlace);
        EXPECT_TRUE(inPlace == product);

        m.Xform(a, mMatrix4::Identity());
        EXPECT_TRUE(m == a);
        m.Transpose(a);
        EXPECT_TRUE(m == ReferenceTranspose(a));
        // Transposing in place must not read an entry that was already overwritten; m holds the
        // transpose of a here, so the result is a again.
        m.Transpose(m);
        EXPECT_TRUE(m == a);
    }
}

TEST(mMatrix4Test, AffineInverseTimesMatrixIsIdentity)
{
    mTestRandom random(47);
    for (int i = 0; i < 30; ++i) {
        const mOCS f = RandomFrame(random);
        mOCS inverse;
        inverse.AffineInverse(f);
        mMatrix4 m;
        m.Xform(mMatrix4(inverse), mMatrix4(f));
        EXPECT_TRUE(Near(m, mMatrix4::Identity(), 1e-4f));
        // Both orders are checked, so the result must be a left and a right inverse.
        m.Xform(mMatrix4(f), mMatrix4(inverse));
        EXPECT_TRUE(Near(m, mMatrix4::Identity(), 1e-4f));
    }
}

TEST(mMatrix4Test, FrameMatrixCarriesPointsAsTheFrame)
{
    mBasis turn;
    turn.SetAxisAngle(mVec3::ZAxis(), 90.0f);
    const mMatrix4 quarter(turn, mVec3(0.0f, 0.0f, 5.0f));
    mVec4 out;
    quarter.Xform(mVec3::XAxis(), &out);
    // The quarter turn about z takes (1, 0, 0) to (0, 1, 0), then the translation adds 5 to z; w
    // comes out as 1.
    EXPECT_TRUE(Near(out, mVec4(0.0f, 1.0f, 5.0f, 1.0f), 1e-6f));

    mTestRandom random(53);
    for (int i = 0; i < 30; ++i) {
        const mOCS f = RandomFrame(random);
        const mMatrix4 m(f);
        EXPECT_TRUE(m == f);
        EXPECT_FALSE(m != f);
        const mVec3 p = random.Vector(10.0f);
        mVec3 expected;
        expected.Xform(p, f);
        m.Xform(p, &out);
        EXPECT_TRUE(Near(out, mVec4(expected.x, expected.y, expected.z, 1.0f), 1e-4f));

        mOCS back;
        m.Get(&back);
        EXPECT_TRUE(back == f);
    }
}

TEST(mMatrix4Test, FrameComparisonNeedsTheAffineColumn)
{
    const mOCS f(mVec3(1.0f, 2.0f, 3.0f), mBasis::Identity());
    mMatrix4 m(f);
    EXPECT_TRUE(m == f);
    m[2].w = 0.5f;
    EXPECT_TRUE(m != f);
    m.Set(f);
    m[3].x = 1.5f;
    EXPECT_FALSE(m == f);
    // Setting from a basis and an origin must rewrite row 3 too, or the 1.5 stored just above
    // would remain and spoil the comparison with identity.
    m.Set(mBasis::Identity(), mVec3::Zero());
    EXPECT_TRUE(m == mMatrix4::Identity());
    EXPECT_TRUE(m == mOCS::Identity());
}

TEST(mMatrix4Test, ScalingMultipliesRowsBeforeTheProduct)
{
    mTestRandom random(59);
    const mMatrix4 a = RandomMatrix(random);
    const mMatrix4 b = RandomMatrix(random);
    mMatrix4 m;
    m.Scale(a, 2.0f, 3.0f, 4.0f);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(m[1][j], a[1][j] * 3.0f);
        EXPECT_EQ(m[2][j], a[2][j] * 4.0f);
    }
    EXPECT_TRUE(m[3] == a[3]) << "row 3 is copied";

    // Multiplying by a diagonal matrix on the left scales the rows of a, so (diagonal * a) * b is
    // the reference for both combined calls.
    mMatrix4 diagonal;
    diagonal.MakeScaleOffset(2.0f, 3.0f, 4.0f, 0.0f, 0.0f, 0.0f);
    const mMatrix4 expected = ReferenceProduct(ReferenceProduct(diagonal, a), b);
    m.ScaleXform(2.0f, 3.0f, 4.0f, a, b);
    EXPECT_TRUE(Near(m, expected, 1e-4f));
    m.ScaleXformTranspose(2.0f, 3.0f, 4.0f, a, b);
    EXPECT_TRUE(Near(m, ReferenceTranspose(expected), 1e-4f));

    m.MakeScaleOffset(2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f);
    mVec4 out;
    m.Xform(mVec3::One(), &out);
    // Scale comes before offset: 1 * 2 + 5 = 7, 1 * 3 + 6 = 9 and 1 * 4 + 7 = 11.
    EXPECT_TRUE(out == mVec4(7.0f, 9.0f, 11.0f, 1.0f));
}
