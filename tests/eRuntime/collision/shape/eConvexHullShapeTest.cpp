/*
 * Checks the convex hull shape: how MakeShape and MakeCylinder fill its tables, how supports,
 * mass, casts and contacts are answered from them, and how a hull passes through a file. Expected
 * values are worked out by hand from small solids, mainly the cube from HullBuilder and the
 * cylinder prism. The file cases write a block, read it into a second hull and look at that one
 * through its getters. HullBlock takes a built hull apart so that one entry can be damaged before
 * writing. Refusal cases start from a filled hull, since a refused call has to leave the old
 * tables in place.
 */
#include "eRuntime/collision/shape/eConvexHullShape.h"

#include "HullBuilder.h"
#include "ShapeTestSupport.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/eContactCollector.h"
#include "eRuntime/collision/shape/eDragAreaUtil.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

// The cube of half size 1 as a hull: six quads, twelve edges, three face directions and
// three edge directions.
struct CubeHull : eConvexHullShape {
    // A constructor cannot return a value, so the fatal ASSERT macros do not compile here. A
    // failed build is reported and the test carries on with whatever the hull then holds.
    CubeHull() : eConvexHullShape(nullptr) { EXPECT_TRUE(HullBuilder::Make(HullBuilder::Box(mVec3(1, 1, 1)), this)); }
};

TEST(eConvexHullShapeTest, TheCylinderPrismSharesItsDirections)
{
    eConvexHullShape hull(nullptr);
    // Two rings of ten corners give 20 vertices, 10 + 10 + 10 edges, and ten sides plus two caps
    // as 12 faces. Opposite sides of a decagon are parallel, so its ten rim directions fold into
    // five, and so do its ten side normals; the axis makes the sixth entry in both tables.
    hull.MakeCylinder(1.0f, 1.0f);
    EXPECT_EQ(hull.GetVertexCount(), 20);
    EXPECT_EQ(hull.GetEdgeCount(), 30);
    EXPECT_EQ(hull.GetFaceCount(), 12);
    EXPECT_EQ(hull.GetEdgeNormalCount(), 6);
    EXPECT_EQ(hull.GetFaceNormalCount(), 6);
    mVec3 axis;
    hull.GetLocalEdgeNormal(5, &axis);
    EXPECT_TRUE(VecNear(axis, mVec3(0, 0, 1)));
    mVec3 top;
    hull.GetLocalFaceNormal(5, &top);
    EXPECT_TRUE(VecNear(top, mVec3(0, 0, 1)));
    for (int face = 0; face < 12; ++face) {
        SCOPED_TRACE(face);
        // Sides 5 to 9 lie opposite sides 0 to 4 and reuse their normals turned round: side 7
        // reads normal 7 % 5 = 2 with the flag set. Caps 10 and 11 share normal 5, and 11 is the
        // one that turns it.
        EXPECT_EQ(hull.GetFace(face).negate, (face >= 5 && face <= 9) || face == 11 ? 1 : 0);
        EXPECT_EQ(hull.GetFace(face).normal, face < 10 ? face % 5 : 5);
    }
    EXPECT_TRUE(VecNear(hull.GetOutwardNormal(11), mVec3(0, 0, -1)));
    // A rim corner is 1 out from the axis and 1 up from the middle, hence the root of 1 + 1.
    EXPECT_NEAR(hull.GetBoundingRadius(), std::sqrt(2.0f), 1e-3f);
}

// Two faces bent by a hair share one stored direction; the second keeps it unnegated, so
// that both outward normals point out.
TEST(eConvexHullShapeTest, AFaceLeaningOnAnEarlierDirectionKeepsItsOutwardNormal)
{
    // Raising the last corner by 0.001 tilts the second triangle's normal to about (−0.001,
    // −0.001, 1). That is near enough to (0, 0, 1) to be merged with it, yet not equal, so a
    // negate flag chosen by comparing for equality would turn the face inward.
    const mVec3 vertices[4] = {mVec3(0, 0, 0), mVec3(1, 0, 0), mVec3(0, 1, 0), mVec3(1, 1, 1e-3f)};
    const uint8_t edges[2] = {1, 2};
    const uint8_t faceIndices[6] = {0, 1, 2, 1, 3, 2};
    const uint8_t faceSizes[2] = {3, 3};
    eConvexHullShape hull(nullptr);
    // The counts run vertices, edges, face indices, faces. Edges are counted in pairs, so the two
    // entries of the edge table make one edge.
    ASSERT_TRUE(hull.MakeShape(4, 1, 6, 2, vertices, edges, faceIndices, faceSizes));
    ASSERT_EQ(hull.GetFaceNormalCount(), 1);
    EXPECT_GT(hull.GetOutwardNormal(0).z, 0.99f);
    EXPECT_GT(hull.GetOutwardNormal(1).z, 0.99f);
}

