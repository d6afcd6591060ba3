#include "eRuntime/nav/eNavLinkSearch.h"

#include "eRuntime/nav/eNavMesh.h"

#include "NavMeshTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr uint8_t kNoTri = 255;
constexpr int kSearchDepth = 5; // as steering searches

// The link search as plainly stated: from every link, every chain of links is followed to
// its end, with the costs summed link by link.
const eNavPortal* PlainBestPortal(const eNavMesh& mesh, const mVec3& point, const eNavMesh* goal, int depth,
                                  float* cost, uint8_t exclude)
{
    const auto location = [&](const eNavPortal& link) {
        mVec3 at;
        if (link.edge != eNavMesh::None) {
            mesh.GetEdgeCenter(link.tri, eNavMesh::eNavEdge(link.edge), at);
        } else {
            mesh.GetTriCenter(link.tri, &at);
        }
        at.Add(mesh.GetWorldOffset());
        return at;
    };
    const cArray<eNavPortal>& links = mesh.GetPortals();
    const eNavPortal* best = nullptr;
    float bestCost = 0.0f;
    for (int i = 0; i < links.GetSize(); ++i) {
        if (links[i].navMesh.Get() == goal) {
            const float distanceSquared = point.DistanceSquared(location(links[i]));
            if (best == nullptr || distanceSquared < bestCost) {
                best = &links[i];
                bestCost = distanceSquared;
            }
        }
    }
    if (best == nullptr && depth > 0) {
        for (int i = 0; i < links.GetSize(); ++i) {
            const eNavMesh* const next = links[i].navMesh.Get();
            float subCost = 0.0f;
            if (next == nullptr || links[i].linkedTri == exclude ||
                PlainBestPortal(*next, point, goal, depth - 1, &subCost, links[i].tri) == nullptr) {
                continue;
            }
            const float total = point.DistanceSquared(location(links[i])) + subCost;
            if (best == nullptr || total < bestCost) {
                best = &links[i];
                bestCost = total;
            }
        }
    }
    if (best != nullptr && cost != nullptr) {
        *cost = bestCost;
    }
    return best;
}

// A link of a layout between meshes by index; a target of -1 does not resolve.
struct LinkSpec {
    int from;
    uint8_t tri;
    eNavMesh::eNavEdge edge;
    int to;
    uint8_t linkedTri;
};

struct Layout {
    const char* name;
    std::vector<mVec3> offsets; // one mesh each
    int trisEach;
    std::vector<LinkSpec> links;
    int goal;
};

class eNavLinkSearchTest : public NavMeshFixture {
protected:
    // The layout's meshes: each of trisEach copies of the basic triangle, at its offset.
    std::vector<std::unique_ptr<eNavMesh>> Build(const Layout& layout)
    {
        std::vector<std::unique_ptr<eNavMesh>> meshes;
        for (const mVec3& offset : layout.offsets) {
            meshes.push_back(NewNamedMesh());
            for (int t = 0; t < layout.trisEach; ++t) {
                meshes.back()->CreateBasicNavMesh(1);
            }
            meshes.back()->SetWorldOffset(&offset);
        }
        for (const LinkSpec& link : layout.links) {
            eNavMesh* const target = link.to >= 0 ? meshes[size_t(link.to)].get() : nullptr;
            meshes[size_t(link.from)]->AddLink(link.tri, link.edge, target, link.linkedTri);
        }
        return meshes;
    }

