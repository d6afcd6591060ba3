/*
 * Builds triangle lists for round gizmos and places them in space. Side walls are generated at
 * unit radius with outward winding, then Place scales, shifts and transforms them, and
 * SegmentFrame can supply the frame that lays them along a segment.
 */
#include "eHelperTables.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace eHelperTables {

void OrientOutward(mVec3* triangle)
{
    mVec3 normal;
    normal.MakeNormal(triangle[0], triangle[1], triangle[2]);
    mVec3 centroid;
    centroid.Add(triangle[0], triangle[1]);
    centroid.Add(triangle[2]);
    // The sum of the corners stands in for the centroid, as only the sign counts. Swapping two
    // corners reverses the winding.
    if (normal.Dot(centroid) < 0.0f) {
        std::swap(triangle[1], triangle[2]);
    }
}

void AppendSides(std::vector<mVec3>* ioCorners, float zLow, float zHigh)
{
    // Sixteen sides of 22.5 degrees, each split into two triangles, append 96 corners.
    const float step = 2.0f * std::numbers::pi_v<float> / kSides;
    for (int side = 0; side < kSides; ++side) {
        const float a0 = step * static_cast<float>(side);
        const float a1 = step * static_cast<float>(side + 1);
        const mVec3 low0(std::cos(a0), std::sin(a0), zLow);
        const mVec3 low1(std::cos(a1), std::sin(a1), zLow);
        const mVec3 high0(std::cos(a0), std::sin(a0), zHigh);
        const mVec3 high1(std::cos(a1), std::sin(a1), zHigh);
        mVec3 first[3] = {low0, low1, high1};
        mVec3 second[3] = {low0, high1, high0};
        for (mVec3* triangle : {first, second}) {
            OrientOutward(triangle);
            ioCorners->insert(ioCorners->end(), triangle, triangle + 3);
        }
    }
}

mOCS SegmentFrame(const mVec3& a, const mVec3& b)
{
    mVec3 z;
    z.Sub(b, a);
    // Coinciding ends leave no direction to normalise.
    if (z.Normalize() == 0.0f) {
        z = mVec3(0.0f, 0.0f, 1.0f);
    }
    constexpr float kNearX = 1e-5f;
    // A reference parallel to z would make the cross product vanish.
    const mVec3 reference =
        std::fabs(std::fabs(z.x) - 1.0f) <= kNearX ? mVec3(0.0f, 1.0f, 0.0f) : mVec3(1.0f, 0.0f, 0.0f);
    mVec3 y;
    y.Cross(z, reference);
    y.Normalize();
    mVec3 x;
    x.Cross(y, z);
    mVec3 middle;
    middle.Add(a, b);
    middle.Scale(0.5f);
    return mOCS(middle, mBasis(x, y, z));
}

void Place(const std::vector<mVec3>& unit, const mVec3& scale, const mVec3& offset, const mOCS& frame,
    std::vector<mVec3>* ioCorners)
{
    for (const mVec3& corner : unit) {
        // Scale comes before offset: z of 1, scale 3 and offset 0.5 give 3.5.
        const mVec3 local(corner.x * scale.x + offset.x, corner.y * scale.y + offset.y, corner.z * scale.z + offset.z);
        mVec3 placed;
        placed.Xform(local, frame);
        ioCorners->push_back(placed);
    }
}

} // namespace eHelperTables