TEST(eConvexHullShapeTest, AZeroLengthEdgeKeepsAZeroDirectionOfItsOwn)
{
    const mVec3 vertices[4] = {mVec3(0, 0, 0), mVec3(1, 0, 0), mVec3(0, 1, 0), mVec3(0, 0, 1)};
    // The pairs are 0–1, 1–1 and 2–3. The middle one has no length, so it cannot be normalised; it
    // still takes a slot, which keeps it at index 1 and brings the count to 3.
    const uint8_t edges[6] = {0, 1, 1, 1, 2, 3};
    eConvexHullShape hull(nullptr);
    ASSERT_TRUE(hull.MakeShape(4, 3, 0, 0, vertices, edges, nullptr, nullptr));
    EXPECT_EQ(hull.GetEdgeNormalCount(), 3);
    mVec3 zero;
    hull.GetLocalEdgeNormal(1, &zero);
    EXPECT_EQ(zero.LengthSquared(), 0.0f);
}

// Support features carry every vertex of the hull; a hull must therefore never hold more
// than a feature can copy, and tables that name what is not there are refused.
TEST(eConvexHullShapeTest, MakeShapeRefusesTablesItCannotHold)
{
    // The first case below reads 65 entries from this list, so that literal and kMaxVertices have
    // to change together.
    std::vector<mVec3> many(eConvexHullShape::kMaxVertices + 1, mVec3(1, 2, 3));
    const mVec3 square[4] = {mVec3(0, 0, 0), mVec3(1, 0, 0), mVec3(1, 1, 0), mVec3(0, 1, 0)};
    const uint8_t badEdge[2] = {0, 4};
    const uint8_t indices[4] = {0, 1, 2, 3};
    const uint8_t badIndices[4] = {0, 1, 2, 9};
    const uint8_t size4 = 4;
    const uint8_t size5 = 5;
    const uint8_t size2 = 2;
    struct Case {
        const char* name;
        std::function<bool(eConvexHullShape&)> make;
    };
    // Each case breaks one rule and keeps the rest valid, so a refusal can be traced to that rule.
    // Tables with a count of zero are passed as null.
    const Case cases[] = {
        {"65 vertices", [&](eConvexHullShape& h) { return h.MakeShape(65, 0, 0, 0, many.data(), nullptr, nullptr, nullptr); }},
        {"edge beyond the vertices", [&](eConvexHullShape& h) { return h.MakeShape(4, 1, 0, 0, square, badEdge, nullptr, nullptr); }},
        {"face index beyond the vertices", [&](eConvexHullShape& h) { return h.MakeShape(4, 0, 4, 1, square, nullptr, badIndices, &size4); }},
        {"face past the indices", [&](eConvexHullShape& h) { return h.MakeShape(4, 0, 4, 1, square, nullptr, indices, &size5); }},
        {"face of two corners", [&](eConvexHullShape& h) { return h.MakeShape(4, 0, 4, 1, square, nullptr, indices, &size2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CubeHull hull;
        // The capture starts after the cube is built, so it covers the refused call and not the
        // setup.
        LogCapture log;
        EXPECT_FALSE(c.make(hull));
        EXPECT_FALSE(log.Messages().empty());
        EXPECT_EQ(hull.GetVertexCount(), 8) << "the old tables stay";
        EXPECT_EQ(hull.GetFaceCount(), 6);
    }
}

TEST(eConvexHullShapeTest, SupportIsAFaceAnEdgeOrAPoint)
{
    const CubeHull hull;
    const mOCS frame = Frame(mVec3(0, 0, 5));
    eCollisionSupport feature;
    // This overload returns the part of the hull lying furthest against the direction. The cube
    // spans z from 4 to 6 in this frame, so a direction of −z gives the face at 6, not the one at
    // 4.
    hull.GetSupport(mVec3(0, 0, -1), frame, &feature);
    ASSERT_EQ(feature.kind, eCollisionSupport::kFace);
    ASSERT_EQ(feature.numFeatureIds, 4);
    // The feature holds the hull's whole vertex list, and its ids say which four belong to the
    // face. Reading through GetFeatureVertex is what picks those out.
    EXPECT_EQ(feature.numVertices, 8);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(feature.GetFeatureVertex(i).z, 6.0f, kShapeTolerance);
    }
    // Halfway between +x and +z two corners are equally far against the direction, so the answer
    // is the edge at x = −1 and z = 5 − 1 = 4.
    const float s = std::sqrt(0.5f);
    hull.GetSupport(mVec3(s, 0, s), frame, &feature);
    ASSERT_EQ(feature.kind, eCollisionSupport::kEdge);
    EXPECT_NEAR(feature.GetFeatureVertex(0).x, -1.0f, kShapeTolerance);
    EXPECT_NEAR(feature.GetFeatureVertex(1).z, 4.0f, kShapeTolerance);
    // The direction has unit length, 0.2304 + 0.36 + 0.4096 = 1, and leans well away from the
    // cube's face normals and from the diagonals between them, so a single corner is left.
    hull.GetSupport(mVec3(0.48f, 0.6f, 0.64f), frame, &feature);
    ASSERT_EQ(feature.kind, eCollisionSupport::kPoint);
    EXPECT_TRUE(VecNear(feature.GetFeatureVertex(0), mVec3(-1, -1, 4)));

    mVec3 point;
    hull.GetSupport(mVec3(0.48f, 0.6f, 0.64f), frame, &point);
    EXPECT_TRUE(VecNear(point, mVec3(1, 1, 6))) << "the point support runs along the direction";
}

TEST(eConvexHullShapeTest, BoundsMassAndVolumeUnderAPlane)
{
    const CubeHull hull;
    mBox box;
    // A quarter turn maps the cube onto itself, so the box is simply the origin plus and minus 1.
    hull.GetAABB(&box, QuarterAboutX(mVec3(1, 2, 3)));
    EXPECT_TRUE(VecNear(box.min, mVec3(0, 1, 2)));
    EXPECT_TRUE(VecNear(box.max, mVec3(2, 3, 4)));
    EXPECT_NEAR(hull.GetVolume(), 8.0f, 1e-4f);
    mVec3 inertia;
    hull.GetInertialTensor(3.0f, &inertia);
    EXPECT_TRUE(VecNear(inertia, mVec3(2, 2, 2), 1e-4f)) << "a cube of mass 3 and side 2: m·(1 + 1)/3";

    const mOCS frame = Frame(mVec3(0, 0, 10));
    eDragAreaUtil drag;
    // Starting from −1 shows that a hull clear of the plane has a zero written for it instead of
    // the output being left alone.
    float volume = -1.0f;
    mVec3 centre;
    // The cube spans z from 9 to 11, so an offset of 0 leaves it wholly above the plane and 20
    // wholly below. In both cases the centre is the frame's origin, which gives the caller a
    // defined point even when the volume is zero.
    hull.GetVolumeUnderPlane(&drag, mPlane(mVec3(0, 0, 1), 0.0f), frame, &volume, &centre);
    EXPECT_EQ(volume, 0.0f);
    EXPECT_TRUE(VecNear(centre, frame.origin));
    hull.GetVolumeUnderPlane(&drag, mPlane(mVec3(0, 0, 1), 20.0f), frame, &volume, &centre);
    EXPECT_NEAR(volume, 8.0f, 1e-4f);
    EXPECT_TRUE(VecNear(centre, frame.origin));
    // The plane cuts off a slab from z = 9 to 10.5, so the volume is 2 · 2 · 1.5 = 6 and its
    // centre lies at (9 + 10.5) / 2 = 9.75.
    hull.GetVolumeUnderPlane(&drag, mPlane(mVec3(0, 0, 1), 10.5f), frame, &volume, &centre);
    EXPECT_NEAR(volume, 6.0f, 1e-4f);
    EXPECT_TRUE(VecNear(centre, mVec3(0, 0, 9.75f), 1e-4f));
}

TEST(eConvexHullShapeTest, CastsAndContactQueries)
{
    const CubeHull hull;
    const eCollisionInfo info;
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    ASSERT_TRUE(hull.CastRay(mRay(mVec3(-5, 0.2f, 0.1f), mVec3(1, 0, 0), 10.0f), info, &point, &normal, &distance));
    EXPECT_NEAR(distance, 4.0f, kShapeTolerance);
    EXPECT_TRUE(VecNear(point, mVec3(-1, 0.2f, 0.1f)));
    // This ray starts inside the cube and meets the y = 1 face from behind; back-face culling
    // would make it miss.
    ASSERT_TRUE(hull.CastRay(mRay(mVec3(0, 0, 0), mVec3(0, 1, 0), 10.0f), info, &point, &normal, &distance))
        << "faces are two-sided";
    EXPECT_NEAR(distance, 1.0f, kShapeTolerance);

    const mSphere sphere(mVec3(-5, 0.3f, 0.2f), 0.5f);
    const mCollideInfo sweep(mVec3(-5, 0.3f, 0.2f), mVec3(5, 0.3f, 0.2f));
    mVec3 centre;
    // The point returned is the sphere's centre at the moment of touch, not the touching point:
    // the face at x = −1 less the radius 0.5 gives −1.5.
    ASSERT_TRUE(hull.CastSphere(sphere, sweep, info, &centre, &normal, &distance));
    EXPECT_NEAR(centre.x, -1.5f, 1e-4f);
    EXPECT_TRUE(VecNear(normal, mVec3(-1, 0, 0), 1e-4f));

    eContactCollector collector;
    collector.SetSweep(sweep.direction, sweep.length);
    // The false result does not mean that nothing was found, so here the collector's count has to
    // be read instead of the return value.
    EXPECT_FALSE(hull.GetSweptContacts(1, &sphere, &sweep, info, &collector));
    EXPECT_GT(collector.GetCount(eContactCollector::eList_Swept), 0) << "contacts are added all the same";

    // The sphere's lowest point is at 1.3 − 0.5 = 0.8, which is 0.2 inside the top face. The
    // nearest side face is 0.8 from the centre, beyond the radius, so exactly one contact is due.
    const mSphere resting(mVec3(0.2f, 0.1f, 1.3f), 0.5f);
    eContactCollector embedded;
    ASSERT_TRUE(hull.GetEmbedContacts(1, &resting, info, &embedded));
    ASSERT_EQ(embedded.GetCount(eContactCollector::eList_Normals), 1);
    EXPECT_TRUE(VecNear(embedded.GetContacts(eContactCollector::eList_Normals)[0].normal, mVec3(0, 0, 1), 1e-4f));
}

// The tables of a hull written field by field, so that each case can spoil one.
struct HullBlock {
    std::vector<mVec3> vertices;
    std::vector<mVec3> faceNormals;
    std::vector<mVec3> edgeNormals;
    std::vector<uint8_t> faceIndices;
    std::vector<eHullFace> faces;
    std::vector<eHullEdge> edges;

    explicit HullBlock(const eConvexHullShape& hull)
    {
        for (int i = 0; i < hull.GetVertexCount(); ++i) {
            vertices.push_back(hull.GetVertex(i));
        }
        for (int i = 0; i < hull.GetFaceNormalCount(); ++i) {
            // emplace_back returns a reference to the new element, which the getter then fills in
            // place.
            hull.GetLocalFaceNormal(i, &faceNormals.emplace_back());
        }
        for (int i = 0; i < hull.GetEdgeNormalCount(); ++i) {
            hull.GetLocalEdgeNormal(i, &edgeNormals.emplace_back());
        }
        for (int i = 0; i < hull.GetFaceCount(); ++i) {
            faces.push_back(hull.GetFace(i));
            const uint8_t* const corners = hull.GetFaceIndices(hull.GetFace(i));
            // The face records are copied unchanged, so the hull has to keep its corners in this
            // same face order, without gaps, for the rebuilt list to match them.
            faceIndices.insert(faceIndices.end(), corners, corners + hull.GetFace(i).count);
        }
        for (int i = 0; i < hull.GetEdgeCount(); ++i) {
            edges.push_back(hull.GetEdge(i));
        }
    }

    // The order has to be the one the hull's Read expects: the shape block, vertices, face
    // normals, edge normals, face indices, faces and edges, each table led by its count. Counts
    // are taken from the vectors, so a table that was resized is still written consistently and is
    // refused for its size alone.
    void Write(cFile& file, const eConvexHullShape& base) const
    {
        cWriteBlock block(file, eShape::kVersion);
        // The qualified name switches off virtual dispatch. A plain call would reach the hull's
        // own Write and put a complete hull where the shape block belongs.
        static_cast<const eShape&>(base).eShape::Write(file);
        for (const std::vector<mVec3>* list : {&vertices, &faceNormals, &edgeNormals}) {
            block.Write(int(list->size()));
            for (const mVec3& v : *list) {
                v.Write(block);
            }
        }
        block.Write(int(faceIndices.size()));
        block.Write(int(faceIndices.size()), faceIndices.data());
        block.Write(int(faces.size()));
        for (const eHullFace& face : faces) {
            face.Write(block);
        }
        block.Write(int(edges.size()));
        for (const eHullEdge& edge : edges) {
            edge.Write(block);
        }
    }
};

// GoogleTest does not allow TEST and TEST_F under one suite name, so the cases that need the
// fixture get a suite of their own.
class eConvexHullShapeFileTest : public ShapeFileFixture {};

TEST_F(eConvexHullShapeFileTest, ABlockReadsBackWhole)
{
    CubeHull written;
    written.SetName(cName("crate"));
    eConvexHullShape read(nullptr);
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { written.Write(file); },
        [&](cFile& file) { return read.Read(file, &m_pool); }));
    EXPECT_TRUE(read.GetName() == cName("crate"));
    EXPECT_EQ(read.GetVertexCount(), 8);
    EXPECT_EQ(read.GetFaceCount(), 6);
    EXPECT_EQ(read.GetEdgeCount(), 12);
    EXPECT_EQ(read.GetFaceNormalCount(), 3);
    EXPECT_EQ(read.GetEdgeNormalCount(), 3);
    EXPECT_NEAR(read.GetBoundingRadius(), std::sqrt(3.0f), kShapeTolerance);
    EXPECT_NEAR(read.GetThickness(), 0.98f, kShapeTolerance);
    for (int i = 0; i < 6; ++i) {
        // An outward normal joins the stored direction with the face's negate flag, so this
        // comparison covers both tables at once.
        EXPECT_TRUE(VecNear(read.GetOutwardNormal(i), written.GetOutwardNormal(i)));
    }
}

