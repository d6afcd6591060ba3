/*
 * Pins down the conventions of a 3x3 rotation basis and its conversions to and from axis-angle,
 * quaternion and heading-pitch-roll form. Vectors are rows multiplied from the left, and rows 0, 1
 * and 2 act as right, forward and up. Many checks make a round trip or reach the same rotation by
 * a second route, since several sets of angles or quaternions can stand for one rotation.
 * Degenerate and in-place calls are covered beside the ordinary ones.
 */
#include "mTestSupport.h"

namespace {

mBasis AxisAngle(const mVec3& axis, float degrees)
{
    mBasis b;
    b.SetAxisAngle(axis, degrees);
    return b;
}

// Needed beside operator==, since -0.0f == 0.0f holds and an identity with negative zeros would
// pass an equality check.
bool HasNegativeZero(const mBasis& b)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (b[i][j] == 0.0f && std::signbit(b[i][j])) {
                return true;
            }
        }
    }
    return false;
}

::testing::AssertionResult IsOrthonormal(const mBasis& b, float tolerance)
{
    mBasis product;
    // Rests on XformInv multiplying by the transpose, as Inverse does in the last test: the
    // product then holds the dot products of the rows. A mirrored basis passes too, so callers
    // that care about handedness also check for a determinant of 1.
    product.XformInv(b, b);
    return Near(product, mBasis::Identity(), tolerance);
}

} // namespace

TEST(mBasisTest, AxisAngleTurnsCounterClockwiseSeenFromTheTip)
{
    struct Case {
        mVec3 axis;
        mVec3 from;
        mVec3 to;
    };
    const Case cases[] = {
        { mVec3::ZAxis(), mVec3::XAxis(), mVec3::YAxis() },
        { mVec3::ZAxis(), mVec3::YAxis(), mVec3(-1.0f, 0.0f, 0.0f) },
        { mVec3::XAxis(), mVec3::YAxis(), mVec3::ZAxis() },
        { mVec3::YAxis(), mVec3::ZAxis(), mVec3::XAxis() },
        { mVec3(0.0f, 0.0f, -1.0f), mVec3::XAxis(), mVec3(0.0f, -1.0f, 0.0f) },
    };
    for (const Case& c : cases) {
        mVec3 v;
        v.Xform(c.from, AxisAngle(c.axis, 90.0f));
        EXPECT_TRUE(Near(v, c.to, 1e-6f));
        v.XformInv(c.to, AxisAngle(c.axis, 90.0f));
        EXPECT_TRUE(Near(v, c.from, 1e-6f));
    }

    mTestRandom random(21);
    for (int i = 0; i < 30; ++i) {
        const mVec3 axis = random.UnitVector();
        const float degrees = random.Uniform(-300.0f, 300.0f);
        mQuat q;
        q.SetAxisAngle(axis, degrees);
        mBasis fromQuat;
        fromQuat.SetQuat(q);
        EXPECT_TRUE(Near(AxisAngle(axis, degrees), fromQuat, 1e-5f));
    }

    // Below 120° the trace is positive, GetQuat keeps w > 0 and the axis and angle come
    // back negated; above it GetQuat may give -q, read as (axis, angle - 360). Either
    // way the reading rebuilds the same rotation.
    for (const float degrees : { 10.0f, 60.0f, 119.0f, 121.0f, 150.0f, 179.0f }) {
        const mVec3 axis = random.UnitVector();
        const mBasis rotation = AxisAngle(axis, degrees);
        mVec3 backAxis;
        float backDegrees;
        rotation.GetAxisAngle(&backAxis, &backDegrees);
        EXPECT_TRUE(Near(AxisAngle(backAxis, backDegrees), rotation, 1e-4f)) << degrees;
        if (degrees < 120.0f) {
            mVec3 negated;
            // Negating both axis and angle leaves the rotation as it was: -60° about -axis is 60°
            // about axis.
            negated.Negate(axis);
            EXPECT_TRUE(Near(backAxis, negated, 1e-3f)) << degrees;
            EXPECT_NEAR(backDegrees, -degrees, 1e-2f);
        }
    }
}

