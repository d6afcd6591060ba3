/*
 * Runs the rigid-body world, of which one instance is reachable through s_pPhysics. Initialize
 * creates the world and the contact impulse store, and Uninitialize removes both. Each frame,
 * Update runs the bipeds, then splits the frame into equal sub-steps. A sub-step collides the
 * pairs, applies motors, constraints and forces, solves the contacts, moves the controllers and
 * puts still islands to sleep. Controllers are linked into an awake or a sleeping ring, and only
 * the awake ring is integrated.
 */
#include "eRuntime/physics/ePhysics.h"

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/physics/controller/eBipedController.h"
#include "eRuntime/physics/controller/eSimulatedController.h"
#include "eRuntime/physics/controller/eSimulatedMotor.h"
#include "eRuntime/physics/eCollisionPair.h"
#include "eRuntime/physics/eConstraintSolver.h"
#include "eRuntime/physics/eContactImpulse.h"
#include "eRuntime/physics/eRigidBodyState.h"
#include "eRuntime/physics/eSimulatedState.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/object/cObject.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cTimeValue.h"

#include <cmath>
#include <limits>
#include <new>

namespace {

// A pair lives in the broadphase's ordered set: the pair, then the set's links.
constexpr int64_t kPairNodeBytes = sizeof(eCollisionPairSet::eNode);
constexpr int64_t kTreeNodeBytes = sizeof(eDynamicAABBTreeNode<eRigidBodyState>);
// A contact's accumulated impulse, its feature and its free-list link.
constexpr int64_t kContactBytes = sizeof(eContactImpulse);
// The world itself, with room to align it to 16 bytes.
constexpr int64_t kWorldBytes = sizeof(ePhysics) + alignof(ePhysics);

// The configuration answers for the physics pool's size through this sizer, so that it need
// not know physics.
const struct PoolSizerRegistration {
    PoolSizerRegistration() { eConfigBase::SetPhysicsMemPoolSizer(&ePhysics::GetPhysicsMemPoolSize); }
} s_poolSizerRegistration;

bool IsSameContact(const mVec3& a, const mVec3& b)
{
    // Compares each axis separately, so the region is a cube rather than a sphere. Points that
    // differ by the full kSameContactDistance on all three axes still match, though they lie about
    // 1.73 times that distance apart.
    return std::fabs(a.x - b.x) <= ePhysics::kSameContactDistance && std::fabs(a.y - b.y) <= ePhysics::kSameContactDistance &&
           std::fabs(a.z - b.z) <= ePhysics::kSameContactDistance;
}

// The rings link their members (controllers, motors) through the members' own ring links.
// Walks of a ring follow the previous links from the head: the head, then newest first.
template <class T, class F>
void ForEachInRing(T* head, F&& visit)
{
    T::Ring::ForEachBackward(head, visit);
}

// Walks of the broadphase's pair rings follow the next links from the head. Pairs linked
// during the walk go just before the head, so the walk reaches them too.
template <class F>
void ForEachPair(eCollisionPair* head, F&& visit)
{
    eCollisionPair::Ring::ForEach(head, visit);
}

template <class F>
void ForEachBody(eSimulatedController* controller, F&& visit)
{
    for (int i = 0; i < controller->GetNumSubObjects(); ++i) {
        // A state may have no body; it is skipped here, so visitors can use the pointer unchecked.
        if (eRigidBodyState* const body = controller->GetState(i)->GetBody()) {
            visit(body);
        }
    }
}

bool IsMarked(const eRigidBodyState* body)
{
    return (body->GetFlags() & eRigidBodyState::kIslandMark) != 0;
}

// The body an island search starts from at pair, null when neither body can start one.
eRigidBodyState* IslandSeed(const eCollisionPair& pair)
{
    eRigidBodyState* const a = pair.GetBodyA();
    // Body A is taken to exist in each pair, while body B may be null and is tested before use. A
    // is preferred when both could start a search.
    if (!IsMarked(a) && eRigidBodyState::IsSimulated(a)) {
        return a;
    }
    eRigidBodyState* const b = pair.GetBodyB();
    return b != nullptr && !IsMarked(b) && eRigidBodyState::IsSimulated(b) ? b : nullptr;
}

// "Max Contacts" of the engine configuration, or its default without one.
int ConfiguredMaxContacts()
{
    constexpr int kDefaultMaxContacts = 1000;
    const eConfigBase* const config = eConfigBase::Get();
    return config != nullptr ? config->GetMaxContacts() : kDefaultMaxContacts;
}

} // namespace

