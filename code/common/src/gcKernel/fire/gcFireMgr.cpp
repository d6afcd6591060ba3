/*
 * Runs the fire system: it owns two memory pools, a sweep-and-prune structure, the scorch manager
 * and one container manager for each kind of fire, and passes calls on to them. Create builds
 * these parts and must come first; until then, or where a part found no room, calls for it do
 * nothing or return zero. Heat and water are applied at once or wait in a queue that Update counts
 * down before it gives the managers their frame. Map events, requests and the frame's work run
 * under m_lock.
 */
#include "gcKernel/fire/gcFireMgr.h"

#include "gcKernel/fire/gcFireContDynamicObjMgr.h"
#include "gcKernel/fire/gcFireContExplodeableMgr.h"
#include "gcKernel/fire/gcFireContFirePathMgr.h"
#include "gcKernel/fire/gcFireContFireSpreader.h"
#include "gcKernel/fire/gcFireContFireSpreaderMgr.h"
#include "gcKernel/fire/gcFireContGasJetMgr.h"
#include "gcKernel/fire/gcFireContHumanMgr.h"
#include "gcKernel/fire/gcFireContSurface.h"
#include "gcKernel/fire/gcFireContSurfaceMgr.h"
#include "gcKernel/fire/gcFireDetector.h"
#include "gcKernel/fire/gcStaticScorchMgr.h"
#include "gcKernel/fire/gcSweepAndPrune.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/editor/eSphereHelper.h"
#include "eRuntime/particle/eFireParticleSys.h"
#include "eRuntime/effect/eParticleSystem.h"
#include "eRuntime/sound/eLumoSoundMgr.h"

#include "cFoundation/system/cLog.h"
#include "mAlgebra/mFrustum.h"
#include "mAlgebra/mOCS.h"

#include <cmath>
#include <new>

// The one manager that the detectors register with. Its constructor makes no parts; that is left
// to Create.
gcFireMgr g_FireMgr;

namespace {

constexpr unsigned int kWaterColour = 0xFF0000FFu;
// Given to the allocator together with the line number as the origin of an allocation.
constexpr const char* kSourceFile = "code/common/src/gcKernel/gcFireMgr";

// The camera of viewport 0; null without one.
const eCamera* ViewCamera()
{
    // Looked up anew at each call, as the viewport may be missing; the callers then do without a
    // camera.
    const gcViewport* const viewport = gcViewport::Get(0);
    return viewport != nullptr ? &viewport->GetCamera().GetEngineCamera() : nullptr;
}

void DrawSphere(const mVec3& centre, float radius, unsigned int colour)
{
    // Without a camera there is nothing to cull against, and the sphere is left out.
    if (const eCamera* const camera = ViewCamera()) {
        eSphereHelper(centre, radius, colour, 0).Cull(*camera);
    }
}

// An object of T made in pool with the arguments; null (logged) without room.
template <class T, class... Args>
T* MakeIn(cMemPool& pool, int line, Args&&... args)
{
    // Memory comes from the pool and not from the heap, so the object must be destroyed with
    // Unmake; a plain delete would not match it.
    void* const memory = pool.GetAllocator()->Malloc(sizeof(T), int(alignof(T)), kSourceFile, line);
    if (memory == nullptr) {
        cLogError_("gcFireMgr: [%s] has no room for the fire system's parts.", pool.GetName());
        return nullptr;
    }
    return new (memory) T(std::forward<Args>(args)...);
}

// Destroys an object MakeIn made and gives its memory back.
template <class T>
void Unmake(T*& object)
{
    if (object != nullptr) {
        // For the managers T is the base class gcFireContMgr, so the destructor has to be virtual
        // for the derived part to be destroyed too.
        object->~T();
        // The pool is found from the address, so the caller need not know which of the two pools
        // the part came from. Clearing the pointer afterwards makes a second call harmless.
        cMemPool::GetPoolFromPtr(object)->GetAllocator()->Free(object);
        object = nullptr;
    }
}

} // namespace

gcFireMgr::gcFireMgr() = default;

// The node pools' records go before the pools, which then end empty.
gcFireMgr::~gcFireMgr()
{
    // The reverse of Create, which sets up the node pools first and the parts after them.
    DestroyParts();
    gcFireContSurface::ReleaseNodePool();
    gcFireContFireSpreader::ReleaseStaticPool();
}

// The managers and the scorch manager were given a pointer to the sweep-and-prune object, so it
// goes last.
void gcFireMgr::DestroyParts()
{
    for (gcFireContMgr*& manager : m_pManagers) {
        Unmake(manager);
    }
    Unmake(m_pScorchMgr);
    Unmake(m_pSweepAndPrune);
}