TEST(mBasisTest, QuaternionRoundTripGivesTheSameRotation)
{
    std::vector<mQuat> cases = {
        mQuat::Identity(),
        mQuat(1.0f, 0.0f, 0.0f, 0.0f), // half turns: the trace is -1
        mQuat(0.0f, 1.0f, 0.0f, 0.0f),
        mQuat(0.0f, 0.0f, 1.0f, 0.0f),
        mQuat(0.0f, 0.70710678f, 0.70710678f, 0.0f),
    };
    mQuat nearHalfTurn;
    // The axis is of unit length (0.2304 + 0.36 + 0.4096 = 1), and at 179° the trace is about
    // -0.9997 with w near 0.0087, just off the half turns listed above.
    nearHalfTurn.SetAxisAngle(mVec3(0.48f, 0.6f, 0.64f), 179.0f);
    cases.push_back(nearHalfTurn);
    mTestRandom random(13);
    for (int i = 0; i < 100; ++i) {
        cases.push_back(random.UnitQuat());
    }
    for (const mQuat& q : cases) {
        mBasis b;
        b.SetQuat(q);
        EXPECT_TRUE(IsOrthonormal(b, 1e-5f));
        EXPECT_NEAR(b.GetDeterminant(), 1.0f, 1e-5f);
        mQuat back;
        b.GetQuat(&back);
        // q and -q describe one rotation, so back is flipped to q's side, by the sign of their dot
        // product, before components are compared.
        const float sign = back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w < 0.0f ? -1.0f : 1.0f;
        EXPECT_TRUE(Near(mQuat(sign * back.x, sign * back.y, sign * back.z, sign * back.w), q, 1e-5f));
    }
}

