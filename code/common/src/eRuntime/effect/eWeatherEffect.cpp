/*
 * Simulates and draws one cube of particles that is repeated through space, so that a fixed number
 * of them surrounds the camera anywhere. Reset scatters them in a cube centred on zero whose edge
 * is the template's emitter size, and Update moves them all by one shared step and wraps them at
 * the faces. Cull queues the effect with its opacity, and Draw shifts each particle into the copy
 * of the cube ahead of the camera and writes a quad for it. Settings are read from the template at
 * each call, but the particle count only changes in Reset.
 */
#include "eRuntime/effect/eWeatherEffect.h"

#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cRandom.h"
#include "eRuntime/effect/eWeatherEffectTemplate.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/material/eWeatherEffectMtl.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mVec2.h"

#include <algorithm>
#include <cmath>

template class cReflected<eWeatherEffect, eGeom>;

namespace {

// The four further values the effect hands its material.
constexpr float kFogValues[4] = {0.0f, 0.01f, 9999.99f, 10000.0f};

// A particle that passed the depth test in Draw: its position is relative to the camera's cube,
// not to the world, and its alpha is the depth fade before the draw's opacity.
struct VisibleParticle {
    mVec3 position;
    float alpha;
};

// Alpha 1 between the two fades, rising over the near one and falling over the far one.
float DepthAlpha(const eWeatherEffectTemplate& weather, float depth)
{
    const float nearStart = weather.GetNearFadeStart();
    const float farStart = weather.GetFarFade() - weather.GetFarFadeDistance();
    // The near fade is tested first and so wins where the two overlap. With a start of 1 and a
    // distance of 4, a depth of 2 gives 0.25.
    if (depth < nearStart + weather.GetNearFadeDistance()) {
        return (depth - nearStart) / weather.GetNearFadeDistance();
    }
    if (depth > farStart) {
        return 1.0f - (depth - farStart) / weather.GetFarFadeDistance();
    }
    return 1.0f;
}

// The quad's side axis: the camera's right axis, stretched along the particles' motion
// relative to the camera once that motion is fast enough.
mVec3 BlurredSideAxis(const eWeatherEffectTemplate& weather, const eCamera& camera, const mVec3& emission)
{
    mVec3 side = camera.GetCameraToWorld().basis[0];
    if (!weather.GetEnableMotionBlur()) {
        return side;
    }
    mVec3 velocity;
    camera.GetVelocity(&velocity);
    // Taking the particles' own motion away from the camera's leaves the camera's velocity
    // relative to them. Only the emission counts here; the wind does not.
    velocity.AddScaled(emission, -weather.GetParticleVelocity() * eWeatherEffect::kFrameDisplacement);
    velocity.Scale(weather.GetCameraVelocityScale());
    float length = velocity.Length();
    // The cap comes before the test against the start velocity, so a maximum at or below the start
    // means no blur at all.
    if (length > weather.GetMaxVelocity()) {
        if (velocity.LengthSquared() != 0.0f) {
            velocity.Scale(weather.GetMaxVelocity() / length);
        }
        length = weather.GetMaxVelocity();
    }
    const float start = weather.GetStartBlurVelocity();
    const float transition = weather.GetTransitionVelocity();
    if (length > start) {
        // A transition at or below the start never gets here, which keeps the division away from
        // zero. With a start of 10 and a transition of 30, a length of 20 gives half the right
        // axis plus half the velocity.
        if (length < transition) {
            const float t = (length - start) / (transition - start);
            side.Scale(1.0f - t);
            side.AddScaled(velocity, t);
        } else {
            side = velocity;
        }
    }
    return side;
}

} // namespace

// Returns the axis that Draw treats as forward in a camera's basis. The weather system uses it for
// the wind too, so both read heading and pitch alike.
mVec3 eWeatherDirection(float heading, float pitch)
{
    mBasis basis;
    basis.SetHP(heading, pitch);
    return basis[1];
}

eWeatherEffect::eWeatherEffect(cBase* owner) : cReflected(owner) { SetVolume(kRadius); }

// Null stands for both a missing template and one of another type; the methods below test for it
// before they use the result.
const eWeatherEffectTemplate* eWeatherEffect::GetWeatherTemplate() const
{
    const eGeomTemplate* const geomTemplate = GetTemplate();
    return geomTemplate != nullptr && geomTemplate->IsA(eWeatherEffectTemplate::Type())
        ? static_cast<const eWeatherEffectTemplate*>(geomTemplate)
        : nullptr;
}

