/*
 * Checks frames made of an origin and a basis: inversion, chaining, transforming points and
 * vectors, aiming, relative motion and scaling. Small cases with exact answers fix the
 * conventions, and random frames then confirm that the operations agree with each other. A product
 * applies its left operand first, so transforming a point step by step must match one transform by
 * the combined frame. The rigid and affine inverses are tested apart, because only the affine one
 * is asked to undo scale and shear.
 */
#include "mTestSupport.h"

namespace {

mOCS RandomRigidFrame(mTestRandom& random)
{
    return mOCS(random.Vector(50.0f), random.Rotation());
}

mOCS RandomAffineFrame(mTestRandom& random)
{
    mBasis basis = random.Rotation();
    basis.Scale(mVec3(random.Uniform(0.2f, 5.0f), random.Uniform(0.2f, 5.0f), random.Uniform(0.2f, 5.0f)));
    // Adding a multiple of one row to another shears the basis without changing its determinant,
    // which the scale factors keep between 0.008 and 125, so the frame stays invertible.
    basis[0].AddScaled(basis[1], random.Uniform(-0.5f, 0.5f));
    return mOCS(random.Vector(50.0f), basis);
}

} // namespace

TEST(mOCSTest, RigidInverseUndoesTheFrame)
{
    mBasis turned;
    turned.SetH(90.0f);
    const mOCS frame(mVec3(1.0f, 2.0f, 3.0f), turned);
    mOCS inverse;
    inverse.Inverse(frame);
    mVec3 p;
    p.Xform(mVec3(1.0f, 2.0f, 3.0f), inverse);
    // The point equal to the frame's origin must come back as zero, which ties the inverse's
    // origin to its rotated basis and not just to a negated translation.
    EXPECT_TRUE(Near(p, mVec3::Zero(), 1e-6f));
    mOCS identity;
    identity.Xform(frame, inverse);
    EXPECT_TRUE(Near(identity, mOCS::Identity(), 1e-6f));

    mTestRandom random(31);
    for (int i = 0; i < 30; ++i) {
        mOCS f = RandomRigidFrame(random);
        const mOCS original = f;
        f.Inverse();
        identity.Xform(original, f);
        EXPECT_TRUE(Near(identity, mOCS::Identity(), 1e-4f));
        // Inverting a second time, now with the frame as its own operand, must restore the
        // original.
        f.Inverse(f);
        EXPECT_TRUE(Near(f, original, 1e-4f));
    }
}

