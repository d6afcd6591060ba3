/*
 * Checks the debug gizmos by what they write to a recording render device, comparing vertices and
 * topology calls with values worked out by hand. The fixture's Draw brackets one gizmo between
 * BeginRender and EndRender and returns the vertices it added plus its topology records. Each
 * drawing test then compares these with corner tables, a shading formula or distances to the ideal
 * surface. Plain value tests of defaults and cloning need no device. The vertex stream's cursor is
 * shared static state, so positions in it are measured relative to where a gizmo started.
 */
#include "eRuntime/editor/eBoxHelper.h"
#include "eRuntime/editor/eCapsuleHelper.h"
#include "eRuntime/editor/eCylinderHelper.h"
#include "eRuntime/editor/eMeshShapeHelper.h"
#include "eRuntime/editor/eRayHelper.h"
#include "eRuntime/editor/eSphereHelper.h"
#include "eRuntime/editor/eTriangleHelper.h"

#include "render/device/VertexStreamTestSupport.h"
#include "render/material/MaterialApplyTestSupport.h"

#include "eRuntime/view/eCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// What one gizmo wrote into the vertex stream and how it was drawn.
struct Drawn {
    // Vertices in submission order, which the tests index directly, so a gizmo that reorders its
    // output fails even if the picture stays the same.
    std::vector<eVertexPCT> vertices;
    std::vector<std::string> topologies; // "IASetPrimitiveTopology k" records
};

// Gizmos drawn one at a time on a recording device, between BeginRender and EndRender.
class eShapeHelpersTest : public MaterialApplyTest {
protected:
    // Measures output as the distance the stream cursor moves. The first Take throws away what
    // BeginRender recorded, and the second runs before EndRender, so the records belong to
    // DrawImmediate alone.
    Drawn Draw(const eGeomHelper& helper)
    {
        const eCamera camera;
        const int first = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        eGeomHelper::BeginRender(camera);
        m_device.Take();
        helper.DrawImmediate(camera);
        const std::vector<std::string> records = m_device.Take();
        eGeomHelper::EndRender(camera);
        const int written = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor - first;
        Drawn drawn;
        // A gizmo that writes nothing leaves the cursor where it was; the vertex list then stays
        // empty and the stream is not read back.
        if (written > 0) {
            drawn.vertices = StreamVertices(static_cast<unsigned>(first), written);
        }
        // Keeps only the records whose text starts with the topology call. Comparing the result
        // with a one-element list therefore also proves that the whole gizmo set its topology
        // once.
        std::copy_if(records.begin(), records.end(), std::back_inserter(drawn.topologies),
            [](const std::string& record) { return record.rfind("IASetPrimitiveTopology", 0) == 0; });
        return drawn;
    }
};

constexpr uint32_t kColour = 0xFF406080u;
constexpr uint32_t kEndColour = 0xFF00FF00u;
// 2 and 4 are Direct3D's values for a line list and a triangle list.
const std::string kLines = "IASetPrimitiveTopology 2";
const std::string kTriangles = "IASetPrimitiveTopology 4";

// Distance from p to the segment a-b.
float DistanceToSegment(const mVec3& p, const mVec3& a, const mVec3& b)
{
    mVec3 ab;
    ab.Sub(b, a);
    mVec3 ap;
    ap.Sub(p, a);
    // Projects p onto the line through a and b, then clamps to the ends, so points beyond an end
    // are measured to that end as a capsule's caps need. The ends must differ, since the divisor
    // is the squared length.
    const float t = std::clamp(ap.Dot(ab) / ab.Dot(ab), 0.0f, 1.0f);
    mVec3 nearest;
    nearest.AddScaled(a, ab, t);
    return p.Distance(nearest);
}

