/*
 * Checks the two halves of clipping a polygon against a plane: the walk that decides which corners
 * to keep and which edges to cut, and the functions that place a cut. The walk sees only signed
 * distances and reports through callbacks, so its decisions can be compared as short strings
 * before any coordinates are involved.
 */
#include "mAlgebra/mPolygonClip.h"

#include "mTestSupport.h"

#include <string>
#include <vector>

namespace {

// What a walk did, in order: "k" for a corner kept, "k-l" for a cut edge.
std::string Events(const std::vector<float>& distance, mPolygonClip::mTies ties)
{
    std::string events;
    // Events are joined in the order the callbacks run, so the comparison also fixes the order of
    // the clipped polygon's corners.
    const auto note = [&](const std::string& event) { events += (events.empty() ? "" : " ") + event; };
    mPolygonClip::Walk(distance.data(), static_cast<int>(distance.size()), ties,
                       [&](int k) { note(std::to_string(k)); },
                       [&](int k, int l) { note(std::to_string(k) + "-" + std::to_string(l)); });
    return events;
}

} // namespace

TEST(mPolygonClipTest, CornersOnThePlaneStayAndCutOnlyWhereTheTiesSaySo)
{
    using Ties = mPolygonClip::mTies;
    struct Case {
        const char* name;
        std::vector<float> distance;
        std::string strict;
        std::string cutAtCorner;
    };
    // Corners with distance >= 0 are kept. Strict ties cut only between a positive and a negative
    // corner; the other mode also cuts where a corner at 0 meets a negative one. For {0, -1, 1}
    // that adds the cut 0-1, while 2-0 stays uncut because both ends are kept. Two corners form a
    // single edge, so no closing cut 1-0 is reported.
    const std::vector<Case> cases = {
        {"crossed", {1.0f, 2.0f, -1.0f, -2.0f}, "0 1 1-2 3-0", "0 1 1-2 3-0"},
        {"all inside", {1.0f, 0.0f, 2.0f}, "0 1 2", "0 1 2"},
        {"a corner on the plane between the sides", {0.0f, -1.0f, 1.0f}, "0 1-2 2", "0 0-1 1-2 2"},
        {"an edge on the plane, the rest outside", {0.0f, 0.0f, -1.0f, -1.0f}, "0 1", "0 1 1-2 3-0"},
        {"a corner touching from outside", {0.0f, -1.0f, -1.0f}, "0", "0 0-1 2-0"},
        {"a crossing segment is cut once", {1.0f, -1.0f}, "0 0-1", "0 0-1"},
        {"a point", {-1.0f}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Events(c.distance, Ties::mTies_Strict), c.strict);
        EXPECT_EQ(Events(c.distance, Ties::mTies_CutAtCorner), c.cutAtCorner);
    }
}

// Both cuts land on the plane x = 1 (normal (2, 0, 0) unnormalised, offset 2) between
// (0, 0, 0) and (4, 2, -2); from a corner on the plane the cut is that corner exactly.
TEST(mPolygonClipTest, CutsLandOnThePlane)
{
    const mVec3 v(0.0f, 0.0f, 0.0f);
    const mVec3 w(4.0f, 2.0f, -2.0f);
    const mVec3 normal(2.0f, 0.0f, 0.0f);
    // With dv = -2 and dw = 6 the cut lies at 2 / 8 = 0.25 of the way from v to w. The normal's
    // length of 2 scales both distances alike and cancels out.
    const float dv = normal.Dot(v) - 2.0f;
    const float dw = normal.Dot(w) - 2.0f;
    EXPECT_TRUE(Near(mPolygonClip::CutAlongNormal(v, w, normal, dv), mVec3(1.0f, 0.5f, -0.5f), 1e-6f));
    EXPECT_TRUE(Near(mPolygonClip::CutBetween(v, w, dv, dw), mVec3(1.0f, 0.5f, -0.5f), 1e-6f));
    const mVec3 onPlane(1.0f, 3.0f, 3.0f);
    const mVec3 cut = mPolygonClip::CutBetween(onPlane, w, 0.0f, dw);
    EXPECT_EQ(cut.x, onPlane.x);
    EXPECT_EQ(cut.y, onPlane.y);
    EXPECT_EQ(cut.z, onPlane.z);
}