// ---- Life cycle ----

void gcFireMgr::CreatePool(cDynamicMemPool& pool, unsigned int size)
{
    cMemAllocator& allocator = *pool.GetAllocator();
    // Memory from an earlier attempt is given back first, so that Create can run again after a
    // failure without keeping the old block.
    allocator.FreePoolMemory();
    if (!allocator.AllocPoolMemory(size, nullptr)) {
        cLogError_("gcFireMgr: no memory for the pool [%s] of [%u] bytes.", pool.GetName(), size);
    }
}

// A part that finds no room stays null, and everything that asks for it finds none: the
// fire system then runs without that kind.
void gcFireMgr::Create()
{
    // This part marks the system as created. It is the first one made, so if it found no room a
    // later call starts over, and if it exists a later call leaves everything as it is.
    if (m_pSweepAndPrune != nullptr) {
        return;
    }
    const cAutoLock lock(m_lock);
    const gcConfig* const config = gcConfig::Get();
    // Without a configuration a size of 0 is asked for.
    CreatePool(m_fire1, config != nullptr ? config->GetFire1() : 0);
    CreatePool(m_fire2, config != nullptr ? config->GetFire2() : 0);
    // Both node pools draw on the second pool, so its memory has to be allocated by now.
    gcFireContSurface::CreateNodePool(&m_fire2);
    gcFireContFireSpreader::CreateStaticPool(&m_fire2);
    // Made before the managers, since they receive the pointer in their constructors.
    m_pSweepAndPrune = MakeIn<gcSweepAndPrune>(m_fire1, __LINE__, kMaxObjects, kMaxPairEntries, &m_fire1);
    if (m_pSweepAndPrune == nullptr) {
        return;
    }
    m_pScorchMgr = MakeIn<gcStaticScorchMgr>(m_fire2, __LINE__, &m_fire2, m_pSweepAndPrune);
    // The slot is the kind's number. GetManager and the detector registration rely on that, so a
    // manager must stand under its own kind.
    m_pManagers[gcFireCont::kDynamicObject] =
        MakeIn<gcFireContDynamicObjMgr>(m_fire2, __LINE__, &m_fire2, m_pSweepAndPrune);
    m_pManagers[gcFireCont::kExplodeable] =
        MakeIn<gcFireContExplodeableMgr>(m_fire2, __LINE__, &m_fire2, m_pSweepAndPrune);
    m_pManagers[gcFireCont::kFirePath] = MakeIn<gcFireContFirePathMgr>(m_fire2, __LINE__, &m_fire2, m_pSweepAndPrune);
    m_pManagers[gcFireCont::kFireSpreader] =
        MakeIn<gcFireContFireSpreaderMgr>(m_fire2, __LINE__, &m_fire2, m_pSweepAndPrune);
    m_pManagers[gcFireCont::kGasJet] = MakeIn<gcFireContGasJetMgr>(m_fire2, __LINE__, &m_fire2, m_pSweepAndPrune);
    m_pManagers[gcFireCont::kHuman] = MakeIn<gcFireContHumanMgr>(m_fire2, __LINE__, &m_fire2, m_pSweepAndPrune);
    // The surface manager lives in the first pool beside the sweep-and-prune object; the other
    // managers share the second.
    m_pManagers[gcFireCont::kSurface] = MakeIn<gcFireContSurfaceMgr>(m_fire1, __LINE__, &m_fire1, m_pSweepAndPrune);
}

void gcFireMgr::OnMapStarted(const eWorld* world, int mapIndex)
{
    const cAutoLock lock(m_lock);
    m_nExtinguishedCount = 0;
    // The surfaces get the world before the managers' own start below, so that it is already set
    // when OnMapStarted reaches them.
    if (gcFireContSurfaceMgr* const surfaces = GetSurfaceMgr()) {
        surfaces->SetWorld(world);
    }
    if (m_pScorchMgr != nullptr) {
        m_pScorchMgr->OnMapStarted(world, mapIndex);
    }
    for (gcFireContMgr* const manager : m_pManagers) {
        if (manager != nullptr) {
            manager->OnMapStarted();
        }
    }
    // Comes after the managers have started, so that the pairs are pruned from the state they
    // leave behind.
    if (m_pSweepAndPrune != nullptr) {
        m_pSweepAndPrune->PruneSurfacePairs();
    }
}

