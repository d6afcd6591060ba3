/*
 * Keeps the running particle systems in a packed array, updating, culling and finally deleting
 * them. Each listed system knows its own slot, which lets it be removed without a search. While an
 * UnlistedScope is alive on a thread, systems added there stay out of the array and take the
 * scope's seed instead of the manager's next one.
 */
#include "eRuntime/particle/eFireParticleSysMgr.h"

#include "cFoundation/system/cLog.h"
#include "eRuntime/particle/eFireParticleSys.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/view/eCamera.h"

#include <algorithm>

eFireParticleSysMgr g_FireParticleSysMgr;

namespace {

constexpr unsigned int kDynamicLightPass = 0x10; // geometry cull flag of the dynamic-light pass

thread_local int t_nUnlistedDepth = 0; // UnlistedScopes alive on this thread
thread_local uint32_t t_nUnlistedSeed = 0; // the innermost one's seed

} // namespace

// Remembers the enclosing scope's seed so that scopes can nest: inside seeds 5 then 9 the inner
// one yields 9, and 5 is back once it ends. They must end in reverse order, on the thread that
// opened them.
eFireParticleSysMgr::UnlistedScope::UnlistedScope(uint32_t seed)
    : m_nOuterSeed(t_nUnlistedSeed)
{
    ++t_nUnlistedDepth;
    t_nUnlistedSeed = seed;
}

eFireParticleSysMgr::UnlistedScope::~UnlistedScope()
{
    --t_nUnlistedDepth;
    t_nUnlistedSeed = m_nOuterSeed;
}

bool eFireParticleSysMgr::UnlistedScope::IsActive() { return t_nUnlistedDepth > 0; }

uint32_t eFireParticleSysMgr::UnlistedScope::GetSeed() { return t_nUnlistedSeed; }

eFireParticleSysMgr::eFireParticleSysMgr()
    : m_memPool("Particles", 0, 0)
{
}

// Frees the previous pool memory first, so a repeated call replaces it. A negative size counts as
// 0, since the cast would otherwise make it huge. Failure is only logged.
void eFireParticleSysMgr::Create(int size)
{
    cMemAllocator* const allocator = m_memPool.GetAllocator();
    allocator->FreePoolMemory();
    if (!allocator->AllocPoolMemory(static_cast<unsigned int>(std::max(size, 0)), nullptr)) {
        cLogError_("eFireParticleSysMgr: no memory for the pool [%s] of %d bytes.", m_memPool.GetName(), size);
    }
}

bool eFireParticleSysMgr::HasRoom() const { return UnlistedScope::IsActive() || m_nCount < kMaxSystems; }

uint32_t eFireParticleSysMgr::TakeSystemSeed()
{
    // An unlisted system leaves the manager's sequence where it was, so the seeds of listed ones
    // do not shift.
    return UnlistedScope::IsActive() ? UnlistedScope::GetSeed() : m_seeds.Next();
}

void eFireParticleSysMgr::Add(eFireParticleSys* system)
{
    if (UnlistedScope::IsActive()) {
        return;
    }
    if (m_nCount == kMaxSystems) {
        cLogWarn_("eFireParticleSysMgr: all %d slots are taken; the system is not registered.", kMaxSystems);
        return;
    }
    m_pSystems[m_nCount] = system;
    system->SetMgrIdx(m_nCount);
    ++m_nCount;
}

void eFireParticleSysMgr::Remove(eFireParticleSys* system)
{
    const int index = system->GetMgrIdx();
    // A negative index marks a system that holds no slot.
    if (index < 0) {
        return;
    }
    eFireParticleSys* const last = m_pSystems[m_nCount - 1];
    // The last system fills the gap: removing slot 0 of three moves slot 2 there and leaves two.
    // If the system is itself the last, this writes it back to its own slot, which is why its
    // index is set to -1 only at the end.
    m_pSystems[index] = last;
    last->SetMgrIdx(index);
    --m_nCount;
    m_pSystems[m_nCount] = nullptr;
    system->SetMgrIdx(-1);
}

void eFireParticleSysMgr::Update(float seconds)
{
    for (int i = 0; i < m_nCount;) {
        eFireParticleSys* const system = m_pSystems[i];
        if (system->Update(seconds)) {
            ++i;
        } else {
            delete system; // the last system moves into slot i and is updated next
        }
    }
}

void eFireParticleSysMgr::Cull(unsigned int /*cullId*/, const eCamera& camera, const mFrustum& frustum,
                               eCameraBins* bins) const
{
    if ((bins->GetGeomCullFlags() & kDynamicLightPass) != 0 ||
        (eCamera::GetRenderFlags() & eCamera::kRender_ParticleSystem) == 0) {
        return;
    }
    for (int i = 0; i < m_nCount; ++i) {
        m_pSystems[i]->Cull(camera, frustum, bins);
    }
}

void eFireParticleSysMgr::OnMapEnded()
{
    while (m_nCount != 0) {
        // Relies on deletion lowering the count; going from the end means no other system has to
        // move.
        delete m_pSystems[m_nCount - 1];
    }
    // Restarting the sequence gives each map the same seeds in the same order.
    m_seeds = cRandomSequence(kSystemSeeds);
}
