#include "eRuntime/editor/eCapsuleHelper.h"

#include "eHelperTables.h"

#include <cmath>
#include <new>
#include <numbers>

namespace {

constexpr int kBands = 4; // of 22.5 degrees, from the rim to the pole

// The body: unit radius, rings at z = -0.5 and 0.5.
const std::vector<mVec3>& BodyTable()
{
    static const std::vector<mVec3> s_table = [] {
        std::vector<mVec3> corners;
        eHelperTables::AppendSides(&corners, -0.5f, 0.5f);
        return corners;
    }();
    return s_table;
}

// A point of the unit hemisphere over z = 0 at an elevation band and a side.
mVec3 CapPoint(int band, int side)
{
    const float elevation = 0.5f * std::numbers::pi_v<float> * static_cast<float>(band) / kBands;
    const float heading = 2.0f * std::numbers::pi_v<float> * static_cast<float>(side) / eHelperTables::kSides;
    const float ring = std::cos(elevation);
    return mVec3(ring * std::cos(heading), ring * std::sin(heading), std::sin(elevation));
}

// The cap over z = 0 (up) or its mirror under it: 16 sides by 4 bands, the band at the
// pole a fan of single triangles.
std::vector<mVec3> MakeCap(bool up)
{
    std::vector<mVec3> corners;
    const auto append = [&](mVec3 a, mVec3 b, mVec3 c) {
        mVec3 triangle[3] = {a, b, c};
        if (!up) {
            for (mVec3& corner : triangle) {
                corner.z = -corner.z;
            }
        }
        eHelperTables::OrientOutward(triangle);
        corners.insert(corners.end(), triangle, triangle + 3);
    };
    for (int band = 0; band < kBands; ++band) {
        for (int side = 0; side < eHelperTables::kSides; ++side) {
            const mVec3 low0 = CapPoint(band, side);
            const mVec3 low1 = CapPoint(band, side + 1);
            const mVec3 high1 = CapPoint(band + 1, side + 1);
            append(low0, low1, high1);
            if (band + 1 < kBands) {
                append(low0, high1, CapPoint(band + 1, side));
            }
        }
    }
    return corners;
}

const std::vector<mVec3>& CapTable(bool up)
{
    static const std::vector<mVec3> s_up = MakeCap(true);
    static const std::vector<mVec3> s_down = MakeCap(false);
    return up ? s_up : s_down;
}

} // namespace

eCapsuleHelper::eCapsuleHelper() : m_capsule(mVec3(0.0f), mVec3(0.0f), -1.0f) {}

eCapsuleHelper::eCapsuleHelper(const mCapsule& capsule, const mOCS& frame, unsigned int colour, unsigned int flags)
    : eGeomHelper(frame, colour, flags), m_capsule(capsule)
{
}

eGeomHelper* eCapsuleHelper::Clone() const { return new (std::nothrow) eCapsuleHelper(*this); }

void eCapsuleHelper::DrawHelper(const eCamera& /*camera*/) const
{
    const mOCS frame = eHelperTables::SegmentFrame(m_capsule.a, m_capsule.b);
    const float length = m_capsule.a.Distance(m_capsule.b);
    const float radius = m_capsule.radius;
    std::vector<mVec3> corners;
    eHelperTables::Place(BodyTable(), mVec3(radius, radius, length), mVec3(0.0f), frame, &corners);
    for (const bool up : {true, false}) {
        const mVec3 offset(0.0f, 0.0f, up ? 0.5f * length : -0.5f * length);
        eHelperTables::Place(CapTable(up), mVec3(radius), offset, frame, &corners);
    }
    DrawFaces(corners.data(), static_cast<int>(corners.size() / 3), 3, kUnboundedRadius, mVec3(0.0f));
}