ePhysics* ePhysics::s_pPhysics = nullptr;
uint16_t ePhysics::s_nPhysicsFrame = 0;

ePhysics::ePhysics()
    : m_pSolverRecords(
          new (std::nothrow) eConstraintSolver(ConfiguredMaxContacts() * eConstraintSolver::kRecordsPerContact))
{
    // Registered before Initialize has checked the stores, so deleting a half-built world has to
    // undo it. The destructor does that.
    s_pPhysics = this;
}

ePhysics::~ePhysics()
{
    // Destroying a world that is not the registered one leaves the pointer alone.
    if (s_pPhysics == this) {
        s_pPhysics = nullptr;
    }
}

bool ePhysics::Initialize()
{
    // A repeated call succeeds and keeps the running world with its present sizes.
    if (s_pPhysics != nullptr) {
        return true;
    }
    if (GetPhysicsMemPoolSize() == 0) {
        cLogError_("ePhysics: no physics pool can be sized; physics is not started.");
        return false;
    }
    const ePhysics* const world = new (std::nothrow) ePhysics();
    if (world == nullptr || !world->HasStores()) {
        delete world; // its stores logged what they could not have
        cLogError_("ePhysics: the physics world cannot be allocated.");
        return false;
    }
    // The configuration cannot be null here: without one, GetPhysicsMemPoolSize would have
    // returned 0 above and ended the start.
    if (!eContactImpulseStore::Create(eConfigBase::Get()->GetMaxContacts())) {
        delete s_pPhysics; // the store logged why
        return false;
    }
    return true;
}

void ePhysics::Uninitialize()
{
    // The world first: its pairs give their contact records back to the store.
    delete s_pPhysics;
    eContactImpulseStore::Destroy();
}

bool ePhysics::HasStores() const
{
    // The order matters: the solver may be null after a failed allocation, so its pointer is
    // tested before its store is asked for.
    return m_broadphase.HasStores() && m_pSolverRecords != nullptr && m_pSolverRecords->HasStore();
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
    // Each count is tested for its sign, because a negative one could be hidden in the sum by the
    // other terms. The upper bound keeps the cast to int below exact.
    if (pairs < 0 || nodes < 0 || contacts < 0 || bytes > std::numeric_limits<int>::max()) {
        cLogError_("ePhysics: %lld collision pairs, %lld tree nodes and %lld contacts give no pool size.",
            static_cast<long long>(pairs), static_cast<long long>(nodes), static_cast<long long>(contacts));
        return 0;
    }
    return static_cast<int>(bytes);
}

void ePhysics::SetTicksPerFrame(int ticks)
{
    // At least 1, because Update divides the frame time by this count. Both 0 and -3 become 1.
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
    if (eSimulatedController::Ring::IsLinked(*controller)) {
        return; // in a ring already, with its sleep state
    }
    const bool sleeping = controller->IsSleeping();
    // The stored sleep state records which ring holds the controller. It must be set together with
    // the link, since RemoveFromUpdateList picks the ring by it.
    eSimulatedController::Ring::Append(sleeping ? m_pSleeping : m_pAwake, controller);
    controller->SetSleepState(sleeping);
}

void ePhysics::RemoveFromUpdateList(eSimulatedController* controller)
{
    // Uses the state recorded at insertion, not IsSleeping. When UpdateController calls this the
    // two differ, and the current answer would name the ring that does not hold the controller.
    eSimulatedController::Ring::Remove(controller->GetSleepState() ? m_pSleeping : m_pAwake, controller);
}

void ePhysics::UpdateController(eSimulatedController* controller)
{
    // Moves a linked controller only when its current sleep answer no longer matches its ring. One
    // that is in no ring is left out of both.
    if (eSimulatedController::Ring::IsLinked(*controller) && controller->IsSleeping() != controller->GetSleepState()) {
        RemoveFromUpdateList(controller);
        AddToUpdateList(controller);
    }
}

void ePhysics::AddToUpdateList(eBipedController* biped)
{
    eBipedController::Ring::Append(m_pBipeds, biped);
}

