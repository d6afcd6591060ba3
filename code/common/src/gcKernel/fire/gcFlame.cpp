/*
 * Runs one visible flame made of the geoms its template lists, fading it in while active and out
 * while inactive. Create drops the earlier geoms and has CreateGeoms fill one slot per listed
 * geom; Update then moves the opacity and passes it to the fire particle systems among them. The
 * flame deletes its geoms in Destroy but only points to its template. Steam is made separately, at
 * most once per interval.
 */
#include "gcKernel/fire/gcFlame.h"

#include "gcKernel/fire/gcFlameTemplate.h"

#include "eRuntime/geom/eGeom.h"
#include "eRuntime/particle/eFireParticleSys.h"
#include "eRuntime/particle/eFireParticleSysSteam.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>

template class cReflected<gcFlame, cBase>;

// Opacity change per second: at 0.8 a full fade takes 1.25 seconds.
float gcFlame::sm_fFadeRate = 0.8f;

gcFlame::~gcFlame()
{
    Destroy();
}

gcFlame& gcFlame::operator=(const gcFlame& source)
{
    // On self-assignment Destroy would clear the very template and geoms that are to be copied.
    if (this == &source) {
        return *this;
    }
    Destroy();
    m_pTemplate = source.m_pTemplate;
    m_nMgrIdx = source.m_nMgrIdx;
    m_bIsActive = source.m_bIsActive;
    m_fOpacity = source.m_fOpacity;
    m_pPool = source.m_pPool;
    m_fSteamDelay = source.m_fSteamDelay;
    if (m_pTemplate != nullptr) {
        // A copy the pool has no room for shows less; its owner holds the original.
        const bool placed = source.m_geoms.GetSize() > 0 && source.m_geoms[0] != nullptr;
        // The geoms are built anew from the template, not cloned. They take the frame of the
        // source's first geom, or identity when that slot is empty.
        CreateGeoms(placed ? source.m_geoms[0]->GetLocalToWorld() : mOCS::Identity(), false);
    }
    return *this;
}

bool gcFlame::Create(const gcFlameTemplate* flameTemplate, const mOCS& frame, bool midLife, cMemPool* pool)
{
    Destroy();
    m_pTemplate = flameTemplate;
    m_pPool = pool;
    // A null template is valid: the flame has no geoms and creation counts as a success.
    return m_pTemplate == nullptr || CreateGeoms(frame, midLife);
}

bool gcFlame::CreateGeoms(const mOCS& frame, bool midLife)
{
    const gcFlameTemplate::GeomTemplates& geomTemplates = m_pTemplate->GetFireParticleSysTemplates();
    m_geoms.SetSize(geomTemplates.GetSize(), nullptr);
    // Turns false when the array did not reach its full size, a listed template gave no geom, or a
    // fire system lacks particle room. An empty template entry is no failure. The geoms that were
    // made stay in place even when the result is false.
    bool whole = m_geoms.GetSize() == geomTemplates.GetSize();
    for (int i = 0; i < m_geoms.GetSize(); ++i) {
        const eGeomTemplate* const geomTemplate = geomTemplates[i].Get();
        eGeomTemplate::CreateAndResetInstance(m_pPool, this, geomTemplate, &m_geoms[i]);
        if (m_geoms[i] == nullptr) {
            whole = whole && geomTemplate == nullptr;
            continue;
        }
        m_geoms[i]->SetLocalToWorld(frame);
        if (m_geoms[i]->IsA(eFireParticleSys::Type())) {
            eFireParticleSys& system = *static_cast<eFireParticleSys*>(m_geoms[i]);
            if (midLife) {
                system.InitializeMidLife(frame);
            }
            whole = whole && system.HasParticleRoom();
        }
    }
    // New systems must start at the flame's current opacity, or they would show at their own until
    // the next Update.
    ApplyOpacity();
    return whole;
}

void gcFlame::Destroy()
{
    for (int i = 0; i < m_geoms.GetSize(); ++i) {
        delete m_geoms[i];
    }
    m_geoms.Clear();
    // CreateGeoms dereferences the template, so callers have to set it again after Destroy.
    m_pTemplate = nullptr;
}

void gcFlame::Update(float seconds)
{
    if (!m_bIsActive) {
        // Clamped to the range 0 to 1. From 0.5, half a second at rate 0.8 leads to 0.1 when
        // inactive and to 0.9 when active.
        m_fOpacity = std::max(m_fOpacity - sm_fFadeRate * seconds, 0.0f);
    } else if (m_fOpacity < 1.0f) {
        m_fOpacity = std::min(m_fOpacity + sm_fFadeRate * seconds, 1.0f);
    }
    ApplyOpacity();
    // May run below zero, which SpawnSteam treats the same as zero.
    m_fSteamDelay -= seconds;
}

void gcFlame::SetOpactity(float opacity)
{
    m_fOpacity = opacity;
    ApplyOpacity();
}

void gcFlame::ApplyOpacity() const
{
    for (int i = 0; i < m_geoms.GetSize(); ++i) {
        if (m_geoms[i] != nullptr && m_geoms[i]->IsA(eFireParticleSys::Type())) {
            static_cast<eFireParticleSys*>(m_geoms[i])->SetOpacity(m_fOpacity);
        }
    }
}

// Returns a new steam geom at the first geom's frame, or null when it is too early or something
// needed is absent. The geom is not kept in m_geoms, so Destroy does not delete it and the caller
// has to take charge of it.
eGeom* gcFlame::SpawnSteam()
{
    if (m_fSteamDelay > 0.0f || m_pTemplate == nullptr || m_geoms.GetSize() == 0 || m_geoms[0] == nullptr ||
        !eFireParticleSysSteam::CanCreateInstance()) {
        return nullptr;
    }
    eGeom* steam = nullptr;
    eGeomTemplate::CreateAndResetInstance(m_pPool, this, m_pTemplate->GetSteamTemplate().Get(), &steam);
    if (steam == nullptr) {
        return nullptr;
    }
    steam->SetLocalToWorld(m_geoms[0]->GetLocalToWorld());
    // The delay restarts only after a success, so a failed attempt can be repeated on the next
    // call.
    m_fSteamDelay = kSteamInterval;
    return steam;
}

void gcFlame::SetLocalToWorld(const mOCS& frame)
{
    for (int i = 0; i < m_geoms.GetSize(); ++i) {
        if (m_geoms[i] != nullptr) {
            m_geoms[i]->SetLocalToWorld(frame);
        }
    }
}

float gcFlame::GetHeat() const
{
    return m_pTemplate != nullptr ? m_pTemplate->GetHeat() : 0.0f;
}

float gcFlame::GetRadius() const
{
    return m_pTemplate != nullptr ? m_pTemplate->GetRadius() : 0.0f;
}
