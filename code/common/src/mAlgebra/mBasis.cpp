/*
 * Builds, converts, scales and serialises a 3x3 basis held as three rows: right, forward and up.
 * The angle setters and getters share one convention in degrees, with heading about z, pitch
 * raising the forward row and roll tilting the other two; the getters undo the formulas of SetHPR.
 * The setters replace all three rows, whereas scaling and Orthonormalize work on the rows already
 * there. Axis and angle are read back by way of a quaternion.
 */
#include "mAlgebra/mBasis.h"

#include "mAlgebra/mAngle.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <cmath>

namespace {

// The sine of the parabolic approximation SetHR uses: x is brought into [-π, π] by
// whole turns, then y = (4/π)x - (4/π²)x|x| and y + 0.225·(y|y| - y).
float ParabolicSin(float radians)
{
    constexpr float kPi = 3.14159265f;
    constexpr float kTwoPi = 6.28318531f;
    if (radians > kPi || radians < -kPi) {
        // Adding π before the division makes floor count turns from -π: for 4, (4 + 3.1416) /
        // 6.2832 is 1.137, so one turn comes off and -2.283 remains.
        radians -= kTwoPi * std::floor((radians + kPi) / kTwoPi);
    }
    const float y = 1.27323949f * radians - 0.405284703f * radians * std::fabs(radians);
    // The bare parabola is right at 0 and ±π/2 but too large in between. At π/6 it gives 0.5556,
    // and this correction brings it to 0.5.
    return 0.224999994f * (y * std::fabs(y) - y) + y;
}

// Relies on cos x = sin(x + π/2). The sum may pass π, which ParabolicSin wraps.
float ParabolicCos(float radians)
{
    constexpr float kHalfPi = 1.57079633f;
    return ParabolicSin(radians + kHalfPi);
}

// The sine and cosine of one angle given in degrees.
struct SinCos {
    explicit SinCos(float degrees)
    {
        const float radians = mAngle::ToRadians(degrees);
        s = mAngle::Sin(radians);
        c = mAngle::Cos(radians);
    }
    float s;
    float c;
};

} // namespace

void mBasis::Get(mVec3* outX, mVec3* outY, mVec3* outZ) const
{
    *outX = m_rows[0];
    *outY = m_rows[1];
    *outZ = m_rows[2];
}

bool mBasis::operator==(const mBasis& b) const
{
    return m_rows[0] == b[0] && m_rows[1] == b[1] && m_rows[2] == b[2];
}

bool mBasis::ApproxEqual(const mBasis& b, float tolerance) const
{
    return m_rows[0].ApproxEqual(b[0], tolerance) && m_rows[1].ApproxEqual(b[1], tolerance) &&
           m_rows[2].ApproxEqual(b[2], tolerance);
}

const mBasis& mBasis::Identity()
{
    static constexpr mBasis kIdentity(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f));
    return kIdentity;
}

void mBasis::MakeScale(const mVec3& s)
{
    Set(mVec3(s.x, 0.0f, 0.0f), mVec3(0.0f, s.y, 0.0f), mVec3(0.0f, 0.0f, s.z));
}

// Multiplies the columns, so the scale acts along the outer x, y and z axes. PreScale multiplies
// whole rows and so acts along the basis's own axes.
void mBasis::Scale(const mVec3& s)
{
    for (mVec3& row : m_rows) {
        row.CompMult(s);
    }
}

void mBasis::PreScale(const mVec3& s)
{
    for (int i = 0; i < 3; ++i) {
        m_rows[i].Scale(s[i]);
    }
}

// Row lengths recover what PreScale applied to an orthonormal basis, but without the sign: a
// mirrored axis still reports a positive scale.
void mBasis::GetScale(mVec3* outScale) const
{
    outScale->Set(m_rows[0].Length(), m_rows[1].Length(), m_rows[2].Length());
}

// This is 1 for a pure rotation, -1 for a mirrored one and 0 when the rows lie in one plane.
float mBasis::GetDeterminant() const
{
    const mBasis& m = *this;
    return m[0].x * (m[1].y * m[2].z - m[1].z * m[2].y) - m[0].y * (m[1].x * m[2].z - m[1].z * m[2].x) +
           m[0].z * (m[1].x * m[2].y - m[1].y * m[2].x);
}

void mBasis::Inverse()
{
    Inverse(*this);
}

// The result is the transpose, which equals the inverse only for orthonormal rows; a basis that
// carries scale is not undone by it.
void mBasis::Inverse(const mBasis& b)
{
    // The copy keeps the source values intact when b is this same object, as it is in the call
    // from Inverse().
    const mBasis source = b;
    for (int i = 0; i < 3; ++i) {
        m_rows[i].Set(source[0][i], source[1][i], source[2][i]);
    }
}