    // From every mesh, at every depth up to the search's and beyond, with nothing and with
    // each triangle excluded: the same link and the same cost, to the bit, as the plain search.
    void ExpectSameAsPlain(const Layout& layout, const std::vector<mVec3>& points)
    {
        const std::vector<std::unique_ptr<eNavMesh>> meshes = Build(layout);
        const eNavMesh* const goal = meshes[size_t(layout.goal)].get();
        for (const mVec3& point : points) {
            for (size_t m = 0; m < meshes.size(); ++m) {
                const eNavMesh& mesh = *meshes[m];
                for (int depth = -1; depth <= kSearchDepth + 1; ++depth) {
                    for (int exclude = 0; exclude <= layout.trisEach; ++exclude) {
                        const uint8_t excluded = exclude == layout.trisEach ? kNoTri : uint8_t(exclude);
                        float plainCost = -1.0f;
                        float cost = -1.0f;
                        const eNavPortal* const plain =
                            PlainBestPortal(mesh, point, goal, depth, &plainCost, excluded);
                        EXPECT_EQ(mesh.FindBestPortal(point, goal, depth, &cost, excluded), plain)
                            << layout.name << ": mesh " << m << " depth " << depth
                            << " exclude " << int(excluded);
                        EXPECT_EQ(std::bit_cast<uint32_t>(cost), std::bit_cast<uint32_t>(plainCost))
                            << layout.name << ": " << cost << " against " << plainCost;
                    }
                }
            }
        }
    }
};

// Links both ways between meshes a and b on count triangles each, starting at the given
// triangles; the edge turns with the link, so the links lie apart.
void LinkBorder(std::vector<LinkSpec>& links, int a, int firstA, int b, int firstB, int count)
{
    for (int i = 0; i < count; ++i) {
        const auto edge = eNavMesh::eNavEdge(1 + i % 3);
        links.push_back({a, uint8_t(firstA + i), edge, b, uint8_t(firstB + i)});
        links.push_back({b, uint8_t(firstB + i), edge, a, uint8_t(firstA + i)});
    }
}

// Start 0, west 1, east 2, north 3 and the goal 4 north-east: the goal touches the start
// only at a corner, and every border carries perBorder links each way.
Layout CornerGoal(int perBorder)
{
    Layout layout {"corner goal", {mVec3(0, 0, 0), mVec3(-20, 0, 0), mVec3(20, 0, 0), mVec3(0, 20, 0), mVec3(20, 20, 0)},
                   3 * perBorder, {}, 4};
    LinkBorder(layout.links, 0, 0, 1, 0, perBorder);
    LinkBorder(layout.links, 0, perBorder, 2, 0, perBorder);
    LinkBorder(layout.links, 0, 2 * perBorder, 3, 0, perBorder);
    LinkBorder(layout.links, 2, perBorder, 4, 0, perBorder);
    LinkBorder(layout.links, 3, perBorder, 4, perBorder, perBorder);
    return layout;
}

// Meshes of three triangles with up to four links each to any mesh (itself included) or to
// none, arriving on any triangle; small whole-metre offsets, so that costs tie often.
Layout RandomLayout(std::mt19937& random)
{
    const auto below = [&](int n) { return int(random() % uint32_t(n)); };
    Layout layout {"random", {}, 3, {}, 0};
    const int numMeshes = 3 + below(3);
    for (int m = 0; m < numMeshes; ++m) {
        layout.offsets.emplace_back(float(below(3) * 10), float(below(3) * 10), 0.0f);
        for (int l = below(5); l > 0; --l) {
            layout.links.push_back({m, uint8_t(below(3)), eNavMesh::eNavEdge(below(4)), below(numMeshes + 1) - 1,
                                    uint8_t(below(3))});
        }
    }
    layout.goal = below(numMeshes);
    return layout;
}

} // namespace

