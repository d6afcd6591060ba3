/*
 * Checks the contacts that eCollision::GenerateContacts builds from two support features, each a
 * point, edge, triangle, face or circle. Apart from the first test, which looks only at the table
 * of pair routines, a test builds two eCollisionSupport values, passes them to GenerateContacts
 * and compares the record by count, by point pairs and often by feature tags. Generate wraps that
 * call with a fixed normal and depth, and the tests for the transform and for a nearly full record
 * make the call themselves. Features mostly lie in planes of constant z, so a point and its foot
 * on the partner usually differ in z alone.
 */
#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Kind = eCollisionSupport::eKind;

constexpr float kContactTolerance = 1e-5f;

// A square of half size h in the plane z = height, counter-clockwise seen from +z, with
// vertex ids 0 to 3 and the given face id.
eCollisionSupport Square(float h, float height, int face, float cx = 0.0f, float cy = 0.0f)
{
    // The array index is the vertex id, so the expected tags can name corner i directly: 0 is (-h,
    // -h), 1 is (+h, -h), 2 is (+h, +h) and 3 is (-h, +h), each moved by (cx, cy).
    const mVec3 corners[4] = {{cx - h, cy - h, height}, {cx + h, cy - h, height}, {cx + h, cy + h, height},
                              {cx - h, cy + h, height}};
    eCollisionSupport support;
    support.SetQuad(4, corners, 0, 1, 2, 3, face);
    return support;
}

// The ids are 0 for a and 1 for b whichever way the edge points, so every edge made here is tagged
// 0, 1. Passing 0 as flags makes the edge inactive.
eCollisionSupport Edge(const mVec3& a, const mVec3& b, uint32_t flags = eCollisionSupport::kAllEdges)
{
    const mVec3 ends[2] = {a, b};
    eCollisionSupport support;
    support.SetEdge(2, ends, 0, 1, flags);
    return support;
}

eCollisionSupport Point(const mVec3& p)
{
    eCollisionSupport support;
    support.SetPoint(1, &p, 0);
    return support;
}

// The identity basis lays the disc flat at the height of its centre, with its axis along z.
eCollisionSupport Disc(const mVec3& centre, float radius, int face)
{
    eCollisionSupport support;
    support.SetCircle(mOCS(centre, mBasis::Identity()), radius, face);
    return support;
}

// Normal and depth are inputs that reach the contacts unchanged: features 0.1 apart still report a
// depth of 0.25. The false flag with an identity frame leaves points in the supports' own
// coordinates, and a new record per call means the count belongs to this pair alone.
eCollisionContactInfo Generate(const eCollisionSupport& first, const eCollisionSupport& second)
{
    eCollisionContactInfo info;
    eCollision::GenerateContacts(&first, &second, &info, mVec3(0.0f, 0.0f, 1.0f), 0.25f, false, mOCS::Identity());
    return info;
}

// Searches in any order, so a test need not fix the order in which contacts are made. It doesn't
// notice extra or repeated contacts; callers check the count first, and with as many distinct
// expected points as contacts the two sets must then match.
bool HasPoint(const eCollisionContactInfo& info, const mVec3& a, const mVec3& b)
{
    for (int i = 0; i < info.GetNumContacts(); ++i) {
        if (info.GetContact(i)->pointA.ApproxEqual(a, kContactTolerance) &&
            info.GetContact(i)->pointB.ApproxEqual(b, kContactTolerance)) {
            return true;
        }
    }
    return false;
}

// Returns true for an empty record, so it stands beside a count check and doesn't replace one. It
// matters for degenerate input such as concentric discs, where a division by a zero length would
// leave a NaN.
bool AllFinite(const eCollisionContactInfo& info)
{
    for (int i = 0; i < info.GetNumContacts(); ++i) {
        const eCollisionContact& c = *info.GetContact(i);
        for (const mVec3* v : {&c.pointA, &c.pointB, &c.normal}) {
            if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) {
                return false;
            }
        }
    }
    return true;
}

// Each half is a kind and two numbers. A corner gives its id and 0, an edge its two vertex ids,
// and a face or a disc its face id and 0. Starting from a zeroed value keeps the expected tag
// fully defined before Set fills it.
eContactFeature Tag(int kindA, int a0, int a1, int kindB, int b0, int b1)
{
    eContactFeature feature {};
    feature.Set(kindA, a0, a1, kindB, b0, b1);
    return feature;
}