// Up keeps its direction, forward loses its part along up, and right loses its parts along both.
// The order matters, because each projection needs the earlier rows to be unit length already.
// Right is corrected rather than rebuilt from a cross product, so a mirrored basis stays mirrored.
void mBasis::Orthonormalize()
{
    mVec3& xAxis = m_rows[0];
    mVec3& yAxis = m_rows[1];
    mVec3& zAxis = m_rows[2];
    zAxis.Normalize();
    yAxis.AddScaled(zAxis, -yAxis.Dot(zAxis));
    yAxis.Normalize();
    const float alongZ = xAxis.Dot(zAxis);
    const float alongY = xAxis.Dot(yAxis);
    xAxis.AddScaled(xAxis, 1.0f, zAxis, -alongZ, yAxis, -alongY);
    xAxis.Normalize();
}

// dir must be unit length: it becomes the forward row unchanged, and the vertical tests compare
// its z with 1 and -1.
void mBasis::SetDir(const mVec3& dir)
{
    constexpr float kVerticalTolerance = 0.001f;
    mVec3 up = mVec3::ZAxis();
    // A vertical dir is parallel to the z axis, so their cross product would have no length to
    // normalise. The horizontal substitutes both lead to right = (1, 0, 0), whether dir points up
    // or down.
    if (std::fabs(dir.z - 1.0f) <= kVerticalTolerance) {
        up.Set(0.0f, -1.0f, 0.0f);
    } else if (std::fabs(dir.z + 1.0f) <= kVerticalTolerance) {
        up.Set(0.0f, 1.0f, 0.0f);
    }
    const mVec3 forward = dir;
    mVec3 right;
    right.Cross(forward, up);
    right.Normalize();
    mVec3 top;
    top.Cross(right, forward);
    Set(right, forward, top);
}

// axis must be unit length. For the z axis the rows reduce to those of SetH: (c, s, 0), (-s, c, 0)
// and (0, 0, 1).
void mBasis::SetAxisAngle(const mVec3& axis, float degrees)
{
    const SinCos angle(degrees);
    const float c = angle.c;
    const float s = angle.s;
    const float t = 1.0f - c;
    const float ax = axis.x;
    const float ay = axis.y;
    const float az = axis.z;
    m_rows[0].Set((1.0f - ax * ax) * c + ax * ax, ax * ay * t + az * s, ax * az * t - ay * s);
    m_rows[1].Set(ax * ay * t - az * s, (1.0f - ay * ay) * c + ay * ay, ay * az * t + ax * s);
    m_rows[2].Set(ax * az * t + ay * s, ay * az * t - ax * s, (1.0f - az * az) * c + az * az);
}

void mBasis::GetAxisAngle(mVec3* outAxis, float* outDegrees) const
{
    mQuat rotation;
    GetQuat(&rotation);
    rotation.GetAxisAngle(outAxis, outDegrees);
}

void mBasis::GetQuat(mQuat* outQuat) const
{
    const mBasis& m = *this;
    const float trace = m[0].x + m[1].y + m[2].z;
    if (trace > 0.0f) {
        // For a rotation, trace + 1 is 4w², so s is 2w and above 1 here, which keeps the division
        // well away from zero. The identity has trace 3, giving s = 2 and w = 1.
        const float s = std::sqrt(trace + 1.0f);
        const float t = 0.5f / s;
        *outQuat = mQuat((m[2].y - m[1].z) * t, (m[0].z - m[2].x) * t, (m[1].x - m[0].y) * t, s * 0.5f);
        return;
    }
    // The largest diagonal element picks the component computed from the diagonal;
    // the other three follow from the off-diagonal sums and differences.
    int i = m[1].y > m[0].x ? 1 : 0;
    if (m[2].z > m[i][i]) {
        i = 2;
    }
    // The indices run cyclically so that one set of formulas serves all three cases. A half turn
    // about x has the diagonal (1, -1, -1): i is 0, s is 2 and the quaternion comes out as (1, 0,
    // 0, 0).
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const float s = std::sqrt(m[i][i] - (m[j][j] + m[k][k]) + 1.0f);
    const float t = std::fabs(s) <= 1e-5f ? 0.0f : 0.5f / s;
    float q[4];
    q[i] = s * 0.5f;
    q[j] = (m[j][i] + m[i][j]) * t;
    q[k] = (m[k][i] + m[i][k]) * t;
    q[3] = (m[k][j] - m[j][k]) * t;
    *outQuat = mQuat(q);
}

