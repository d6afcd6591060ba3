/*
 * Tests how a collector files the contacts of a collision query into its lists and which ones it
 * refuses. The swept list is ordered by time and drops contacts that the sweep does not run into
 * or that another triangle already covers. The normals list holds one contact per distinct normal,
 * and soft surfaces are moved to a list of their own. The frame and the sweep are set before hits
 * are added, because each hit is judged and turned to world space as it arrives. Slope contacts
 * are derived afterwards from what the swept list holds.
 */
#include "eRuntime/collision/eContactCollector.h"

#include "eRuntime/collision/eSurface.h"
#include "mAlgebra/mBasis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class tCollectorSurface : public eSurface {
public:
    explicit tCollectorSurface(uint32_t flags = 0) : eSurface(nullptr) { SetSurfaceFlag(int(flags), true); }
};

// Two triangles of the floor z = 0 sharing the edge (1,0,0)-(0,1,0), both facing up.
const mVec3 kP0(0.0f, 0.0f, 0.0f);
const mVec3 kP1(1.0f, 0.0f, 0.0f);
const mVec3 kP2(0.0f, 1.0f, 0.0f);
const mVec3 kP3(1.0f, 1.0f, 0.0f);

mTriangle Floor(const mVec3& a, const mVec3& b, const mVec3& c)
{
    mTriangle triangle(a, b, c, mTriangle::mTriFlag_All);
    // The plane is set by hand so that both triangles have exactly the same upward normal.
    triangle.plane.Set(0.0f, 0.0f, 1.0f, 0.0f);
    return triangle;
}

const mTriangle kTriangleA = Floor(kP0, kP1, kP2);
// The shared edge runs from kP1 to kP2 as edge 12 of A, and from kP2 to kP1 as edge 20 of B.
// Shared corners can also have different numbers: kP1 is vertex 1 of A and vertex 0 of B.
const mTriangle kTriangleB = Floor(kP1, kP3, kP2);

class eContactCollectorTest : public ::testing::Test {
protected:
    // The sweep points down, against the upward normal that Swept passes, so those hits count as
    // moving into the surface.
    void SetUp() override { m_collector.SetSweep(mVec3(0.0f, 0.0f, -1.0f), 2.0f); }

    // A swept hit at time t on triangle with the given location, normal up.
    void Swept(float t, uint32_t location, const mTriangle& triangle, bool keepAll = false)
    {
        // With no surface given the hit is not treated as soft and stays in the swept list.
        m_collector.AddHit(eContactCollector::eList_Swept, mVec3(0.25f, 0.25f, 0.0f), mVec3(0.0f, 0.0f, 1.0f), t,
            nullptr, 0, nullptr, nullptr, location, triangle, keepAll);
    }

    std::vector<float> SweptTimes() const
    {
        std::vector<float> times;
        for (int i = 0; i < m_collector.GetCount(eContactCollector::eList_Swept); ++i) {
            times.push_back(m_collector.GetContacts(eContactCollector::eList_Swept)[i].time);
        }
        return times;
    }

    eContactCollector m_collector;
};

} // namespace

TEST_F(eContactCollectorTest, SweptContactsKeepOnlyTheEarliestTimeUnlessAllAreKept)
{
    Swept(0.5f, 0, kTriangleA);
    Swept(0.3f, 0, kTriangleA);
    // The earlier hit replaces the one at 0.5, while the equal time added next joins it.
    EXPECT_EQ(SweptTimes(), (std::vector<float> {0.3f}));
    Swept(0.3f, 0, kTriangleB);
    EXPECT_EQ(SweptTimes(), (std::vector<float> {0.3f, 0.3f}));

    // Only the counts are reset; the sweep from SetUp still applies to the hits below.
    m_collector.ResetCounts();
    Swept(0.5f, 0, kTriangleA, true);
    Swept(0.3f, 0, kTriangleA, true);
    Swept(0.4f, 0, kTriangleA, true);
    Swept(0.4f, 0, kTriangleB, true);
    EXPECT_EQ(SweptTimes(), (std::vector<float> {0.3f, 0.4f, 0.4f, 0.5f}));
    // Equal times go after the ones already held.
    EXPECT_EQ(m_collector.GetContacts(eContactCollector::eList_Swept)[1].triangle.v[0], kP0);
    // The first corner tells the triangles apart: A starts at kP0 and B at kP1.
    EXPECT_EQ(m_collector.GetContacts(eContactCollector::eList_Swept)[2].triangle.v[0], kP1);
}

