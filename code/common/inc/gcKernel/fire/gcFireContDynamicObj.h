#pragma once

// gcFireContDynamicObj: fire on an entity with a dynamic model. Its nodes (at most 64, held
// in the container) sit on the mesh nodes whose names match its template's flame templates
// and move with the model; they form burn chains along the mesh hierarchy: heat from outside
// lights the leaves, a burning node's surplus climbs to its parent, and a parent that lights
// puts out the nodes below it. Fire wears down the object's health and darkens its model;
// at 0 a container damaged by fire tells its owner "FcOnDestroy" and destroys it, outside the
// fire walks (through its manager). Owned by its entity; main thread only.

#include "gcKernel/fire/gcFireCont.h"
#include "gcKernel/fire/gcFireNode.h"

#include <cstdint>

class eDynamicMesh;
class gcFireContDynamicObjMgr;
class gcFireContDynamicObjTemplate;
class gcFlameDynObjTemplate;
class gcFlammableMaterial;

class gcFireContDynamicObj : public cReflected<gcFireContDynamicObj, gcFireCont> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContDynamicObj", .friendlyName = "Dynamic Object Fire Cont",
        .id = 619};
    static constexpr unsigned int kVersion = 1; // of its empty block, the only one read
    static constexpr int kMaxNodes = 64;
    static constexpr int kDestroyFadeTicks = 300; // half a second
    static constexpr float kLeastBodyRadius = 0.1f; // metres
    static constexpr float kCentreDistSq = 0.001f; // square metres: heat this close to a node's centre skips it

    // A fire node on one mesh node, linked to the node on its mesh parent.
    class gcFireNodeDynObj : public gcFireNode {
    public:
        gcFireNodeDynObj* m_pParent = nullptr; // the node on the mesh parent, in the same container
        int32_t m_nMeshNodeIdx = -1;
        bool m_bIsParent = false; // some node of the container has it as parent
        int32_t m_nFlameTemplateIdx = -1; // in the template's "Flame Templates": 0 "A" to 3 "D"
    };

    explicit gcFireContDynamicObj(cBase* owner);
    // Puts out and unschedules its nodes, then leaves the manager and the overlap finder.
    ~gcFireContDynamicObj() override;
    gcFireContDynamicObj(const gcFireContDynamicObj&) = delete;
    // The base fields, the nodes and the container fields. Its own nodes are put out first;
    // the copied nodes do not burn and own no flame or band entry, their parents point into
    // this container, and it keeps its own registration (manager, finder, bands).
    gcFireContDynamicObj& operator=(const gcFireContDynamicObj& source);

    // Builds the nodes from the owner's model mesh and the template.
    void Reset(cMemPool* pool, bool full) override;

    void ApplyHeat(float amount, const mVec3& centre, float radius, bool queried) override;
    void EmitHeatTo(gcFireCont* target, float seconds) override;
    void ApplyWater(float amount, const mVec3& centre, float radius) override;
    void DrawDebug(const eCamera& camera) const override;
    void OnEntityDeactivated() override { Extinguish(); }
    void Update(float period, float scaledPeriod) override;
    void OnEntityMoved() override;

    // ---- The burn chain ----

    void Ignite(gcFireNodeDynObj* node);
    // Puts out and disables node and every node below it.
    void DisableSubtree(gcFireNodeDynObj* node);
    // reigniteChildren lights the nodes below it again, at half the ignition temperature.
    void Extinguish(gcFireNodeDynObj* node, bool reigniteChildren);
    // Every burning node out, cold.
    void Extinguish();
    void HeatNode(float amount, gcFireNodeDynObj* node);
    // The heat that climbs: fraction of the ignition temperature per "Ignite Delay".
    void HeatParentNode(float fraction, gcFireNodeDynObj* node);
    // Lights up to a, b, c and d cold nodes of flame templates 0 to 3; each count is lowered
    // by the nodes lit.
    void IgniteNodes(int& a, int& b, int& c, int& d);

    // ---- Damage ----

    // Every node out, then the owner is told "FcOnDestroy" and destroyed, once no fire walk
    // runs (at once without a manager).
    void Destroy();
    // The owner's model darkens or changes its second-pass alpha with the damage.
    void UpdateDamageTint();
    // At most the template's "Health"; raising it leaves the look as it is; 0 destroys.
    void SetHealth(float value);
    // "FcOnDestroy" to the owner, then its fade out while its scripts left it alive.
    void RunOwnerSteps() override;

    // Each node at its mesh node, placed by its parent node or the owner's model.
    void UpdateNodeFrames();

    // ---- Readers ----

    int GetNodeCount() const { return m_nNodeCount; }
    int GetParentNodeCount() const { return m_nParentNodeCount; }
    const gcFireNodeDynObj& GetNode(int slot) const { return m_nodes[slot]; }
    gcFireNodeDynObj& GetNode(int slot) { return m_nodes[slot]; }
    float GetHealth() const { return m_fHealth; }
    bool IsDamagedByFire() const { return m_bDamagedByFire; }
    void SetDamagedByFire(bool damaged) { m_bDamagedByFire = damaged; }
    float GetCooldownRate() const { return m_fCooldownRate; }
    float GetBodyRadius() const { return m_fBodyRadius; }
    // Fire has destroyed it: it takes no more heat, water or updates.
    bool IsDestroyed() const { return m_fHealth <= 0.0f && m_bDamagedByFire; }
    // Null without a template of this kind.
    const gcFireContDynamicObjTemplate* GetDynamicObjTemplate() const;
    // Null without a template or when its material does not resolve.
    const gcFlammableMaterial* GetMaterial() const;
    // The template's "Health"; 0 without a template.
    float GetMaxHealth() const;

private:
    // "FcOnDestroy" to owner, then its fade out while its scripts left it alive.
    static void DestroyOwner(gcEntity& owner);
    // The material's "Ignition Temp"; without a material none is ever reached.
    float GetIgnitionTemp() const;
    static const gcFlameDynObjTemplate* FlameTemplateOf(const gcFireNodeDynObj& node);
    // Steps 2 to 4 of a node's heating: the new temperature and its surplus over MaxTemp,
    // as a fraction of MaxTemp (0 for a MaxTemp of 0).
    static float Warm(gcFireNodeDynObj& node, float amount);
    // Out: detectors, flag, flame count.
    void PutOut(gcFireNodeDynObj& node);
    // Every burning node out and every scheduled one unscheduled, last to first.
    void ReleaseNodes(bool cool);
    // Node build steps 6 to 9 into the slots; the count of nodes kept.
    void BuildNodes(const eDynamicMesh& mesh, float maxTemp);
    void LinkParents(const eDynamicMesh& mesh);
    void SetBodyRadius(const eDynamicMesh& mesh);
    // The mesh node's rest frame relative to the model, through all its mesh ancestors.
    static mOCS MeshNodeToModel(const eDynamicMesh& mesh, int meshNode);
    // Health falls by amount (to health, at least 0); the look follows, and 0 destroys.
    void TakeDamage(float amount);
    void LowerHealth(float health);
    void MoveInFinder();

    gcFireNodeDynObj m_nodes[kMaxNodes];
    float m_fHealth = 0.0f; // health points
    int32_t m_nNodeCount = 0;
    int32_t m_nParentNodeCount = 0;
    bool m_bDamagedByFire = true;
    float m_fCooldownRate = 0.0f; // heat units per second
    float m_fBodyRadius = kLeastBodyRadius; // metres
};

extern template class cReflected<gcFireContDynamicObj, gcFireCont>;