void mBasis::SetH(float h)
{
    if (h == 0.0f) {
        MakeIdentity();
        return;
    }
    const SinCos heading(h);
    m_rows[0].Set(heading.c, heading.s, 0.0f);
    m_rows[1].Set(-heading.s, heading.c, 0.0f);
    m_rows[2] = mVec3::ZAxis();
}

void mBasis::SetHP(float h, float p)
{
    if (h == 0.0f && p == 0.0f) {
        MakeIdentity();
        return;
    }
    const SinCos heading(h);
    const SinCos pitch(p);
    m_rows[0].Set(heading.c, heading.s, 0.0f);
    m_rows[1].Set(-pitch.c * heading.s, pitch.c * heading.c, pitch.s);
    m_rows[2].Set(pitch.s * heading.s, -pitch.s * heading.c, pitch.c);
}

// For row vectors, roll is applied first, then pitch, then heading. Roll does not enter the
// forward row, which is why GetH and GetP can read that row alone. A heading of 90 turns right to
// (0, 1, 0) and forward to (-1, 0, 0).
void mBasis::SetHPR(float h, float p, float r)
{
    if (h == 0.0f && p == 0.0f && r == 0.0f) {
        MakeIdentity();
        return;
    }
    const SinCos heading(h);
    const SinCos pitch(p);
    const SinCos roll(r);
    const float sh = heading.s;
    const float ch = heading.c;
    const float sp = pitch.s;
    const float cp = pitch.c;
    const float sr = roll.s;
    const float cr = roll.c;
    m_rows[0].Set(cr * ch - sr * sp * sh, cr * sh + sr * sp * ch, -sr * cp);
    m_rows[1].Set(-cp * sh, cp * ch, sp);
    m_rows[2].Set(cr * sp * sh + sr * ch, sr * sh - cr * sp * ch, cr * cp);
}

void mBasis::SetHPR(const mVec3& hpr)
{
    SetHPR(hpr.x, hpr.y, hpr.z);
}

// Has the form of SetHPR with zero pitch, but goes through the parabolic sine and cosine. Its
// entries can differ from SetHPR's by about a thousandth, so the two are not interchangeable where
// exact values matter.
void mBasis::SetHR(float h, float r)
{
    if (h == 0.0f && r == 0.0f) {
        MakeIdentity();
        return;
    }
    const float hRadians = mAngle::ToRadians(h);
    const float rRadians = mAngle::ToRadians(r);
    const float sh = ParabolicSin(hRadians);
    const float ch = ParabolicCos(hRadians);
    const float sr = ParabolicSin(rRadians);
    const float cr = ParabolicCos(rRadians);
    m_rows[0].Set(cr * ch, cr * sh, -sr);
    m_rows[1].Set(-sh, ch, 0.0f);
    m_rows[2].Set(sr * ch, sr * sh, cr);
}

float mBasis::GetH() const
{
    return mAngle::Heading(m_rows[1].x, m_rows[1].y);
}

float mBasis::GetP() const
{
    return mAngle::Pitch(m_rows[1].z);
}

float mBasis::GetR() const
{
    constexpr float kStraightTolerance = 1e-5f;
    const float pitch = GetP();
    // At pitch 90 both z components used below vanish, while the x components become sin(h + r)
    // and cos(h + r). Heading and roll then turn about the same axis, and the angle returned is
    // their sum.
    if (std::fabs(std::fabs(pitch) - 90.0f) <= kStraightTolerance) {
        return mAngle::ToDegrees(mAngle::Atan2(m_rows[2].x, m_rows[0].x));
    }
    return mAngle::ToDegrees(mAngle::Atan2(-m_rows[0].z, m_rows[2].z));
}

void mBasis::GetHP(float* outH, float* outP) const
{
    *outH = GetH();
    *outP = GetP();
}

void mBasis::GetHPR(float* outH, float* outP, float* outR) const
{
    *outH = GetH();
    *outP = GetP();
    *outR = GetR();
}

void mBasis::GetHPR(mVec3* outHpr) const
{
    outHpr->Set(GetH(), GetP(), GetR());
}

void mBasis::Write(cWriteBlock& block) const
{
    for (const mVec3& row : m_rows) {
        row.Write(block);
    }
}

void mBasis::Read(cReadBlock& block)
{
    for (mVec3& row : m_rows) {
        row.Read(block);
    }
}

void mBasis::Write(cOutStream& stream, int intBits, int fracBits, bool quantise) const
{
    for (const mVec3& row : m_rows) {
        row.Write(stream, intBits, fracBits, quantise);
    }
}

// The bit counts and the quantise flag are not stored with the rows, so they must match those
// given to Write.
void mBasis::Read(cInStream& stream, int intBits, int fracBits, bool quantise)
{
    for (mVec3& row : m_rows) {
        row.Read(stream, intBits, fracBits, quantise);
    }
}
