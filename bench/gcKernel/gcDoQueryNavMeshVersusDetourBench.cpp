// NavMesh Query against Recast/Detour on the shared floor (shared/NavMeshFloor.h): each of
// 1,024 entities stands on our meshes where a query pair starts (bound to the meshes, its
// nav-mesh position current), with a point where the pair ends.
//
//   NavMeshQueryRay/Ours:      1,024 "Cast Ray against NavMesh" queries, one per entity,
//                              toward its point with a Distance of 3 m, evaluated inside a
//                              running event: the references resolved, the operands
//                              evaluated, the clamped move made.
//   NavMeshQueryRay/Detour:    moveAlongSurface between the same points, from the polygon
//                              located once.
//   NavMeshQueryRandom/Ours:   1,024 "Set random NavMesh dest on source NavMesh" queries of
//                              3 m, each stored in its entity.
//   NavMeshQueryRandom/Detour: findRandomPointAroundCircle of 3 m around the same points.
//
// The floor is open from end to end, so every ray reaches its point and answers 3 on both
// sides, and every pick succeeds; the sums are compared before timing.

#include "BenchGameScope.h"

#include "gcKernel/action/gcDoQueryNavMesh.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcStationaryControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/nav/ePoint.h"

#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/system/cGUID.h"

#include "shared/CheckedPair.h"
#include "shared/NavMeshFloor.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace navfloor;

// Detour's random numbers: a fixed linear congruential sequence in [0, 1).
float DetourRandom()
{
    // The state is static, so the sequence runs on from one pass to the next: repeated passes of
    // the random picks draw different numbers, while each run of the program starts the same
    // sequence again.
    static uint32_t s_state = 2024u;
    // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. The first call turns
    // 2024 into 87,935,527.
    s_state = s_state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the largest answer is
    // 16777215/16777216 and rounding never gives 1. The first state, 87,935,527, becomes 343,498
    // and then about 0.0205.
    return static_cast<float>(s_state >> 8) * (1.0f / 16777216.0f);
}

// Holds both sides' set-up for the same query pairs. The vectors run parallel to Pairs(): element
// k of each belongs to pair k, and the Detour passes depend on this when they index m_detourFrom
// with a pair's index.
class Queries {
public:
    Queries()
    {
        m_pTemplate = gcEntityTemplate::New(&m_pool, nullptr);
        m_pTemplate->SetName("Walker");
        m_pTemplate->SetGUID(cGUID(0x413, 1));
        cManager::Add(m_pTemplate);
        m_pTemplate->GetControllers().Add(gcStationaryControllerTemplate::New(&m_pool, m_pTemplate));
        // The template has number 1, and each pair takes the next two, entity first: 2 and 3 for
        // the first pair, 4 and 5 for the second. An object added here needs a number outside that
        // run.
        uint32_t guid = 1;
        for (const QueryPair& pair : Pairs()) {
            gcEntity* const entity = MakeEntity(pair.from, ++guid);
            ePoint* const point = ePoint::New(&m_pool, nullptr);
            mOCS at = mOCS::Identity();
            at.origin = pair.to;
            point->SetFrame(at);
            point->SetGUID(cGUID(0x413, ++guid));
            cManager::Add(point);
            m_points.push_back(point);
            m_rays.push_back(MakeQuery(gcDoQueryNavMesh::kCastRay, entity, point));
            m_picks.push_back(MakeQuery(gcDoQueryNavMesh::kRandomOnSourceMesh, entity, nullptr));
            // Locating the start polygon here keeps the search for it out of the Detour passes,
            // which only read the stored reference.
            m_detourFrom.push_back(m_detour.Locate(pair.from));
        }
    }
    // The queries go first because they refer to the entities and points, and the template goes
    // after the entities that use it. All of them came from m_pool, which as a member outlives
    // this body.
    ~Queries()
    {
        for (gcDoQueryNavMesh* query : m_rays) {
            delete query;
        }
        for (gcDoQueryNavMesh* query : m_picks) {
            delete query;
        }
        for (ePoint* point : m_points) {
            delete point;
        }
        for (gcEntity* entity : m_entities) {
            delete entity;
        }
        delete m_pTemplate;
    }
    Queries(const Queries&) = delete;
    Queries& operator=(const Queries&) = delete;

