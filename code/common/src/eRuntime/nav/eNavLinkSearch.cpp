/*
 * Chooses which link of a navigation mesh to take towards a goal mesh, seen from a fixed point.
 * Find asks Answers, which keeps finished results by mesh and depth and calls Search for new ones;
 * Search returns to Answers for each neighbour with the depth lowered by one, so cycles of links
 * still end. A result holds runners-up as well, so one search serves any excluded triangle. The
 * kept results hold for a single point and goal.
 */
#include "eRuntime/nav/eNavLinkSearch.h"

#include "eRuntime/nav/eNavMesh.h"

#include <cmath>

// Keeps the best candidate and the best one arriving on another triangle. By cost, offers of 9 on
// triangle 4, 5 on triangle 4 and 7 on triangle 2 end with 5 as best and 7 as other. Without
// byCost, the earliest offers stay.
void eNavLinkSearch::cRanking::Offer(const cChoice& candidate, bool byCost)
{
    const auto beats = [&](const cChoice& held) { return held.link == nullptr || (byCost && candidate.cost < held.cost); };
    if (beats(best)) {
        // The old best is the best of the candidates arriving elsewhere than the new one;
        // arriving on the same triangle, it leaves the runner-up as it was.
        if (best.link != nullptr && best.link->linkedTri != candidate.link->linkedTri) {
            other = best;
        }
        best = candidate;
    } else if (best.link->linkedTri != candidate.link->linkedTri && beats(other)) {
        other = candidate;
    }
}

// When the best arrives on the excluded triangle, the runner-up arrives elsewhere by construction.
// Its link is null if there was none.
const eNavLinkSearch::cChoice& eNavLinkSearch::cRanking::Without(uint8_t arrival) const
{
    return best.link != nullptr && best.link->linkedTri == arrival ? other : best;
}

eNavLinkSearch::cAnswers eNavLinkSearch::cAnswers::Always(const cChoice& choice)
{
    // Whichever of a pair is taken, it is the same link.
    return {{choice, choice}, {choice, choice}};
}

// Gives what a scan of the allowed links in order would: the first is taken, then replaced only by
// a lower cost. Since no cost is lower than NaN, a first choice with a NaN cost stands.
eNavLinkSearch::cChoice eNavLinkSearch::cAnswers::For(uint8_t exclude) const
{
    const cChoice& taken = first.Without(exclude);
    if (taken.link == nullptr || std::isnan(taken.cost)) {
        return taken;
    }
    return cheapest.Without(exclude);
}

const eNavPortal* eNavLinkSearch::Find(const eNavMesh& mesh, int depth, float* outCost, uint8_t exclude)
{
    const cChoice choice = Answers(mesh, depth).For(exclude);
    // The caller's cost is left untouched when no link is found.
    if (choice.link != nullptr && outCost != nullptr) {
        *outCost = choice.cost;
    }
    return choice.link;
}

eNavLinkSearch::cAnswers eNavLinkSearch::Answers(const eNavMesh& mesh, int depth)
{
    for (int i = 0; i < m_numEntries; ++i) {
        if (m_entries[i].mesh == &mesh && m_entries[i].depth == depth) {
            return m_entries[i].answers;
        }
    }
    const cAnswers answers = Search(mesh, depth);
    // A full table costs only time: the answers are still right, but are searched for again next
    // time. The count is read after Search, whose own calls may have added entries.
    if (m_numEntries < kCapacity) {
        m_entries[m_numEntries++] = {&mesh, depth, answers};
    }
    return answers;
}

eNavLinkSearch::cAnswers eNavLinkSearch::Search(const eNavMesh& mesh, int depth)
{
    ++m_numMeshSearches;
    const cChoice direct = FindDirectLink(mesh);
    // A direct link ends the search even if a detour would cost less. At depth zero the empty
    // choice is returned as it is.
    if (direct.link != nullptr || depth <= 0) {
        return cAnswers::Always(direct);
    }
    cAnswers answers = cAnswers::Always(kNoChoice);
    // Links into one mesh usually come together: its answers are looked up once for them.
    const eNavMesh* answered = nullptr;
    cAnswers onwardAnswers = cAnswers::Always(kNoChoice);
    const cArray<eNavPortal>& links = mesh.GetPortals();
    for (int i = 0; i < links.GetSize(); ++i) {
        const eNavPortal& link = links[i];
        const eNavMesh* const next = link.navMesh.Get();
        if (next == nullptr) {
            continue;
        }
        if (next != answered) {
            onwardAnswers = Answers(*next, depth - 1);
            answered = next;
        }
        // Links of the next mesh that arrive back on this link's triangle are not followed.
        const cChoice onward = onwardAnswers.For(link.tri);
        if (onward.link == nullptr) {
            continue;
        }
        // Both parts are squared distances from the same point, not lengths along the route: 9 to
        // this link and 16 onward give 25.
        const cChoice candidate {&link, m_point.DistanceSquared(mesh.GetPortalLocation(link)) + onward.cost};
        answers.first.Offer(candidate, false);
        // The first offer fills an empty slot whatever its cost, and a NaN there could never be
        // beaten.
        if (!std::isnan(candidate.cost)) {
            answers.cheapest.Offer(candidate, true);
        }
    }
    return answers;
}

eNavLinkSearch::cChoice eNavLinkSearch::FindDirectLink(const eNavMesh& mesh) const
{
    cChoice nearest = kNoChoice;
    const cArray<eNavPortal>& links = mesh.GetPortals();
    for (int i = 0; i < links.GetSize(); ++i) {
        const eNavPortal& link = links[i];
        if (link.navMesh.Get() != m_goal) {
            continue;
        }
        const float distanceSquared = m_point.DistanceSquared(mesh.GetPortalLocation(link));
        // On equal distances the earlier link stays.
        if (nearest.link == nullptr || distanceSquared < nearest.cost) {
            nearest = {&link, distanceSquared};
        }
    }
    return nearest;
}