TEST_F(eContactCollectorTest, SweptContactsThatDoNotMoveIntoTheSurfaceAreRejected)
{
    struct Case {
        const char* what;
        mVec3 normal;
        float length;
        bool kept;
    };
    // The sign of normal times sweep direction decides: it is -1 in the first and fourth cases, 0
    // in the second and +1 in the third, and only a negative value is kept. The last case faces
    // the sweep but is refused for its length alone.
    const Case cases[] = {
        {"facing the sweep", mVec3(0.0f, 0.0f, 1.0f), 2.0f, true},
        {"perpendicular to the sweep", mVec3(1.0f, 0.0f, 0.0f), 2.0f, false},
        {"facing away", mVec3(0.0f, 0.0f, -1.0f), 2.0f, false},
        {"barely facing", mVec3(0.0f, 0.00005f, 1.0f), 2.0f, true},
        {"too short a sweep", mVec3(0.0f, 0.0f, 1.0f), 0.000005f, false},
    };
    for (const Case& c : cases) {
        m_collector.ResetCounts();
        m_collector.SetSweep(mVec3(0.0f, 0.0f, -1.0f), c.length);
        m_collector.AddPoint(eContactCollector::eList_Swept, mVec3::Zero(), c.normal, 0.1f, nullptr, 0, nullptr,
            nullptr, false);
        EXPECT_EQ(m_collector.GetCount(eContactCollector::eList_Swept), c.kept ? 1 : 0) << c.what;
    }
}

