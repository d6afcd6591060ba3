#include "mAlgebra/mBSpline.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr float kSixth = 0.166666672f;
static_assert(std::bit_cast<uint32_t>(kSixth) == 0x3E2AAAABu);

int ClampIndex(int index, int count)
{
    return index < 0 ? 0 : (index > count - 1 ? count - 1 : index);
}

// Read component by component: a stride that is not a multiple of 16 leaves the
// point off the vector's alignment.
mVec3 PointAt(const mVec3* points, int index, int strideBytes)
{
    const unsigned char* at = reinterpret_cast<const unsigned char*>(points) +
                              static_cast<std::ptrdiff_t>(index) * strideBytes;
    float xyz[3];
    std::memcpy(xyz, at, sizeof(xyz));
    return mVec3(xyz);
}

} // namespace

void mBSpline::EvaluateBasis(float t, float outWeights[4])
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float u = 1.0f - t;
    outWeights[0] = u * u * u * kSixth;
    outWeights[1] = (3.0f * t3 - 6.0f * t2 + 4.0f) * kSixth;
    outWeights[2] = (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f) * kSixth;
    outWeights[3] = t3 * kSixth;
}

void mBSpline::Interpolate(int segment, float t, const mVec3* points, int count, int strideBytes, mVec3* out)
{
    float weights[4];
    EvaluateBasis(t, weights);
    Interpolate(segment, weights, points, count, strideBytes, out);
}

void mBSpline::Interpolate(int segment, const float weights[4], const mVec3* points, int count, int strideBytes,
                           mVec3* out)
{
    if (count < 1) {
        *out = mVec3::Zero();
        return;
    }
    // Neighbouring taps that clamp onto the same point add their weights before the
    // multiply: the weights of a clamped end sum to exactly 1, so the curve meets its
    // end points without rounding. Inside the list this is the plain weighted sum.
    mVec3 sum = mVec3::Zero();
    int index = ClampIndex(segment - 2, count);
    float weight = weights[0];
    for (int tap = 1; tap < 4; ++tap) {
        const int next = ClampIndex(segment - 2 + tap, count);
        if (next == index) {
            weight += weights[tap];
            continue;
        }
        sum.AddScaled(PointAt(points, index, strideBytes), weight);
        index = next;
        weight = weights[tap];
    }
    sum.AddScaled(PointAt(points, index, strideBytes), weight);
    *out = sum;
}