    const char* Mismatch() { return m_comparison.Mismatch([this] { return Compare(); }); }

    double RaysOurs() { return RunOurs(m_rays); }
    double PicksOurs() { return RunOurs(m_picks); }
    double RaysDetour()
    {
        const dtQueryFilter filter;
        double sum = 0.0;
        for (size_t k = 0; k < Pairs().size(); ++k) {
            const DetourPoint from(Pairs()[k].from);
            const DetourPoint to(Pairs()[k].to);
            float result[3];
            dtPolyRef visited[64];
            int count = 0;
            m_detour.Query().moveAlongSurface(m_detourFrom[k], from.xyz, to.xyz, &filter, result, visited, &count, 64);
            const float dx = result[0] - to.xyz[0];
            const float dz = result[2] - to.xyz[2];
            // Only x and z are compared, since y is the height in Detour's coordinates. The
            // tolerance of 1e-3 on each axis absorbs the rounding of the move.
            const bool reached = std::fabs(dx) <= 1e-3f && std::fabs(dz) <= 1e-3f;
            // A ray that arrives adds exactly kReach, so the total can be compared without a
            // tolerance. One that stops short adds the distance it covered: with a reach of 3, a
            // move stopped after 2 lowers the total by 1, and Compare reports it.
            sum += reached ? kReach : std::sqrt((result[0] - from.xyz[0]) * (result[0] - from.xyz[0])
                                                + (result[2] - from.xyz[2]) * (result[2] - from.xyz[2]));
        }
        return sum;
    }
    double PicksDetour()
    {
        const dtQueryFilter filter;
        double sum = 0.0;
        for (size_t k = 0; k < Pairs().size(); ++k) {
            const DetourPoint center(Pairs()[k].from);
            dtPolyRef found = 0;
            float point[3];
            const dtStatus status = m_detour.Query().findRandomPointAroundCircle(m_detourFrom[k], center.xyz, kReach,
                                                                                 &filter, &DetourRandom, &found, point);
            // Each successful pick counts 1, so a full pass answers the number of pairs; where the
            // points fall does not enter the sum.
            sum += dtStatusSucceed(status) && found != 0 ? 1.0 : 0.0;
        }
        return sum;
    }

private:
    gcEntity* MakeEntity(const mVec3& at, uint32_t guid)
    {
        gcEntity* const entity = gcEntity::New(&m_pool, nullptr);
        entity->SetName("Walker");
        entity->SetGUID(cGUID(0x413, guid));
        cManager::Add(entity);
        entity->SetTemplate(cHandleT<gcEntityTemplate>(m_pTemplate));
        mOCS frame = mOCS::Identity();
        frame.origin = at;
        entity->SetLocalToWorld(frame);
        // The position starts with the point and no triangle, and the look-up then fills it in
        // from the floor, which must already exist. An entity without this state is passed over
        // here and reported later by Compare.
        if (gcEntityControllerCommonState* const state = entity->GetCommonControllerState()) {
            state->m_nFlags |= gcEntityControllerCommonState::kBoundToNavMesh;
            state->m_navMeshPos = eNavMeshPos(&at, eNavTri::kNone, {});
            eNavMesh::FindNavMeshFromPoint(&state->m_navMeshPos);
        }
        m_entities.push_back(entity);
        return entity;
    }
    // A null point leaves the query without a destination object, as the random picks need; the
    // rays pass one.
    gcDoQueryNavMesh* MakeQuery(gcDoQueryNavMesh::gcNavMeshInfoFlags type, gcEntity* source, ePoint* point)
    {
        gcDoQueryNavMesh* const query = gcDoQueryNavMesh::New(&m_pool, nullptr);
        query->SetQueryType(type);
        gcDesiredEntity* const from = gcDesiredEntity::New(&m_pool, query);
        from->SetHelper(gcDesiredEntityHelper(cHandle(source)));
        query->SetSourceObject(from);
        if (point != nullptr) {
            gcDesiredPoint* const to = gcDesiredPoint::New(&m_pool, query);
            to->SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(point)));
            query->SetDestObject(to);
        }
        query->GetDistance() = gcValNumber::Make(&m_pool, kReach);
        return query;
    }

    double RunOurs(const std::vector<gcDoQueryNavMesh*>& queries)
    {
        gcEventParams params;
        gcEventStackData data;
        // Nothing names this object again, but it has to live until the loop ends, as it is the
        // running event the queries are evaluated in. Its params and data are declared before it
        // and so outlive it.
        const gcEvent::gcStack frame(nullptr, params, data);
        double sum = 0.0;
        for (const gcDoQueryNavMesh* query : queries) {
            sum += query->Evaluate();
        }
        return sum;
    }

    // Answers null when both sides agree, otherwise the reason. The set-up is checked before any
    // query runs, so a badly placed entity or point is reported as such and not as a wrong sum.
    const char* Compare()
    {
        if (!m_detour.IsReady()) {
            return "Detour's floor was not built";
        }
        for (const gcEntity* entity : m_entities) {
            const gcEntityControllerCommonState* const state = entity->GetCommonControllerState();
            if (state == nullptr || !state->m_navMeshPos.IsValid()) {
                return "an entity does not stand on our floor";
            }
        }
        // Zero is Detour's null polygon reference, meaning that no polygon was found near the
        // start.
        for (const dtPolyRef ref : m_detourFrom) {
            if (ref == 0) {
                return "a point is not on Detour's floor";
            }
        }
        const double all = static_cast<double>(Pairs().size());
        // Exact comparison works because the sums are of small whole numbers: 1,024 rays of 3 give
        // 3,072, which a double holds exactly. A reach with a fraction that binary cannot hold
        // could need a tolerance.
        if (RaysOurs() != all * kReach || RaysDetour() != all * kReach) {
            return "a ray does not reach its point";
        }
        if (PicksOurs() != all || PicksDetour() != all) {
            return "a random pick fails";
        }
        return nullptr;
    }

    // The order of the members matters: the game is made first and destroyed last, and the pool
    // and both floors are ready before the constructor's body makes entities and looks up their
    // positions.
    BenchGameScope m_game;
    cStaticMemPool m_pool {"gcDoQueryNavMeshVersusDetour", 48 * 1024 * 1024, 0};
    OurFloor m_floor;
    DetourFloor m_detour;
    gcEntityTemplate* m_pTemplate = nullptr;
    std::vector<gcEntity*> m_entities;
    std::vector<ePoint*> m_points;
    std::vector<gcDoQueryNavMesh*> m_rays;
    std::vector<gcDoQueryNavMesh*> m_picks;
    std::vector<dtPolyRef> m_detourFrom;
    tCompareOnce m_comparison;
};

Queries& TheQueries()
{
    // Built on the first call and shared by the four rows, so the set-up happens once. Run
    // evaluates it as an argument, before RunCheckedSide starts.
    static Queries queries;
    return queries;
}

template <double (Queries::*Side)()>
void Run(benchmark::State& state)
{
    RunCheckedSide<Side>(state, TheQueries());
}

// One call of a side goes through all the pairs, so a call of 1,024 microseconds means 1
// microsecond a query.
BENCHMARK(Run<&Queries::RaysOurs>)->Name("NavMeshQueryRay/Ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Run<&Queries::RaysDetour>)->Name("NavMeshQueryRay/Detour")->Unit(benchmark::kMicrosecond);
BENCHMARK(Run<&Queries::PicksOurs>)->Name("NavMeshQueryRandom/Ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Run<&Queries::PicksDetour>)->Name("NavMeshQueryRandom/Detour")->Unit(benchmark::kMicrosecond);

} // namespace
