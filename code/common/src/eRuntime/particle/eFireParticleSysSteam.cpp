/*
 * Simulates one puff of steam and draws it as a single quad that faces the camera, rises or sinks,
 * changes size and fades linearly over its life. Reset takes the settings from the template and
 * rolls the puff's offsets and texture quarter. Update then ages the puff, lifts its world frame
 * and resizes the stored quad, and its false return marks the end of the puff. Draw changes
 * nothing in the puff: it combines the stored local corners with the alpha from the last Update
 * and a frame facing the camera. Until the first Update the quad has no area and an alpha of 0.
 */
#include "eRuntime/particle/eFireParticleSysSteam.h"

#include "eRuntime/particle/eFireParticleSysSteamTemplate.h"
#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eParticleSystemMtl.h"
#include "eRuntime/view/eColor.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>

template class cReflected<eFireParticleSysSteam, eFireParticleSys>;

// Atomic, so that puffs made or destroyed on different threads are still counted correctly.
std::atomic<int32_t> eFireParticleSysSteam::s_nInstanceCount {0};

namespace {

// The texture holds 2 x 2 variants; a puff shows the quarter at (left, top).
constexpr float kQuarter = 0.5f;

// The puff's frame: x to the camera's right, y its horizontal forward direction, z up.
mOCS FacingFrame(const mVec3& origin)
{
    // Swapping x and y and negating one gives the horizontal right-hand side: forward (0, 1, 0)
    // yields right (1, 0, 0).
    const mVec3& forward = eFireParticleSys::s_vCamForward;
    return mOCS(origin, mBasis(mVec3(forward.y, -forward.x, 0.0f), forward, mVec3(0.0f, 0.0f, 1.0f)));
}

} // namespace

eFireParticleSysSteam::eFireParticleSysSteam(cBase* owner)
    : cReflected(owner)
{
    ++s_nInstanceCount;
}

eFireParticleSysSteam::~eFireParticleSysSteam() { --s_nInstanceCount; }

// Copies the running state as well as the settings, so the copy goes on from the same age. The
// instance count stays as it is, since no object is made here.
eFireParticleSysSteam& eFireParticleSysSteam::operator=(const eFireParticleSysSteam& source)
{
    eFireParticleSys::operator=(source);
    std::copy(source.m_quad, source.m_quad + 4, m_quad);
    m_fLifetime = source.m_fLifetime;
    m_fInvLifetime = source.m_fInvLifetime;
    m_fEndSize = source.m_fEndSize;
    m_fStartSize = source.m_fStartSize;
    m_fSpeed = source.m_fSpeed;
    m_fAge = source.m_fAge;
    m_fAlpha = source.m_fAlpha;
    m_fSideOffset = source.m_fSideOffset;
    return *this;
}

void eFireParticleSysSteam::Reset(cMemPool* pool, bool full)
{
    eFireParticleSys::Reset(pool, full);
    const eFireParticleSysSteamTemplate* const steamTemplate = GetSteamTemplate();
    if (steamTemplate == nullptr) {
        m_fLifetime = 0.0f; // nothing to show: the first update ends the puff
        return;
    }
    m_fLifetime = steamTemplate->GetParticleLifetime();
    // A lifetime of 0 does no harm here, because Update ends the puff before it uses the inverse.
    m_fInvLifetime = 1.0f / m_fLifetime;
    m_fEndSize = steamTemplate->GetSizeEnd();
    m_fStartSize = steamTemplate->GetSizeStart();
    m_fSpeed = steamTemplate->GetSpeed();
    m_fAge = 0.0f;
    m_fAlpha = 0.0f;

    const mVec3& emitterSize = steamTemplate->GetEmitterSize();
    // Maps the roll to a signed share of the emitter size, which thus acts as a half extent: a
    // roll of 0.25 with x = 2 gives an offset of 1.
    m_fSideOffset = (1.0f - 2.0f * Random().NextUnit()) * emitterSize.x;
    const float depthOffset = (1.0f - 2.0f * Random().NextUnit()) * emitterSize.y;
    const float left = Random().NextUnit() < 0.5f ? 0.0f : kQuarter;
    const float top = Random().NextUnit() < 0.5f ? 0.0f : kQuarter;
    // Corner order is bottom left, bottom right, top left, top right, with v growing downwards.
    // Update relies on this order when it moves the corners.
    const mVec2 uvs[4] = {mVec2(left, top + kQuarter), mVec2(left + kQuarter, top + kQuarter), mVec2(left, top),
        mVec2(left + kQuarter, top)};
    for (int i = 0; i < 4; ++i) {
        m_quad[i] = eVertexPCT {mVec3(m_fSideOffset, depthOffset, 0.0f), 0xFFFFFFFFu, uvs[i], 0u};
    }
}