TEST_F(eNavLinkSearchTest, ChoosesAsThePlainSearchDoes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Layout> layouts = {
        // Two links into the goal on edges 01 and 12 and two equal ones on edge 20: the
        // nearest, the first of equals; the link on to mesh 1 is not needed.
        {"links into the goal", {mVec3(0, 0, 0), mVec3(0, 0, 0), mVec3(30, 0, 0)}, 2,
         {{0, 0, eNavMesh::Edge01, 2, 0}, {0, 1, eNavMesh::Edge12, 2, 1}, {0, 1, eNavMesh::Edge20, 2, 0},
          {0, 0, eNavMesh::Edge20, 2, 1}, {0, 0, eNavMesh::None, 1, 0}, {1, 0, eNavMesh::None, 2, 0}},
         2},
        // A chain of seven meshes: the goal lies beyond the deeper searches.
        {"a chain", {mVec3(0, 0, 0), mVec3(10, 0, 0), mVec3(20, 0, 0), mVec3(30, 0, 0), mVec3(40, 0, 0),
                     mVec3(50, 0, 0), mVec3(60, 0, 0)}, 2,
         {{0, 1, eNavMesh::None, 1, 0}, {1, 1, eNavMesh::None, 2, 0}, {2, 1, eNavMesh::None, 3, 0},
          {3, 1, eNavMesh::None, 4, 0}, {4, 1, eNavMesh::None, 5, 0}, {5, 1, eNavMesh::None, 6, 0}},
         6},
        // Mesh 1's cheap way on arrives on triangle 0, from which the start's first link
        // leaves: followed from the start's second link only. Mesh 1 also leads back.
        {"a link back onto the triangle left from", {mVec3(0, 0, 0), mVec3(10, 0, 0), mVec3(20, 0, 0), mVec3(0, 40, 0)},
         2,
         {{0, 0, eNavMesh::Edge01, 1, 0}, {0, 1, eNavMesh::Edge12, 1, 1}, {1, 0, eNavMesh::Edge01, 2, 0},
          {1, 1, eNavMesh::Edge20, 2, 1}, {1, 1, eNavMesh::None, 0, 0}, {2, 0, eNavMesh::None, 3, 0}},
         3},
        // Links whose target is not loaded lead nowhere.
        {"unresolved links", {mVec3(0, 0, 0), mVec3(10, 0, 0), mVec3(20, 0, 0)}, 2,
         {{0, 0, eNavMesh::Edge01, -1, 0}, {0, 1, eNavMesh::Edge01, 1, 0}, {1, 0, eNavMesh::None, -1, 1},
          {1, 1, eNavMesh::None, 2, 1}},
         2},
        CornerGoal(3),
    };
    // Chains through the west mesh cost no number; the start's first links lead there.
    layouts.push_back(CornerGoal(3));
    layouts.back().name = "corner goal, the west mesh at no number";
    layouts.back().offsets[1] = mVec3(nan, 0.0f, 0.0f);

    std::mt19937 random(7);
    for (int i = 0; i < 40; ++i) {
        layouts.push_back(RandomLayout(random));
    }
    const std::vector<mVec3> points = {mVec3(-3.0f, 3.0f, 0.0f), mVec3(12.0f, 25.0f, 1.0f), mVec3(nan, 0.0f, 0.0f)};
    for (const Layout& layout : layouts) {
        ExpectSameAsPlain(layout, points);
    }
}

TEST_F(eNavLinkSearchTest, ScansEachMeshOnceADepthWhereChainsMultiply)
{
    // Twenty-five links a border: followed chain by chain five meshes deep, that is some
    // 25 million scans of a mesh's links.
    const Layout layout = CornerGoal(25);
    const std::vector<std::unique_ptr<eNavMesh>> meshes = Build(layout);
    const eNavMesh& start = *meshes[0];
    const eNavMesh* const goal = meshes[size_t(layout.goal)].get();
    mVec3 point;
    start.GetTriCenter(0, &point);
    point.Add(start.GetWorldOffset());

    eNavLinkSearch search(point, goal);
    float cost = 0.0f;
    const eNavPortal* const link = search.Find(start, kSearchDepth, &cost, kNoTri);
    EXPECT_LE(search.GetNumMeshSearches(), int(layout.offsets.size()) * (kSearchDepth + 1));

    // Every longer chain adds costs to one through the east or north mesh: the plain search
    // one link deep gives the answer.
    float plainCost = 0.0f;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link, PlainBestPortal(start, point, goal, 1, &plainCost, kNoTri));
    EXPECT_EQ(cost, plainCost);
    EXPECT_EQ(start.FindBestPortal(point, goal, kSearchDepth, nullptr, kNoTri), link);
}
