#include "mAlgebra/mQuat.h"

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mAngle.h"

#include <cmath>

namespace {

// The Hamilton product p·q.
mQuat Hamilton(const mQuat& p, const mQuat& q)
{
    return mQuat(p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
                 p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
                 p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w,
                 p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
}

float Dot4(const mQuat& a, const mQuat& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float VectorLength(const mQuat& q)
{
    return mVec3(q.x, q.y, q.z).Length();
}

} // namespace

const mQuat& mQuat::Identity()
{
    static constexpr mQuat kIdentity(0.0f, 0.0f, 0.0f, 1.0f);
    return kIdentity;
}

void mQuat::Mult(const mQuat& a, const mQuat& b)
{
    *this = Hamilton(b, a);
}

void mQuat::MultInv(const mQuat& a, const mQuat& b)
{
    mQuat conjugate;
    conjugate.Inverse(b);
    *this = Hamilton(a, conjugate);
}

void mQuat::SetAxisAngle(const mVec3& axis, float degrees)
{
    const float half = mAngle::ToRadians(degrees * 0.5f);
    const float sinHalf = mAngle::Sin(half);
    *this = mQuat(-axis.x * sinHalf, -axis.y * sinHalf, -axis.z * sinHalf, mAngle::Cos(half));
}

void mQuat::GetAxisAngle(mVec3* outAxis, float* outDegrees) const
{
    constexpr float kIdentityTolerance = 1e-4f;
    if (std::fabs(w - 1.0f) <= kIdentityTolerance) {
        *outAxis = mVec3::ZAxis();
        *outDegrees = 0.0f;
        return;
    }
    *outDegrees = -2.0f * mAngle::ToDegrees(mAngle::Acos(mAngle::ClampUnit(w)));
    // w = -1 (a whole turn) leaves no vector part to take the axis from, and a
    // quaternion longer than 1 can make 1 - w² negative: both keep the fallback axis.
    const float sinHalfSquared = 1.0f - w * w;
    if (sinHalfSquared > 0.0f) {
        const float sinHalf = std::sqrt(sinHalfSquared);
        outAxis->Set(x / sinHalf, y / sinHalf, z / sinHalf);
    } else {
        *outAxis = mVec3::ZAxis();
    }
}

void mQuat::SetHP(float h, float p)
{
    const float halfH = mAngle::ToRadians(h * 0.5f);
    const float halfP = mAngle::ToRadians(p * 0.5f);
    const float sh = mAngle::Sin(halfH);
    const float ch = mAngle::Cos(halfH);
    const float sp = mAngle::Sin(halfP);
    const float cp = mAngle::Cos(halfP);
    *this = mQuat(-sp * ch, -sp * sh, -cp * sh, cp * ch);
}

void mQuat::SetHPR(float h, float p, float r)
{
    const float halfH = mAngle::ToRadians(h * 0.5f);
    const float halfP = mAngle::ToRadians(p * 0.5f);
    const float halfR = mAngle::ToRadians(r * 0.5f);
    const float sh = mAngle::Sin(halfH);
    const float ch = mAngle::Cos(halfH);
    const float sp = mAngle::Sin(halfP);
    const float cp = mAngle::Cos(halfP);
    const float sr = mAngle::Sin(halfR);
    const float cr = mAngle::Cos(halfR);
    *this = mQuat(cp * sh * sr - sp * ch * cr,
                  -cp * ch * sr - sp * sh * cr,
                  -cp * sh * cr - sp * ch * sr,
                  cp * ch * cr - sp * sh * sr);
}

void mQuat::SetHPR(const mVec3& hpr)
{
    SetHPR(hpr.x, hpr.y, hpr.z);
}

void mQuat::GetHP(float* outH, float* outP) const
{
    mBasis rotation;
    rotation.SetQuat(*this);
    rotation.GetHP(outH, outP);
}

void mQuat::GetHPR(float* outH, float* outP, float* outR) const
{
    mBasis rotation;
    rotation.SetQuat(*this);
    rotation.GetHPR(outH, outP, outR);
}

void mQuat::GetHPR(mVec3* outHpr) const
{
    float h;
    float p;
    float r;
    GetHPR(&h, &p, &r);
    outHpr->Set(h, p, r);
}

void mQuat::Slerp(const mQuat& a, const mQuat& b, float t)
{
    if (a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) {
        *this = a;
        return;
    }
    constexpr float kLinearBelow = 1e-4f;
    float cosAngle = Dot4(a, b);
    mQuat end = b;
    if (cosAngle < 0.0f) {
        end = mQuat(-b.x, -b.y, -b.z, -b.w);
        cosAngle = -cosAngle;
    }
    float weightA = 1.0f - t;
    float weightB = t;
    if (1.0f - cosAngle > kLinearBelow) {
        // One sine and cosine of tθ give both weights, in double precision like the rest of
        // the library's trigonometry: sin((1 - t)θ) = sin θ · cos tθ - cos θ · sin tθ, where
        // cos θ is the dot product (in [0, 1) here) and sin θ = √(1 - cos² θ): one call to the
        // library instead of three sines, for the animation layers that slerp every bone.
        const double k = cosAngle;
        const double angle = std::acos(k);
        const double sinAngle = std::sqrt(1.0 - k * k);
        const double sinT = std::sin(double(t) * angle);
        const double cosT = std::cos(double(t) * angle);
        const double perSinAngle = 1.0 / sinAngle;
        weightA = static_cast<float>((sinAngle * cosT - k * sinT) * perSinAngle);
        weightB = static_cast<float>(sinT * perSinAngle);
    }
    *this = mQuat(a.x * weightA + end.x * weightB,
                  a.y * weightA + end.y * weightB,
                  a.z * weightA + end.z * weightB,
                  a.w * weightA + end.w * weightB);
}

void mQuat::LogN(const mQuat& q)
{
    const float sinLength = VectorLength(q);
    const float k = sinLength > 0.0f ? mAngle::Atan2(sinLength, q.w) / sinLength : 0.0f;
    *this = mQuat(q.x * k, q.y * k, q.z * k, 0.0f);
}

void mQuat::Exp(const mQuat& q)
{
    constexpr float kSmallAngle = 1e-4f;
    const float angle = VectorLength(q);
    const float k = angle > kSmallAngle ? mAngle::Sin(angle) / angle : 1.0f;
    *this = mQuat(q.x * k, q.y * k, q.z * k, mAngle::Cos(angle));
}