TEST(eCollisionContactTable, FillsOnlyTheUpperTriangle)
{
    for (int first = 0; first < Kind::kNumKinds; ++first) {
        for (int second = 0; second < Kind::kNumKinds; ++second) {
            // A pair is stored once, under the lower kind first. A lookup with first greater than
            // second gives null, so a caller holding the features in that order has to exchange
            // them before it looks up the routine.
            EXPECT_EQ(eCollision::GetContactFunc(first, second) != nullptr, first <= second)
                << first << " against " << second;
        }
    }
    // One routine serves both partners of a point, so a change to point against face also changes
    // point against triangle.
    EXPECT_EQ(eCollision::GetContactFunc(Kind::kPoint, Kind::kTriangle),
              eCollision::GetContactFunc(Kind::kPoint, Kind::kFace));
}

TEST(eCollisionGenerateContacts, SmallFaceOnLargeFaceGivesItsCorners)
{
    // The small square lies wholly inside the large one when seen along z, so clipping removes
    // nothing and makes no crossings: its four corners are the whole answer.
    const eCollisionContactInfo info = Generate(Square(2.0f, 0.0f, 4), Square(0.5f, 0.1f, 5));
    ASSERT_EQ(info.GetNumContacts(), 4);
    // The first point of each contact is the corner's foot on the large face at z = 0, the second
    // the corner itself at z = 0.1.
    for (const auto& [x, y] : {std::pair {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
        EXPECT_TRUE(HasPoint(info, mVec3(x, y, 0.0f), mVec3(x, y, 0.1f))) << x << ", " << y;
    }
    for (int i = 0; i < 4; ++i) {
        const eCollisionContact& c = *info.GetContact(i);
        EXPECT_EQ(c.normal, mVec3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(c.depth, 0.25f);
        // Contact i comes from corner i of the second square, so the tag pairs face 4 with that
        // corner. This also pins the order of the contacts, which the search above leaves open.
        EXPECT_EQ(c.feature, Tag(Kind::kFace, 4, 0, Kind::kPoint, i, 0));
    }
}

TEST(eCollisionGenerateContacts, CoincidentFacesNameTheReferenceCorners)
{
    // Every corner here belongs to both squares, so either one could be named. The tags must
    // settle on the first square's corners against the second's face 3, the reverse of the small
    // face on a large one, where the second's corners are named.
    const eCollisionContactInfo info = Generate(Square(1.0f, 0.0f, 2), Square(1.0f, 0.0f, 3));
    ASSERT_EQ(info.GetNumContacts(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(info.GetContact(i)->feature, Tag(Kind::kPoint, i, 0, Kind::kFace, 3, 0));
    }
}

TEST(eCollisionGenerateContacts, ClearedTriangleSideTrimsButAddsNoCrossings)
{
    // The square's corner (2.5, 2.5) lies beyond side 1 (x + y = 4) of the triangle.
    eCollisionSupport square;
    const mVec3 corners[4] = {{1.0f, 1.0f, 0.1f}, {2.5f, 1.0f, 0.1f}, {2.5f, 2.5f, 0.1f}, {1.0f, 2.5f, 0.1f}};
    square.SetQuad(4, corners, 0, 1, 2, 3, 0);
    struct Case {
        uint32_t flags;
        std::vector<mVec3> points;
    };
    // Bit i of the flags stands for side i, so 7 keeps all three and 5 clears side 1. With side 1
    // active, corner (2.5, 2.5) is replaced by the crossings (2.5, 1.5) and (1.5, 2.5), both with
    // x + y = 4, which makes five points. With it cleared the corner is still cut off but no
    // crossing takes its place, which leaves three.
    const Case cases[] = {
        {7u, {{1.0f, 1.0f, 0.0f}, {2.5f, 1.0f, 0.0f}, {2.5f, 1.5f, 0.0f}, {1.5f, 2.5f, 0.0f}, {1.0f, 2.5f, 0.0f}}},
        {5u, {{1.0f, 1.0f, 0.0f}, {2.5f, 1.0f, 0.0f}, {1.0f, 2.5f, 0.0f}}},
    };
    for (const Case& c : cases) {
        eCollisionSupport triangle;
        triangle.SetTriangle(mVec3(0.0f, 0.0f, 0.0f), mVec3(4.0f, 0.0f, 0.0f), mVec3(0.0f, 4.0f, 0.0f), c.flags);
        const eCollisionContactInfo info = Generate(triangle, square);
        ASSERT_EQ(info.GetNumContacts(), int(c.points.size())) << "flags " << c.flags;
        // The triangle comes first, so the point at z = 0 is the one on it and the square's point
        // sits 0.1 above.
        for (const mVec3& p : c.points) {
            EXPECT_TRUE(HasPoint(info, p, mVec3(p.x, p.y, 0.1f))) << p.x << ", " << p.y;
        }
    }
}

TEST(eCollisionGenerateContacts, EdgePairs)
{
    struct Case {
        const char* name;
        mVec3 a0, a1, b0, b1;
        std::vector<std::pair<mVec3, mVec3>> contacts;
    };
    // Parallel edges give the two ends of their shared stretch: x from 0 to 2 against 1 to 3
    // leaves 1 to 2. Touching at x = 2 alone still gives two contacts, both at that point. Edges
    // that aren't parallel give one pair of nearest points, held within each edge: in the last
    // case the lines meet at x = 5, the first edge stops at x = 1, and the two points are no
    // longer above one another.
    const Case cases[] = {
        {"parallel, half overlapping",
         {0, 0, 0},
         {2, 0, 0},
         {1, 0, 0.1f},
         {3, 0, 0.1f},
         {{{1, 0, 0}, {1, 0, 0.1f}}, {{2, 0, 0}, {2, 0, 0.1f}}}},
        {"parallel, apart", {0, 0, 0}, {2, 0, 0}, {3, 0, 0.1f}, {4, 0, 0.1f}, {}},
        {"parallel, reversed, touching at one end",
         {0, 0, 0},
         {2, 0, 0},
         {3, 0, 0.1f},
         {2, 0, 0.1f},
         {{{2, 0, 0}, {2, 0, 0.1f}}, {{2, 0, 0}, {2, 0, 0.1f}}}},
        {"crossing", {-1, 0, 0}, {1, 0, 0}, {0, -1, 0.2f}, {0, 1, 0.2f}, {{{0, 0, 0}, {0, 0, 0.2f}}}},
        {"crossing beyond the first edge's end",
         {-1, 0, 0},
         {1, 0, 0},
         {5, -1, 0.2f},
         {5, 1, 0.2f},
         {{{1, 0, 0}, {5, 0, 0.2f}}}},
    };
    for (const Case& c : cases) {
        const eCollisionContactInfo info = Generate(Edge(c.a0, c.a1), Edge(c.b0, c.b1));
        ASSERT_EQ(info.GetNumContacts(), int(c.contacts.size())) << c.name;
        // Compared index by index, unlike the tests that use HasPoint, so the order of the two
        // parallel contacts is part of what is checked.
        for (int i = 0; i < info.GetNumContacts(); ++i) {
            EXPECT_TRUE(info.GetContact(i)->pointA.ApproxEqual(c.contacts[i].first, kContactTolerance)) << c.name;
            EXPECT_TRUE(info.GetContact(i)->pointB.ApproxEqual(c.contacts[i].second, kContactTolerance)) << c.name;
            EXPECT_EQ(info.GetContact(i)->feature, Tag(Kind::kEdge, 0, 1, Kind::kEdge, 0, 1)) << c.name;
        }
    }
}

TEST(eCollisionGenerateContacts, EdgeAgainstFace)
{
    struct Case {
        const char* name;
        mVec3 a0, a1;
        std::vector<std::pair<mVec3, mVec3>> contacts; // on the edge, on the face
    };
    // The face covers x and y from -1 to 1 at z = 0. An edge from x = 0 to 3 keeps its inner end
    // and gains the crossing at x = 1; one from -3 to 3 keeps neither end and gives the crossings
    // at -1 and 1.
    const Case cases[] = {
        {"within the face", {-0.5f, 0, 0.1f}, {0.5f, 0, 0.1f}, {{{-0.5f, 0, 0.1f}, {-0.5f, 0, 0}}, {{0.5f, 0, 0.1f}, {0.5f, 0, 0}}}},
        // Each crossing of the face's side once: an edge is no closed polygon.
        {"leaving across one side", {0, 0, 0.1f}, {3, 0, 0.1f}, {{{0, 0, 0.1f}, {0, 0, 0}}, {{1, 0, 0.1f}, {1, 0, 0}}}},
        {"across the whole face", {-3, 0.5f, 0.1f}, {3, 0.5f, 0.1f},
         {{{-1, 0.5f, 0.1f}, {-1, 0.5f, 0}}, {{1, 0.5f, 0.1f}, {1, 0.5f, 0}}}},
        {"beside the face", {2, 0, 0.1f}, {3, 0, 0.1f}, {}},
    };
    for (const Case& c : cases) {
        const eCollisionContactInfo info = Generate(Edge(c.a0, c.a1), Square(1.0f, 0.0f, 0));
        ASSERT_EQ(info.GetNumContacts(), int(c.contacts.size())) << c.name;
        for (const auto& [onEdge, onFace] : c.contacts) {
            EXPECT_TRUE(HasPoint(info, onEdge, onFace)) << c.name << ": " << onEdge.x << ", " << onEdge.y;
        }
    }
}

TEST(eCollisionGenerateContacts, InactiveEdgeGivesNothingWhateverItMeets)
{
    const eCollisionSupport inactive = Edge(mVec3(-1, 0, 0), mVec3(1, 0, 0), 0);
    eCollisionSupport triangle;
    triangle.SetTriangle(mVec3(-2, -2, 0), mVec3(2, -2, 0), mVec3(0, 2, 0), 7);
    // One partner of each kind, every one placed where an active edge would overlap it in x and y,
    // so an empty result comes from the cleared flag and not from distance.
    const eCollisionSupport others[] = {
        Point(mVec3(0, 0, 0.1f)),   Edge(mVec3(0, -1, 0.1f), mVec3(0, 1, 0.1f)), triangle,
        Square(2.0f, 0.0f, 0),      Disc(mVec3(0, 0, 0), 2.0f, 0),
    };
    for (const eCollisionSupport& other : others) {
        // Both orders are tried because the inactive edge must be recognised whether it arrives as
        // the first or as the second feature.
        EXPECT_EQ(Generate(inactive, other).GetNumContacts(), 0) << "kind " << other.kind;
        EXPECT_EQ(Generate(other, inactive).GetNumContacts(), 0) << "kind " << other.kind;
    }
}

TEST(eCollisionGenerateContacts, PointsProjectOntoTheirPartner)
{
    eCollisionSupport triangle;
    triangle.SetTriangle(mVec3(-2, -2, 1), mVec3(2, -2, 1), mVec3(0, 2, 1), 7);
    struct Case {
        const char* name;
        eCollisionSupport other;
        mVec3 onOther;
        eContactFeature tag;
    };
    // The partners lie at z = 1, half a unit below this point. The foot is straight below it
    // except on the edge, which runs along y = 0: there the nearest point is (0.5, 0, 1).
    const mVec3 p(0.5f, 0.25f, 1.5f);
    const Case cases[] = {
        {"point", Point(mVec3(0.5f, 0.25f, 1.0f)), {0.5f, 0.25f, 1.0f}, Tag(Kind::kPoint, 0, 0, Kind::kPoint, 0, 0)},
        {"edge", Edge(mVec3(-1, 0, 1), mVec3(1, 0, 1)), {0.5f, 0, 1}, Tag(Kind::kPoint, 0, 0, Kind::kEdge, 0, 1)},
        {"triangle", triangle, {0.5f, 0.25f, 1.0f}, Tag(Kind::kPoint, 0, 0, Kind::kTriangle, 0, 0)},
        {"face", Square(4.0f, 1.0f, 9), {0.5f, 0.25f, 1.0f}, Tag(Kind::kPoint, 0, 0, Kind::kFace, 9, 0)},
        // The foot on the disc's plane, though it lies outside the disc.
        {"circle", Disc(mVec3(5, 5, 1), 0.5f, 1), {0.5f, 0.25f, 1.0f}, Tag(Kind::kPoint, 0, 0, Kind::kCircle, 1, 0)},
    };
    for (const Case& c : cases) {
        const eCollisionContactInfo info = Generate(Point(p), c.other);
        ASSERT_EQ(info.GetNumContacts(), 1) << c.name;
        EXPECT_TRUE(info.GetContact(0)->pointA.ApproxEqual(p, kContactTolerance)) << c.name;
        EXPECT_TRUE(info.GetContact(0)->pointB.ApproxEqual(c.onOther, kContactTolerance)) << c.name;
        EXPECT_EQ(info.GetContact(0)->feature, c.tag) << c.name;

        // Held the other way round the same routine runs: its first point stays on the point.
        if (c.other.kind == Kind::kPoint) {
            continue;
        }
        // The point is the second argument now, yet pointA is still expected on it, so for these
        // pairs pointA can't be read as lying on the first feature passed in.
        const eCollisionContactInfo swapped = Generate(c.other, Point(p));
        ASSERT_EQ(swapped.GetNumContacts(), 1) << c.name;
        EXPECT_TRUE(swapped.GetContact(0)->pointA.ApproxEqual(p, kContactTolerance)) << c.name;
    }
}

TEST(eCollisionGenerateContacts, TriangleAgainstTriangleGivesNothing)
{
    eCollisionSupport a, b;
    a.SetTriangle(mVec3(-2, -2, 0), mVec3(2, -2, 0), mVec3(0, 2, 0), 7);
    b.SetTriangle(mVec3(-1, -1, 0.1f), mVec3(1, -1, 0.1f), mVec3(0, 1, 0.1f), 7);
    // The triangles overlap in x and y and lie 0.1 apart, so the empty result isn't due to their
    // positions. The table does hold a routine for this pair; it simply adds no contacts.
    EXPECT_EQ(Generate(a, b).GetNumContacts(), 0);
}

TEST(eCollisionGenerateContacts, CirclePairs)
{
    struct Case {
        const char* name;
        eCollisionSupport a, b;
        std::vector<std::pair<mVec3, mVec3>> contacts;
    };
    // A disc inside the other gives four points of the smaller rim, at ±x and ±y from its centre:
    // centre 0.1 and radius 0.5 put two of them at x = 0.6 and -0.4. Crossing rims give their two
    // crossings, at x = 0.5 and y = ±sqrt(1 - 0.25), and each rim's point toward the other centre.
    // Equal concentric discs have no direction between centres and must fall back to the four rim
    // points. A centre distance of 3 exceeds the radii's sum of 2, so nothing is left.
    const Case cases[] = {
        {"small disc inside a larger one",
         Disc(mVec3(0.1f, 0, 0), 0.5f, 0),
         Disc(mVec3(0, 0, 0.05f), 2.0f, 1),
         {{{0.1f, 0.5f, 0}, {0.1f, 0.5f, 0.05f}},
          {{0.1f, -0.5f, 0}, {0.1f, -0.5f, 0.05f}},
          {{0.6f, 0, 0}, {0.6f, 0, 0.05f}},
          {{-0.4f, 0, 0}, {-0.4f, 0, 0.05f}}}},
        // The first point lies on the first disc here too.
        {"larger disc around a small one",
         Disc(mVec3(0, 0, 0.05f), 2.0f, 1),
         Disc(mVec3(0.1f, 0, 0), 0.5f, 0),
         {{{0.1f, 0.5f, 0.05f}, {0.1f, 0.5f, 0}},
          {{0.1f, -0.5f, 0.05f}, {0.1f, -0.5f, 0}},
          {{0.6f, 0, 0.05f}, {0.6f, 0, 0}},
          {{-0.4f, 0, 0.05f}, {-0.4f, 0, 0}}}},
        {"rims crossing",
         Disc(mVec3(0, 0, 0), 1.0f, 0),
         Disc(mVec3(1, 0, 0), 1.0f, 0),
         {{{1, 0, 0}, {1, 0, 0}},
          {{0, 0, 0}, {0, 0, 0}},
          {{0.5f, 0.8660254f, 0}, {0.5f, 0.8660254f, 0}},
          {{0.5f, -0.8660254f, 0}, {0.5f, -0.8660254f, 0}}}},
        {"concentric and equal", Disc(mVec3(0, 0, 0), 1.0f, 0), Disc(mVec3(0, 0, 0), 1.0f, 0),
         {{{0, 1, 0}, {0, 1, 0}}, {{0, -1, 0}, {0, -1, 0}}, {{1, 0, 0}, {1, 0, 0}}, {{-1, 0, 0}, {-1, 0, 0}}}},
        {"apart", Disc(mVec3(0, 0, 0), 1.0f, 0), Disc(mVec3(3, 0, 0), 1.0f, 0), {}},
    };
    for (const Case& c : cases) {
        const eCollisionContactInfo info = Generate(c.a, c.b);
        // Checked before the count so that a bad value is reported even when the number of
        // contacts is wrong too.
        EXPECT_TRUE(AllFinite(info)) << c.name;
        ASSERT_EQ(info.GetNumContacts(), int(c.contacts.size())) << c.name;
        for (const auto& [a, b] : c.contacts) {
            EXPECT_TRUE(HasPoint(info, a, b)) << c.name << ": " << a.x << ", " << a.y << ", " << a.z;
        }
    }
}

TEST(eCollisionGenerateContacts, EdgeAgainstDisc)
{
    struct Case {
        const char* name;
        mVec3 a0, a1;
        std::vector<std::pair<mVec3, eContactFeature>> contacts;
    };
    // A point where the edge crosses the rim is tagged as an edge of face 7, with 0 for the entry
    // and 1 for the exit. An end of the edge inside the disc carries the circle's tag instead.
    // Edges along the axis, or of no length, have no extent in the disc's plane, so there is no
    // crossing to solve for; they must give nothing, though their ends lie within the radius.
    const Case cases[] = {
        {"crossing the rim twice",
         {-2, 0, 0.1f},
         {2, 0, 0.1f},
         {{{-1, 0, 0.1f}, Tag(Kind::kEdge, 0, 1, Kind::kEdge, 7, 0)},
          {{1, 0, 0.1f}, Tag(Kind::kEdge, 0, 1, Kind::kEdge, 7, 1)}}},
        {"inside the disc",
         {-0.5f, 0, 0.1f},
         {0.5f, 0, 0.1f},
         {{{-0.5f, 0, 0.1f}, Tag(Kind::kEdge, 0, 1, Kind::kCircle, 7, 0)},
          {{0.5f, 0, 0.1f}, Tag(Kind::kEdge, 0, 1, Kind::kCircle, 7, 0)}}},
        {"beside the disc", {-2, 3, 0.1f}, {2, 3, 0.1f}, {}},
        // Along the disc's axis the line never enters or leaves its cylinder.
        {"along the axis", {0.5f, 0, 1}, {0.5f, 0, -1}, {}},
        {"a single point on the axis", {0, 0, 1}, {0, 0, 1}, {}},
    };
    for (const Case& c : cases) {
        const eCollisionContactInfo info = Generate(Edge(c.a0, c.a1), Disc(mVec3(0, 0, 0), 1.0f, 7));
        EXPECT_TRUE(AllFinite(info)) << c.name;
        ASSERT_EQ(info.GetNumContacts(), int(c.contacts.size())) << c.name;
        for (int i = 0; i < info.GetNumContacts(); ++i) {
            const mVec3& onEdge = c.contacts[i].first;
            EXPECT_TRUE(info.GetContact(i)->pointA.ApproxEqual(onEdge, kContactTolerance)) << c.name;
            // The partner point is the foot on the disc's plane z = 0, right below the point on
            // the edge.
            EXPECT_TRUE(info.GetContact(i)->pointB.ApproxEqual(mVec3(onEdge.x, onEdge.y, 0), kContactTolerance))
                << c.name;
            EXPECT_EQ(info.GetContact(i)->feature, c.contacts[i].second) << c.name;
        }
    }
}

TEST(eCollisionGenerateContacts, FaceAgainstDisc)
{
    struct Case {
        const char* name;
        eCollisionSupport face;
        std::vector<std::pair<mVec3, mVec3>> contacts;
    };
    // In the second case the corner is 0.707 from the axis, so it is inside the radius of 1. The
    // sides y = 0.5 and x = 0.5 leave the cylinder where the other coordinate is sqrt(1 - 0.25) =
    // 0.866. Both points of those contacts stay at z = 0 although the disc is at 0.1.
    const Case cases[] = {
        // Rim points lie on the disc, their feet on the face.
        {"disc within the face", Square(2.0f, 0.0f, 3),
         {{{0, 1, 0}, {0, 1, 0.1f}}, {{0, -1, 0}, {0, -1, 0.1f}}, {{1, 0, 0}, {1, 0, 0.1f}}, {{-1, 0, 0}, {-1, 0, 0.1f}}}},
        // The face's corner (0.5, 0.5) lies in the disc's cylinder and its two sides leave it:
        // points of the face, both ends alike.
        {"face corner within the disc", Square(0.5f, 0.0f, 3, 1.0f, 1.0f),
         {{{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}},
          {{0.8660254f, 0.5f, 0}, {0.8660254f, 0.5f, 0}},
          {{0.5f, 0.8660254f, 0}, {0.5f, 0.8660254f, 0}}}},
    };
    for (const Case& c : cases) {
        const eCollisionContactInfo info = Generate(c.face, Disc(mVec3(0, 0, 0.1f), 1.0f, 1));
        ASSERT_EQ(info.GetNumContacts(), int(c.contacts.size())) << c.name;
        for (const auto& [a, b] : c.contacts) {
            EXPECT_TRUE(HasPoint(info, a, b)) << c.name << ": " << a.x << ", " << a.y;
        }
    }
}

TEST(eCollisionGenerateContacts, TransformPlacesNormalAndPoints)
{
    // A quarter turn about z followed by a shift of 10 along x. Point (1, 0, 0) turns to (0, 1, 0)
    // and ends at (10, 1, 0), while the normal turns the same way and must not pick up the shift.
    const mOCS frame(mVec3(10, 0, 0), mBasis(mVec3(0, 1, 0), mVec3(-1, 0, 0), mVec3(0, 0, 1)));
    eCollisionContactInfo info;
    const eCollisionSupport a = Point(mVec3(1, 0, 0));
    const eCollisionSupport b = Point(mVec3(1, 0, 1));
    eCollision::GenerateContacts(&a, &b, &info, mVec3(1, 0, 0), 0.5f, true, frame);
    ASSERT_EQ(info.GetNumContacts(), 1);
    EXPECT_TRUE(info.GetContact(0)->normal.ApproxEqual(mVec3(0, 1, 0), kContactTolerance));
    EXPECT_TRUE(info.GetContact(0)->pointA.ApproxEqual(mVec3(10, 1, 0), kContactTolerance));
    EXPECT_TRUE(info.GetContact(0)->pointB.ApproxEqual(mVec3(10, 1, 1), kContactTolerance));
}

TEST(eCollisionGenerateContacts, DropsWhatTheRecordCannotHold)
{
    eCollisionContactInfo info;
    eCollisionContact filler {};
    // Thirty entries leave room for two more. Their depths equal their indices, so an entry that
    // was overwritten or moved would show.
    for (int i = 0; i < 30; ++i) {
        filler.depth = float(i);
        info.AddContact(filler);
    }
    const eCollisionSupport big = Square(2.0f, 0.0f, 0);
    const eCollisionSupport small = Square(0.5f, 0.1f, 1);
    eCollision::GenerateContacts(&big, &small, &info, mVec3(0, 0, 1), 0.1f, false, mOCS::Identity());
    // The small square offers four corners; the first two take slots 30 and 31 and the rest are
    // dropped without touching what is already stored.
    ASSERT_EQ(info.GetNumContacts(), 32);
    EXPECT_EQ(info.GetContact(29)->depth, 29.0f);
    EXPECT_TRUE(info.GetContact(30)->pointB.ApproxEqual(mVec3(-0.5f, -0.5f, 0.1f), kContactTolerance));
    EXPECT_TRUE(info.GetContact(31)->pointB.ApproxEqual(mVec3(0.5f, -0.5f, 0.1f), kContactTolerance));
}

TEST(eCollisionGenerateContacts, ManySidedFacesStayWithinTheirBuffers)
{
    // A 64-gon inside a larger 64-gon: every point survives the clip, more than a record holds.
    mVec3 outer[64], inner[64];
    uint8_t ids[64];
    for (int i = 0; i < 64; ++i) {
        // Both rings run counter-clockwise at the same angles, with radii 4 and 1, so no inner
        // corner comes near an outer side.
        const float angle = 6.2831853f * float(i) / 64.0f;
        outer[i].Set(4.0f * std::cos(angle), 4.0f * std::sin(angle), 0.0f);
        inner[i].Set(std::cos(angle), std::sin(angle), 0.1f);
        ids[i] = uint8_t(i);
    }
    eCollisionSupport reference, incident;
    reference.SetFace(64, outer, 64, ids, 0);
    incident.SetFace(64, inner, 64, ids, 1);
    const eCollisionContactInfo info = Generate(reference, incident);
    // All 64 inner corners survive the clip, and the record stops at its 32 entries.
    EXPECT_EQ(info.GetNumContacts(), 32);
    EXPECT_TRUE(AllFinite(info));
    // The disc of radius 0.5 lies within the inner ring, so only its four rim points count,
    // however many sides the face has.
    EXPECT_EQ(Generate(incident, Disc(mVec3(0, 0, 0.2f), 0.5f, 0)).GetNumContacts(), 4);
}

} // namespace