void gcFireMgr::OnMapEnded()
{
    const cAutoLock lock(m_lock);
    for (gcFireContMgr* const manager : m_pManagers) {
        if (manager != nullptr) {
            manager->OnMapEnded();
        }
    }
    if (m_pScorchMgr != nullptr) {
        m_pScorchMgr->OnMapEnded();
    }
}

// Does one frame in a fixed order: due requests, camera values for the particle systems, the
// managers, then debug drawing.
void gcFireMgr::Update(cTimeValue frameTime)
{
    const float seconds = frameTime.GetSeconds();
    // Both times are handed on. At a time scale of 0.5, a frame of 0.1 seconds gives 0.1 and 0.05.
    const float scaledSeconds = m_fTimeScale * seconds;
    const eCamera* const camera = ViewCamera();
    // Without a camera the managers still get their frame, with an identity view and a default
    // frustum.
    const mOCS view = camera != nullptr ? camera->GetCameraToWorld() : mOCS::Identity();
    const mFrustum frustum = camera != nullptr ? camera->GetFrustum() : mFrustum();
    const cAutoLock lock(m_lock);
    // Request delays run on unscaled time. Due heat and water are applied before the managers'
    // frame, so they count in this frame and not in the next.
    UpdateRequests(seconds);
    eFireParticleSys::s_vCamPos = view.origin;
    eParticleSystem::s_vCamPos = view.origin;
    // The second basis vector is flattened to the ground plane and brought back to length 1: (3,
    // 4, 2) becomes (3, 4, 0) with length 5, then (0.6, 0.8, 0).
    mVec3 forward = view.basis[1];
    forward.z = 0.0f;
    const float length = std::sqrt(forward.Dot(forward));
    // A view straight up or down has no horizontal part; the vector then stays zero instead of
    // being divided by zero.
    if (length > 0.0f) {
        forward.Scale(1.0f / length);
    }
    eFireParticleSys::s_vCamForward = forward;
    for (gcFireContMgr* const manager : m_pManagers) {
        if (manager != nullptr) {
            manager->Frame(seconds, scaledSeconds, view, frustum);
        }
    }
    // A separate pass, so that drawing shows the state after all managers have had their frame.
    if (camera != nullptr) {
        for (const gcFireContMgr* const manager : m_pManagers) {
            if (manager != nullptr) {
                manager->DrawDebug(*camera);
            }
        }
        if (m_bDebugDrawScorch && m_pScorchMgr != nullptr) {
            m_pScorchMgr->DrawDebug(*camera);
        }
    }
}

// Walked from the last to the first, so that a due request's place can take the last one;
// requests queued meanwhile wait for the next update. A request keeps its kind, so that a
// heat of 0 or less stays heat.
void gcFireMgr::UpdateRequests(float seconds)
{
    for (int i = m_nRequestCount - 1; i >= 0; --i) {
        sRequest& request = m_requests[i];
        request.delay -= seconds;
        // A delay that reaches exactly 0 is due.
        if (request.delay > 0.0f) {
            continue;
        }
        // Copied, because the reference points at the slot that is overwritten next.
        const sRequest due = request;
        if (i != m_nRequestCount - 1) {
            // The moved request has had its delay reduced already, as the walk comes from the end.
            // With 3 requests and number 1 due, number 2 moves to slot 1 and the walk goes on at
            // 0.
            request = m_requests[m_nRequestCount - 1];
        }
        // Lowered before the request is applied, so that anything queued by the call below goes
        // behind the remaining requests.
        --m_nRequestCount;
        if (due.water) {
            ApplyWaterNow(due.amount, due.centre, due.radius);
        } else {
            ApplyHeatNow(due.amount, due.centre, due.radius);
        }
    }
}

// ---- Requests ----

bool gcFireMgr::Queue(const sRequest& request)
{
    // False tells the caller to apply the request itself. A request without delay takes this way,
    // and so does one that finds the queue full: it acts early and is not lost.
    if (request.delay <= 0.0f || m_nRequestCount >= kMaxRequests) {
        return false;
    }
    m_requests[m_nRequestCount++] = request;
    return true;
}

void gcFireMgr::ApplyHeat(float amount, const mVec3& centre, float radius, float delay)
{
    const cAutoLock lock(m_lock);
    // The last value marks the request as heat or water; the sign of the amount says nothing about
    // it.
    if (!Queue({centre, amount, radius, delay, false})) {
        ApplyHeatNow(amount, centre, radius);
    }
}

void gcFireMgr::ApplyWater(float amount, const mVec3& centre, float radius, float delay)
{
    const cAutoLock lock(m_lock);
    if (!Queue({centre, amount, radius, delay, true})) {
        ApplyWaterNow(amount, centre, radius);
    }
}

