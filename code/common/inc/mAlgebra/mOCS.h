#pragma once

// mOCS: an orientation frame, a basis followed by an origin, in which every placed
// object, camera, bone and collision shape keeps its place. A point p of the frame
// lies in the parent at p·basis + origin. A plain value: any thread may use distinct
// values.

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mQuat.h"
#include "mAlgebra/mVec3.h"

class cInStream;
class cOutStream;
class cReadBlock;
class cWriteBlock;

class mOCS {
public:
    mBasis basis;  // rows: the frame's X, Y (forward), Z (up) axes in the parent
    mVec3 origin;  // the frame's origin in the parent

    // Leaves the frame uninitialised.
    mOCS() = default;
    constexpr mOCS(const mVec3& inOrigin, const mBasis& inBasis) : basis(inBasis), origin(inOrigin) {}

    void Set(const mOCS& f) { *this = f; }
    void Set(const mVec3& inOrigin, const mBasis& inBasis) { *this = mOCS(inOrigin, inBasis); }
    void Get(mVec3* outOrigin, mBasis* outBasis) const
    {
        *outOrigin = origin;
        *outBasis = basis;
    }

    // Exact: the origin first, then the nine basis elements.
    bool operator==(const mOCS& f) const { return origin == f.origin && basis == f.basis; }
    bool operator!=(const mOCS& f) const { return !(*this == f); }
    // True when every origin component and basis element is within tolerance of f's.
    bool ApproxEqual(const mOCS& f, float tolerance) const
    {
        return origin.ApproxEqual(f.origin, tolerance) && basis.ApproxEqual(f.basis, tolerance);
    }

    // The stored form inside the owner's block: the origin, then the basis (origin
    // first, unlike the layout in memory).
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
    // The streamed form: the origin with (posInt, posFrac), then the basis with
    // (rotInt, rotFrac), both quantised or both raw (see mVec3).
    void Write(cOutStream& stream, int posInt, int posFrac, int rotInt, int rotFrac, bool quantise) const;
    void Read(cInStream& stream, int posInt, int posFrac, int rotInt, int rotFrac, bool quantise);

    // Identity basis, zero origin.
    static const mOCS& Identity();
    void MakeIdentity() { *this = Identity(); }
    // Basis diag(s), zero origin.
    void MakeScale(const mVec3& s);

    // The whole frame scaled in the parent: basis rows and origin times s, component
    // by component.
    void Scale(const mVec3& s);
    // The basis rows by s.x, s.y, s.z; the origin stays.
    void PreScale(const mVec3& s);

    // The rigid inverse (transposed basis): valid for orthonormal bases only. f may be
    // this frame.
    void Inverse();
    void Inverse(const mOCS& f);
    // The inverse of any invertible basis. A singular basis (|determinant| <= 1e-5)
    // gives the identity basis with the origin negated. f may be this frame.
    void AffineInverse(const mOCS& f);

    // a given in b's frame, expressed in b's parent (and on through c). Operands may be
    // this frame.
    void Xform(const mOCS& a, const mOCS& b);
    void Xform(const mOCS& a, const mOCS& b, const mOCS& c);
    // a expressed in b's frame. Operands may be this frame.
    void XformInv(const mOCS& a, const mOCS& b);

    // A frame at eye whose Y axis points at target and whose Z axis leans toward up.
    // A zero-length axis is left unnormalised (zero) rather than failing.
    void LookAt(const mVec3& eye, const mVec3& target, const mVec3& up);
    // Moves by move and then turns by turn, both given in the frame's own axes: the
    // basis becomes SetQuat(turn)·basis, renormalised through its quaternion.
    void ApplyDelta(const mVec3& move, const mQuat& turn);
};

inline void mVec3::Xform(const mVec3& p, const mOCS& f)
{
    mVec3 turned;
    turned.Xform(p, f.basis);
    Add(turned, f.origin);
}

inline void mVec3::XformInv(const mVec3& p, const mOCS& f)
{
    mVec3 local;
    local.Sub(p, f.origin);
    XformInv(local, f.basis);
}

inline void mVec3::XformVec(const mVec3& v, const mOCS& f)
{
    Xform(v, f.basis);
}

inline void mVec3::XformVecInv(const mVec3& v, const mOCS& f)
{
    XformInv(v, f.basis);
}
