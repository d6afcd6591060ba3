#pragma once

// gcFireContMgr: the manager of one container kind: its containers, the distance bands that
// schedule the containers' updates and the burning nodes' heat emission around the camera,
// the visual flames within the kind's flame budget and adaptive flame distance, and the fire
// detectors that watch the kind. The kind managers add their constructors' bands and their
// overrides. Owned by the fire manager; every public operation takes the manager's own
// recursive lock, inside the fire lock. Main thread only.

#include "gcKernel/fire/gcFireBand.h"
#include "gcKernel/fire/gcFireCont.h"

#include "cFoundation/system/cLock.h"
#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mFrustum.h"
#include "mAlgebra/mVec3.h"

#include <cfloat>
#include <cstdint>
#include <span>

class cDynamicMemPool;
class eCamera;
class gcFireDetector;
class gcFireNode;
class gcFireVolume;
class gcFlame;
class gcSweepAndPrune;
class mOCS;

class gcFireContMgr {
public:
    static constexpr int kMaxBands = 8;
    static constexpr int kMaxDetectors = 64;
    static constexpr float kStartFlameDist = 20.0f; // metres
    static constexpr float kFrustumWidening = 1.1f;

    // The outer distance of a band that reaches every member.
    static constexpr float kEveryDistance = FLT_MAX;

    // One band of a kind's schedule: outer distance (kEveryDistance: all), period, capacity,
    // most members per frame.
    struct sBandSpec {
        float distance; // metres from the view
        float periodSeconds; // seconds between visits
        int capacity;
        int maxPerFrame;
    };

    // The container and flame arrays from pool (a capacity that does not fit is logged and
    // leaves the array empty).
    gcFireContMgr(int containerCapacity, int flameCapacity, bool movable, cDynamicMemPool* pool,
                  gcSweepAndPrune* finder, int kind);
    virtual ~gcFireContMgr();
    gcFireContMgr(const gcFireContMgr&) = delete;
    gcFireContMgr& operator=(const gcFireContMgr&) = delete;

    // ---- What the kinds may replace ----

    // Schedules a burning node in an emit band and counts it.
    virtual void AddNode(gcFireNode* node);
    // Uncounts the node, deletes its flames and takes it out of its band (a node in no band
    // leaves the bands alone).
    virtual void RemoveNode(gcFireNode* node);
    // Adopts a container: an object band, the detectors' lists, the container list; refused
    // (logged) beyond the capacity.
    virtual void AddObject(gcFireCont* container);
    virtual void RemoveObject(gcFireCont* container);
    virtual void Ignite(const gcFireVolume* /*volume*/, int /*a*/, int /*b*/, int /*c*/, int /*d*/) {}
    virtual void Extinguish(const gcFireVolume* /*volume*/) {}
    virtual void LogStats() const;
    virtual void OnMapStarted() {}
    // Every flame deletes its particle systems (the flame stays its node's until the node
    // goes); movable kinds empty every detector's tracked list; the flame budget is the
    // capacity again.
    virtual void OnMapEnded();
    // The frame: clock, view, positions, object bands, heat emission, flame distance,
    // flames, detectors.
    virtual void Update(float seconds, float scaledSeconds, const mOCS& camera, const mFrustum& frustum);

    // ---- The frame and the owners' steps ----

    // The frame as the fire manager runs it: the kind's Update, then the owner steps its
    // walks asked for, in the order asked.
    void Frame(float seconds, float scaledSeconds, const mOCS& camera, const mFrustum& frustum);
    // What reaches a container's owner (its messages, its spawns, its destruction) runs the
    // owner's scripts, which may make and delete entities and their containers; so it never
    // runs inside a frame's walks. Asked for during a frame, the container's RunOwnerSteps
    // waits for the frame's end; outside a frame it runs at once; while steps run, it waits
    // for them. A container is queued once until its steps run, and leaves the queue when
    // it is removed from the manager.
    void QueueOwnerSteps(gcFireCont* container);
    // Whether container's steps are running and it has not been removed meanwhile: a step
    // that ran the owner's scripts asks before the next one touches the container.
    bool IsRunningOwnerSteps(const gcFireCont* container) const
    {
        return container != nullptr && container == m_pActing;
    }
    // The container leaves the queue (RemoveObject does this; a container the manager did
    // not adopt asks for it as it goes).
    void ForgetOwnerSteps(const gcFireCont* container);
    int GetQueuedOwnerStepCount() const { return m_nOwnerStepCount; }

    // ---- Requests of the fire manager ----

    // Every container whose box meets the cube centre ± radius, as queried heat.
    void ApplyHeat(float amount, const mVec3& centre, float radius);
    void ApplyWater(float amount, const mVec3& centre, float radius);
    // Refused (logged) beyond 64 detectors.
    void AddFireDetector(gcFireDetector* detector);
    void RemoveFireDetector(gcFireDetector* detector);
    // The non-movable kind's detector hooks for a node that starts (stops) burning.
    void OnNodeIgnited(const gcFireNode* node);
    void OnNodeExtinguished(const gcFireNode* node);
    void DrawDebug(const eCamera& camera) const;

    // ---- Readers ----