void gcFireMgr::ApplyHeatNow(float amount, const mVec3& centre, float radius)
{
    for (gcFireContMgr* const manager : m_pManagers) {
        if (manager != nullptr) {
            manager->ApplyHeat(amount, centre, radius);
        }
    }
    // Heat also reaches the scorch manager; water goes to the container managers only.
    if (m_pScorchMgr != nullptr) {
        m_pScorchMgr->ApplyHeat(amount, centre, radius);
    }
    if (m_bDebugDrawHeat) {
        DrawSphere(centre, radius, gcFireCont::kHeatColour);
    }
}

void gcFireMgr::ApplyWaterNow(float amount, const mVec3& centre, float radius)
{
    for (gcFireContMgr* const manager : m_pManagers) {
        if (manager != nullptr) {
            manager->ApplyWater(amount, centre, radius);
        }
    }
    if (m_bDebugDrawHeat) {
        DrawSphere(centre, radius, kWaterColour);
    }
}

// The four numbers are passed on untouched, their meaning being up to the manager of the kind. An
// unknown kind is ignored.
void gcFireMgr::Ignite(int kind, const gcFireVolume* volume, int a, int b, int c, int d)
{
    const cAutoLock lock(m_lock);
    if (gcFireContMgr* const manager = GetManager(kind)) {
        manager->Ignite(volume, a, b, c, d);
    }
}

void gcFireMgr::Extinguish(int kind, const gcFireVolume* volume)
{
    const cAutoLock lock(m_lock);
    if (gcFireContMgr* const manager = GetManager(kind)) {
        manager->Extinguish(volume);
    }
}

void gcFireMgr::DisableSurfaces(const gcFireVolume* volume, bool enable)
{
    const cAutoLock lock(m_lock);
    if (gcFireContSurfaceMgr* const surfaces = GetSurfaceMgr()) {
        // The flag goes on unchanged to EnableSurfaces, so it is the flag and not this method's
        // name that decides.
        surfaces->EnableSurfaces(volume, enable);
    }
}

void gcFireMgr::RegisterSurfaces(const cArray<cHandleT<gcFireContSurfaceTemplate>>& templates)
{
    const cAutoLock lock(m_lock);
    if (gcFireContSurfaceMgr* const surfaces = GetSurfaceMgr()) {
        surfaces->RegisterSurfaces(templates);
    }
}

gcFireContSurfaceMgr* gcFireMgr::GetSurfaceMgr() const
{
    // The cast holds because Create puts nothing but a gcFireContSurfaceMgr into this slot. A null
    // entry stays null, so callers must test the result.
    return static_cast<gcFireContSurfaceMgr*>(m_pManagers[gcFireCont::kSurface]);
}

void gcFireMgr::RegisterNoScorch(gcFireVolume* volume)
{
    if (m_pScorchMgr != nullptr) {
        m_pScorchMgr->RegisterNoScorch(volume);
    }
}

bool gcFireMgr::BuildScorchData()
{
    const cAutoLock lock(m_lock);
    // False also when there is no scorch manager.
    return m_pScorchMgr != nullptr && m_pScorchMgr->BuildScorchData();
}

void gcFireMgr::OnObjectMoved(gcFireCont* container)
{
    const cAutoLock lock(m_lock);
    // A negative index means that the container has no entry in the sweep-and-prune structure, so
    // there is no box to update.
    if (m_pSweepAndPrune != nullptr && container->GetSweepAndPruneIdx() >= 0) {
        m_pSweepAndPrune->UpdateObject(container->GetSweepAndPruneIdx(), container->GetAABBox());
    }
}

namespace {

// The kinds a detector registration selects, in kind order; the fire spreaders never.
struct sKinds {
    bool selected[gcFireCont::kNumTypes];
};

sKinds SelectKinds(bool dynamicObj, bool explodeable, bool firePath, bool gasJet, bool human, bool surface)
{
    // The fixed false fills the place of the fire spreaders. Without it gas jet, human and surface
    // would each select the kind before their own.
    return {{dynamicObj, explodeable, firePath, false, gasJet, human, surface}};
}

} // namespace

void gcFireMgr::AddFireDetector(gcFireDetector* detector, bool dynamicObj, bool explodeable, bool firePath,
                                bool gasJet, bool human, bool surface)
{
    const cAutoLock lock(m_lock);
    const sKinds kinds = SelectKinds(dynamicObj, explodeable, firePath, gasJet, human, surface);
    for (int kind = 0; kind < gcFireCont::kNumTypes; ++kind) {
        if (kinds.selected[kind] && m_pManagers[kind] != nullptr) {
            m_pManagers[kind]->AddFireDetector(detector);
        }
    }
}