TEST(mOCSTest, AffineInverseInvertsScaleAndShearAndFallsBackWhenSingular)
{
    mOCS scaled;
    scaled.MakeScale(mVec3(2.0f, 4.0f, 8.0f));
    scaled.origin.Set(2.0f, 4.0f, 8.0f);
    mOCS inverse;
    inverse.AffineInverse(scaled);
    EXPECT_EQ(inverse.basis[0], mVec3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(inverse.basis[1], mVec3(0.0f, 0.25f, 0.0f));
    EXPECT_EQ(inverse.basis[2], mVec3(0.0f, 0.0f, 0.125f));
    // The origin is negated and carried through the inverted basis: -(2, 4, 8) times (1/2, 1/4,
    // 1/8) is (-1, -1, -1). Powers of two make these values exact in float, so no tolerance is
    // needed.
    EXPECT_EQ(inverse.origin, mVec3(-1.0f, -1.0f, -1.0f));

    mBasis flat;
    // The determinant is only 1e-6, which counts as singular. The fallback is an identity basis
    // with the negated origin, not an inverse of the frame.
    flat.MakeScale(mVec3(1.0f, 1.0f, 1e-6f));
    const mOCS singular(mVec3(1.0f, -2.0f, 0.0f), flat);
    inverse.AffineInverse(singular);
    EXPECT_EQ(inverse.basis, mBasis::Identity());
    EXPECT_EQ(inverse.origin, mVec3(-1.0f, 2.0f, -0.0f));
    // Negative zero compares equal to zero, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(inverse.origin.z)) << "the origin's sign bits are flipped";

    mTestRandom random(37);
    for (int i = 0; i < 30; ++i) {
        const mOCS f = RandomAffineFrame(random);
        inverse.AffineInverse(f);
        mOCS identity;
        identity.Xform(f, inverse);
        EXPECT_TRUE(Near(identity, mOCS::Identity(), 1e-4f));
        const mVec3 p = random.Vector(20.0f);
        mVec3 there;
        there.Xform(p, f);
        there.Xform(there, inverse);
        EXPECT_TRUE(Near(there, p, 1e-3f));

        mOCS inPlace = f;
        inPlace.AffineInverse(inPlace);
        EXPECT_EQ(inPlace, inverse) << "the result may be the operand";
    }
}

TEST(mOCSTest, ProductsChainFramesAsPointsDo)
{
    mTestRandom random(41);
    for (int i = 0; i < 30; ++i) {
        const mOCS a = RandomAffineFrame(random);
        const mOCS b = RandomRigidFrame(random);
        const mOCS c = RandomRigidFrame(random);
        const mVec3 p = random.Vector(10.0f);

        mVec3 stepwise;
        stepwise.Xform(p, a);
        // The same vector is source and destination, so its components must all be read before
        // they are overwritten.
        stepwise.Xform(stepwise, b);
        mOCS ab;
        ab.Xform(a, b);
        mVec3 direct;
        direct.Xform(p, ab);
        EXPECT_TRUE(Near(direct, stepwise, 1e-3f));

        stepwise.Xform(stepwise, c);
        mOCS abc;
        abc.Xform(a, b, c);
        direct.Xform(p, abc);
        EXPECT_TRUE(Near(direct, stepwise, 1e-3f));

        mOCS aInB;
        // Undoing b on the right of ab leaves a. This works because b is rigid, although a itself
        // carries scale and shear.
        aInB.XformInv(ab, b);
        EXPECT_TRUE(Near(aInB, a, 1e-3f));
        mOCS inPlace = ab;
        inPlace.XformInv(inPlace, b);
        EXPECT_EQ(inPlace, aInB);

        mVec3 local;
        // The combined frame contains the scale and shear of a, so neither result need equal p.
        // What matters is that both ways of applying the rigid inverse give the same point.
        local.XformInv(direct, abc);
        abc.Inverse();
        mVec3 viaInverse;
        viaInverse.Xform(direct, abc);
        EXPECT_TRUE(Near(local, viaInverse, 1e-3f)) << "XformInv is the rigid inverse's Xform";
    }
}

TEST(mOCSTest, VectorsIgnoreTheOrigin)
{
    mBasis turned;
    turned.SetH(90.0f);
    const mOCS frame(mVec3(10.0f, 20.0f, 30.0f), turned);
    mVec3 v;
    v.XformVec(mVec3::YAxis(), frame);
    // A heading of 90 degrees takes +y to -x. As a point, the same input also gains the origin
    // (10, 20, 30) and ends at (9, 20, 30) below.
    EXPECT_TRUE(Near(v, mVec3(-1.0f, 0.0f, 0.0f), 1e-6f));
    v.XformVecInv(v, frame);
    EXPECT_TRUE(Near(v, mVec3::YAxis(), 1e-6f));
    v.Xform(mVec3::YAxis(), frame);
    EXPECT_TRUE(Near(v, mVec3(9.0f, 20.0f, 30.0f), 1e-5f));
    v.XformInv(v, frame);
    EXPECT_TRUE(Near(v, mVec3::YAxis(), 1e-5f));
}

TEST(mOCSTest, LookAtPointsForwardAndToleratesDegenerateInput)
{
    mOCS f;
    f.LookAt(mVec3(1.0f, 2.0f, 3.0f), mVec3(1.0f, 12.0f, 3.0f), mVec3::ZAxis());
    EXPECT_EQ(f.origin, mVec3(1.0f, 2.0f, 3.0f));
    // Looking along +y with z up is the unturned pose, so row 1 of the basis is the forward
    // direction.
    EXPECT_TRUE(Near(f.basis, mBasis::Identity(), 0.0f));

    f.LookAt(mVec3::Zero(), mVec3(-5.0f, 0.0f, 5.0f), mVec3::ZAxis());
    EXPECT_TRUE(Near(f.basis[1], mVec3(-0.70710678f, 0.0f, 0.70710678f), 1e-6f));
    // Row 0 is forward x up, normalised: (-0.707, 0, 0.707) x (0, 0, 1) = (0, 0.707, 0), which
    // becomes (0, 1, 0). Row 2 is then row 0 x row 1, so it tilts away from the given up vector.
    EXPECT_TRUE(Near(f.basis[0], mVec3(0.0f, 1.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(f.basis[2], mVec3(0.70710678f, 0.0f, 0.70710678f), 1e-6f));

    f.LookAt(mVec3::One(), mVec3::One(), mVec3::ZAxis());
    // With eye and target equal there is no direction to normalise; the basis becomes all zero, so
    // callers must not treat it as a rotation.
    EXPECT_EQ(f.basis, mBasis(mVec3::Zero(), mVec3::Zero(), mVec3::Zero()));
}

TEST(mOCSTest, ApplyDeltaMovesAndTurnsInTheFramesOwnAxes)
{
    mBasis turned;
    turned.SetH(90.0f);
    mOCS f(mVec3(1.0f, 1.0f, 1.0f), turned);
    f.ApplyDelta(mVec3(0.0f, 2.0f, 0.0f), mQuat::Identity());
    // The move is given in the frame's axes: its own +y points to world -x after the heading, so 2
    // units take x from 1 to -1.
    EXPECT_TRUE(Near(f.origin, mVec3(-1.0f, 1.0f, 1.0f), 1e-6f));
    EXPECT_EQ(f.basis, turned) << "an identity turn leaves the basis untouched";

    mQuat turn;
    turn.SetAxisAngle(mVec3::XAxis(), 30.0f);
    f.ApplyDelta(mVec3::Zero(), turn);
    mBasis localTurn;
    localTurn.SetAxisAngle(mVec3::XAxis(), 30.0f);
    mBasis expected;
    // The local turn stands on the left, so it acts before the existing orientation; the opposite
    // order would turn about the world x axis.
    expected.Xform(localTurn, turned);
    EXPECT_TRUE(Near(f.basis, expected, 1e-6f));
    EXPECT_NEAR(f.basis.GetH(), 90.0f, 1e-4f);
    EXPECT_NEAR(f.basis.GetP(), 30.0f, 1e-4f) << "turning about the frame's own X pitches it up";
    EXPECT_TRUE(Near(f.origin, mVec3(-1.0f, 1.0f, 1.0f), 1e-6f));

    // This quaternion means no turn but has length 2, so the basis must stay the same instead of
    // being scaled.
    f.ApplyDelta(mVec3::Zero(), mQuat(0.0f, 0.0f, 0.0f, 2.0f));
    EXPECT_TRUE(Near(f.basis, expected, 1e-5f)) << "the turned quaternion is renormalised";
}

TEST(mOCSTest, ScaleComparisonAndIdentity)
{
    mOCS f(mVec3(1.0f, 2.0f, 3.0f), mBasis::Identity());
    f.Scale(mVec3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(f.origin, mVec3(2.0f, 6.0f, 12.0f));
    EXPECT_EQ(f.basis[1], mVec3(0.0f, 3.0f, 0.0f));
    // Scale also multiplied the origin, while PreScale acts in the frame's own space: it halves
    // row 0 and leaves the origin where it is.
    f.PreScale(mVec3(0.5f, 1.0f, 1.0f));
    EXPECT_EQ(f.basis[0], mVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(f.origin, mVec3(2.0f, 6.0f, 12.0f));

    mOCS g = f;
    EXPECT_TRUE(g == f);
    g.origin.z = 12.5f;
    EXPECT_TRUE(g != f);
    // The origins differ by exactly 0.5 in z, so the tolerance is inclusive.
    EXPECT_TRUE(g.ApproxEqual(f, 0.5f));
    EXPECT_FALSE(g.ApproxEqual(f, 0.25f));
    mVec3 origin;
    mBasis basis;
    g.Get(&origin, &basis);
    EXPECT_EQ(origin.z, 12.5f);
    g.MakeIdentity();
    EXPECT_EQ(g.basis, mBasis::Identity());
    EXPECT_EQ(g.origin, mVec3::Zero());
}
