/*
 * Supplies the constant axes, ordering, angle conversions, random directions, rotation and
 * serialisation of the three-component vector. Headings turn around Z, with 0 at +Y and 90 at -X,
 * and pitch rises toward +Z. The random directions share one helper and differ only in the
 * generator that feeds it. Rotation by a quaternion goes through a basis, and both read paths fill
 * a local array before setting the vector.
 */
#include "mAlgebra/mVec3.h"

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mQuat.h"
#include "mAlgebra/mAngle.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cRandom.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <bit>
#include <cstdint>

namespace {

// The stored and streamed forms carry x, y, z and never the pad.
constexpr int kComponentCount = 3;
constexpr int kRawBytes = kComponentCount * static_cast<int>(sizeof(float));

// Just below 2^-32, so that even the largest draw maps below 1.
constexpr float kDrawToUnit = 2.32830602e-10f;
static_assert(std::bit_cast<uint32_t>(kDrawToUnit) == 0x2F7FFFFDu);

float UnitDraw(uint32_t (*generator)())
{
    // The largest draw, 2^32 - 1, rounds up to 2^32 as a float, so a factor of exactly 2^-32 would
    // return 1.
    return static_cast<float>(generator()) * kDrawToUnit;
}

// θ from +Y out of the first draw, φ around +Y out of the second.
mVec3 RandomDirection(uint32_t (*generator)(), float maxAngle)
{
    // Separate statements fix the order of the two draws, which keeps a seeded sequence
    // repeatable.
    const float u1 = UnitDraw(generator);
    const float u2 = UnitDraw(generator);
    // u1 of 0, 0.5 and 0.75 gives maxAngle, 0 and -maxAngle / 2. The angle is spread evenly, not
    // the area, so directions crowd toward +Y.
    const float theta = mAngle::ToRadians((1.0f - 2.0f * u1) * maxAngle);
    const float phi = mAngle::ToRadians(360.0f * u2);
    const float sinTheta = mAngle::Sin(theta);
    return mVec3(mAngle::Cos(phi) * sinTheta, mAngle::Cos(theta), mAngle::Sin(phi) * sinTheta);
}

} // namespace

const mVec3& mVec3::Zero()
{
    static constexpr mVec3 kZero(0.0f, 0.0f, 0.0f);
    return kZero;
}

const mVec3& mVec3::One()
{
    static constexpr mVec3 kOne(1.0f, 1.0f, 1.0f);
    return kOne;
}

const mVec3& mVec3::XAxis()
{
    static constexpr mVec3 kXAxis(1.0f, 0.0f, 0.0f);
    return kXAxis;
}

const mVec3& mVec3::YAxis()
{
    static constexpr mVec3 kYAxis(0.0f, 1.0f, 0.0f);
    return kYAxis;
}

const mVec3& mVec3::ZAxis()
{
    static constexpr mVec3 kZAxis(0.0f, 0.0f, 1.0f);
    return kZAxis;
}

bool mVec3::operator<(const mVec3& a) const
{
    // The first differing component decides: (1, 2, 9) comes before (1, 3, 0) because of y, and z
    // counts only when x and y tie.
    for (int i = 0; i < 2; ++i) {
        if ((*this)[i] < a[i]) {
            return true;
        }
        if (a[i] < (*this)[i]) {
            return false;
        }
    }
    return z < a.z;
}

void mVec3::MakeNormal(const mVec3& a, const mVec3& b, const mVec3& c)
{
    // Both edges are taken before this vector is written, so it may itself be one of the corners.
    // Corners (0,0,0), (1,0,0), (1,1,0) give +Z.
    mVec3 ab;
    ab.Sub(b, a);
    mVec3 bc;
    bc.Sub(c, b);
    Cross(ab, bc);
    Normalize();
}

bool mVec3::IsColinear(const mVec3& v) const
{
    constexpr float kTolerance = 0.001f;
    for (int k = 0; k < 3; ++k) {
        const float own = (*this)[k];
        if (own == 0.0f || own == v[k]) {
            continue;
        }
        const float ratio = v[k] / own;
        for (int j = 0; j < 3; ++j) {
            // The tolerance is absolute, so it is stricter for long vectors than for short ones.
            // The negated comparison also rejects NaN.
            if (j != k && !(std::fabs((*this)[j] * ratio - v[j]) < kTolerance)) {
                return false;
            }
        }
        return true;
    }
    return true;
}

float mVec3::GetH() const
{
    return mAngle::Heading(x, y);
}

float mVec3::GetP() const
{
    // Only z is passed on, so the vector must already have unit length.
    return mAngle::Pitch(z);
}

void mVec3::GetHP(float* outH, float* outP) const
{
    *outH = GetH();
    *outP = GetP();
}

void mVec3::SetH(float h)
{
    const float radians = mAngle::ToRadians(h);
    Set(-mAngle::Sin(radians), mAngle::Cos(radians), 0.0f);
}

void mVec3::SetHP(float h, float p)
{
    const float hRadians = mAngle::ToRadians(h);
    const float pRadians = mAngle::ToRadians(p);
    const float cosP = mAngle::Cos(pRadians);
    // Scaling the horizontal part by cosP keeps the length at 1; at p = 90 the result is +Z
    // whatever the heading.
    Set(-mAngle::Sin(hRadians) * cosP, mAngle::Cos(hRadians) * cosP, mAngle::Sin(pRadians));
}

void mVec3::RandDir(float maxAngle)
{
    *this = RandomDirection(cRand, maxAngle);
}

void mVec3::IRandDir(float maxAngle)
{
    *this = RandomDirection(cIRand, maxAngle);
}

void mVec3::RandDirFrom(uint32_t (*generator)(), float maxAngle)
{
    *this = RandomDirection(generator, maxAngle);
}

void mVec3::Xform(const mVec3& v, const mQuat& q)
{
    mBasis rotation;
    rotation.SetQuat(q);
    Xform(v, rotation);
}

void mVec3::XformInv(const mVec3& v, const mQuat& q)
{
    mBasis rotation;
    rotation.SetQuat(q);
    XformInv(v, rotation);
}

void mVec3::Write(cWriteBlock& block) const
{
    // Passing &x for three floats relies on x, y and z lying next to each other in that order.
    block.Write(kComponentCount, &x);
}

// Through a local copy so that the pad becomes +0 whatever the vector held.
void mVec3::Read(cReadBlock& block)
{
    float components[kComponentCount] = {};
    block.Read(kComponentCount, components);
    Set(components);
}

void mVec3::Write(cOutStream& stream, int intBits, int fracBits, bool quantise) const
{
    // Nothing in the stream records the chosen form, so the reader must pass the same quantise
    // flag and bit counts.
    if (quantise) {
        stream.Write(kComponentCount, &x, intBits, fracBits, false);
    } else {
        stream.WriteRaw(kRawBytes, &x);
    }
}

void mVec3::Read(cInStream& stream, int intBits, int fracBits, bool quantise)
{
    float components[kComponentCount] = {};
    if (quantise) {
        stream.Read(kComponentCount, components, intBits, fracBits, false);
    } else {
        stream.ReadRaw(kRawBytes, components);
    }
    Set(components);
}