void eWeatherEffect::Reset(cMemPool* pool, bool full)
{
    if (full) {
        eGeom::Reset(pool, full);
    }
    const eWeatherEffectTemplate* const weather = GetWeatherTemplate();
    // A count set in code beyond the visible list is held to it, as a stored one is.
    const int count = weather != nullptr
        ? std::clamp(weather->GetMaxParticles(), 0, eWeatherEffectTemplate::kMaxParticles)
        : 0;
    // Emptying the list first drops the old positions, so a reset always scatters afresh.
    m_particles.Clear();
    m_particles.SetSize(count, mVec3::Zero());
    const float half = weather != nullptr ? weather->GetEmitterSize() * 0.5f : 0.0f;
    for (int i = 0; i < m_particles.GetSize(); ++i) {
        const float r1 = cRandUnit();
        const float r2 = cRandUnit();
        const float r3 = cRandUnit();
        // Maps a random value from 0 to 1 onto the cube: with a half edge of 10, 0.25 gives 5 and
        // 1 gives -10. The first value drawn goes to z and the last to x.
        m_particles[i] = mVec3((1.0f - 2.0f * r3) * half, (1.0f - 2.0f * r2) * half, (1.0f - 2.0f * r1) * half);
    }
    const eWeatherEffectMtl* const material = weather != nullptr ? weather->GetMaterial().Get() : nullptr;
    SetGeomCullFlags(material != nullptr ? material->GetGeometryCullFlags() : 0u);
}

void eWeatherEffect::Update(cTimeValue elapsed, const mVec3& windStep)
{
    const eWeatherEffectTemplate* const weather = GetWeatherTemplate();
    if (weather == nullptr) {
        return;
    }
    mVec3 step = eWeatherDirection(weather->GetEmissionHeading(), weather->GetEmissionPitch());
    step.Scale(elapsed.GetSeconds() * weather->GetParticleVelocity());
    const float influence = weather->GetWindInfluence();
    // One random value serves all particles of this update, so they drift together. An influence
    // of 2 with a tolerance of 50 and a random 0.5 gives 2 + 2 x 0.01 x 50 x 0.5 = 2.5.
    const float windFactor = influence + influence * 0.01f * weather->GetWindInfluenceTolerance() * cRandUnit();
    step.AddScaled(windStep, windFactor);
    const float edge = weather->GetEmitterSize();
    const float half = edge * 0.5f;
    for (int i = 0; i < m_particles.GetSize(); ++i) {
        mVec3& p = m_particles[i];
        p.Add(step);
        for (int k = 0; k < 3; ++k) {
            // Leaving by one face means entering by the opposite one: with an edge of 20, 10.5
            // becomes -9.5. A single edge is moved per update, which is enough while the step is
            // no longer than the edge.
            if (p[k] > half) {
                p[k] -= edge;
            }
            if (p[k] < -half) {
                p[k] += edge;
            }
        }
    }
}

void eWeatherEffect::Cull(unsigned int cullId, const eCamera& camera, const mFrustum& /*frustum*/, eCameraBins* bins,
                          unsigned int /*clipFlags*/, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
                          float opacity) const
{
    // The id is only taken while weather rendering is on, as the first test ends the condition
    // otherwise.
    if ((eCamera::GetRenderFlags() & eCamera::kRender_Weather) == 0 || !TakeCullId(cullId)) {
        return;
    }
    const eWeatherEffectTemplate* const weather = GetWeatherTemplate();
    // A pass that brings its own materials leaves the weather out.
    if (overrideCount != 0 || overrideMaterials != nullptr || weather == nullptr) {
        return;
    }
    const eWeatherEffectMtl* const material = weather->GetMaterial().Get();
    const float shownOpacity = camera.GetWeatherAlpha() * opacity;
    if (material == nullptr || shownOpacity == 0.0f) {
        return;
    }
    bins->AddDrawInfo(material, material->GetVertexShader(), material->GetGeometryCullFlags(), 0, &camera, this, 0,
        0.0f, shownOpacity, 1.0f, eColor(0xFFFFFFFFu));
}

// Folds a world coordinate into the cube centred on zero. The edge must not be zero, which Draw
// makes sure of before calling.
float eWeatherEffect::CellOffset(float coordinate, float edge)
{
    const float half = edge * 0.5f;
    float offset = std::fmod(coordinate + half, edge) - half;
    // fmod keeps the sign of its first argument, so negative results need one edge more. With an
    // edge of 10, 12 gives 2, and -8 gives -8 + 10 = 2 as well.
    if (coordinate + half < 0.0f) {
        offset += edge;
    }
    return offset;
}

