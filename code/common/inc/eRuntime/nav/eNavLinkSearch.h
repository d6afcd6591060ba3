#pragma once

// eNavLinkSearch: one search for the link of a mesh that starts the cheapest chain of links
// toward a goal mesh, the work behind eNavMesh::FindBestPortal. The answer of a mesh at a
// depth is worked out once for every excluded triangle together and kept in a fixed table
// inside the search, so each mesh's links are scanned at most once a depth while the table
// has room; a full table only means answers are worked out again. Allocates nothing; lives
// on the caller's stack for one query. Main thread only.

#include "mAlgebra/mVec3.h"

#include <cstdint>

class eNavMesh;
struct eNavPortal;

class eNavLinkSearch {
public:
    // (mesh, depth) answers kept: enough for a search five deep over a grid of 64 meshes.
    static constexpr int kCapacity = 128;

    // Costs are measured from the world point; goal is the mesh to reach.
    eNavLinkSearch(const mVec3& point, const eNavMesh* goal) : m_point(point), m_goal(goal) {}

    // As eNavMesh::FindBestPortal from mesh: the link of mesh, null when goal cannot be
    // reached within depth further meshes; outCost, when given, gets the chain's cost.
    const eNavPortal* Find(const eNavMesh& mesh, int depth, float* outCost, uint8_t exclude);

    // The link lists this search has scanned, one for each mesh and depth worked out.
    int GetNumMeshSearches() const { return m_numMeshSearches; }

private:
    // A link with the cost of the chain it starts; no link: no chain.
    struct cChoice {
        const eNavPortal* link;
        float cost;
    };
    static constexpr cChoice kNoChoice {nullptr, 0.0f};
    // The link a rule prefers among the candidates offered, and the one it prefers among
    // those arriving on another triangle than that: leaving out the links that arrive on
    // one triangle leaves the answer to one of the two.
    struct cRanking {
        cChoice best;
        cChoice other;

        // byCost: a later candidate wins only when strictly cheaper; otherwise the first
        // candidate stays.
        void Offer(const cChoice& candidate, bool byCost);
        const cChoice& Without(uint8_t arrival) const;
    };
    // What a mesh answers at a depth for any excluded triangle. The scan of its links keeps
    // its first candidate and takes a later one only when strictly cheaper, so a first
    // candidate whose cost is not a number is never replaced, and otherwise candidates
    // without a number never win: both rankings are needed to give its answer.
    struct cAnswers {
        cRanking first; // every candidate, the first kept
        cRanking cheapest; // the candidates with a numeric cost, by cost

        // The same choice whatever is excluded: a mesh linked to the goal itself answers
        // with its nearest such link, one that leads nowhere with none.
        static cAnswers Always(const cChoice& choice);
        cChoice For(uint8_t exclude) const;
    };
    struct cEntry {
        const eNavMesh* mesh;
        int depth;
        cAnswers answers;
    };

    // From the table, or worked out and kept while there is room.
    cAnswers Answers(const eNavMesh& mesh, int depth);
    // Scans mesh's links: the nearest link to the goal, else the chains through each link.
    cAnswers Search(const eNavMesh& mesh, int depth);
    // The link of mesh into goal nearest the point; no link when there is none.
    cChoice FindDirectLink(const eNavMesh& mesh) const;

    const mVec3 m_point;
    const eNavMesh* const m_goal;
    int m_numMeshSearches = 0;
    int m_numEntries = 0;
    cEntry m_entries[kCapacity]; // the first m_numEntries are set
};
