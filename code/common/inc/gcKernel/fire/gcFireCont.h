#pragma once

// gcFireCont: the abstract base of everything that can burn, one object of one of seven
// container kinds: its world frame and box, its place with its kind's manager, in an object
// band and in the overlap finder, and the flame count and heat total that scripts, detectors
// and the owner's messages ("FcOnIgnite", "FcOnExtinguish") follow. The kind gives the heat
// and water rules. Owned by its entity (the cBase owner) or, without one, by its manager.
// Main thread only.

#include "gcKernel/fire/gcFireBand.h"
#include "gcKernel/fire/gcFireObject.h"
#include "gcKernel/script/gcStateMessages.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"

#include <cstdint>

class cMemPool;
class eCamera;
class gcEntity;
class gcFireContMgr;
class gcFireContTemplate;
class gcFlammableMaterial;

class gcFireCont : public cReflected<gcFireCont, cBase>, public gcFireObject {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireCont", .friendlyName = "Fire Controller", .id = 615,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of its empty block, the only one read
    static constexpr int kMaxQueriedEmitters = 256;
    static constexpr unsigned int kHeatColour = 0xFFFF0000u; // of the heat the debug drawing shows

    // The kinds, in the order their managers run; the index of the kind's manager.
    enum EType : int32_t {
        kDynamicObject = 0,
        kExplodeable = 1,
        kFirePath = 2,
        kFireSpreader = 3,
        kGasJet = 4,
        kHuman = 5,
        kSurface = 6,
        kNumTypes = 7,
    };

    // Frame and box from the owner entity's model; the identity and the empty box without.
    explicit gcFireCont(cBase* owner);
    gcFireCont& operator=(const gcFireCont& source) = default;

    // The kind's name as the managers log it; null outside the kinds.
    static const char* GetTypeName(int type);

    // ---- What each kind gives ----

    // queried: the heat was asked for (scripts, explosions, EmitHeatTo), not a neighbour's
    // periodic emission.
    virtual void ApplyHeat(float amount, const mVec3& centre, float radius, bool queried) = 0;
    // Each burning node's heat rate times seconds to target, as queried heat.
    virtual void EmitHeatTo(gcFireCont* target, float seconds) = 0;
    virtual void ApplyWater(float amount, const mVec3& centre, float radius) = 0;
    // The overlapping containers (at most 256) give this one their heat (EmitHeatTo).
    virtual void QueryHeat(float seconds);
    // The box in white while the kind's or the objects' debug drawing is on.
    virtual void DrawDebug(const eCamera& camera) const;
    virtual void OnEntityDeactivated() {}
    // An object band's visit: period and scaledPeriod in seconds.
    virtual void Update(float /*period*/, float /*scaledPeriod*/) {}
    // The owner moved: the kind places its nodes and box anew.
    virtual void OnEntityMoved() {}
    // The steps that reach the owner (its messages, spawns, destruction), which run its
    // scripts: run by the manager outside its frame's walks (gcFireContMgr::QueueOwnerSteps).
    // They may delete this container: between steps, a kind asks its manager's
    // IsRunningOwnerSteps before it touches the container again.
    virtual void RunOwnerSteps() {}

    // Asks for RunOwnerSteps through the manager, or the kind's manager for a container it
    // did not adopt; at once without either.
    void RequestOwnerSteps();

    // ---- The container's bookkeeping ----

