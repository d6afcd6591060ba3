#include "eRuntime/editor/eRayHelper.h"

#include "mAlgebra/mBasis.h"

#include <new>

eRayHelper::eRayHelper() : m_ray(mVec3(0.0f), mVec3(0.0f, 1.0f, 0.0f), 1.0f), m_nEndColor(GetColor()) {}

eRayHelper::eRayHelper(const mRay& ray, unsigned int endColour, const mOCS& frame, unsigned int colour,
    unsigned int flags)
    : eGeomHelper(frame, colour, flags), m_ray(ray), m_nEndColor(endColour)
{
}

eGeomHelper* eRayHelper::Clone() const { return new (std::nothrow) eRayHelper(*this); }

// The shaft, then four lines from the tip back to the corners of a square a tenth of the
// length behind it, half as wide as it is deep.
void eRayHelper::DrawHelper(const eCamera& /*camera*/) const
{
    mVec3 tip;
    m_ray.GetEndPoint(&tip);
    const float head = m_ray.GetLimit() * 0.1f;
    mBasis frame;
    frame.SetDir(m_ray.direction);
    mVec3 back;
    back.AddScaled(tip, m_ray.direction, -head);
    mVec3 points[10] = {m_ray.origin, tip};
    const mVec3* const sides[2] = {&frame[0], &frame[2]};
    int next = 2;
    for (const mVec3* side : sides) {
        for (const float sign : {1.0f, -1.0f}) {
            points[next] = tip;
            points[next + 1].AddScaled(back, *side, sign * head * 0.5f);
            next += 2;
        }
    }
    uint32_t colours[10];
    for (uint32_t& colour : colours) {
        colour = m_nEndColor;
    }
    colours[0] = GetColor();
    DrawLines(points, colours, 5, kUnboundedRadius, mVec3(0.0f));
}
