/*
 * Holds what fire particle systems share: registration with the manager, submission for drawing,
 * copying from a prewarmed instance, and random variation of values. A system is known to
 * g_FireParticleSysMgr from its construction to its destruction. Its material comes from the
 * template; without a fire template or a material, Reset sets the cull flags to 0 and Cull submits
 * nothing.
 */
#include "eRuntime/particle/eFireParticleSys.h"

#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysTemplate.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eParticleSystemMtl.h"
#include "eRuntime/view/eCamera.h"

#include <algorithm>
#include <cmath>

template class cReflected<eFireParticleSys, eGeom>;

mVec3 eFireParticleSys::s_vCamPos {0.0f, 0.0f, 0.0f};
mVec3 eFireParticleSys::s_vCamForward {0.0f, 0.0f, 0.0f};

eFireParticleSys::eFireParticleSys(cBase* owner)
    : cReflected(owner)
    , m_random(g_FireParticleSysMgr.TakeSystemSeed())
{
    g_FireParticleSysMgr.Add(this);
}

eFireParticleSys::~eFireParticleSys()
{
    // The manager was handed this pointer in the constructor, so it has to be withdrawn before the
    // object is gone.
    g_FireParticleSysMgr.Remove(this);
}

// m_random is not copied, so the target carries on with its own random sequence.
eFireParticleSys& eFireParticleSys::operator=(const eFireParticleSys& source)
{
    eGeom::operator=(source);
    m_fOpacity = source.m_fOpacity;
    m_bEmitEnabled = source.m_bEmitEnabled;
    return *this;
}

void eFireParticleSys::Reset(cMemPool* pool, bool full)
{
    eGeom::Reset(pool, full);
    const eFireParticleSysTemplate* const fireTemplate = GetFireTemplate();
    const eGeomMtl* const material = fireTemplate != nullptr ? fireTemplate->GetMaterial().Get() : nullptr;
    SetGeomCullFlags(material != nullptr ? material->GetGeometryCullFlags() : 0u);
}

void eFireParticleSys::Cull(unsigned int /*cullId*/, const eCamera& camera, const mFrustum& frustum,
                            eCameraBins* bins, unsigned int /*clipFlags*/, int /*overrideCount*/,
                            const cHandleT<eMaterial>* /*overrideMaterials*/, float /*opacity*/) const
{
    Cull(camera, frustum, bins);
}

void eFireParticleSys::Cull(const eCamera& camera, const mFrustum& /*frustum*/, eCameraBins* bins) const
{
    // A local copy, because the distance fade below changes it through a pointer for this camera's
    // draw.
    float opacity = GetOpacity();
    if (opacity <= 0.0f) {
        return;
    }
    const eFireParticleSysTemplate* const fireTemplate = GetFireTemplate();
    const eGeomMtl* const material = fireTemplate != nullptr ? fireTemplate->GetMaterial().Get() : nullptr;
    if (material == nullptr) {
        return;
    }
    const mVec3& position = GetLocalToWorld().origin;
    // An orthographic view counts as distance 0, so its systems get the same fade input and the
    // same sorting depth wherever they stand.
    const float distance =
        camera.GetFrustum().IsOrtho() ? 0.0f : camera.GetCameraToWorld().origin.Distance(position);
    if (!fireTemplate->ApplyDistanceFade(distance, &opacity)) {
        return;
    }
    bins->AddDrawInfo(material, material->GetVertexShader(), material->GetGeometryCullFlags(),
        eDrawInfo::kSortByDepth, &camera, this, 0, distance, opacity, 1.0f, eColor(0xFFFFFFFFu));
}

// Takes over the state of the template's prewarmed instance. Without one nothing happens, and
// frame is not applied either.
void eFireParticleSys::InitializeMidLife(const mOCS& frame)
{
    const eFireParticleSysTemplate* const fireTemplate = GetFireTemplate();
    const eFireParticleSys* const prewarmed = fireTemplate != nullptr ? fireTemplate->GetInstance() : nullptr;
    if (prewarmed != nullptr) {
        Clone(*prewarmed, frame);
    }
}

// Takes opacity and the emit switch from source, but the placement from frame.
void eFireParticleSys::Clone(const eFireParticleSys& source, const mOCS& frame)
{
    m_fOpacity = source.m_fOpacity;
    m_bEmitEnabled = source.m_bEmitEnabled;
    SetLocalToWorld(frame);
}

// Null when there is no template or it is of another type; the IsA test is what makes the cast
// valid.
const eFireParticleSysTemplate* eFireParticleSys::GetFireTemplate() const
{
    const eGeomTemplate* const geomTemplate = GetTemplate();
    return geomTemplate != nullptr && geomTemplate->IsA(eFireParticleSysTemplate::Type())
        ? static_cast<const eFireParticleSysTemplate*>(geomTemplate)
        : nullptr;
}

// Brings an angle into [0, 360): 725 gives 5, and -90 gives 270. std::fmod keeps the sign of its
// input, hence the added turn for negative results.
float eFireParticleSys::WrapDegrees(float degrees)
{
    constexpr float kFullTurn = 360.0f;
    const float wrapped = std::fmod(degrees, kFullTurn);
    const float turned = wrapped < 0.0f ? wrapped + kFullTurn : wrapped;
    return turned < kFullTurn ? turned : 0.0f; // a tiny negative angle rounds up to a full turn
}

// A random offset inside a box centred on zero. For a size of 4, a draw of 0 gives 2 and a draw of
// 0.75 gives -1. The axes draw in the order x, y, z, which fixes how the sequence is used up.
mVec3 eFireParticleSys::DrawOffsetInBox(const mVec3& size) const
{
    mVec3 offset;
    for (int axis = 0; axis < 3; ++axis) {
        offset[axis] = (1.0f - 2.0f * m_random.NextUnit()) * (size[axis] * 0.5f);
    }
    return offset;
}

// Varies value by up to tolerancePercent either way: 10 with a tolerance of 20 lies between 8 and
// 12. Uses one random draw.
float eFireParticleSys::GetFloatWithTol(cRandomSequence& random, float value, float tolerancePercent)
{
    return value + (1.0f - 2.0f * random.NextUnit()) * (tolerancePercent * 0.01f) * value;
}

// For values that must not be negative. A tolerance above 100 can cross zero: 10 with 150 reaches
// down to -5, which becomes 0.
float eFireParticleSys::GetFloatWithTolClamp(cRandomSequence& random, float value, float tolerancePercent)
{
    return std::max(GetFloatWithTol(random, value, tolerancePercent), 0.0f);
}

// The same variation applied in seconds; a result below zero becomes a time of 0.
cTimeValue eFireParticleSys::GetTimeWithTol(cRandomSequence& random, cTimeValue time, float tolerancePercent)
{
    const float seconds = time.GetSeconds();
    const float varied = seconds + (1.0f - 2.0f * random.NextUnit()) * (tolerancePercent * 0.01f * seconds);
    return varied < 0.0f ? cTimeValue(0) : cTimeValue::FromSeconds(varied);
}