    // The template the handle names; reset makes the container Reset itself in its pool.
    void SetTemplate(const cHandleT<gcFireContTemplate>& fireTemplate, bool reset);
    const gcFireContTemplate* GetTemplate() const { return m_pTemplate; }
    // The template when it is a T (a kind's template class); null otherwise.
    template <class T>
    const T* GetTemplateOf() const
    {
        return HasTemplateOf(T::Type()) ? static_cast<const T*>(m_pTemplate) : nullptr;
    }
    bool HasTemplateOf(const cType* type) const;
    // The flammable material of the template when it is a T (a kind's template class with
    // GetFlammableMaterial); null otherwise or when the material does not resolve.
    template <class T>
    const gcFlammableMaterial* GetMaterialOf() const
    {
        const T* const kindTemplate = GetTemplateOf<T>();
        return kindTemplate != nullptr ? kindTemplate->GetFlammableMaterial() : nullptr;
    }
    void SetFireContMgr(gcFireContMgr* manager) { m_pFireContMgr = manager; }
    gcFireContMgr* GetFireContMgr() const { return m_pFireContMgr; }
    void SetPool(cMemPool* pool) { m_pPool = pool; }
    cMemPool* GetPool() const { return m_pPool; }
    // The owner; null without one or when it is not an entity.
    gcEntity* GetEntity() const;
    const mBox& GetAABBox() const { return m_bounds; }
    EType GetTypeEnum() const { return m_nType; }
    int GetFlameCount() const { return m_nFlameCount; }
    float GetHeatTotal() const { return m_fHeatTotal; }
    bool IsBurning() const { return m_nFlameCount > 0; }
    const mVec3& GetPos() const { return m_localToWorld.origin; }
    const mOCS& GetLocalToWorld() const { return m_localToWorld; }
    bool GetPosChanged() const { return m_bPosChanged; }
    int GetSweepAndPruneIdx() const { return m_nSweepAndPruneIdx; }
    void SetSweepAndPruneIdx(int index) { m_nSweepAndPruneIdx = index; }
    gcFireBand<gcFireCont>::CIter GetUpdateListIter() const { return m_updateListIter; }
    void SetUpdateListIter(gcFireBand<gcFireCont>::CIter entry) { m_updateListIter = entry; }
    int GetUpdateList() const { return m_nUpdateList; }
    void SetUpdateList(int band) { m_nUpdateList = band; }
    cTimeValue GetNextUpdateTime() const { return m_tNextUpdateTime; }
    void SetNextUpdateTime(cTimeValue time) { m_tNextUpdateTime = time; }

    // Follows the owner's model frame; a move places the nodes anew and moves the box in the
    // overlap finder.
    void UpdatePos();

    // The base's reset only when full.
    void Reset(cMemPool* pool, bool full) override;

    // gcFireObject: a neighbour's burning node heats this container (not queried).
    cBase* GetFireBase() override { return this; }
    void ApplyEmittedHeat(float heat, const mVec3& centre, float radius) override
    {
        ApplyHeat(heat, centre, radius, false);
    }
    bool IsSurface() const override { return false; }
    bool IsConnected(gcFireObject* /*other*/) override { return true; }

protected:
    void SetType(EType type) { m_nType = type; }
    // Joins the kind's manager and the overlap finder under the fire lock (the kinds'
    // constructors, after their own setup); Unregister leaves both (their destructors).
    void Register(EType type);
    void Unregister();
    // A node starts (stops) counting as a flame; the first (last) tells the owner at its
    // next map update ("FcOnIgnite", "FcOnExtinguish").
    void AddFlame(float heat);
    void RemoveFlame(float heat);
    // The system message to the owner's Low/High machines, handlers first, posted.
    void PostToOwner(gcStateMessages::gcSystemMessage message);
    void SetAABBox(const mBox& bounds) { m_bounds = bounds; }
    // For the kinds without an owner, whose frame comes from their own shape.
    void SetLocalToWorld(const mOCS& frame) { m_localToWorld = frame; }
    // A kind's copy: source's base fields, while this container keeps its place with its
    // manager, in its object band and in the overlap finder, and counts no flames (it takes
    // none of its source's nodes).
    void AssignKeepingRegistration(const gcFireCont& source);
    // The box: the cube around the owner model's position of half size its radius, at
    // least 0.001; nothing without an owner entity.
    void SetBoundsAroundOwner();
    // No flames and no heat: a copy that takes none of its source's nodes.
    void ClearFlameCount()
    {
        m_nFlameCount = 0;
        m_fHeatTotal = 0.0f;
    }

private:
    void OnIgnite();
    void OnExtinquish();
    // The owner's model frame equals the stored one, value by value.
    bool IsAtOwnerFrame(const mOCS& ownerFrame) const;

    mOCS m_localToWorld = mOCS::Identity();
    const gcFireContTemplate* m_pTemplate = nullptr; // not owned
    mBox m_bounds;
    gcFireContMgr* m_pFireContMgr = nullptr;
    cMemPool* m_pPool = nullptr; // for the container's own allocations
    EType m_nType = static_cast<EType>(-1);
    int32_t m_nFlameCount = 0;
    float m_fHeatTotal = 0.0f; // heat units per second: the counted nodes' heat rates
    int32_t m_nSweepAndPruneIdx = -1;
    gcFireBand<gcFireCont>::CIter m_updateListIter = nullptr;
    int32_t m_nUpdateList = -1;
    cTimeValue m_tNextUpdateTime;
    bool m_bPosChanged = false;
};

extern template class cReflected<gcFireCont, cBase>;