TEST_F(eContactCollectorTest, SeamContactsCoveredByAnotherFeatureAreDropped)
{
    using P = mTriangle::mTriColPos;
    struct Hit {
        uint32_t location;
        const mTriangle* triangle;
    };
    struct Case {
        const char* what;
        std::vector<Hit> hits;
        std::vector<uint32_t> kept; // locations left, in order
    };
    // A smaller feature gives way to a larger one that contains it, whichever came first: a vertex
    // to an edge or face, an edge to a face. Equal features keep the first. The match has to go by
    // corner positions, since A and B number them differently. Vertex 0 of A is kP0, which is no
    // corner of B, so that contact stays next to the face of B.
    const Case cases[] = {
        {"face of A, shared edge seen from B", {{P::mTriColPos_Face, &kTriangleA}, {P::mTriColPos_Edge20, &kTriangleB}},
            {P::mTriColPos_Face}},
        {"shared edge first, then the face that has it",
            {{P::mTriColPos_Edge20, &kTriangleB}, {P::mTriColPos_Face, &kTriangleA}}, {P::mTriColPos_Face}},
        {"the same edge from both sides, reversed ends",
            {{P::mTriColPos_Edge12, &kTriangleA}, {P::mTriColPos_Edge20, &kTriangleB}}, {P::mTriColPos_Edge12}},
        {"a vertex at the end of an edge",
            {{P::mTriColPos_Vertex1, &kTriangleA}, {P::mTriColPos_Edge01, &kTriangleB}}, {P::mTriColPos_Edge01}},
        {"a vertex of a face", {{P::mTriColPos_Vertex0, &kTriangleB}, {P::mTriColPos_Face, &kTriangleA}},
            {P::mTriColPos_Face}},
        {"the same vertex twice", {{P::mTriColPos_Vertex2, &kTriangleA}, {P::mTriColPos_Vertex2, &kTriangleB}},
            {P::mTriColPos_Vertex2}},
        {"a vertex off the other face", {{P::mTriColPos_Vertex0, &kTriangleA}, {P::mTriColPos_Face, &kTriangleB}},
            {P::mTriColPos_Vertex0, P::mTriColPos_Face}},
        {"the same face twice", {{P::mTriColPos_Face, &kTriangleA}, {P::mTriColPos_Face, &kTriangleA}},
            {P::mTriColPos_Face}},
        {"two faces", {{P::mTriColPos_Face, &kTriangleA}, {P::mTriColPos_Face, &kTriangleB}},
            {P::mTriColPos_Face, P::mTriColPos_Face}},
        {"contacts without a triangle stay", {{0, &kTriangleA}, {0, &kTriangleA}, {P::mTriColPos_Face, &kTriangleA}},
            {0, 0, P::mTriColPos_Face}},
    };
    for (const Case& c : cases) {
        m_collector.ResetCounts();
        for (const Hit& hit : c.hits) {
            // All hits share one time and one point, so neither the earliest-time rule nor the
            // position explains a dropped contact; only the features differ.
            Swept(0.2f, hit.location, *hit.triangle);
        }
        std::vector<uint32_t> kept;
        for (int i = 0; i < m_collector.GetCount(eContactCollector::eList_Swept); ++i) {
            kept.push_back(m_collector.GetContacts(eContactCollector::eList_Swept)[i].location);
        }
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

TEST_F(eContactCollectorTest, AFullSweptListKeepsTheEarliest)
{
    for (int i = 0; i < eContactCollector::kMaxContacts + 4; ++i) {
        // Each hit is earlier than the one before, so once the list is full every new one enters
        // at the front and pushes the latest out.
        Swept(1.0f - 0.01f * float(i), 0, kTriangleA, true);
    }
    const std::vector<float> times = SweptTimes();
    ASSERT_EQ(int(times.size()), eContactCollector::kMaxContacts);
    EXPECT_FLOAT_EQ(times.front(), 1.0f - 0.01f * float(eContactCollector::kMaxContacts + 3));
    // The first four hits, at 1.0 down to 0.97, have been pushed out, which leaves 0.96 at the
    // end.
    EXPECT_FLOAT_EQ(times.back(), 1.0f - 0.01f * 4.0f);
}

TEST_F(eContactCollectorTest, RecordsAreBuiltInWorldSpace)
{
    // The shape's frame: a quarter turn about z, then moved by (10, 0, 0).
    mBasis basis;
    basis.SetHPR(90.0f, 0.0f, 0.0f);
    m_collector.SetFrame(mOCS(mVec3(10.0f, 0.0f, 0.0f), basis));
    m_collector.SetSweep(mVec3(1.0f, 0.0f, 0.0f), 2.0f);
    mTriangle wall = kTriangleA;
    // The plane faces -y although the corners lie in the floor, so a normal taken from the plane
    // cannot be confused with the one passed to AddHit.
    wall.plane.Set(0.0f, -1.0f, 0.0f, 0.0f);
    tCollectorSurface owner;
    const tCollectorSurface hard;
    m_collector.AddHit(eContactCollector::eList_Plain, mVec3(0.0f, 2.0f, 0.0f), mVec3(0.0f, 0.0f, 3.0f), 0.7f,
        nullptr, 4, &owner, &hard, mTriangle::mTriColPos_Face, wall, false);
    ASSERT_EQ(m_collector.GetCount(eContactCollector::eList_Plain), 1);
    const eContact& contact = m_collector.GetContacts(eContactCollector::eList_Plain)[0];
    mVec3 expectedPoint;
    // The expected values go through the collector's own frame, so the check does not depend on
    // which way a positive heading turns. The point is turned and moved, the normal only turned.
    expectedPoint.Xform(mVec3(0.0f, 2.0f, 0.0f), m_collector.GetFrame());
    mVec3 expectedNormal;
    expectedNormal.XformVec(mVec3(0.0f, -1.0f, 0.0f), m_collector.GetFrame());
    EXPECT_TRUE(contact.point.ApproxEqual(expectedPoint, 1e-5f));
    EXPECT_TRUE(contact.normal.ApproxEqual(expectedNormal, 1e-5f)) << "a face hit takes the triangle's plane";
    EXPECT_FLOAT_EQ(contact.time, 0.7f);
    EXPECT_EQ(contact.collider, 4);
    EXPECT_EQ(contact.owner, &owner);
    EXPECT_EQ(contact.surface, &hard);
    EXPECT_EQ(contact.triangle.v[1], kP1) << "the triangle stays in the shape's frame";

    // Outside the face, and in list 1 even on the face, the given normal is used, unit length.
    m_collector.AddHit(eContactCollector::eList_Normals, mVec3::Zero(), mVec3(0.0f, 0.0f, 3.0f), 0.1f, nullptr, 0,
        nullptr, nullptr, mTriangle::mTriColPos_Face, wall, false);
    ASSERT_EQ(m_collector.GetCount(eContactCollector::eList_Normals), 1);
    // The turn about z leaves this normal where it is, so only its length changes, from 3 to 1.
    EXPECT_TRUE(m_collector.GetContacts(eContactCollector::eList_Normals)[0].normal.ApproxEqual(mVec3(0.0f, 0.0f, 1.0f), 1e-5f));
    // A zero normal cannot be brought to unit length and has to come through as zero.
    m_collector.AddPoint(eContactCollector::eList_Plain, mVec3::Zero(), mVec3::Zero(), 0.1f, nullptr, 0, nullptr,
        nullptr, false);
    EXPECT_EQ(m_collector.GetContacts(eContactCollector::eList_Plain)[1].normal, mVec3::Zero());
    EXPECT_EQ(m_collector.GetContacts(eContactCollector::eList_Plain)[1].location, 0u);
}

TEST_F(eContactCollectorTest, SoftSurfacesGoToTheSurfaceListOncePerOwner)
{
    const tCollectorSurface soft(eSurface::kSoftContact);
    const tCollectorSurface other(eSurface::kSoftContact);
    tCollectorSurface ownerA;
    tCollectorSurface ownerB;
    cBase* const a = &ownerA;
    cBase* const b = &ownerB;
    const auto hit = [&](cBase* owner, const eSurface* surface) {
        // The hit asks for the swept list; the soft flag of the surface is what sends it
        // elsewhere.
        m_collector.AddHit(eContactCollector::eList_Swept, mVec3::Zero(), mVec3(0.0f, 0.0f, 1.0f), 0.2f, nullptr, 0,
            owner, surface, 0, kTriangleA, false);
    };
    hit(a, &soft);
    hit(a, &soft);
    hit(b, &soft);
    hit(a, &other);
    EXPECT_EQ(m_collector.GetCount(eContactCollector::eList_Swept), 0);
    // Owner and surface together make an entry, so only the second call is a repeat: the other
    // three are a with soft, b with soft and a with other.
    ASSERT_EQ(m_collector.GetCount(eContactCollector::eList_Surfaces), 3);
    EXPECT_EQ(m_collector.GetContacts(eContactCollector::eList_Surfaces)[1].owner, b);
    EXPECT_EQ(m_collector.GetContacts(eContactCollector::eList_Surfaces)[2].surface, &other);
}

TEST_F(eContactCollectorTest, NormalListKeepsDistinctNormals)
{
    // The second normal differs from the first by a millionth and is taken as the same. The third
    // leans by about 0.6° and is kept, as is the opposite one.
    const mVec3 normals[] = {mVec3(0.0f, 0.0f, 1.0f), mVec3(0.0f, 0.0f, 0.999999f), mVec3(0.0f, 0.01f, 1.0f),
        mVec3(0.0f, 0.0f, -1.0f)};
    for (const mVec3& normal : normals) {
        m_collector.AddPoint(eContactCollector::eList_Normals, mVec3::Zero(), normal, 0.1f, nullptr, 0, nullptr,
            nullptr, false);
    }
    ASSERT_EQ(m_collector.GetCount(eContactCollector::eList_Normals), 3);
    EXPECT_EQ(m_collector.GetContacts(eContactCollector::eList_Normals)[0].normal, mVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m_collector.GetContacts(eContactCollector::eList_Normals)[2].normal, mVec3(0.0f, 0.0f, -1.0f));
}

TEST_F(eContactCollectorTest, FullListsDropFurtherContacts)
{
    for (const int list : {eContactCollector::eList_Normals, eContactCollector::eList_Surfaces,
             eContactCollector::eList_Plain}) {
        m_collector.ResetCounts();
        // Distinct normals and surfaces, so that only the bound drops contacts.
        tCollectorSurface surfaces[eContactCollector::kMaxContacts + 2];
        for (int i = 0; i < eContactCollector::kMaxContacts + 2; ++i) {
            // Steps of 0.15 radians fill a full turn after about 42 contacts, so a much larger
            // kMaxContacts would bring normals back near earlier ones and call for a smaller step.
            const float angle = 0.15f * float(i);
            m_collector.AddPoint(list, mVec3::Zero(), mVec3(std::cos(angle), std::sin(angle), 0.0f), 0.1f, nullptr, i,
                nullptr, &surfaces[i], false);
        }
        EXPECT_EQ(m_collector.GetCount(list), eContactCollector::kMaxContacts) << "list " << list;
        // The collider number is the order of adding. Unlike the swept list, these lists keep what
        // they hold and turn the newcomer away.
        EXPECT_EQ(m_collector.GetContacts(list)[eContactCollector::kMaxContacts - 1].collider,
            eContactCollector::kMaxContacts - 1);
    }
}

TEST_F(eContactCollectorTest, SlopeContactsAreLevelledCopiesOfFaceContacts)
{
    struct Case {
        const char* what;
        mVec3 normal;
        uint32_t location;
        bool copied;
        mVec3 copy;
    };
    const float c45 = std::sqrt(0.5f);
    // The angles are the normal's elevation above the horizontal, not the steepness of the face. A
    // z of 0.707 is 45°, inside the range of 40 to 90, and the copy is raised to 90, straight up.
    // A z of 0.5 is only 30° and falls outside.
    const Case cases[] = {
        {"a walkable face becomes floor", mVec3(-c45, 0.0f, c45), mTriangle::mTriColPos_Face, true, mVec3(0.0f, 0.0f, 1.0f)},
        {"a shape's contact counts as a face", mVec3(0.0f, c45, c45), 0, true, mVec3(0.0f, 0.0f, 1.0f)},
        {"an edge is left alone", mVec3(-c45, 0.0f, c45), mTriangle::mTriColPos_Edge12, false, mVec3(0.0f)},
        {"too steep for this range", mVec3(-0.866f, 0.0f, 0.5f), mTriangle::mTriColPos_Face, false, mVec3(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eContactCollector collector;
        eContact contact {};
        contact.normal = c.normal;
        contact.location = c.location;
        // The record goes straight into the swept list, so this collector needs no sweep or frame.
        collector.AppendRecords(eContactCollector::eList_Swept, &contact, 1);
        EXPECT_EQ(collector.AddSlopeContacts(40.0f, 90.0f, 90.0f, true), c.copied);
        // The original contact stays in place and the levelled copy is added behind it.
        ASSERT_EQ(collector.GetCount(eContactCollector::eList_Swept), c.copied ? 2 : 1);
        if (c.copied) {
            EXPECT_TRUE(collector.GetContacts(eContactCollector::eList_Swept)[1].normal.ApproxEqual(c.copy, 1e-6f));
        }
    }
    // A steep face made a wall keeps its heading.
    eContactCollector collector;
    eContact steep {};
    steep.normal = mVec3(0.0f, -0.866f, 0.5f);
    collector.AppendRecords(eContactCollector::eList_Swept, &steep, 1);
    // The elevation of 30° lies between 0 and 40 and is set to 0, which leaves only the horizontal
    // heading, here -y at unit length. The zeroed location counts as a face.
    EXPECT_TRUE(collector.AddSlopeContacts(0.0f, 40.0f, 0.0f, true));
    EXPECT_TRUE(collector.GetContacts(eContactCollector::eList_Swept)[1].normal.ApproxEqual(mVec3(0.0f, -1.0f, 0.0f), 1e-6f));
}
