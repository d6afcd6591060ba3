/*
 * Casts a ray through the world and reports whether it hit, either through an installed walk or
 * through an eRayCastQuery that fills in the hit record.
 */
#include "eRuntime/collision/query/eRayCast.h"

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/query/eCollisionQuery.h"

#include <utility>

eRayCastWalk* eRayCastWalk::s_pWalk = nullptr;

// Returns the previous walk so that a caller can put it back later.
eRayCastWalk* eRayCastWalk::Install(eRayCastWalk* walk) { return std::exchange(s_pWalk, walk); }

eRayCast::eRayCast(unsigned int collisionMask, bool stopAtFirstHit)
    : eSweptTest(collisionMask)
    , m_bStopAtFirstHit(stopAtFirstHit)
{
}

eRayCast::eRayCast(const mVec3& start, const mVec3& end, unsigned int collisionMask, bool stopAtFirstHit)
    : eSweptTest(collisionMask)
    , ray(start, end)
    , m_bStopAtFirstHit(stopAtFirstHit)
{
}

bool eRayCast::Intersect(const eWorld* world, const eRoom* hintRoom)
{
    if (ray.length == 0.0f) {
        return false;
    }
    // An installed walk takes over completely, bypassing the ignore list setup and statistics
    // below.
    if (eRayCastWalk::s_pWalk != nullptr) {
        return eRayCastWalk::s_pWalk->Walk(*this, world, hintRoom);
    }
    const unsigned int flags = GetSoftFlag() | (m_bStopAtFirstHit ? eCollisionQuery::kQueryStopAtFirstHit : 0u);
    eRayCastQuery query(world, hintRoom, GetCollisionMask(), flags, &hit, ray);
    // The ignore entries must be in place before Traverse starts testing.
    AddIgnoreEntries(&query.GetIgnore());
    eCollision::IncrementStat(query.GetStatName());
    eCollision::AddRayCast(ray);
    query.Traverse();
    return query.GetResult();
}