// Whether every triangle's normal (b - a) x (c - b) points away from centre.
bool FacesOutward(const std::vector<eVertexPCT>& v, const mVec3& centre)
{
    // An empty list passes, so callers check the vertex count as well. The test suits convex
    // shapes around centre: there each face's middle lies on the outer side.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        mVec3 normal;
        normal.MakeNormal(v[i].position, v[i + 1].position, v[i + 2].position);
        mVec3 middle;
        middle.Add(v[i].position, v[i + 1].position);
        middle.Add(v[i + 2].position);
        middle.Scale(1.0f / 3.0f);
        middle.Sub(centre);
        // Zero also fails, which rejects a face whose plane runs through the centre.
        if (normal.Dot(middle) <= 0.0f) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(eShapeHelpersValueTest, DefaultsAndCopies)
{
    const eBoxHelper box;
    // The default box is inverted, with its minimum at the largest float and its maximum at the
    // lowest, so it contains no point.
    EXPECT_EQ(box.GetBox().min, mVec3(3.4028235e38f));
    EXPECT_EQ(box.GetBox().max, mVec3(-3.4028235e38f));
    const eSphereHelper sphere(mVec3(1.0f, 2.0f, 3.0f), 4.0f, kColour, 16);
    EXPECT_EQ(sphere.GetScale(), mVec3(1.0f));
    EXPECT_EQ(*sphere.GetLocalToWorld(), mOCS::Identity());
    EXPECT_EQ(sphere.GetSphere().GetRadius(), 4.0f);
    EXPECT_EQ(sphere.GetColor(), kColour);
    EXPECT_EQ(sphere.GetFlags(), 16u);
    // A radius of -1 marks the default sphere, capsule and cylinder, which keeps them distinct
    // from a shape of radius 0.
    EXPECT_EQ(eSphereHelper().GetSphere().GetRadius(), -1.0f);
    EXPECT_EQ(eCapsuleHelper().GetCapsule().radius, -1.0f);
    EXPECT_EQ(eCylinderHelper().GetCylinder().radius, -1.0f);
    const eRayHelper ray;
    EXPECT_EQ(ray.GetRay().direction, mVec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(ray.GetRay().length, 1.0f);
    EXPECT_EQ(ray.GetEndColor(), ray.GetColor());
    EXPECT_EQ(eMeshShapeHelper().GetMeshShape(), nullptr);

    // Clone keeps the most-derived class and every field.
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(5.0f, 0.0f, 0.0f);
    const eRayHelper original(mRay(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f), 3.0f), kEndColour, frame, kColour, 4);
    const std::unique_ptr<eGeomHelper> copy(original.Clone());
    // The cast gives null if Clone returned only a base object, and the assertion stops the test
    // before the pointer is used.
    const eRayHelper* const rayCopy = dynamic_cast<const eRayHelper*>(copy.get());
    ASSERT_NE(rayCopy, nullptr);
    EXPECT_EQ(rayCopy->GetRay().length, 3.0f);
    EXPECT_EQ(rayCopy->GetEndColor(), kEndColour);
    EXPECT_EQ(*rayCopy->GetLocalToWorld(), frame);
    EXPECT_EQ(rayCopy->GetFlags(), 4u);
    // The heap copy must keep 16-byte alignment.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy.get()) % 16, 0u);
}

// Solid: six quads over the corner numbering of the box, each face lit by its own normal
// when shaded. Wireframe: the twelve edges in the gizmo colour, never shaded.
TEST_F(eShapeHelpersTest, ABoxDrawsSixShadedFacesOrTwelveEdges)
{
    const mBox box(mVec3(-1.0f, -2.0f, -3.0f), mVec3(1.0f, 2.0f, 3.0f));
    mVec3 corners[8];
    box.GetCorners(corners);

    const Drawn solid = Draw(eBoxHelper(box, kColour, eGeomHelper::kFlag_Shaded));
    ASSERT_EQ(solid.vertices.size(), 24u);
    EXPECT_EQ(solid.topologies, std::vector<std::string> {kTriangles});
    // Corner numbers act as three bits, one for each axis, so a face is the four corners that
    // share one bit: 0, 4, 1, 5 all have bit 2 clear. Each row runs in zigzag order, with its
    // first and last entries diagonally opposite.
    const int faces[6][4] = {{0, 4, 1, 5}, {6, 2, 7, 3}, {2, 0, 3, 1}, {4, 6, 5, 7}, {1, 5, 3, 7}, {4, 0, 6, 2}};
    std::vector<uint32_t> faceColours;
    for (int face = 0; face < 6; ++face) {
        for (int corner = 0; corner < 4; ++corner) {
            const eVertexPCT& vertex = solid.vertices[static_cast<size_t>(face * 4 + corner)];
            EXPECT_EQ(vertex.position, corners[faces[face][corner]]) << face << " " << corner;
            EXPECT_EQ(vertex.colour, solid.vertices[static_cast<size_t>(face * 4)].colour);
        }
        faceColours.push_back(solid.vertices[static_cast<size_t>(face * 4)].colour);
    }
    // std::unique drops only neighbouring duplicates, so the colours are sorted first. Six left
    // over means no two faces received the same light.
    std::sort(faceColours.begin(), faceColours.end());
    EXPECT_EQ(std::unique(faceColours.begin(), faceColours.end()) - faceColours.begin(), 6)
        << "each face lit by its own normal";

    // Both flags are set on purpose: the unchanged colour below shows that wireframe overrides
    // shading.
    const Drawn wire = Draw(eBoxHelper(box, kColour, eGeomHelper::kFlag_Wireframe | eGeomHelper::kFlag_Shaded));
    ASSERT_EQ(wire.vertices.size(), 24u);
    EXPECT_EQ(wire.topologies, std::vector<std::string> {kLines});
    // Each edge joins two corners whose numbers differ in exactly one bit, such as 2 and 6.
    const int edges[12][2] = {{0, 2}, {2, 6}, {6, 4}, {4, 0}, {0, 1}, {1, 5}, {5, 7}, {7, 3}, {3, 1}, {3, 2}, {7, 6},
        {5, 4}};
    for (int edge = 0; edge < 12; ++edge) {
        EXPECT_EQ(wire.vertices[static_cast<size_t>(edge * 2)].position, corners[edges[edge][0]]) << edge;
        EXPECT_EQ(wire.vertices[static_cast<size_t>(edge * 2 + 1)].position, corners[edges[edge][1]]) << edge;
    }
    for (const eVertexPCT& vertex : wire.vertices) {
        EXPECT_EQ(vertex.colour, kColour);
    }
}

// Shading needs flag 16 without flag 1; the triangle's light is the fixed light turned
// into the gizmo's frame.
TEST_F(eShapeHelpersTest, ATriangleIsShadedOnlyWhenShadedAndSolid)
{
    const mTriangle triangle(mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f), 0);
    mOCS turned = mOCS::Identity();
    // A quarter turn about Z, so light used without turning it into this frame would give a
    // different dot product.
    turned.basis = mBasis(mVec3(0.0f, 1.0f, 0.0f), mVec3(-1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f));
    const mVec3& light = eGeomHelper::s_lightDir;
    mVec3 normal;
    normal.MakeNormal(triangle.v[0], triangle.v[1], triangle.v[2]);
    // Maps the dot product from -1..1 to a brightness of 127..255, so a face turned away keeps
    // about half its colour. At -1, the red 0x40 becomes 64 * 127 / 255 = 31. Alpha is left alone.
    const auto shade = [](uint32_t colour, float dot) {
        const uint32_t i = static_cast<uint32_t>((dot + 3.0f) * 0.25f * 255.0f);
        const auto channel = [&](int shift) { return (((colour >> shift) & 0xFFu) * i / 255u) << shift; };
        return (colour & 0xFF000000u) | channel(16) | channel(8) | channel(0);
    };
    // Dotting with each axis applies the inverse rotation, which holds because the axes are
    // perpendicular unit vectors.
    const mVec3 localLight(turned.basis[0].Dot(light), turned.basis[1].Dot(light), turned.basis[2].Dot(light));
    struct Case {
        const char* what;
        unsigned int flags;
        uint32_t expected;
    };
    const Case cases[] = {
        {"plain", 0, kColour},
        {"shaded", eGeomHelper::kFlag_Shaded, shade(kColour, normal.Dot(localLight))},
        {"shaded wireframe", eGeomHelper::kFlag_Shaded | eGeomHelper::kFlag_Wireframe, kColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawn drawn = Draw(eTriangleHelper(triangle, turned, kColour, c.flags));
        ASSERT_EQ(drawn.vertices.size(), 3u);
        // Unlike the box, the triangle is submitted as a triangle list even in wireframe.
        EXPECT_EQ(drawn.topologies, std::vector<std::string> {kTriangles});
        for (int corner = 0; corner < 3; ++corner) {
            // The stream holds the triangle's own coordinates; the turned frame does not change
            // them.
            EXPECT_EQ(drawn.vertices[static_cast<size_t>(corner)].position, triangle.v[corner]);
            EXPECT_EQ(drawn.vertices[static_cast<size_t>(corner)].colour, c.expected);
        }
    }
}

// The shaft runs from the origin in the gizmo colour to the tip in the end colour; four
// lines in the end colour run back from the tip a tenth of the length. A negative length
// reaches 1,000,000.
TEST_F(eShapeHelpersTest, ARayDrawsItsShaftAndAnArrowHead)
{
    struct Case {
        float length;
        float tipY, head;
    };
    // From y = 1, length 2 puts the tip at 3 with a head of 0.2. Length -1 puts it at 1 +
    // 1,000,000, with a head of 100,000.
    const Case cases[] = {{2.0f, 3.0f, 0.2f}, {-1.0f, 1000001.0f, 100000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const mRay ray(mVec3(0.0f, 1.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f), c.length);
        const Drawn drawn = Draw(eRayHelper(ray, kEndColour, mOCS::Identity(), kColour, 0));
        ASSERT_EQ(drawn.vertices.size(), 10u);
        EXPECT_EQ(drawn.topologies, std::vector<std::string> {kLines});
        EXPECT_EQ(drawn.vertices[0].position, ray.origin);
        EXPECT_EQ(drawn.vertices[0].colour, kColour);
        const mVec3 tip(0.0f, c.tipY, 0.0f);
        EXPECT_EQ(drawn.vertices[1].position, tip);
        for (size_t i = 1; i < 10; ++i) {
            EXPECT_EQ(drawn.vertices[i].colour, kEndColour) << i;
        }
        for (size_t i = 2; i < 10; i += 2) {
            EXPECT_EQ(drawn.vertices[i].position, tip) << i;
            const mVec3& back = drawn.vertices[i + 1].position;
            // The tolerance grows with the head, since a fixed one would be too strict at a
            // million units. Each line also spreads sideways by half the head's length.
            EXPECT_NEAR(tip.y - back.y, c.head, c.head * 1e-5f) << i;
            EXPECT_NEAR(std::hypot(back.x, back.z), c.head * 0.5f, c.head * 1e-5f) << i;
        }
    }
}

// The round shapes: their triangle counts, every corner on the surface, every face turned
// outward.
TEST_F(eShapeHelpersTest, RoundShapesLieOnTheirSurfacesAndFaceOutward)
{
    const mVec3 a(1.0f, 2.0f, 3.0f);
    const mVec3 b(1.0f, 6.0f, 0.0f); // 5 from a
    mVec3 middle;
    middle.Add(a, b);
    middle.Scale(0.5f);

    // Radius 2 scaled by (1, 2, 0.5) gives half-axes 2, 4 and 1; dividing by them below turns the
    // ellipsoid back into a unit sphere.
    const eSphereHelper sphere(mSphere(a, 2.0f), mVec3(1.0f, 2.0f, 0.5f), mOCS::Identity(), kColour, 16);
    const Drawn sphereDrawn = Draw(sphere);
    EXPECT_EQ(sphereDrawn.vertices.size(), 180u * 3u);
    for (const eVertexPCT& vertex : sphereDrawn.vertices) {
        mVec3 p;
        p.Sub(vertex.position, a);
        EXPECT_NEAR(std::hypot(p.x / 2.0f, p.y / 4.0f, p.z / 1.0f), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(FacesOutward(sphereDrawn.vertices, a));

    const Drawn capsule = Draw(eCapsuleHelper(mCapsule(a, b, 0.5f), mOCS::Identity(), kColour, 16));
    EXPECT_EQ(capsule.vertices.size(), 256u * 3u);
    float reach = 0.0f;
    for (const eVertexPCT& vertex : capsule.vertices) {
        EXPECT_NEAR(DistanceToSegment(vertex.position, a, b), 0.5f, 1e-5f);
        reach = std::max(reach, vertex.position.Distance(middle));
    }
    // 2.5 + 0.5 is reached only at the poles of the caps; the rim of the straight part gets no
    // further than about 2.55.
    EXPECT_NEAR(reach, 3.0f, 1e-5f) << "half the length and the radius";
    EXPECT_TRUE(FacesOutward(capsule.vertices, middle));

    const Drawn cylinder = Draw(eCylinderHelper(mCylinder(a, b, 0.5f), mOCS::Identity(), kColour, 16));
    EXPECT_EQ(cylinder.vertices.size(), 64u * 3u);
    int onEnds = 0;
    for (const eVertexPCT& vertex : cylinder.vertices) {
        const float toA = vertex.position.Distance(a);
        const float toB = vertex.position.Distance(b);
        // Rim points lie 0.5 from the end centres, so only the fan centres count: 16 on each end,
        // which leaves 32 triangles for the side.
        onEnds += (toA < 1e-5f || toB < 1e-5f) ? 1 : 0;
        EXPECT_LE(DistanceToSegment(vertex.position, a, b), 0.5f + 1e-5f);
    }
    EXPECT_EQ(onEnds, 32) << "one fan centre a triangle on each end";
    EXPECT_TRUE(FacesOutward(cylinder.vertices, middle));

    // Along the world X axis the frame is completed through Y instead.
    const Drawn alongX =
        Draw(eCylinderHelper(mCylinder(mVec3(-1.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), 0.5f), mOCS::Identity(),
            kColour, 0));
    ASSERT_EQ(alongX.vertices.size(), 64u * 3u);
    for (const eVertexPCT& vertex : alongX.vertices) {
        // Completing a frame with an axis parallel to the cylinder would normalise a zero vector
        // and give NaN, so this is checked before the bounds.
        ASSERT_FALSE(std::isnan(vertex.position.y));
        EXPECT_LE(std::fabs(vertex.position.x), 1.0f + 1e-5f);
        EXPECT_LE(std::hypot(vertex.position.y, vertex.position.z), 0.5f + 1e-5f);
    }
}

// The mesh shape is not part of the engine yet: nothing is drawn for it.
TEST_F(eShapeHelpersTest, AMeshShapeGizmoDrawsNothingYet)
{
    const Drawn drawn = Draw(eMeshShapeHelper(nullptr, nullptr, mOCS::Identity(), kColour, 0));
    EXPECT_TRUE(drawn.vertices.empty());
    EXPECT_TRUE(drawn.topologies.empty());
}
