#include "mAlgebra/mQuat.h"

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mAngle.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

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

constexpr float kSlerpPi = 3.14159265f;
constexpr float kSlerpLinearBelow = 1e-4f; // 1 - cos θ at and below which slerps blend linearly

// Lane by lane: where mask is set, a; elsewhere b.
__m128 SlerpSelect(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }

// acos x of each lane for x in [0, 1], within a few float steps: above one half from the
// half-angle form 2·asin √((1 - x) / 2), else as π/2 - asin x, with one odd series for asin
// on [0, 1/2].
__m128 SlerpAcosLanes(__m128 x)
{
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 high = _mm_cmpgt_ps(x, half);
    const __m128 zHigh = _mm_mul_ps(half, _mm_sub_ps(_mm_set1_ps(1.0f), x));
    const __m128 z = SlerpSelect(high, zHigh, _mm_mul_ps(x, x));
    const __m128 s = SlerpSelect(high, _mm_sqrt_ps(zHigh), x);
    constexpr float kSeries[] = {2.4181311049e-2f, 4.5470025998e-2f, 7.4953002686e-2f, 1.6666752422e-1f};
    __m128 p = _mm_set1_ps(4.2163199048e-2f);
    for (const float c : kSeries) {
        p = _mm_add_ps(_mm_mul_ps(p, z), _mm_set1_ps(c));
    }
    const __m128 asin = _mm_add_ps(s, _mm_mul_ps(_mm_mul_ps(s, z), p));
    return SlerpSelect(high, _mm_add_ps(asin, asin), _mm_sub_ps(_mm_set1_ps(0.5f * kSlerpPi), asin));
}

// The sine of each lane for angles within [-π, π]: folded onto [-π/2, π/2] by
// sin x = sin(π - x), then the series to x^13, whose remainder there stays below 1e-9.
__m128 SlerpSinLanes(__m128 angles)
{
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const __m128 sign = _mm_and_ps(angles, signBit);
    __m128 a = _mm_andnot_ps(signBit, angles);
    a = _mm_min_ps(a, _mm_sub_ps(_mm_set1_ps(kSlerpPi), a));
    const __m128 z = _mm_mul_ps(a, a);
    constexpr float kSeries[] = {-1.0f / 39916800.0f, 1.0f / 362880.0f, -1.0f / 5040.0f, 1.0f / 120.0f, -1.0f / 6.0f};
    __m128 p = _mm_set1_ps(1.0f / 6227020800.0f);
    for (const float c : kSeries) {
        p = _mm_add_ps(_mm_mul_ps(p, z), _mm_set1_ps(c));
    }
    const __m128 sine = _mm_add_ps(a, _mm_mul_ps(_mm_mul_ps(a, z), p));
    return _mm_xor_ps(sine, sign);
}

__m128 SlerpBroadcast(__m128 v, int lane)
{
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, v);
    return _mm_set1_ps(lanes[lane]);
}

// Four slerps by one t, from a[i] to b[i] into out[i]; out may be a or b.
void SlerpFastLanes(const mQuat* a, const mQuat* b, float t, mQuat* out)
{
    __m128 from[4];
    __m128 to[4];
    __m128 products[4];
    for (int i = 0; i < 4; ++i) {
        from[i] = _mm_load_ps(&a[i].x);
        to[i] = _mm_load_ps(&b[i].x);
        products[i] = _mm_mul_ps(from[i], to[i]);
    }
    _MM_TRANSPOSE4_PS(products[0], products[1], products[2], products[3]);
    // x, y, z, w products added in that order, lane i the dot product of pair i.
    const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_add_ps(products[0], products[1]), products[2]), products[3]);
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const __m128 cosAngle = _mm_andnot_ps(signBit, dot);
    const __m128 angle = SlerpAcosLanes(cosAngle);
    const __m128 sinAngle = SlerpSinLanes(angle);
    const __m128 rest = _mm_set1_ps(1.0f - t);
    const __m128 part = _mm_set1_ps(t);
    // sin((1 - t)θ) / sin θ and sin tθ / sin θ, or 1 - t and t for nearly equal rotations.
    const __m128 curved = _mm_cmpgt_ps(_mm_sub_ps(_mm_set1_ps(1.0f), cosAngle), _mm_set1_ps(kSlerpLinearBelow));
    const __m128 weightA = SlerpSelect(curved, _mm_div_ps(SlerpSinLanes(_mm_mul_ps(rest, angle)), sinAngle), rest);
    __m128 weightB = SlerpSelect(curved, _mm_div_ps(SlerpSinLanes(_mm_mul_ps(part, angle)), sinAngle), part);
    // The shorter arc: toward -b where the dot product is negative.
    weightB = _mm_xor_ps(weightB, _mm_and_ps(_mm_cmplt_ps(dot, _mm_setzero_ps()), signBit));
    for (int i = 0; i < 4; ++i) {
        const bool same = _mm_movemask_ps(_mm_cmpeq_ps(from[i], to[i])) == 0xF;
        const __m128 q = _mm_add_ps(_mm_mul_ps(from[i], SlerpBroadcast(weightA, i)),
                                    _mm_mul_ps(to[i], SlerpBroadcast(weightB, i)));
        _mm_store_ps(&out[i].x, same ? from[i] : q);
    }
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
    float cosAngle = Dot4(a, b);
    mQuat end = b;
    if (cosAngle < 0.0f) {
        end = mQuat(-b.x, -b.y, -b.z, -b.w);
        cosAngle = -cosAngle;
    }
    float weightA = 1.0f - t;
    float weightB = t;
    if (1.0f - cosAngle > kSlerpLinearBelow) {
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

void mQuat::SlerpFast(const mQuat& a, const mQuat& b, float t) { SlerpFast(&a, &b, t, this, 1); }

void mQuat::SlerpFast(const mQuat* a, const mQuat* b, float t, mQuat* out, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        SlerpFastLanes(a + i, b + i, t, out + i);
    }
    if (i < count) {
        // The last pairs, repeated to fill the lanes.
        mQuat from[4];
        mQuat to[4];
        for (int lane = 0; lane < 4; ++lane) {
            from[lane] = a[std::min(i + lane, count - 1)];
            to[lane] = b[std::min(i + lane, count - 1)];
        }
        SlerpFastLanes(from, to, t, from);
        for (int lane = 0; i + lane < count; ++lane) {
            out[i + lane] = from[lane];
        }
    }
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