// Every particle is drawn in the copy of the cube that lies in the box centred half the
// far fade ahead of the camera, so the same particles fill the view wherever it goes.
void eWeatherEffect::Draw(const eDrawInfo& drawInfo) const
{
    const eWeatherEffectTemplate* const weather = GetWeatherTemplate();
    const eWeatherEffectMtl* const material = weather != nullptr ? weather->GetMaterial().Get() : nullptr;
    const float edge = weather != nullptr ? weather->GetEmitterSize() : 0.0f;
    // Written as a negated comparison so that an edge that is not a number is refused along with
    // zero and negative ones.
    if (material == nullptr || !(edge > 0.0f)) {
        return;
    }
    const eCamera& camera = *drawInfo.camera;
    const mOCS& view = camera.GetCameraToWorld();
    const mVec3& forward = view.basis[1];
    const float half = edge * 0.5f;
    const float farFade = weather->GetFarFade();

    const mVec3 emission = eWeatherDirection(weather->GetEmissionHeading(), weather->GetEmissionPitch());
    mVec3 side = BlurredSideAxis(*weather, camera, emission);
    mVec3 up = view.basis[2];
    if (weather->GetEnableMotionBlur()) {
        // The blurred side no longer lies along the camera's right axis, so up is rebuilt at right
        // angles to it and to the view. A side along the view direction gives a zero vector, which
        // cannot be normalized.
        up.Cross(side, forward);
        if (up.LengthSquared() != 0.0f) {
            up.Normalize();
        }
    }

    mVec3 cell;
    for (int k = 0; k < 3; ++k) {
        cell[k] = CellOffset(view.origin[k], edge);
    }
    mVec3 boxCentre;
    boxCentre.AddScaled(cell, forward, farFade * 0.5f);
    const float referenceDepth = forward.Dot(cell);

    VisibleParticle visible[eWeatherEffectTemplate::kMaxParticles];
    int count = 0;
    for (int i = 0; i < m_particles.GetSize() && count < eWeatherEffectTemplate::kMaxParticles; ++i) {
        mVec3 p = m_particles[i];
        for (int k = 0; k < 3; ++k) {
            // One shift reaches the box as long as the far fade is no longer than the edge. With
            // an edge of 20 and a centre at 8 the box spans -2 to 18, so a particle at -5 moves to
            // 15.
            if (p[k] < boxCentre[k] - half) {
                p[k] += edge;
            } else if (p[k] > boxCentre[k] + half) {
                p[k] -= edge;
            }
        }
        // Depth is measured along the view direction from the camera, not as a straight distance.
        const float depth = forward.Dot(p) - referenceDepth;
        // Dropping these first keeps alpha within 0 to 1, and keeps DepthAlpha from dividing by a
        // fade distance of zero.
        if (depth < weather->GetNearFadeStart() || depth > farFade) {
            continue;
        }
        visible[count++] = {p, DepthAlpha(*weather, depth)};
    }
    if (count == 0) {
        return;
    }

    eDynamicVertChunk chunk;
    if (!chunk.BeginQuads(count, kRadius, mVec3::Zero())) {
        return;
    }
    const float size = weather->GetParticleSize() * 0.5f;
    mVec3 halfSide;
    halfSide.Scale(side, size);
    mVec3 halfUp;
    halfUp.Scale(up, size);
    for (int i = 0; i < count; ++i) {
        // The product is cut, not rounded: an alpha of 0.5 at full opacity gives 127.
        const eColor colour(cTruncateTo<uint8_t>(visible[i].alpha * drawInfo.opacity * 255.0f), 255, 255, 255);
        const mVec3& p = visible[i].position;
        mVec3 corner;
        // The corners run bottom left, bottom right, top left, top right, with the texture's v
        // growing downwards.
        corner.AddScaled(p, halfUp, -1.0f);
        corner.Sub(halfSide);
        chunk.SetQuad0(corner, colour, mVec2(0.0f, 1.0f));
        corner.Add(halfSide);
        corner.Add(halfSide);
        chunk.SetQuad1(corner, colour, mVec2(1.0f, 1.0f));
        corner.AddScaled(p, halfUp, 1.0f);
        corner.Sub(halfSide);
        chunk.SetQuad2(corner, colour, mVec2(0.0f, 0.0f));
        corner.Add(halfSide);
        corner.Add(halfSide);
        chunk.SetQuad3(corner, colour, mVec2(1.0f, 0.0f));
    }
    chunk.End(nullptr);
    mOCS frame = mOCS::Identity();
    mVec3 cellOrigin;
    // The quads are relative to the camera's cube, and this origin puts them back into the world.
    // It is a whole number of edges: a camera at 12 with an edge of 10 has a cell of 2 and an
    // origin of 10, so particles do not slide as the camera moves.
    cellOrigin.Sub(view.origin, cell);
    frame.origin = cellOrigin;
    material->ApplyDynamic(camera, frame, GetScale(), kFogValues[0], kFogValues[1], kFogValues[2], kFogValues[3]);
    chunk.Draw();
}