void ePhysics::RemoveFromUpdateList(eBipedController* biped)
{
    eBipedController::Ring::Remove(m_pBipeds, biped);
}

void ePhysics::AddMotor(eSimulatedMotor* motor)
{
    eSimulatedMotor::Ring::Append(m_pMotors, motor);
}

void ePhysics::RemoveMotor(eSimulatedMotor* motor)
{
    eSimulatedMotor::Ring::Remove(m_pMotors, motor);
}

void ePhysics::AddExternalContact(eRigidBodyState* a, eRigidBodyState* b, const mVec3& position, const mVec3& normal)
{
    for (int i = 0; i < m_nExternalContacts; ++i) {
        if (IsSameContact(m_externalContacts[i].position, position)) {
            return;
        }
    }
    // Contacts beyond the fixed capacity are dropped silently; the ones stored first are kept.
    if (m_nExternalContacts == kMaxExternalContacts) {
        return;
    }
    m_externalContacts[m_nExternalContacts++] = {position, normal, a, b};
}

void ePhysics::InvalidateCacheEntries(eGeom* geom)
{
    ForEachInRing(m_pBipeds, [geom](eBipedController* biped) { biped->InvalidateCacheEntries(geom); });
    m_broadphase.RemoveGeomPairs(geom);
}

bool ePhysics::HasWorkToStep() const
{
    // Sleeping controllers do not count as work, so a world where everything sleeps skips its
    // sub-steps. External contacts do count, which is why Update asks only after the bipeds have
    // run.
    return m_pAwake != nullptr || m_nExternalContacts > 0 || m_pMotors != nullptr || m_broadphase.GetFirstPair() != nullptr;
}

void ePhysics::ApplyMotorsAndConstraints(float dt)
{
    ForEachInRing(m_pMotors, [dt](eSimulatedMotor* motor) { motor->Apply(dt); });
    ForEachInRing(m_pAwake, [dt](eSimulatedController* controller) { controller->ApplyConstraints(dt); });
}

void ePhysics::ResetNumContacts(eSimulatedController* ring)
{
    ForEachInRing(ring, [](eSimulatedController* controller) { controller->RemoveContacts(); });
}

void ePhysics::AdvancePhysicsFrame()
{
    ++s_nPhysicsFrame;
    // The 16-bit counter wraps from 65535 to 0. Frame 0 is skipped, so the sub-step after 65535
    // runs as frame 1, the same number as the very first one.
    if (s_nPhysicsFrame == 0) {
        s_nPhysicsFrame = 1;
        // A pair untouched for the whole cycle (65535 sub-steps, asleep or apart) still holds
        // the stamp of a frame that comes round again: cleared, it is not taken for collided.
        if (s_pPhysics != nullptr) {
            const auto clear = [](eCollisionPair* pair) { pair->ClearFrameStamp(); };
            ForEachPair(s_pPhysics->m_broadphase.GetFirstPair(), clear);
            ForEachPair(s_pPhysics->m_broadphase.GetFirstSleepingPair(), clear);
        }
    }
}

void ePhysics::Update(const cTimeValue& frameTime)
{
    // Emptied before the bipeds run, so that the contacts reported during their update are still
    // there for the first sub-step.
    m_nExternalContacts = 0;
    ForEachInRing(m_pBipeds, [this, &frameTime](eBipedController* biped) { biped->Update(frameTime, m_fGravity); });
    if (HasWorkToStep()) {
        // The bipeds above get the whole frame time, the sub-steps an equal share of it. A frame
        // of 0.032 seconds with 4 ticks gives a dt of 0.008.
        const float dt = frameTime.GetSeconds() / static_cast<float>(m_nTicksPerFrame);
        ResetNumContacts(m_pAwake);
        m_bUpdating = true;
        for (int tick = 0; tick < m_nTicksPerFrame; ++tick) {
            AdvancePhysicsFrame();
            Step(dt);
        }
        m_bUpdating = false;
        ReduceSleepingCullVolumes();
    }
    ReportToCollisionStatistics();
}

