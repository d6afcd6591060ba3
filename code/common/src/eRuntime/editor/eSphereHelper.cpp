#include "eRuntime/editor/eSphereHelper.h"

#include "eHelperTables.h"

#include <cmath>
#include <new>
#include <numbers>
#include <vector>

namespace {

constexpr int kFrequency = 3; // each icosahedron edge split in three: 9 triangles a face

// The 12 corners of an icosahedron, edge length 2.
std::vector<mVec3> IcosahedronCorners()
{
    constexpr float phi = std::numbers::phi_v<float>;
    std::vector<mVec3> corners;
    for (const float s : {1.0f, -1.0f}) {
        for (const float t : {phi, -phi}) {
            corners.insert(corners.end(), {mVec3(0.0f, s, t), mVec3(s, t, 0.0f), mVec3(t, 0.0f, s)});
        }
    }
    return corners;
}

mVec3 OnSphere(const mVec3& a, const mVec3& b, const mVec3& c, int i, int j)
{
    mVec3 point;
    point.AddScaled(a, static_cast<float>(kFrequency - i - j), b, static_cast<float>(i), c, static_cast<float>(j));
    point.Normalize();
    return point;
}

// The geodesic unit sphere: every face of the icosahedron (the triples of corners two
// apart from each other) split into kFrequency^2 triangles on the sphere, 180 in all.
const std::vector<mVec3>& UnitTable()
{
    static const std::vector<mVec3> s_table = [] {
        const std::vector<mVec3> ico = IcosahedronCorners();
        const auto isEdge = [&](size_t p, size_t q) { return std::fabs(ico[p].Distance(ico[q]) - 2.0f) < 1e-3f; };
        std::vector<mVec3> corners;
        const auto append = [&](const mVec3& a, const mVec3& b, const mVec3& c) {
            mVec3 triangle[3] = {a, b, c};
            eHelperTables::OrientOutward(triangle);
            corners.insert(corners.end(), triangle, triangle + 3);
        };
        for (size_t p = 0; p < ico.size(); ++p) {
            for (size_t q = p + 1; q < ico.size(); ++q) {
                for (size_t r = q + 1; r < ico.size(); ++r) {
                    if (!isEdge(p, q) || !isEdge(q, r) || !isEdge(p, r)) {
                        continue;
                    }
                    const mVec3 &a = ico[p], &b = ico[q], &c = ico[r];
                    for (int i = 0; i < kFrequency; ++i) {
                        for (int j = 0; i + j < kFrequency; ++j) {
                            append(OnSphere(a, b, c, i, j), OnSphere(a, b, c, i + 1, j), OnSphere(a, b, c, i, j + 1));
                            if (i + j + 1 < kFrequency) {
                                append(OnSphere(a, b, c, i + 1, j), OnSphere(a, b, c, i + 1, j + 1),
                                    OnSphere(a, b, c, i, j + 1));
                            }
                        }
                    }
                }
            }
        }
        return corners;
    }();
    return s_table;
}

} // namespace

eSphereHelper::eSphereHelper() : m_sphere(mVec3(0.0f), -1.0f), m_scale(1.0f) {}

eSphereHelper::eSphereHelper(const mSphere& sphere, const mVec3& scale, const mOCS& frame, unsigned int colour,
    unsigned int flags)
    : eGeomHelper(frame, colour, flags), m_sphere(sphere), m_scale(scale)
{
}

eSphereHelper::eSphereHelper(const mVec3& centre, float radius, unsigned int colour, unsigned int flags)
    : eGeomHelper(mOCS::Identity(), colour, flags), m_sphere(centre, radius), m_scale(1.0f)
{
}

eGeomHelper* eSphereHelper::Clone() const { return new (std::nothrow) eSphereHelper(*this); }

void eSphereHelper::DrawHelper(const eCamera& /*camera*/) const
{
    const float radius = m_sphere.GetRadius();
    const mVec3 scale(m_scale.x * radius, m_scale.y * radius, m_scale.z * radius);
    std::vector<mVec3> corners;
    eHelperTables::Place(UnitTable(), scale, m_sphere.GetCenter(), mOCS::Identity(), &corners);
    DrawFaces(corners.data(), static_cast<int>(corners.size() / 3), 3, radius, m_sphere.GetCenter());
}
