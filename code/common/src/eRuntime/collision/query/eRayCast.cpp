#include "eRuntime/collision/query/eRayCast.h"

#include <utility>

eRayCastWalk* eRayCastWalk::s_pWalk = nullptr;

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
    if (ray.length == 0.0f || eRayCastWalk::s_pWalk == nullptr) {
        return false;
    }
    return eRayCastWalk::s_pWalk->Walk(*this, world, hintRoom);
}