bool eFireParticleSysSteam::Update(float seconds)
{
    m_fAge += seconds;
    if (!(m_fAge < m_fLifetime)) { // a lifetime that is not a number ends the puff too
        return false;
    }
    const float f = m_fAge * m_fInvLifetime;
    // Half the interpolated size: from 1 to 3 at f = 0.5 the side is 2, so each corner lies 1 from
    // the centre.
    const float half = (m_fStartSize + (m_fEndSize - m_fStartSize) * f) * 0.5f;
    m_fAlpha = 1.0f - f;

    mOCS frame = GetLocalToWorld();
    frame.origin.z += m_fSpeed * seconds;
    SetLocalToWorld(frame);

    // Odd corners lie right and the first two lie at the bottom. The y set by Reset stays, as the
    // quad has no depth.
    for (int i = 0; i < 4; ++i) {
        m_quad[i].position.x = m_fSideOffset + (i % 2 == 0 ? -half : half);
        m_quad[i].position.z = i < 2 ? -half : half;
    }
    return true;
}

void eFireParticleSysSteam::Draw(const eDrawInfo& drawInfo) const
{
    const eMaterial* const material = drawInfo.material;
    // The type check must come before the cast to eParticleSystemMtl further down.
    if (material == nullptr || !material->IsA(eParticleSystemMtl::Type()) || drawInfo.camera == nullptr) {
        return;
    }
    const auto alpha = static_cast<uint8_t>(m_fAlpha * drawInfo.opacity * 255.0f);
    const uint32_t colour = eColor(alpha, 255, 255, 255);
    eDynamicVertChunk chunk;
    if (!chunk.BeginQuads(1, -1.0f, mVec3(0.0f, 0.0f, 0.0f))) {
        return;
    }
    for (const eVertexPCT& vertex : m_quad) {
        // The colour computed for this draw is used, not the one stored in the vertex, so the
        // owner's opacity takes effect at once.
        chunk.SetNext(vertex.position, colour, vertex.uv);
    }
    chunk.End(nullptr);
    // The corners are relative to the puff, so this frame supplies both its world origin and the
    // turn towards the camera.
    static_cast<const eParticleSystemMtl*>(material)->ApplyDynamic(
        *drawInfo.camera, FacingFrame(GetLocalToWorld().origin), GetScale(), 1.0f);
    chunk.Draw();
}

// Deliberately empty body: cloning leaves this puff's state untouched, and the base version is not
// called either.
void eFireParticleSysSteam::Clone(const eFireParticleSys& /*source*/, const mOCS& /*frame*/) {}

const eFireParticleSysSteamTemplate* eFireParticleSysSteam::GetSteamTemplate() const
{
    const eGeomTemplate* const geomTemplate = GetTemplate();
    return geomTemplate != nullptr && geomTemplate->IsA(eFireParticleSysSteamTemplate::Type())
        ? static_cast<const eFireParticleSysSteamTemplate*>(geomTemplate)
        : nullptr;
}
