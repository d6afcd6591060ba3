#include "eRuntime/editor/eCylinderHelper.h"

#include "eHelperTables.h"

#include <cmath>
#include <new>
#include <numbers>

namespace {

// Unit radius from z = -1 to 1: the side wall, then a fan of 16 triangles on each end.
const std::vector<mVec3>& UnitTable()
{
    static const std::vector<mVec3> s_table = [] {
        std::vector<mVec3> corners;
        eHelperTables::AppendSides(&corners, -1.0f, 1.0f);
        const float step = 2.0f * std::numbers::pi_v<float> / eHelperTables::kSides;
        for (const float z : {1.0f, -1.0f}) {
            for (int side = 0; side < eHelperTables::kSides; ++side) {
                const float a0 = step * static_cast<float>(side);
                const float a1 = step * static_cast<float>(side + 1);
                mVec3 triangle[3] = {
                    mVec3(0.0f, 0.0f, z), mVec3(std::cos(a0), std::sin(a0), z), mVec3(std::cos(a1), std::sin(a1), z)};
                eHelperTables::OrientOutward(triangle);
                corners.insert(corners.end(), triangle, triangle + 3);
            }
        }
        return corners;
    }();
    return s_table;
}

} // namespace

eCylinderHelper::eCylinderHelper() : m_cylinder(mVec3(0.0f), mVec3(0.0f), -1.0f) {}

eCylinderHelper::eCylinderHelper(const mCylinder& cylinder, const mOCS& frame, unsigned int colour, unsigned int flags)
    : eGeomHelper(frame, colour, flags), m_cylinder(cylinder)
{
}

eGeomHelper* eCylinderHelper::Clone() const { return new (std::nothrow) eCylinderHelper(*this); }

void eCylinderHelper::DrawHelper(const eCamera& /*camera*/) const
{
    const mOCS frame = eHelperTables::SegmentFrame(m_cylinder.a, m_cylinder.b);
    const float halfLength = 0.5f * m_cylinder.a.Distance(m_cylinder.b);
    const float radius = m_cylinder.radius;
    std::vector<mVec3> corners;
    eHelperTables::Place(UnitTable(), mVec3(radius, radius, halfLength), mVec3(0.0f), frame, &corners);
    DrawFaces(corners.data(), static_cast<int>(corners.size() / 3), 3, kUnboundedRadius, mVec3(0.0f));
}