TEST(mBasisTest, AnglesOfZeroGiveTheExactIdentity)
{
    mBasis b;
    b.SetH(0.0f);
    EXPECT_EQ(b, mBasis::Identity());
    EXPECT_FALSE(HasNegativeZero(b));
    b.SetHP(0.0f, 0.0f);
    EXPECT_FALSE(HasNegativeZero(b));
    b.SetHPR(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(b, mBasis::Identity());
    EXPECT_FALSE(HasNegativeZero(b));
    b.SetHR(0.0f, 0.0f);
    EXPECT_EQ(b, mBasis::Identity());
    EXPECT_FALSE(HasNegativeZero(b));
}

TEST(mBasisTest, HeadingAndPitchPointTheForwardRow)
{
    mBasis b;
    b.SetH(90.0f);
    EXPECT_TRUE(Near(b[1], mVec3(-1.0f, 0.0f, 0.0f), 1e-6f)) << "positive heading turns +Y toward -X";
    EXPECT_TRUE(Near(b[0], mVec3::YAxis(), 1e-6f));
    b.SetHP(0.0f, 90.0f);
    EXPECT_TRUE(Near(b[1], mVec3::ZAxis(), 1e-6f)) << "positive pitch looks up";
    EXPECT_TRUE(Near(b[2], mVec3(0.0f, -1.0f, 0.0f), 1e-6f));

    mVec3 forward;
    for (float h = -150.0f; h < 180.0f; h += 50.0f) {
        b.SetHPR(h, 35.0f, 70.0f);
        // Roll turns about the forward row and leaves it in place, so the 70° roll must not show
        // up here.
        forward.SetHP(h, 35.0f);
        EXPECT_TRUE(Near(b[1], forward, 1e-6f));
        EXPECT_TRUE(IsOrthonormal(b, 1e-6f));
    }
    // Forward is -Y, where the heading is a half turn and the sign of a zero x could tip an
    // arctangent to either -180 or 180.
    b.Set(mVec3(-1.0f, 0.0f, 0.0f), mVec3(0.0f, -1.0f, 0.0f), mVec3::ZAxis());
    EXPECT_EQ(b.GetH(), 180.0f) << "never -180";
}

TEST(mBasisTest, HeadingPitchRollReadBack)
{
    for (float h = -170.0f; h < 180.0f; h += 50.0f) {
        // Pitch stops at ±85°, short of the poles where heading and roll can no longer be
        // separated; h and r stay inside ±180° so that each angle has one reading.
        for (float p = -85.0f; p < 90.0f; p += 42.5f) {
            for (float r = -175.0f; r <= 180.0f; r += 70.0f) {
                mBasis b;
                b.SetHPR(h, p, r);
                mVec3 hpr;
                b.GetHPR(&hpr);
                EXPECT_TRUE(Near(hpr, mVec3(h, p, r), 2e-3f)) << h << " " << p << " " << r;
            }
        }
    }
    // Looking straight up the roll is read from rows 0 and 2.
    mBasis b;
    b.SetHPR(30.0f, 90.0f, 20.0f);
    float h;
    float p;
    float r;
    b.GetHPR(h, p, r);
    EXPECT_NEAR(p, 90.0f, 1e-5f);
    // Only the sum 30 + 20 = 50 survives at this pitch, so the heading read into h is not checked.
    EXPECT_NEAR(r, 50.0f, 1e-3f) << "heading and roll turn about one axis: atan2(m20, m00) reads their sum";
}

TEST(mBasisTest, FastHeadingRollStaysCloseToTheExactOne)
{
    // Pitch is 0 throughout because SetHR takes none. Headings such as 725° (two turns and 5°)
    // cover angles beyond one turn.
    const mVec3 angles[] = { mVec3(100.0f, 0.0f, 0.0f), mVec3(-250.0f, 0.0f, 30.0f), mVec3(725.0f, 0.0f, -95.0f),
                             mVec3(0.0f, 0.0f, 45.0f), mVec3(-180.0f, 0.0f, 180.0f) };
    for (const mVec3& hpr : angles) {
        mBasis fast;
        fast.SetHR(hpr.x, hpr.z);
        mBasis exact;
        exact.SetHPR(hpr);
        EXPECT_TRUE(Near(fast, exact, 1.1e-3f)) << hpr.x << " " << hpr.z;
    }
}

TEST(mBasisTest, SetDirBuildsAroundTheForwardRow)
{
    mBasis b;
    // Straight up and straight down leave the sideways direction undefined, so the expected right
    // row is fixed as +X and the up row follows as X × Z = -Y.
    b.SetDir(mVec3::ZAxis());
    EXPECT_EQ(b[0], mVec3::XAxis());
    EXPECT_EQ(b[1], mVec3::ZAxis());
    EXPECT_EQ(b[2], mVec3(0.0f, -1.0f, 0.0f));

    b.SetDir(mVec3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(b[0], mVec3::XAxis());
    EXPECT_EQ(b[2], mVec3::YAxis());

    mTestRandom random(17);
    for (int i = 0; i < 30; ++i) {
        const mVec3 dir = random.UnitVector();
        b.SetDir(dir);
        // Row 1 takes dir unchanged, which makes a unit argument a precondition for an orthonormal
        // result.
        EXPECT_EQ(b[1], dir);
        EXPECT_TRUE(IsOrthonormal(b, 1e-5f));
        EXPECT_NEAR(b.GetDeterminant(), 1.0f, 1e-5f);
    }

    b.SetDir(b[1]);
    EXPECT_TRUE(IsOrthonormal(b, 1e-5f)) << "the direction may be the basis's own row";
    b.SetDir(mVec3::Zero());
    EXPECT_EQ(b[0], mVec3::Zero()) << "degenerate: zero rows, no NaN";
}

TEST(mBasisTest, OrthonormalizeKeepsTheUpRow)
{
    // Up (0, 0, 2) is normalized to Z, forward (0, 1, 1) loses its part along Z and becomes Y, and
    // right is rebuilt as Y × Z = X.
    mBasis b(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 1.0f), mVec3(0.0f, 0.0f, 2.0f));
    b.Orthonormalize();
    EXPECT_EQ(b[2], mVec3::ZAxis());
    EXPECT_EQ(b[1], mVec3::YAxis());
    EXPECT_EQ(b[0], mVec3::XAxis());

    mTestRandom random(19);
    for (int i = 0; i < 30; ++i) {
        mBasis skewed = random.Rotation();
        for (int row = 0; row < 3; ++row) {
            skewed[row].AddScaled(random.Vector(0.05f), 1.0f);
        }
        mVec3 upDirection = skewed[2];
        upDirection.Normalize();
        skewed.Orthonormalize();
        EXPECT_TRUE(IsOrthonormal(skewed, 1e-5f));
        EXPECT_TRUE(Near(skewed[2], upDirection, 1e-6f));
        EXPECT_NEAR(skewed.GetDeterminant(), 1.0f, 1e-5f);
    }

    mBasis degenerate(mVec3::Zero(), mVec3::Zero(), mVec3::Zero());
    degenerate.Orthonormalize();
    EXPECT_EQ(degenerate[0], mVec3::Zero());
}

TEST(mBasisTest, ProductsInversesAndScales)
{
    mTestRandom random(23);
    for (int i = 0; i < 30; ++i) {
        const mBasis a = random.Rotation();
        const mBasis b = random.Rotation();
        const mVec3 v = random.Vector(5.0f);

        mBasis ab;
        ab.Xform(a, b);
        mVec3 viaProduct;
        viaProduct.Xform(v, ab);
        mVec3 stepwise;
        stepwise.Xform(v, a);
        stepwise.Xform(stepwise, b);
        EXPECT_TRUE(Near(viaProduct, stepwise, 1e-5f));

        mBasis inverse;
        inverse.Inverse(a);
        mBasis identity;
        identity.Xform(a, inverse);
        EXPECT_TRUE(Near(identity, mBasis::Identity(), 1e-5f));

        mBasis inPlace = a;
        inPlace.Xform(inPlace, b);
        EXPECT_EQ(inPlace, ab) << "the result may be an operand";
        inPlace.XformInv(inPlace, b);
        EXPECT_TRUE(Near(inPlace, a, 1e-5f));
    }

    mBasis m(mVec3(1.0f, 2.0f, 3.0f), mVec3(4.0f, 5.0f, 6.0f), mVec3(7.0f, 8.0f, 10.0f));
    EXPECT_FLOAT_EQ(m.GetDeterminant(), -3.0f);
    mBasis scaled = m;
    scaled.Scale(mVec3(1.0f, 10.0f, 100.0f));
    EXPECT_EQ(scaled[1], mVec3(4.0f, 50.0f, 600.0f)) << "Scale scales the columns";
    scaled = m;
    scaled.PreScale(mVec3(1.0f, 10.0f, 100.0f));
    EXPECT_EQ(scaled[1], mVec3(40.0f, 50.0f, 60.0f)) << "PreScale scales the rows";
    mVec3 lengths;
    scaled.MakeScale(mVec3(2.0f, -3.0f, 4.0f));
    // Lengths carry no sign, so the mirrored y axis reads as 3; only the determinant 2 · -3 · 4 =
    // -24 still shows the mirroring.
    scaled.GetScale(&lengths);
    EXPECT_EQ(lengths, mVec3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(scaled.GetDeterminant(), -24.0f);

    // Inverse transposes, which undoes a basis only when its rows are orthonormal. Those of m are
    // not, so the expected rows are simply its former columns.
    m.Inverse();
    EXPECT_EQ(m[0], mVec3(1.0f, 4.0f, 7.0f));
    EXPECT_EQ(m[2], mVec3(3.0f, 6.0f, 10.0f));
    EXPECT_TRUE(m != mBasis::Identity());
    EXPECT_TRUE(m.ApproxEqual(m, 0.0f));
}