void ePhysics::Step(float dt)
{
    eConstraintSolver& solver = *m_pSolverRecords;
    solver.Clear();
    m_pSolver = &solver;
    // Collision comes first because it fills the solver with this sub-step's contacts. Forces then
    // change the velocities, the solver works on the result, and only afterwards are the
    // controllers moved, so they move with solved velocities.
    CheckForCollision(&solver);
    ApplyExternalForcesAndIntegrateVelocity(dt);
    solver.WarmStart();
    solver.Solve(m_nSolveIterations);
    ForEachInRing(m_pAwake, [dt](eSimulatedController* controller) {
        // Forces are added anew in each sub-step; without this they would pile up from one
        // sub-step to the next.
        controller->ClearExternalForces();
        controller->IntegrateLocalToWorld(dt);
    });
    CheckForSleeping();
    m_pSolver = nullptr;
}

void ePhysics::CheckForCollision(eConstraintSolver* solver)
{
    ForEachPair(m_broadphase.GetFirstPair(), [solver](eCollisionPair* pair) {
        if (!pair->IsDisjoint()) {
            pair->Collide(s_nPhysicsFrame, solver);
        }
    });
    // Done after the walk, so a pair newly made for an external contact is not also sent through
    // Collide in this sub-step.
    AddExternalContacts(solver);
}

void ePhysics::AddExternalContacts(eConstraintSolver* solver)
{
    for (int i = 0; i < m_nExternalContacts; ++i) {
        const eExternalContact& contact = m_externalContacts[i];
        eCollisionPair* const pair = m_broadphase.AddDynamicPair(contact.bodyA, contact.bodyB);
        // The broadphase may give no pair for two bodies; that contact is skipped and the others
        // still go in.
        if (pair == nullptr) {
            continue;
        }
        // The biped reports the normal from itself; the pair pushes its body A along it.
        mVec3 normal = contact.normal;
        // The pair may hold the two bodies in either order. If its body A is the contact's bodyA,
        // a normal of (0, -1, 0) turns into (0, 1, 0). If the order is swapped, the normal is
        // passed on as it is.
        if (pair->GetBodyA() == contact.bodyA) {
            normal.Scale(-1.0f);
        }
        pair->AddExternalContact(contact.position, normal, solver);
        m_broadphase.UpdatePair(pair);
    }
    // The contacts serve one sub-step only: with several ticks per frame, the later ones find the
    // list empty.
    m_nExternalContacts = 0;
}

void ePhysics::ApplyExternalForcesAndIntegrateVelocity(float dt)
{
    ApplyMotorsAndConstraints(dt);
    ForEachInRing(m_pAwake, [this, dt](eSimulatedController* controller) {
        controller->AddExternalForces(dt, m_fGravity);
        controller->IntegrateVelocity(dt);
    });
}

void ePhysics::CheckForSleeping()
{
    // Islands are gathered over the whole ring first and put to sleep after it, so that no
    // pair leaves the ring while it is walked.
    eIsland sleepers;
    ForEachPair(m_broadphase.GetFirstPair(), [&sleepers](eCollisionPair* pair) {
        // Bodies marked by an earlier search cannot start another, so each island is built once
        // even though many of its pairs are met on this walk.
        eRigidBodyState* const seed = IslandSeed(*pair);
        if (seed == nullptr) {
            return;
        }
        eIsland island;
        BuildIslandForSleep(seed, &island);
        // One restless member keeps the whole island awake. The first member is null when all
        // those reached were asleep already. A rejected island keeps its next links, which are
        // overwritten when its states are gathered again.
        if (!island.allStill || island.first == nullptr) {
            return;
        }
        if (sleepers.last == nullptr) {
            sleepers.first = island.first;
        } else {
            // Joins the whole island to the end of the list: sleepers A, B followed by island C, D
            // become A, B, C, D.
            sleepers.last->SetNextInIsland(island.first);
        }
        sleepers.last = island.last;
    });
    for (eSimulatedState* state = sleepers.first; state != nullptr;) {
        // The next state is read first, because the link is cleared before Sleep is called.
        eSimulatedState* const next = state->GetNextInIsland();
        state->SetNextInIsland(nullptr);
        state->Sleep();
        state = next;
    }
    ClearIslandMarks();
}

