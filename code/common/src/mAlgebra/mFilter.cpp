#include "mAlgebra/mFilter.h"

#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec4.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <cmath>

namespace {

// Below this distance and step the follower has arrived.
constexpr float kAtRest = 1e-5f;
constexpr float kDefaultPole = 0.8f;
constexpr float kMaxPole = 0.9f;

float ClampMagnitude(float value, float limit)
{
    return value < -limit ? -limit : (value > limit ? limit : value);
}

// c0·x + c1·y0 + c2·y1 + c3·y2 + c4·y3 for one scalar channel, summed as x plus the
// weighted offsets of the samples from x (the same value, as the weights sum to 1).
// The plain sum rounds each large weight's product, and the filter's gain of up to
// 1/(1 - p)⁴ piles those errors up: at pole 0.9 a steady input drifts by about 1e-3
// of its size. In this form a steady input stays exactly where it is.
float FilterChannel(const mFilter::LowPass4Const& c, float x, float y0, float y1, float y2, float y3)
{
    return x + (c.GetCoefficient(1) * (y0 - x) + c.GetCoefficient(2) * (y1 - x) + c.GetCoefficient(3) * (y2 - x) +
                c.GetCoefficient(4) * (y3 - x));
}

// Unit length, unless there is no length to scale.
void Renormalize(mQuat* ioQ)
{
    mVec4 v(ioQ->x, ioQ->y, ioQ->z, ioQ->w);
    v.Normalize();
    *ioQ = mQuat(v.x, v.y, v.z, v.w);
}

} // namespace

float mFilter::LowPass(float k, float target, float current)
{
    return (1.0f - k) * current + k * target;
}

void mFilter::LowPass(const mVec2& k, const mVec2& target, const mVec2& current, mVec2* out)
{
    out->Set(LowPass(k.x, target.x, current.x), LowPass(k.y, target.y, current.y));
}

void mFilter::LowPass(const mVec3& k, const mVec3& target, const mVec3& current, mVec3* out)
{
    out->Set(LowPass(k.x, target.x, current.x), LowPass(k.y, target.y, current.y),
             LowPass(k.z, target.z, current.z));
}

void mFilter::LowPass(float k, const mVec2& target, const mVec2& current, mVec2* out)
{
    out->Lerp(current, target, k);
}

void mFilter::LowPass(float k, const mVec3& target, const mVec3& current, mVec3* out)
{
    out->Lerp(current, target, k);
}

void mFilter::LowPass(float k, const mQuat& target, const mQuat& current, mQuat* out)
{
    out->Slerp(current, target, k);
}

float mFilter::LowPassAccel(float k, float maxAccel, float maxDecel, float maxStep, float current,
                            float* ioVelocity, float target)
{
    const float distance = target - current;
    if (std::fabs(distance) <= kAtRest && std::fabs(*ioVelocity) <= kAtRest) {
        *ioVelocity = 0.0f;
        return target;
    }

    // The step the velocity can reach: it changes toward the remaining distance, by at
    // most the deceleration when that turns it back and the acceleration otherwise.
    const float wanted = distance - *ioVelocity;
    const float limit = *ioVelocity * wanted < 0.0f ? maxDecel : maxAccel;
    const float reachable = *ioVelocity + ClampMagnitude(wanted, limit);

    float step = (1.0f - k) * distance;
    if (std::fabs(reachable) < std::fabs(step) || step * reachable <= 0.0f) {
        step = reachable;
    }
    const float sign = step < 0.0f ? -1.0f : 1.0f;
    step = sign * std::fmin(std::fabs(step), maxStep);

    *ioVelocity = step;
    return current + step;
}

mFilter::LowPass4Const::LowPass4Const()
{
    SetPole(kDefaultPole);
}

void mFilter::LowPass4Const::Reset(float pole)
{
    const float clamped = pole <= 0.0f ? 0.0f : (pole > kMaxPole ? kMaxPole : pole);
    if (clamped != m_pole) {
        SetPole(clamped);
    }
}

void mFilter::LowPass4Const::SetPole(float p)
{
    const float q = 1.0f - p;
    m_pole = p;
    m_c[1] = 4.0f * p;
    m_c[2] = -6.0f * p * p;
    m_c[0] = q * q * q * q;
    m_c[3] = 4.0f * p * p * p;
    // The remainder rather than -p⁴, so that the rounded weights still sum to 1.
    m_c[4] = 1.0f - (m_c[1] + m_c[0] + m_c[2] + m_c[3]);
}

float mFilter::LowPass4Value::Filter(const LowPass4Const& c, float x)
{
    const float y = FilterChannel(c, x, m_samples[0], m_samples[1], m_samples[2], m_samples[3]);
    Push(y);
    return y;
}

void mFilter::LowPass4Vec3::Filter(const LowPass4Const& c, const mVec3& x, mVec3* out)
{
    const auto channel = [&](int i) {
        return FilterChannel(c, x[i], m_samples[0][i], m_samples[1][i], m_samples[2][i], m_samples[3][i]);
    };
    const mVec3 y(channel(0), channel(1), channel(2));
    Push(y);
    *out = y;
}

void mFilter::LowPass4Vec3::Xform(const mOCS& f)
{
    for (mVec3& sample : m_samples) {
        sample.Xform(sample, f);
    }
}

void mFilter::LowPass4Quat::Filter(const LowPass4Const& c, const mQuat& x, mQuat* out)
{
    mQuat q = x;
    float weightSoFar = c.GetCoefficient(0);
    for (int age = 0; age < 4; ++age) {
        const float weight = c.GetCoefficient(age + 1);
        q.Slerp(q, m_samples[age], weight / (weight + weightSoFar));
        Renormalize(&q);
        weightSoFar += weight;
    }
    Push(q);
    *out = q;
}

void mFilter::LowPass4Const::Write(cOutStream& stream) const
{
    stream.Write(m_pole, true);
    stream.Write(5, m_c, true);
}

void mFilter::LowPass4Const::Read(cInStream& stream)
{
    stream.Read(m_pole, true);
    stream.Read(5, m_c, true);
}

namespace {

// One sample's components as full floats with the zero-or-one shortcut.
void WriteSample(cOutStream& stream, float value)
{
    stream.Write(value, true);
}

void WriteSample(cOutStream& stream, const mVec3& v)
{
    stream.Write(3, &v.x, true);
}

void WriteSample(cOutStream& stream, const mQuat& q)
{
    stream.Write(4, &q.x, true);
}

void ReadSample(cInStream& stream, float& value)
{
    stream.Read(value, true);
}

// Through a local copy so that the pad becomes +0.
void ReadSample(cInStream& stream, mVec3& v)
{
    float components[3] = {};
    stream.Read(3, components, true);
    v.Set(components);
}

void ReadSample(cInStream& stream, mQuat& q)
{
    stream.Read(4, &q.x, true);
}

} // namespace

template <typename T>
void mFilter::LowPass4History<T>::Write(cOutStream& stream) const
{
    for (const T& sample : m_samples) {
        WriteSample(stream, sample);
    }
}

template <typename T>
void mFilter::LowPass4History<T>::Read(cInStream& stream)
{
    for (T& sample : m_samples) {
        ReadSample(stream, sample);
    }
}

template class mFilter::LowPass4History<float>;
template class mFilter::LowPass4History<mVec3>;
template class mFilter::LowPass4History<mQuat>;
