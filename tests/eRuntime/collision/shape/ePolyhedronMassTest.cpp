#include "eRuntime/collision/shape/ePolyhedronMass.h"

#include "ShapeTestSupport.h"

#include "eRuntime/collision/shape/eDragAreaUtil.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mPlane.h"

#include <cmath>
#include <vector>

namespace {

// The box from low to high as mBox numbers its corners, with its six faces counter-
// clockwise seen from outside.
struct Block {
    mVec3 corners[8];
    static constexpr uint8_t kSizes[6] = {4, 4, 4, 4, 4, 4};
    static constexpr uint8_t kFaces[24] = {5, 1, 0, 4, 3, 7, 6, 2, 1, 3, 2, 0, 7, 5, 4, 6, 7, 3, 1, 5, 2, 6, 4, 0};

    Block(const mVec3& low, const mVec3& high) { mBox(low, high).GetCorners(corners); }
};

TEST(ePolyhedronMassTest, AWholeBoxIntegratesToItsVolumeCentreAndInertia)
{
    const Block block(mVec3(0, 0, 0), mVec3(2, 4, 6));
    ePolyhedronMass mass;
    const uint8_t* face = Block::kFaces;
    for (int f = 0; f < 6; face += 4, ++f) {
        mVec3 polygon[4];
        for (int k = 0; k < 4; ++k) {
            polygon[k] = block.corners[face[k]];
        }
        mass.AddPolygon(polygon, 4);
    }
    mass.Finish();
    EXPECT_NEAR(mass.GetVolume(), 48.0f, 1e-3f);
    EXPECT_TRUE(VecNear(mass.GetCentre(), mVec3(1, 2, 3), 1e-4f));
    // About the origin: ∫y²/V = 16/3, ∫z²/V = 12, ∫x²/V = 4/3.
    EXPECT_TRUE(VecNear(mass.GetInertia(), mVec3(16.0f / 3 + 12, 4.0f / 3 + 12, 4.0f / 3 + 16.0f / 3), 1e-3f));
}

// Cuts of the box (0, 0, 0)–(2, 2, 2): the part below each plane, its centre, and the
// clipped faces handed on (never the cap).
TEST(ePolyhedronMassTest, ClipKeepsThePartBelowThePlane)
{
    struct Case {
        const char* name;
        mPlane plane;
        float volume;
        mVec3 centre;
        int triangles;
    };
    const float s = std::sqrt(0.5f);
    const float t = 1.0f / std::sqrt(3.0f);
    const Case cases[] = {
        {"level, half", mPlane(mVec3(0, 0, 1), 1.0f), 4.0f, mVec3(1, 1, 0.5f), 10},
        {"diagonal", mPlane(mVec3(s, 0, s), s), 1.0f, mVec3(1.0f / 3, 1, 1.0f / 3), 6},
        {"corner", mPlane(mVec3(t, t, t), t), 1.0f / 6, mVec3(0.25f), 3},
        // Through four corners, which the cap needs as cuts; the faces the plane meets only in
        // corners hand on flat triangles too.
        {"through corners", mPlane(mVec3(s, s, 0), 2.0f * s), 4.0f, mVec3(2.0f / 3, 2.0f / 3, 1), 14},
        {"all under", mPlane(mVec3(0, 0, 1), 5.0f), 8.0f, mVec3(1, 1, 1), 12},
        {"none under", mPlane(mVec3(0, 0, 1), -1.0f), 0.0f, mVec3(0.0f), 0},
    };
    const Block block(mVec3(0, 0, 0), mVec3(2, 2, 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ePolyhedronMass mass;
        eDragAreaUtil drag;
        ASSERT_TRUE(mass.ClipUnderPlane(block.corners, 8, Block::kFaces, Block::kSizes, 6, c.plane, &drag));
        EXPECT_NEAR(mass.GetVolume(), c.volume, 1e-4f);
        EXPECT_TRUE(VecNear(mass.GetCentre(), c.centre, 1e-4f));
        EXPECT_EQ(drag.triangleCount, c.triangles);
    }
}

TEST(ePolyhedronMassTest, ClipRefusesMoreVerticesThanItHolds)
{
    std::vector<mVec3> vertices(ePolyhedronMass::kMaxPoints + 1, mVec3(0.0f));
    const uint8_t faces[3] = {0, 1, 2};
    const uint8_t sizes[1] = {3};
    ePolyhedronMass mass;
    EXPECT_FALSE(mass.ClipUnderPlane(vertices.data(), static_cast<int>(vertices.size()), faces, sizes, 1,
        mPlane(mVec3(0, 0, 1), 1.0f), nullptr));
    EXPECT_EQ(mass.GetVolume(), 0.0f);
}

// The drag record keeps its first 256 triangles.
TEST(ePolyhedronMassTest, DragRecordDropsTrianglesBeyondItsRoom)
{
    eDragAreaUtil drag;
    for (int i = 0; i < eDragAreaUtil::kMaxTriangles + 5; ++i) {
        drag.AddTriangle(mVec3(float(i)), mVec3(1, 0, 0), mVec3(0, 1, 0));
    }
    EXPECT_EQ(drag.triangleCount, eDragAreaUtil::kMaxTriangles);
    EXPECT_TRUE(VecNear(drag.triangles[3 * (eDragAreaUtil::kMaxTriangles - 1)], mVec3(255.0f)));
}

} // namespace