    int GetKind() const { return m_nKind; }
    bool IsMovable() const { return m_bMovable; }
    int GetContainerCount() const { return m_nContainerCount; }
    gcFireCont* GetContainer(int index) const { return m_ppContainers[index]; }
    int GetContainerCapacity() const { return m_nContainerCapacity; }
    int GetRealFlameCount() const { return m_nRealFlameCount; }
    int GetFlameCapacity() const { return m_nFlameCapacity; }
    // The flames the kind may hold: the capacity, lowered to the count held when the pool
    // has no room for another, until the map ends.
    int GetFlameBudget() const { return m_nFlameBudget; }
    int GetNodeCount() const { return m_nNodeCount; }
    float GetFlameDist() const { return m_fFlameDist; }
    float GetEmitHeatTime() const { return m_fEmitHeatTime; }
    float GetFlameTime() const { return m_fFlameTime; }
    float GetTotalTime() const { return m_fTotalTime; }
    int GetDetectorCount() const { return m_nDetectorCount; }
    gcFireDetector* GetDetector(int index) const { return m_pDetectors[index]; }
    int GetEmitBandCount() const { return m_nEmitBandCount; }
    int GetObjBandCount() const { return m_nObjBandCount; }
    const gcFireBand<gcFireNode>& GetEmitBand(int index) const { return m_emitBands[index]; }
    const gcFireBand<gcFireCont>& GetObjBand(int index) const { return m_objBands[index]; }
    cTimeValue GetNow() const { return m_tNow; }
    const mVec3& GetViewPos() const { return m_viewPos; }
    gcSweepAndPrune* GetSweepAndPrune() const { return m_pSweepAndPrune; }
    cDynamicMemPool* GetPool() const { return m_pPool; }
    bool IsDebugDrawEnabled() const { return m_bDebugDraw; }
    void SetDebugDrawEnabled(bool on) { m_bDebugDraw = on; }

protected:
    // The kinds' constructors append their bands, nearest first, the last of distance
    // FLT_MAX; at most 8 of each.
    void CreateEmitList(float distance, float periodSeconds, int capacity, int maxPerFrame);
    void CreateObjList(float distance, float periodSeconds, int capacity, int maxPerFrame);
    void CreateEmitLists(std::span<const sBandSpec> bands);
    void CreateObjLists(std::span<const sBandSpec> bands);
    // The first band that reaches the member and has room; a node or container that finds
    // none is not scheduled.
    void InsertEmitBand(gcFireNode* node);
    void InsertObjectBand(gcFireCont* container);

    const cLock& GetLock() const { return m_lock; }
    // A kind whose frame does more than the base's measures its own total.
    void SetTotalTime(float seconds) { m_fTotalTime = seconds; }
    // The cube centre ± radius meets box, closed on every axis.
    static bool CubeMeets(const mBox& box, const mVec3& centre, float radius);

private:
    // The view of the frame: the camera's position and its widened frustum in world space.
    void SetView(const mOCS& camera, const mFrustum& frustum);
    void UpdateObjStatus();
    void UpdateObjects(float seconds, float scaledSeconds);
    void UpdateHeat(float seconds);
    void UpdateFlameDist(float seconds);
    void UpdateFlames(float seconds);
    void UpdateNodeFlame(gcFireNode& node);
    // Every detector's list takes the container when its position lies inside, drops it
    // otherwise.
    void UpdateDetectorMembership(gcFireCont* container) const;
    // A new visual flame of the node's template at its frame; null without room (a pool with
    // no room lowers the budget, so the flames are not asked for again frame after frame).
    gcFlame* CreateFlame(const gcFireNode& node);
    // Out of the flame list and deleted; the pointer is cleared.
    void DeleteFlame(gcFlame*& flame);
    // Each queued container's steps, taken from the queue before they run.
    void RunQueuedOwnerSteps();
    float DistSqToView(const mVec3& position) const;

    mVec3 m_viewPos {0.0f, 0.0f, 0.0f}; // world, metres
    mFrustum m_viewFrustum;
    int32_t m_nContainerCount = 0;
    gcFireCont** m_ppContainers = nullptr;
    int32_t m_nContainerCapacity = 0;
    int32_t m_nRealFlameCount = 0;
    gcFlame** m_ppRealFlames = nullptr;
    int32_t m_nFlameCapacity = 0;
    int32_t m_nFlameBudget = 0;
    gcFireCont** m_ppOwnerSteps = nullptr; // the queue, as long as the container list
    int32_t m_nOwnerStepCount = 0;
    gcFireCont* m_pActing = nullptr; // whose owner steps run; cleared when it is removed
    bool m_bInFrame = false;
    int32_t m_nNodeCount = 0;
    float m_fFlameDist = kStartFlameDist; // metres
    float m_fFlameDistSq = kStartFlameDist * kStartFlameDist; // square metres
    bool m_bMovable;
    bool m_bFlameDistWanted = false;
    cDynamicMemPool* m_pPool;
    gcSweepAndPrune* m_pSweepAndPrune;
    gcFireBand<gcFireNode> m_emitBands[kMaxBands];
    int32_t m_nEmitBandCount = 0;
    gcFireBand<gcFireCont> m_objBands[kMaxBands];
    int32_t m_nObjBandCount = 0;
    cTimeValue m_tNow;
    float m_fEmitHeatTime = 0.0f; // seconds, of the last frame
    float m_fFlameTime = 0.0f; // seconds, of the last frame
    float m_fTotalTime = 0.0f; // seconds, of the last frame
    gcFireDetector* m_pDetectors[kMaxDetectors] = {};
    int32_t m_nDetectorCount = 0;
    int32_t m_nKind;
    bool m_bDebugDraw = false;
    cLock m_lock;
};
