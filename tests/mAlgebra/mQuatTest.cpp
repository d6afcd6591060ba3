/*
 * Pins down the conventions and numerical edges of mQuat: product order, the sign of stored axes,
 * conversion to and from bases and angles, interpolation, and logarithm. Fixed cases carry
 * hand-computed numbers, and loops over seeded random rotations compare a result with one reached
 * by another route, such as the product of two bases or Slerp against SlerpFast. Comparisons use a
 * tolerance where rounding is expected and exact bits where the result must be an input unchanged.
 */
#include "mTestSupport.h"

#include <cstring>
#include <vector>

namespace {

// Lets a quaternion be compared as a rotation: q and -q give the same basis, so a difference of
// overall sign does not matter after this conversion.
mBasis BasisOf(const mQuat& q)
{
    mBasis b;
    b.SetQuat(q);
    return b;
}

bool IsFinite(const mQuat& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Stricter than == on the components: it tells 0.0 from -0.0 and compares every byte of the
// object.
bool SameBits(const mQuat& a, const mQuat& b)
{
    return std::memcmp(&a, &b, sizeof(mQuat)) == 0;
}

} // namespace

TEST(mQuatTest, MultIsTheProductWithTheSecondOperandOnTheLeft)
{
    // The operands are chosen so that x, y and z expose the order. Here x = 8·1 + 5·4 + (6·3 -
    // 7·2) = 32, while a·b would give (24, 48, 48). w is -6 either way and cannot tell them apart.
    mQuat q;
    q.Mult(mQuat(1.0f, 2.0f, 3.0f, 4.0f), mQuat(5.0f, 6.0f, 7.0f, 8.0f));
    EXPECT_EQ(q.x, 32.0f);
    EXPECT_EQ(q.y, 32.0f);
    EXPECT_EQ(q.z, 56.0f);
    EXPECT_EQ(q.w, -6.0f);

    // MultInv(a, b) is a·b*, with the first operand on the left, unlike Mult. For x that is 4·(-5)
    // + 1·8 + (2·(-7) - 3·(-6)) = -8, and w = 32 + 38 = 70.
    q.MultInv(mQuat(1.0f, 2.0f, 3.0f, 4.0f), mQuat(5.0f, 6.0f, 7.0f, 8.0f));
    EXPECT_EQ(q.x, -8.0f);
    EXPECT_EQ(q.y, -16.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 70.0f);

    q = mQuat(1.0f, 2.0f, 3.0f, 4.0f);
    q.Mult(mQuat(5.0f, 6.0f, 7.0f, 8.0f));
    EXPECT_EQ(q.x, 32.0f) << "Mult(b) is b·this, in place";
    EXPECT_EQ(q.w, -6.0f);
}

TEST(mQuatTest, MultComposesAsTheBasesDo)
{
    // A row vector turns by b first, then by a: Y goes to Z under b = 90° about X and
    // stays there under a = 90° about Z; X is left by b and goes to Y under a.
    mQuat q;
    q.Mult(QuatOfAxisAngle(mVec3::ZAxis(), 90.0f), QuatOfAxisAngle(mVec3::XAxis(), 90.0f));
    mVec3 v;
    v.Xform(mVec3::YAxis(), q);
    EXPECT_TRUE(Near(v, mVec3::ZAxis(), 1e-6f));
    v.Xform(mVec3::XAxis(), q);
    EXPECT_TRUE(Near(v, mVec3::YAxis(), 1e-6f));

    mTestRandom random(11);
    for (int i = 0; i < 50; ++i) {
        const mQuat a = random.UnitQuat();
        const mQuat b = random.UnitQuat();
        q.Mult(a, b);
        mBasis expected;
        expected.Xform(BasisOf(b), BasisOf(a));
        EXPECT_TRUE(Near(BasisOf(q), expected, 1e-5f));

        mQuat back;
        // Since a has unit length, its conjugate is its inverse and cancels the a on the right of
        // b·a. A longer a would leave b scaled by a's squared length.
        back.MultInv(q, a);
        EXPECT_TRUE(Near(back, b, 1e-5f)) << "(b·a)·a* is b";
    }
}

TEST(mQuatTest, RotatesVectorsAsTheSandwichProduct)
{
    // v·SetQuat(q) is q*·v·q, built here from products alone.
    mTestRandom random(5);
    for (int i = 0; i < 50; ++i) {
        const mQuat q = random.UnitQuat();
        const mVec3 v = random.Vector(10.0f);
        mQuat conjugate;
        conjugate.Inverse(q);
        mQuat vq;
        // Mult puts its second operand on the left, so this is v·q, and the next product places
        // the conjugate in front of it to give q*·v·q.
        vq.Mult(q, mQuat(v));
        mQuat sandwich;
        sandwich.Mult(vq, conjugate);
        mVec3 rotated;
        rotated.Xform(v, q);
        EXPECT_TRUE(Near(rotated, mVec3(sandwich.x, sandwich.y, sandwich.z), 1e-4f));
        EXPECT_NEAR(sandwich.w, 0.0f, 1e-4f);
    }
}

TEST(mQuatTest, AxisAngleRoundTripNegatesBothAndIdentityHasAFixedAxis)
{
    mVec3 axis;
    float degrees;
    // The identity has a zero vector part, so there is no axis to normalise; a fixed Z axis stands
    // in for it.
    mQuat::Identity().GetAxisAngle(&axis, &degrees);
    EXPECT_EQ(axis, mVec3::ZAxis());
    EXPECT_EQ(degrees, 0.0f);

    QuatOfAxisAngle(mVec3::ZAxis(), 90.0f).GetAxisAngle(&axis, &degrees);
    // Negating both axis and angle describes the same rotation: -90° about -Z is 90° about Z.
    // Callers get this pair back, not the one they built the quaternion from.
    EXPECT_TRUE(Near(axis, mVec3(0.0f, 0.0f, -1.0f), 1e-6f));
    EXPECT_NEAR(degrees, -90.0f, 1e-4f);

    mTestRandom random(3);
    for (int i = 0; i < 20; ++i) {
        const mVec3 a = random.UnitVector();
        // From 1° up, sin(angle / 2) is at least about 0.0087, which leaves a vector part long
        // enough to recover the axis from.
        const float angle = random.Uniform(1.0f, 179.0f);
        QuatOfAxisAngle(a, angle).GetAxisAngle(&axis, &degrees);
        mVec3 negated;
        negated.Negate(a);
        EXPECT_TRUE(Near(axis, negated, 1e-3f));
        EXPECT_NEAR(degrees, -angle, 1e-2f);
    }
}

TEST(mQuatTest, AxisAngleOfDegenerateQuaternionsIsFinite)
{
    struct Case {
        mQuat q;
        float degrees;
    };
    // Half the angle is acos(w), so w = -1 gives 180°, doubled and negated to -360°; a whole turn
    // is not folded to 0. In each case the axis must be the exact Z fallback, not a quotient of
    // tiny numbers.
    const Case cases[] = {
        { mQuat(0.0f, 0.0f, 0.0f, -1.0f), -360.0f }, // a whole turn: no vector part
        { QuatOfAxisAngle(mVec3::XAxis(), 360.0f), -360.0f }, // w rounds to -1 beside a tiny vector part
        { mQuat(0.0f, 0.0f, 0.0f, 1.00009f), 0.0f }, // within the identity tolerance
        { mQuat(0.0f, 0.0f, 0.0f, 2.0f), 0.0f },     // too long: 1 - w² < 0
    };
    for (const Case& c : cases) {
        mVec3 axis;
        float degrees;
        c.q.GetAxisAngle(&axis, &degrees);
        EXPECT_EQ(axis, mVec3::ZAxis());
        EXPECT_NEAR(degrees, c.degrees, 1e-3f);
    }
}

TEST(mQuatTest, HeadingPitchRollMatchTheBasisAndReadBack)
{
    // Degrees, as heading, pitch and roll in x, y and z. Pitch stays within ±80°, clear of ±90°,
    // where heading and roll turn about the same axis and could not be read back separately.
    const mVec3 angles[] = {
        mVec3(0.0f, 0.0f, 0.0f),     mVec3(90.0f, 0.0f, 0.0f),   mVec3(-45.0f, 30.0f, 0.0f),
        mVec3(120.0f, -60.0f, 15.0f), mVec3(-170.0f, 80.0f, -100.0f), mVec3(10.0f, -5.0f, 175.0f),
    };
    for (const mVec3& hpr : angles) {
        mQuat q;
        q.SetHPR(hpr);
        mBasis expected;
        expected.SetHPR(hpr);
        EXPECT_TRUE(Near(BasisOf(q), expected, 1e-5f)) << hpr.x << " " << hpr.y << " " << hpr.z;

        mVec3 back;
        q.GetHPR(&back);
        EXPECT_TRUE(Near(back, hpr, 2e-3f));

        q.SetHP(hpr.x, hpr.y);
        expected.SetHP(hpr.x, hpr.y);
        EXPECT_TRUE(Near(BasisOf(q), expected, 1e-5f));
        float h;
        float p;
        q.GetHP(&h, &p);
        EXPECT_NEAR(h, hpr.x, 2e-3f);
        EXPECT_NEAR(p, hpr.y, 2e-3f);
    }
}

TEST(mQuatTest, SlerpFollowsTheShortArc)
{
    const mQuat a = QuatOfAxisAngle(mVec3::ZAxis(), 20.0f);
    const mQuat b = QuatOfAxisAngle(mVec3::ZAxis(), 100.0f);
    mQuat q;
    // The angle must grow evenly with t: t = 0.3 gives 20 + 24 = 44°. A normalised linear blend
    // would land near 43.4° and fail the tolerance.
    for (const float t : { 0.0f, 0.3f, 1.0f, 0.7f }) {
        q.Slerp(a, b, t);
        EXPECT_TRUE(Near(q, QuatOfAxisAngle(mVec3::ZAxis(), 20.0f + 80.0f * t), 1e-6f)) << t;
    }
    // The dot product with a is now -cos 40°, so b has to be negated before blending. Without that
    // the halfway point would lie on the long arc, at -120° instead of 60°.
    const mQuat negatedB(-b.x, -b.y, -b.z, -b.w);
    q.Slerp(a, negatedB, 0.5f);
    EXPECT_TRUE(Near(q, QuatOfAxisAngle(mVec3::ZAxis(), 60.0f), 1e-6f)) << "the same rotation, the short way";

    q.Slerp(a, a, 0.37f);
    EXPECT_EQ(q.x, a.x);
    EXPECT_EQ(q.w, a.w);
    const mQuat negatedA(-a.x, -a.y, -a.z, -a.w);
    q.Slerp(a, negatedA, 0.5f);
    EXPECT_TRUE(Near(q, a, 1e-7f)) << "flipped onto a, then blended linearly";

    // The inputs are 0.25° apart on the sphere. The unnormalised midpoint is about 2.4e-6 shorter
    // than a unit quaternion, more than the tolerance, so the check requires the linear blend and
    // rejects a true arc.
    const mQuat close = QuatOfAxisAngle(mVec3::ZAxis(), 20.5f);
    q.Slerp(a, close, 0.5f);
    EXPECT_TRUE(Near(q, mQuat(0.5f * (a.x + close.x), 0.5f * (a.y + close.y), 0.5f * (a.z + close.z),
                              0.5f * (a.w + close.w)),
                     2e-7f));

    q.Slerp(mQuat(0.0f, 0.0f, 0.0f, 0.0f), b, 0.5f);
    EXPECT_TRUE(IsFinite(q));
}

TEST(mQuatTest, SlerpFastStaysWithinFloatStepsOfSlerp)
{
    mTestRandom random(63);
    for (int i = 0; i < 400; ++i) {
        const mQuat a = random.UnitQuat();
        // Every other pair close together, as neighbouring animation frames are.
        mQuat b = random.UnitQuat();
        if (i % 2 == 1) {
            // Adding 2% of a unit quaternion turns a by at most about 1.15° on the sphere. The sum
            // no longer has unit length, hence the Normalize.
            mVec4 near(a.x + 0.02f * b.x, a.y + 0.02f * b.y, a.z + 0.02f * b.z, a.w + 0.02f * b.w);
            near.Normalize();
            b = mQuat(near.x, near.y, near.z, near.w);
        }
        // Values below 0 and above 1 extrapolate past the ends, and there too both methods must
        // agree.
        for (const float t : {0.05f, 0.25f, 0.5f, 0.8f, 0.999f, -1.0f, -0.3f, 1.4f, 2.0f}) {
            mQuat expected;
            expected.Slerp(a, b, t);
            mQuat fast;
            fast.SlerpFast(a, b, t);
            EXPECT_TRUE(Near(fast, expected, 5e-7f)) << i << " at " << t;
        }
        // The ends are the inputs themselves, b turned onto a's side of the sphere.
        const float side = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f ? -1.0f : 1.0f;
        mQuat q;
        q.SlerpFast(a, b, 0.0f);
        EXPECT_TRUE(SameBits(q, a)) << i;
        q.SlerpFast(a, b, 1.0f);
        // Multiplying by 1 or -1 changes at most the sign bit, so the turned b can be compared bit
        // for bit.
        EXPECT_TRUE(SameBits(q, mQuat(side * b.x, side * b.y, side * b.z, side * b.w))) << i;
        q.SlerpFast(a, a, 0.37f);
        EXPECT_TRUE(SameBits(q, a)) << i;
    }

    const mQuat a = QuatOfAxisAngle(mVec3::ZAxis(), 20.0f);
    const mQuat close = QuatOfAxisAngle(mVec3::ZAxis(), 20.5f);
    mQuat q;
    q.SlerpFast(a, close, 0.5f);
    EXPECT_TRUE(Near(q, mQuat(0.5f * (a.x + close.x), 0.5f * (a.y + close.y), 0.5f * (a.z + close.z),
                              0.5f * (a.w + close.w)),
                     2e-7f))
        << "nearly equal rotations blend linearly";
    q.SlerpFast(mQuat(0.0f, 0.0f, 0.0f, 0.0f), a, 0.5f);
    EXPECT_TRUE(IsFinite(q));
}

// Runs that fill the four lanes, leave a few over, or fit in fewer, into the second array.
TEST(mQuatTest, SlerpFastOverArraysGivesTheBitsOfOneAtATime)
{
    mTestRandom random(64);
    // One pair is held back from each call, so the runs are 0, 2, 3, 6 and 11 long: nothing, part
    // of one group of four, and whole groups with a remainder.
    for (const int count : {1, 3, 4, 7, 12}) {
        std::vector<mQuat> a(count);
        std::vector<mQuat> b(count);
        for (int i = 0; i < count; ++i) {
            a[i] = random.UnitQuat();
            // An identical pair among ordinary ones makes neighbouring lanes need different blends
            // within one group.
            b[i] = i == 2 ? a[i] : random.UnitQuat();
        }
        std::vector<mQuat> expected(count);
        for (int i = 0; i < count; ++i) {
            // Must be computed before the array call, which overwrites b.
            expected[i].SlerpFast(a[i], b[i], 0.3f);
        }
        const mQuat past = b.back();
        // The output is the second input array, so each group has to be read before its results
        // are stored.
        mQuat::SlerpFast(a.data(), b.data(), 0.3f, b.data(), count - 1);
        for (int i = 0; i + 1 < count; ++i) {
            EXPECT_TRUE(SameBits(b[i], expected[i])) << count << ": " << i;
        }
        EXPECT_TRUE(SameBits(b.back(), past)) << count << ": the pair past the count stays";
    }
}

TEST(mQuatTest, ExpUndoesLogN)
{
    mQuat q;
    // No rotation has no axis, yet the logarithm must be exactly zero, and Exp, run in place, must
    // bring that zero back to exactly the identity.
    q.LogN(mQuat::Identity());
    EXPECT_TRUE(Near(q, mQuat(0.0f, 0.0f, 0.0f, 0.0f), 0.0f));
    q.Exp(q);
    EXPECT_TRUE(Near(q, mQuat::Identity(), 0.0f));

    q.LogN(QuatOfAxisAngle(mVec3::XAxis(), 90.0f));
    EXPECT_NEAR(q.x, -0.78539816f, 1e-6f) << "half the angle along the stored (negated) axis";

    mTestRandom random(9);
    for (int i = 0; i < 50; ++i) {
        const mQuat unit = random.UnitQuat();
        mQuat log;
        log.LogN(unit);
        q.Exp(log);
        EXPECT_TRUE(Near(q, unit, 1e-5f));
    }
}

TEST(mQuatTest, IdentityAndInverse)
{
    const mQuat& identity = mQuat::Identity();
    EXPECT_TRUE(Near(identity, mQuat(0.0f, 0.0f, 0.0f, 1.0f), 0.0f));
    // The same address each time shows that Identity returns a reference to one shared object.
    EXPECT_EQ(&identity, &mQuat::Identity());
    mQuat q(1.0f, -2.0f, 3.0f, 4.0f);
    // Inverse only negates the vector part. The squared length here is 30 and is not divided out,
    // so the result is a true inverse for unit quaternions alone.
    q.Inverse();
    EXPECT_TRUE(Near(q, mQuat(-1.0f, 2.0f, -3.0f, 4.0f), 0.0f));
    q.MakeIdentity();
    EXPECT_TRUE(Near(q, identity, 0.0f));
}
