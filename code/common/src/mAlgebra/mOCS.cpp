/*
 * Handles coordinate frames made of a basis and an origin: composing, inverting, aiming, moving
 * and storing them. Xform carries a frame out of the space of another and XformInv expresses it
 * within that space. Several methods compute the new origin into a local before touching the
 * basis, because the target may be one of the operands.
 */
#include "mAlgebra/mOCS.h"

#include "mAlgebra/mVec4.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <cmath>

const mOCS& mOCS::Identity()
{
    static const mOCS kIdentity(mVec3::Zero(), mBasis::Identity());
    return kIdentity;
}

void mOCS::MakeScale(const mVec3& s)
{
    basis.MakeScale(s);
    origin = mVec3::Zero();
}

void mOCS::Scale(const mVec3& s)
{
    basis.Scale(s);
    origin.CompMult(s);
}

// Unlike Scale, this leaves the origin where it is.
void mOCS::PreScale(const mVec3& s)
{
    basis.PreScale(s);
}

void mOCS::Inverse()
{
    Inverse(*this);
}

void mOCS::Inverse(const mOCS& f)
{
    mVec3 back;
    // Must come before the basis is overwritten, since Inverse() passes this very frame as f.
    back.XformInv(f.origin, f.basis);
    back.Negate();
    basis.Inverse(f.basis);
    origin = back;
}

void mOCS::AffineInverse(const mOCS& f)
{
    constexpr float kSingular = 1e-5f;
    const mBasis& m = f.basis;
    const float det = m.GetDeterminant();
    // A frame too flat to invert yields just the opposite translation. The limit is absolute: a
    // uniform scale of 0.02 has a determinant of 0.000008 and already takes this branch.
    if (std::fabs(det) <= kSingular) {
        mVec3 negated;
        negated.Negate(f.origin);
        Set(negated, mBasis::Identity());
        return;
    }
    // The adjugate (transposed cofactors) divided by the determinant.
    const mBasis inverse(
        mVec3((m[1].y * m[2].z - m[1].z * m[2].y) / det,
              (m[0].z * m[2].y - m[0].y * m[2].z) / det,
              (m[0].y * m[1].z - m[0].z * m[1].y) / det),
        mVec3((m[1].z * m[2].x - m[1].x * m[2].z) / det,
              (m[0].x * m[2].z - m[0].z * m[2].x) / det,
              (m[0].z * m[1].x - m[0].x * m[1].z) / det),
        mVec3((m[1].x * m[2].y - m[1].y * m[2].x) / det,
              (m[0].y * m[2].x - m[0].x * m[2].y) / det,
              (m[0].x * m[1].y - m[0].y * m[1].x) / det));
    mVec3 back;
    // Undoing p·M + o gives p·M⁻¹ - o·M⁻¹, so the origin goes through the inverse and is then
    // negated.
    back.Xform(f.origin, inverse);
    back.Negate();
    Set(back, inverse);
}

void mOCS::Xform(const mOCS& a, const mOCS& b)
{
    mVec3 placed;
    placed.Xform(a.origin, b);
    basis.Xform(a.basis, b.basis);
    origin = placed;
}

void mOCS::Xform(const mOCS& a, const mOCS& b, const mOCS& c)
{
    mOCS inB;
    inB.Xform(a, b);
    Xform(inB, c);
}

void mOCS::XformInv(const mOCS& a, const mOCS& b)
{
    mVec3 local;
    local.XformInv(a.origin, b);
    basis.XformInv(a.basis, b.basis);
    origin = local;
}

// Needs eye and target to differ and up not to be parallel to the view direction, or the cross
// product has no direction. Looking along (0, 1, 0) with up (0, 0, 1) gives right (1, 0, 0).
void mOCS::LookAt(const mVec3& eye, const mVec3& target, const mVec3& up)
{
    mVec3 forward;
    forward.Sub(target, eye);
    forward.Normalize();
    mVec3 right;
    right.Cross(forward, up);
    right.Normalize();
    mVec3 top;
    top.Cross(right, forward);
    top.Normalize();
    Set(eye, mBasis(right, forward, top));
}

void mOCS::ApplyDelta(const mVec3& move, const mQuat& turn)
{
    if (move.x != 0.0f || move.y != 0.0f || move.z != 0.0f) {
        mVec3 step;
        // The move is given along the frame's own axes, and is applied before the turn so that it
        // follows the old facing.
        step.Xform(move, basis);
        origin.Add(step);
    }
    const mQuat& identity = mQuat::Identity();
    // An exact identity skips the round trip through a quaternion, which would round the basis and
    // lose any scale in it.
    if (turn.x == identity.x && turn.y == identity.y && turn.z == identity.z && turn.w == identity.w) {
        return;
    }
    mQuat current;
    basis.GetQuat(&current);
    mQuat turned;
    turned.Mult(current, turn);
    // mVec4 carries the normalisation rule wanted here: a zero length is left as is.
    mVec4 unit(turned.x, turned.y, turned.z, turned.w);
    unit.Normalize();
    basis.SetQuat(mQuat(unit.x, unit.y, unit.z, unit.w));
}

void mOCS::Write(cWriteBlock& block) const
{
    origin.Write(block);
    basis.Write(block);
}

void mOCS::Read(cReadBlock& block)
{
    origin.Read(block);
    basis.Read(block);
}

void mOCS::Write(cOutStream& stream, int posInt, int posFrac, int rotInt, int rotFrac, bool quantise) const
{
    origin.Write(stream, posInt, posFrac, quantise);
    basis.Write(stream, rotInt, rotFrac, quantise);
}

void mOCS::Read(cInStream& stream, int posInt, int posFrac, int rotInt, int rotFrac, bool quantise)
{
    // Follows the order of Write, origin first; pass the same number settings that were used for
    // writing, or the two fall out of step.
    origin.Read(stream, posInt, posFrac, quantise);
    basis.Read(stream, rotInt, rotFrac, quantise);
}
