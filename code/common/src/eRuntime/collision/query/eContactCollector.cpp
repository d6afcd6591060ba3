#include "eRuntime/collision/query/eContactCollector.h"

eContactCollector::eContactCollector() : m_direction(0.0f, 0.0f, 0.0f), m_frame(mOCS::Identity()), m_counts {} {}

void eContactCollector::SetSweep(const mVec3& direction, float length)
{
    m_direction = direction;
    m_fLength = length;
}

void eContactCollector::ResetCounts()
{
    for (int32_t& count : m_counts) {
        count = 0;
    }
}

void eContactCollector::SetCallback(cCallback callback, void* userData)
{
    m_callback = callback;
    m_pUserData = userData;
}

void eContactCollector::Add(int /*list*/, const eContact& /*record*/, bool /*keepAll*/) {}

void eContactCollector::AddHit(int /*list*/, const mVec3& /*point*/, const mVec3& /*normal*/, float /*time*/,
                               const eGeom* /*geom*/, int /*collider*/, cBase* /*owner*/,
                               const eSurface* /*surface*/, uint32_t /*location*/, const mTriangle& /*triangle*/,
                               bool /*keepAll*/)
{
}

void eContactCollector::AddPoint(int /*list*/, const mVec3& /*point*/, const mVec3& /*normal*/, float /*depth*/,
                                 const eGeom* /*geom*/, int /*collider*/, cBase* /*owner*/,
                                 const eSurface* /*surface*/, bool /*keepAll*/)
{
}
