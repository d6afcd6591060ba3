#include "eRuntime/physics/ePhysics.h"

#include "eRuntime/physics/controller/eBipedController.h"
#include "eRuntime/physics/controller/eSimulatedController.h"
#include "eRuntime/physics/eCollisionPair.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cTimeValue.h"

#include <cmath>
#include <limits>
#include <new>

namespace {

// A pair lives in the broadphase's ordered set: the pair, then its parent, left and right links.
constexpr int64_t kPairNodeBytes = sizeof(eCollisionPair) + 3 * sizeof(void*);
constexpr int64_t kTreeNodeBytes = sizeof(eDynamicAABBTreeNode<eRigidBodyState>);
// A contact's accumulated impulse and its free-list link, padded to the 16 bytes it is aligned to.
constexpr int64_t kContactBytes = 16;
// The world itself, with room to align it to 16 bytes.
constexpr int64_t kWorldBytes = sizeof(ePhysics) + alignof(ePhysics);

bool IsSameContact(const mVec3& a, const mVec3& b)
{
    return std::fabs(a.x - b.x) <= ePhysics::kSameContactDistance && std::fabs(a.y - b.y) <= ePhysics::kSameContactDistance &&
           std::fabs(a.z - b.z) <= ePhysics::kSameContactDistance;
}

// Walks of a ring follow the previous links from the head: the head, then newest first.
template <class Member, class F>
void ForEachInRing(Member* head, F&& visit)
{
    Member* controller = head;
    while (controller != nullptr) {
        Member* const prev = controller->GetRingPrev() == head ? nullptr : controller->GetRingPrev();
        visit(controller);
        controller = prev;
    }
}

template <class Member>
void LinkBefore(Member** head, Member* controller)
{
    if (*head == nullptr) {
        controller->SetRingLinks(controller, controller);
        *head = controller;
        return;
    }
    Member* const last = (*head)->GetRingPrev();
    controller->SetRingLinks(last, *head);
    last->SetRingLinks(last->GetRingPrev(), controller);
    (*head)->SetRingLinks(controller, (*head)->GetRingNext());
}

template <class Member>
void Unlink(Member** head, Member* controller)
{
    Member* const prev = controller->GetRingPrev();
    Member* const next = controller->GetRingNext();
    if (next == controller) {
        *head = nullptr;
    } else {
        prev->SetRingLinks(prev->GetRingPrev(), next);
        next->SetRingLinks(prev, next->GetRingNext());
        if (*head == controller) {
            *head = next;
        }
    }
    controller->SetRingLinks(nullptr, nullptr);
}

} // namespace

ePhysics* ePhysics::s_pPhysics = nullptr;
uint16_t ePhysics::s_nPhysicsFrame = 0;

ePhysics::ePhysics()
{
    s_pPhysics = this;
}

ePhysics::~ePhysics()
{
    if (s_pPhysics == this) {
        s_pPhysics = nullptr;
    }
}

bool ePhysics::Initialize()
{
    if (s_pPhysics != nullptr) {
        return true;
    }
    if (GetPhysicsMemPoolSize() == 0) {
        cLogError_("ePhysics: no physics pool can be sized; physics is not started.");
        return false;
    }
    if (new (std::nothrow) ePhysics() == nullptr) {
        cLogError_("ePhysics: the physics world cannot be allocated.");
        return false;
    }
    return true;
}

void ePhysics::Uninitialize()
{
    delete s_pPhysics;
}

int ePhysics::GetPhysicsMemPoolSize()
{
    const eConfigBase* const config = eConfigBase::Get();
    if (config == nullptr) {
        cLogError_("ePhysics: no engine configuration to size the memory pool from.");
        return 0;
    }
    // The sizes come from the configuration file: computed wide so that no count overflows.
    const int64_t pairs = config->GetCollisionPairs();
    const int64_t nodes = config->GetCollisionTreeNodes();
    const int64_t contacts = config->GetMaxContacts();
    const int64_t bytes = pairs * kPairNodeBytes + nodes * kTreeNodeBytes + contacts * kContactBytes + kWorldBytes;
    if (pairs < 0 || nodes < 0 || contacts < 0 || bytes > std::numeric_limits<int>::max()) {
        cLogError_("ePhysics: %lld collision pairs, %lld tree nodes and %lld contacts give no pool size.",
            static_cast<long long>(pairs), static_cast<long long>(nodes), static_cast<long long>(contacts));
        return 0;
    }
    return static_cast<int>(bytes);
}

