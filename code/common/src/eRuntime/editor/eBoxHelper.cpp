#include "eRuntime/editor/eBoxHelper.h"

#include <array>
#include <cfloat>
#include <new>

namespace {

// Corner numbers as mBox::GetCorners gives them: bit 4 maximum x, bit 2 maximum y, bit 1
// maximum z.
constexpr int kFaces[6][4] = {{0, 4, 1, 5}, {6, 2, 7, 3}, {2, 0, 3, 1}, {4, 6, 5, 7}, {1, 5, 3, 7}, {4, 0, 6, 2}};
constexpr int kEdges[12][2] = {
    {0, 2}, {2, 6}, {6, 4}, {4, 0}, {0, 1}, {1, 5}, {5, 7}, {7, 3}, {3, 1}, {3, 2}, {7, 6}, {5, 4}};

} // namespace

eBoxHelper::eBoxHelper() : m_box(mVec3(FLT_MAX), mVec3(-FLT_MAX)) {}

eBoxHelper::eBoxHelper(const mBox& box, const mOCS& frame, unsigned int colour, unsigned int flags)
    : eGeomHelper(frame, colour, flags), m_box(box)
{
}

eBoxHelper::eBoxHelper(const mBox& box, unsigned int colour, unsigned int flags)
    : eGeomHelper(mOCS::Identity(), colour, flags), m_box(box)
{
}

eGeomHelper* eBoxHelper::Clone() const { return new (std::nothrow) eBoxHelper(*this); }

void eBoxHelper::DrawHelper(const eCamera& /*camera*/) const
{
    if (IsWireframe()) {
        DrawWireframe();
    } else {
        DrawSolid();
    }
}

void eBoxHelper::DrawSolid() const
{
    mVec3 corners[8];
    m_box.GetCorners(corners);
    std::array<mVec3, 6 * 4> faces;
    for (int face = 0; face < 6; ++face) {
        for (int corner = 0; corner < 4; ++corner) {
            faces[static_cast<size_t>(face * 4 + corner)] = corners[kFaces[face][corner]];
        }
    }
    mVec3 centre;
    m_box.GetCenter(&centre);
    DrawFaces(faces.data(), 6, 4, HalfDiagonal(), centre);
}

void eBoxHelper::DrawWireframe() const
{
    mVec3 corners[8];
    m_box.GetCorners(corners);
    std::array<mVec3, 12 * 2> points;
    for (int edge = 0; edge < 12; ++edge) {
        points[static_cast<size_t>(edge * 2)] = corners[kEdges[edge][0]];
        points[static_cast<size_t>(edge * 2 + 1)] = corners[kEdges[edge][1]];
    }
    std::array<uint32_t, 12 * 2> colours;
    colours.fill(GetColor());
    mVec3 centre;
    m_box.GetCenter(&centre);
    DrawLines(points.data(), colours.data(), 12, HalfDiagonal(), centre);
}

float eBoxHelper::HalfDiagonal() const { return m_box.min.Distance(m_box.max) * 0.5f; }