// Takes the same flags as AddFireDetector. They have to match those used for adding, since a
// manager whose flag is off is not told to forget the detector.
void gcFireMgr::RemoveFireDetector(gcFireDetector* detector, bool dynamicObj, bool explodeable, bool firePath,
                                   bool gasJet, bool human, bool surface)
{
    const cAutoLock lock(m_lock);
    const sKinds kinds = SelectKinds(dynamicObj, explodeable, firePath, gasJet, human, surface);
    for (int kind = 0; kind < gcFireCont::kNumTypes; ++kind) {
        if (kinds.selected[kind] && m_pManagers[kind] != nullptr) {
            m_pManagers[kind]->RemoveFireDetector(detector);
        }
    }
}

// ---- Readers and setters ----

gcFireContMgr* gcFireMgr::GetManager(int kind) const
{
    // The range check lets callers pass on kinds from scripts unchecked; an unknown kind and a
    // missing manager both give null.
    return kind >= 0 && kind < gcFireCont::kNumTypes ? m_pManagers[kind] : nullptr;
}

int gcFireMgr::GetFireContCount(int kind) const
{
    const gcFireContMgr* const manager = GetManager(kind);
    return manager != nullptr ? manager->GetContainerCount() : 0;
}

int gcFireMgr::GetFlameCount(int kind, bool virtualOnly) const
{
    const gcFireContMgr* const manager = GetManager(kind);
    if (manager == nullptr) {
        return 0;
    }
    // Virtual flames are the nodes without a real flame: with 10 nodes and 4 real flames the
    // result is 6, or 4 when virtualOnly is false.
    return virtualOnly ? manager->GetNodeCount() - manager->GetRealFlameCount() : manager->GetRealFlameCount();
}

float gcFireMgr::GetFlameTime(int kind) const
{
    const gcFireContMgr* const manager = GetManager(kind);
    return manager != nullptr ? manager->GetFlameTime() : 0.0f;
}

float gcFireMgr::GetTotalTime(int kind) const
{
    const gcFireContMgr* const manager = GetManager(kind);
    return manager != nullptr ? manager->GetTotalTime() : 0.0f;
}

float gcFireMgr::GetEmitHeatTime() const
{
    float sum = 0.0f;
    for (const gcFireContMgr* const manager : m_pManagers) {
        sum += manager != nullptr ? manager->GetEmitHeatTime() : 0.0f;
    }
    return sum;
}

int gcFireMgr::GetCollisionPairCount() const
{
    // The table is taken to hold two entries for each pair, so 10 entries make 5 pairs.
    return m_pSweepAndPrune != nullptr ? m_pSweepAndPrune->GetPairs().GetEntryCount() / 2 : 0;
}

int gcFireMgr::GetScorchObjCount() const
{
    return m_pScorchMgr != nullptr ? m_pScorchMgr->GetObjectCount() : 0;
}

bool gcFireMgr::IsDebugDrawEnabled(int kind) const
{
    const gcFireContMgr* const manager = GetManager(kind);
    return manager != nullptr && manager->IsDebugDrawEnabled();
}

void gcFireMgr::SetDebugDrawEnabled(int kind, bool on)
{
    if (gcFireContMgr* const manager = GetManager(kind)) {
        manager->SetDebugDrawEnabled(on);
    }
}

// Indices 0 to 4 read the sound manager live, so a value stored there by SetDebugVar does not come
// back here. Later indices return the stored value, and an index out of range gives 0.
float gcFireMgr::GetDebugVar(int index) const
{
    switch (index) {
    case 0:
        return static_cast<float>(g_LumoSoundMgr.GetCmdCurCount());
    case 1:
        return static_cast<float>(g_LumoSoundMgr.GetCmdMaxCount());
    case 2:
        return g_LumoSoundMgr.IsGameplaySoundsPaused() ? 1.0f : 0.0f;
    case 3:
        return static_cast<float>(g_LumoSoundMgr.GetCmdPrev());
    case 4:
        return static_cast<float>(g_LumoSoundMgr.GetCmdCur());
    default:
        return index >= 0 && index < kNumDebugVars ? m_debugVars[index] : 0.0f;
    }
}

void gcFireMgr::SetDebugVar(int index, float value)
{
    // An index out of range is dropped, which keeps the write inside the array.
    if (index >= 0 && index < kNumDebugVars) {
        m_debugVars[index] = value;
    }
}