void ePhysics::SetTicksPerFrame(int ticks)
{
    m_nTicksPerFrame = ticks > 1 ? ticks : 1;
}

void ePhysics::SetSolveIterations(int iterations)
{
    m_nSolveIterations = iterations > 1 ? iterations : 1;
}

void ePhysics::SetUnembedIterations(int iterations)
{
    m_nUnembedIterations = iterations > 1 ? iterations : 1;
}

void ePhysics::AddToUpdateList(eSimulatedController* controller)
{
    if (controller->GetRingNext() != nullptr) {
        return; // linked twice, the rings would lose their ends
    }
    const bool sleeping = controller->IsSleeping();
    LinkBefore(sleeping ? &m_pSleeping : &m_pAwake, controller);
    controller->SetSleepState(sleeping);
}

void ePhysics::RemoveFromUpdateList(eSimulatedController* controller)
{
    if (controller->GetRingNext() == nullptr) {
        return;
    }
    Unlink(controller->GetSleepState() ? &m_pSleeping : &m_pAwake, controller);
}

void ePhysics::UpdateController(eSimulatedController* controller)
{
    if (controller->GetRingNext() != nullptr && controller->IsSleeping() != controller->GetSleepState()) {
        RemoveFromUpdateList(controller);
        AddToUpdateList(controller);
    }
}

void ePhysics::AddToUpdateList(eBipedController* biped)
{
    if (biped->GetRingNext() == nullptr) {
        LinkBefore(&m_pBipeds, biped);
    }
}

void ePhysics::RemoveFromUpdateList(eBipedController* biped)
{
    if (biped->GetRingNext() != nullptr) {
        Unlink(&m_pBipeds, biped);
    }
}

void ePhysics::AddExternalContact(eRigidBodyState* a, eRigidBodyState* b, const mVec3& position, const mVec3& normal)
{
    for (int i = 0; i < m_nExternalContacts; ++i) {
        if (IsSameContact(m_externalContacts[i].position, position)) {
            return;
        }
    }
    if (m_nExternalContacts == kMaxExternalContacts) {
        return;
    }
    m_externalContacts[m_nExternalContacts++] = {position, normal, a, b};
}

void ePhysics::InvalidateCacheEntries(eGeom* geom)
{
    ForEachInRing(m_pBipeds, [geom](eBipedController* biped) { biped->InvalidateCacheEntries(geom); });
}

bool ePhysics::HasWorkToStep() const
{
    return m_pAwake != nullptr || m_nExternalContacts > 0;
}

void ePhysics::ResetNumContacts(eSimulatedController* ring)
{
    ForEachInRing(ring, [](eSimulatedController* controller) { controller->RemoveContacts(); });
}

void ePhysics::AdvancePhysicsFrame()
{
    ++s_nPhysicsFrame;
    if (s_nPhysicsFrame == 0) {
        s_nPhysicsFrame = 1;
    }
}

void ePhysics::Update(const cTimeValue& frameTime)
{
    m_nExternalContacts = 0;
    ForEachInRing(m_pBipeds, [this, &frameTime](eBipedController* biped) { biped->Update(frameTime, m_fGravity); });
    if (!HasWorkToStep()) {
        return;
    }
    const float dt = frameTime.GetSeconds() / static_cast<float>(m_nTicksPerFrame);
    ResetNumContacts(m_pAwake);
    m_bUpdating = true;
    for (int tick = 0; tick < m_nTicksPerFrame; ++tick) {
        AdvancePhysicsFrame();
        Step(dt);
    }
    m_bUpdating = false;
}

void ePhysics::Step(float dt)
{
    // Biped contacts reach their pairs with the collision stage; until then they are spent here.
    m_nExternalContacts = 0;
    ForEachInRing(m_pAwake, [this, dt](eSimulatedController* controller) {
        controller->AddExternalForces(dt, m_fGravity);
        controller->IntegrateVelocity(dt);
    });
    ForEachInRing(m_pAwake, [dt](eSimulatedController* controller) {
        controller->ClearExternalForces();
        controller->IntegrateLocalToWorld(dt);
    });
}
