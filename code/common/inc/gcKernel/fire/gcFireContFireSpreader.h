#pragma once

// gcFireContFireSpreader: the fire container of an entity that turns heat near it into short
// lines of fire: every few seconds, with the player near, it rolls against odds that grow
// with the heat that reached it and lays a path of nodes along its heading, lights the
// first, and each burning node lights the next before it burns out. The path nodes
// (gcFireNodeFireSpreader) and their list entries come from one static pool of 256 shared
// by every spreader; a path that finds the pool empty is cut short (logged). Owned by its
// entity; driven by its manager's object bands. Main thread only.

#include "gcKernel/fire/gcFireCont.h"
#include "gcKernel/fire/gcFireNode.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cList.h"
#include "mAlgebra/mOCS.h"

class cMemPool;
class eGeom;
class gcFireContFireSpreaderTemplate;
class gcFlammableMaterial;

class gcFireContFireSpreader : public cReflected<gcFireContFireSpreader, gcFireCont> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContFireSpreader", .friendlyName = "Fire Spreader Fire Cont",
        .id = 730};
    static constexpr unsigned int kVersion = 1; // of its empty block, the only one read
    static constexpr int kNodePoolSize = 256;
    static constexpr float kRetryDelay = 0.03f; // seconds between attempts while a path exists
    static constexpr float kLeastNodeDistance = 0.1f; // metres: a closer spacing is taken as this

    // One node of a path: lit in path order, it lights the next after its spread delay and
    // goes out after its burn time. Taken from the static pool by SpawnNode and given back
    // by FreeNode.
    class gcFireNodeFireSpreader : public gcFireNode {
    public:
        using NodeList = TEList<gcFireNodeFireSpreader*>;

        NodeList::CIter m_listEntry = nullptr; // in its container's path
        float m_fBurnTimer = 0.0f; // seconds of burning left; a start of 0 never runs out
        float m_fSpreadTimer = 0.0f; // seconds of burning until it lights the next node
    };
    using NodeList = gcFireNodeFireSpreader::NodeList;

    // The 256 nodes in the free list and the two entry pools of 256 in pool; false (logged)
    // when the pool has no room or a path still holds nodes. Once, by the fire manager.
    static bool CreateStaticPool(cMemPool* pool);
    // Gives the two entry pools back to their pool once every node is free (the fire
    // manager's end); while a path holds nodes they stay.
    static void ReleaseStaticPool();
    static int GetFreeNodeCount();

    // Joins the kind's manager and the overlap finder with a box of ±0.5 about its place.
    explicit gcFireContFireSpreader(cBase* owner);
    // Gives its nodes back, deletes its effects, leaves the manager and the finder.
    ~gcFireContFireSpreader() override;
    gcFireContFireSpreader(const gcFireContFireSpreader&) = delete;
    // The base fields and the spreader's values; it keeps its own registration and takes
    // none of source's nodes or effects (its own are given back and deleted).
    gcFireContFireSpreader& operator=(const gcFireContFireSpreader& source);

    // The template's detection radius, a random start of the attempt timer, an empty effect
    // slot per "Effects Particles" entry, no path.
    void Reset(cMemPool* pool, bool full) override;

    // Only queried heat counts: it adds to the queried heat by the distance from the owner.
    void ApplyHeat(float amount, const mVec3& centre, float radius, bool queried) override;
    void EmitHeatTo(gcFireCont* target, float seconds) override;
    // Cools the nodes within reach; a node cooled to its ignition temperature leaves the path,
    // and once none burns the rest of the path goes too.
    void ApplyWater(float amount, const mVec3& centre, float radius) override;
    void DrawDebug(const eCamera& camera) const override;
    void OnEntityDeactivated() override { FreeAllNodes(); }
    // An object band's visit: the attempt, the path's progress. Only period is used.
    void Update(float period, float scaledPeriod) override;
    // The nodes move rigidly with the owner, then the box and the effects follow.
    void OnEntityMoved() override;

    // ---- The path ----

    // A new unlit node at point at the end of the path; null (logged) when the pool is empty.
    gcFireNodeFireSpreader* SpawnNode(const mVec3& point);
    void FreeNode(gcFireNodeFireSpreader* node);
    void FreeAllNodes();
    // The detection cube about the place and the flame's cube about every node.
    void UpdateBounds();

    // ---- Readers ----

    // Null without a template of this kind or when the handle does not resolve.
    const gcFireContFireSpreaderTemplate* GetSpreaderTemplate() const;
    const gcFlammableMaterial* GetMaterial() const;
    const NodeList& GetPathNodes() const { return m_pathNodes; }
    int GetNodeCount() const { return m_pathNodes.GetCount(); }
    float GetQueriedHeat() const { return m_fQueriedHeat; }
    float GetDetectionRadius() const { return m_fDetectionRadius; }
    float GetAttemptTimer() const { return m_fAttemptTimer; }
    int GetEffectCount() const { return m_effects.GetSize(); }
    eGeom* GetEffect(int slot) const { return m_effects[slot]; }

private:
    // The template has a material and a flame: only then is a path laid.
    bool CanSpread() const;
    // Steps 4 to 11 of an update whose attempt timer ran out; false when the update stops.
    bool Attempt(float period);
    // The probability of a path at the queried heat; below 0 for none.
    float SpreadOdds(const gcFireContFireSpreaderTemplate& spreader) const;
    // The unit heading of a path, or zero (the player straight above or below).
    mVec3 PathDirection(const gcFireContFireSpreaderTemplate& spreader, const gcEntity& player) const;
    void LayPath(const gcFireContFireSpreaderTemplate& spreader, const mVec3& direction);
    void CreateEffects(const gcFireContFireSpreaderTemplate& spreader);
    void DeleteEffects();
    // Burning nodes heat up, light the next and burn out; false when none burns.
    bool ProgressPath(float period);
    void LightNode(gcFireNodeFireSpreader* node);
    void UpdateNodePos();
    void UpdateEffectsPos();
    // The box in the overlap finder, under the fire lock.
    void MoveFinderEntry() const;

    float m_fQueriedHeat = 0.0f; // heat units since the last update that ran to its end
    float m_fDetectionRadius = 0.0f; // metres
    float m_fAttemptTimer = 0.0f; // seconds
    NodeList m_pathNodes; // in spawn order
    cArray<eGeom*> m_effects; // owned; a slot per "Effects Particles" entry, null when empty
    mOCS m_prevLocalToWorld; // the frame the nodes were last placed against
};

extern template class cReflected<gcFireContFireSpreader, gcFireCont>;