// A hull not yet made writes empty tables; they read back as such, replacing what the
// reading hull held.
TEST_F(eConvexHullShapeFileTest, AnEmptyHullReadsBackEmpty)
{
    eConvexHullShape written(nullptr);
    written.SetName(cName("unmade"));
    eConvexHullShape read(nullptr);
    // The reading hull is filled first, so that a table which Read forgot to empty would show up
    // in the counts.
    read.MakeCylinder(1.0f, 1.0f);
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { written.Write(file); },
        [&](cFile& file) { return read.Read(file, &m_pool); }));
    EXPECT_TRUE(read.GetName() == cName("unmade"));
    EXPECT_TRUE(read.IsEmpty());
    EXPECT_EQ(read.GetFaceCount(), 0);
    EXPECT_EQ(read.GetEdgeCount(), 0);
    EXPECT_EQ(read.GetFaceNormalCount(), 0);
    EXPECT_EQ(read.GetEdgeNormalCount(), 0);
    EXPECT_EQ(read.GetBoundingRadius(), 0.0f);
}

// Counts and indices from a file are checked before anything is kept: each spoilt table
// fails the read with a log line and the hull keeps what it held.
TEST_F(eConvexHullShapeFileTest, SpoiltTablesAreRefusedWhole)
{
    const CubeHull cube;
    struct Case {
        const char* name;
        std::function<void(HullBlock&)> spoil;
    };
    // The cube has 8 vertices, 24 face indices, 3 face normals and 3 edge directions, so 8 and 3
    // are the first values outside their tables, and a fifth corner on the last face asks for a
    // 25th index. The filler vertices lie inside the cube and leave the other tables valid.
    const Case cases[] = {
        {"65 vertices", [](HullBlock& b) { b.vertices.resize(65, mVec3(0.5f, 0.5f, 0.5f)); }},
        {"face index beyond the vertices", [](HullBlock& b) { b.faceIndices[3] = 8; }},
        {"face past the indices", [](HullBlock& b) { b.faces[5].count = 5; }},
        {"face of two corners", [](HullBlock& b) { b.faces[0].count = 2; }},
        {"face normal beyond the table", [](HullBlock& b) { b.faces[1].normal = 3; }},
        {"negate flag not 0 or 1", [](HullBlock& b) { b.faces[1].negate = 2; }},
        {"edge vertex beyond the vertices", [](HullBlock& b) { b.edges[2].second = 8; }},
        {"edge direction beyond the table", [](HullBlock& b) { b.edges[2].direction = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HullBlock block(cube);
        c.spoil(block);
        eConvexHullShape hull(nullptr);
        // The hull holds a cylinder, not another cube, so a table taken over before the checks end
        // would show as 8 vertices instead of 20. The name is watched as well, because the shape
        // block comes ahead of the tables in the file.
        hull.MakeCylinder(1.0f, 1.0f);
        hull.SetName(cName("kept"));
        LogCapture log;
        EXPECT_FALSE(WriteThenRead([&](cFile& file) { block.Write(file, cube); },
            [&](cFile& file) { return hull.Read(file, &m_pool); }));
        EXPECT_TRUE(log.Contains("eConvexHullShape"));
        EXPECT_TRUE(hull.GetName() == cName("kept"));
        EXPECT_EQ(hull.GetVertexCount(), 20);
        EXPECT_EQ(hull.GetFaceCount(), 12);
        EXPECT_EQ(hull.GetEdgeCount(), 30);
    }
}

} // namespace