void ePhysics::BuildIslandForSleep(eRigidBodyState* seed, eIsland* island)
{
    ReachForIsland(seed, island);
    // One next link per state serves both the pending stack and the finished list, so a state is
    // unlinked from the first before it joins the second. If A touches B and B touches C, a search
    // from A pops A and pushes B, pops B and pushes C, then pops C, giving the list A, B, C.
    while (island->pending != nullptr) {
        eSimulatedState* const state = island->pending;
        island->pending = state->GetNextInIsland();
        state->SetNextInIsland(nullptr);
        eRigidBodyState* const body = state->GetBody();
        if (!state->IsReadyForSleep()) {
            island->allStill = false;
        }
        // A sleeping body is not collected again, but its pairs are still followed, so it can
        // connect awake bodies on either side of it into one island.
        if ((body->GetFlags() & eRigidBodyState::kAsleep) == 0) {
            if (island->last == nullptr) {
                island->first = state;
            } else {
                island->last->SetNextInIsland(state);
            }
            island->last = state;
        }
        body->ForEachPair([body, island](eCollisionPair* pair) {
            if (pair->GetNumImpulses() == 0) {
                return; // apart in its last collision: no link of the island
            }
            eRigidBodyState* const other = pair->GetOtherBody(body);
            // The search does not pass through bodies that are not simulated. Two stacks resting
            // on the same such body stay separate islands and can fall asleep independently.
            if (eRigidBodyState::IsSimulated(other) && !IsMarked(other)) {
                ReachForIsland(other, island);
            }
        });
    }
}

void ePhysics::ReachForIsland(eRigidBodyState* body, eIsland* island)
{
    // Marked on being reached, not on being processed. A body touched by several members is
    // therefore pushed once, which also ends the search when contacts form a loop.
    body->SetFlagsOnOff(eRigidBodyState::kIslandMark, 0);
    eSimulatedState* const state = eSimulatedController::StateOf(body);
    if (state == nullptr) {
        // Its stillness cannot be told, so the bodies it touches stay awake.
        island->allStill = false;
        return;
    }
    state->SetNextInIsland(island->pending);
    island->pending = state;
}

void ePhysics::ClearIslandMarks()
{
    ForEachInRing(m_pAwake, [](eSimulatedController* controller) {
        ForEachBody(controller, [](eRigidBodyState* body) { body->SetFlagsOnOff(0, eRigidBodyState::kIslandMark); });
    });
}

void ePhysics::ReduceSleepingCullVolumes()
{
    int reduced = 0;
    ForEachInRing(m_pSleeping, [&reduced](eSimulatedController* controller) {
        ForEachBody(controller, [&reduced](eRigidBodyState* body) {
            constexpr unsigned int kSleepFlags = eRigidBodyState::kAsleep | eRigidBodyState::kExactBox;
            // Picks bodies that are asleep but still have the box fitted while awake, with its
            // margin and velocity stretch. Update refits a sleeping body's box exactly and sets
            // kExactBox, so the body is not picked again. The count is shared by the whole ring;
            // bodies beyond it wait for a later frame.
            if (reduced < kSleepingBoxesPerFrame && (body->GetFlags() & kSleepFlags) == eRigidBodyState::kAsleep) {
                body->Update();
                ++reduced;
            }
        });
    });
}

void ePhysics::ReportToCollisionStatistics() const
{
    const auto report = [](eSimulatedController* controller) {
        const cBase* const owner = controller->GetOwner();
        // The cast is made only after IsA confirms the type. Controllers with another owner, or
        // none, are still reported, with a null object.
        const cObject* const object = owner != nullptr && owner->IsA(cObject::Type()) ? static_cast<const cObject*>(owner) : nullptr;
        for (int i = 0; i < controller->GetNumSubObjects(); ++i) {
            const eSimulatedState* const state = controller->GetState(i);
            // Invalid states are passed over before their body is read.
            if (!state->IsValid()) {
                continue;
            }
            const eRigidBodyState* const body = state->GetBody();
            const eShape* const shape = body->GetShape();
            const bool awake = (body->GetFlags() & eRigidBodyState::kAsleep) == 0;
            eCollision::AddObject(object, awake, shape != nullptr ? cName(shape->GetType()->GetFriendlyName()) : cName(""),
                shape != nullptr ? shape->GetName() : cName(""), body->GetCollisionMask(), eCollision::eObjectType_Rigid);
        }
    };
    ForEachInRing(m_pAwake, report);
    ForEachInRing(m_pSleeping, report);
}
