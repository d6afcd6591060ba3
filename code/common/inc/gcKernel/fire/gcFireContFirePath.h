#pragma once

// gcFireContFirePath: the fire of an entity that burns at one point, the node named
// "mh_flame" of its model. Any heat inside the node's sphere lights it once its reignite
// delay has run out; while it burns it heats up and gives its neighbours one heat burst a
// set time after each lighting. When its total burn time or the water it can take runs out
// it is destroyed with its owner, which first hears "FcOnDestroy"; water that cools it to
// zero puts it out. Owned by its entity, driven every frame by gcFireContFirePathMgr. Main
// thread, under the fire manager's lock.

#include "gcKernel/fire/gcFireCont.h"
#include "gcKernel/fire/gcFireNode.h"

#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class eDynamicMesh;
class gcFireContFirePathTemplate;
class gcFlammableMaterial;

class gcFireContFirePath : public cReflected<gcFireContFirePath, gcFireCont> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContFirePath", .friendlyName = "Fire Path Fire Cont",
        .id = 714};
    static constexpr unsigned int kVersion = 1; // of its empty block, the only one read
    static constexpr const char* kFlameNodeName = "mh_flame";
    static constexpr float kBurstSeconds = 1.0f; // the heat burst gives this many seconds of heat
    static inline const cTimeValue kOwnerFade {30}; // ticks the destroyed owner fades over

    // A cold, active path at the origin on no mesh node; it joins its manager and the
    // overlap finder.
    explicit gcFireContFirePath(cBase* owner);
    // Its node leaves the manager's bands; it leaves the manager and the overlap finder.
    ~gcFireContFirePath() override;
    gcFireContFirePath(const gcFireContFirePath&) = delete;
    // The base fields, the node's values and the own fields; the copy keeps its own place
    // with the manager and the overlap finder and takes none of the source's flames, so its
    // node is unlit.
    gcFireContFirePath& operator=(const gcFireContFirePath& source);

    // Puts the path out, rebuilds its node from the template and its material, restarts its
    // timers and places the node on the owner model's "mh_flame" node.
    void Reset(cMemPool* pool, bool full) override;

    // Lights the node when centre lies strictly within radius of it; amount and queried do
    // not matter.
    void ApplyHeat(float amount, const mVec3& centre, float radius, bool queried) override;
    void EmitHeatTo(gcFireCont* target, float seconds) override;
    void ApplyWater(float amount, const mVec3& centre, float radius) override;
    void DrawDebug(const eCamera& camera) const override;
    // The manager's visit of every frame; only period counts.
    void Update(float period, float scaledPeriod) override;
    void OnEntityMoved() override;

    // Lights a flammable, unlit node (without a flammable material nothing lights it).
    void Ignite();
    // Puts a burning node out; it waits "Reignite Delay" before it lights again.
    void Extinguish();
    // Puts the path out for good, posts "FcOnDestroy" to the owner and asks for the owner's
    // destruction, which its manager runs after its walks.
    void Destroy();
    // The node at mesh node MeshNodeIdx of the owner's model, or at the model's own frame
    // when that is no node of the mesh; its flames follow it, its room is the model's.
    void UpdateNodePos();

    // The owner's destruction Destroy asked for.
    void RunOwnerSteps() override;

    // ---- Readers ----

    // Null without a template of this kind.
    const gcFireContFirePathTemplate* GetPathTemplate() const;
    const gcFireNode& GetNode() const { return m_node; }
    float GetSpreadTimer() const { return m_fSpreadTimer; }
    bool IsActive() const { return m_bActive; }
    int GetMeshNodeIdx() const { return m_nMeshNodeIdx; }
    float GetCooldownRate() const { return m_fCooldownRate; }
    float GetBurnTimer() const { return m_fBurnTimer; }
    float GetWaterLeft() const { return m_fWaterLeft; }
    float GetReigniteTimer() const { return m_fReigniteTimer; }

private:
    const gcFlammableMaterial* GetMaterial() const;
    const eDynamicMesh* GetOwnerMesh() const;
    bool IsWithin(const mVec3& centre, float radius) const;
    // The node leaves the manager's detectors and bands and loses its flames.
    void ReleaseNode();
    // The heat burst: the overlap finder's partners of the node get its heat of one second.
    void EmitBurst();
    void SpawnSteam() const;

    gcFireNode m_node;
    float m_fSpreadTimer = 0.0f; // seconds to the heat burst
    bool m_bActive = true;
    int32_t m_nMeshNodeIdx = -1; // the owner model's "mh_flame" node; -1 for none
    float m_fCooldownRate = 0.0f; // heat units per second
    float m_fBurnTimer = 0.0f; // seconds of burning left over all lightings
    float m_fWaterLeft = 0.0f; // water units that destroy the path
    float m_fReigniteTimer = 0.0f; // seconds before heat may light the node again
};

extern template class cReflected<gcFireContFirePath, gcFireCont>;
