#pragma once

// gcFireMgr: the fire simulation's one entry, g_FireMgr, for the life of the game library:
// its two pools ("Fire1", "Fire2"), the overlap finder, the static scorch manager and the
// seven container managers, the fire lock every fire operation runs under, the queue of
// delayed heat and water requests, the per-frame fire update and the camera the engine's
// fire particles sort by. Scripts read and set its settings and counters through the "Fire
// Manager Variable" table. Main thread only; the lock is recursive, so fire code may call
// back into it.

#include "gcKernel/fire/gcFireCont.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cLock.h"
#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class cEnum;
class gcFireContMgr;
class eWorld;
class gcFireContSurfaceMgr;
class gcFireContSurfaceTemplate;
class gcFireDetector;
class gcFireVolume;
class gcStaticScorchMgr;
class gcSweepAndPrune;

class gcFireMgr {
public:
    static constexpr int kMaxRequests = 64;
    static constexpr int kMaxObjects = 5136; // of the overlap finder
    static constexpr int kMaxPairEntries = 90000;
    static constexpr int kSurfaceNodes = 8000; // the surface kind's node buffer
    static constexpr int kFireSpreaderNodes = 256; // the fire-spreader kind's node buffer
    static constexpr int kNumDebugVars = 8;

    // "Fire Manager Variable": what scripts read and set (gcValFireMgrVariable); the
    // per-kind ones in kind order. 58 and 59 name nothing.
    enum EVar : int32_t {
        kDebugDrawHeatEnabled = 0,
        kDebugDrawNodesEnabled = 1,
        kDebugDrawObjectsEnabled = 2,
        kTimeScale = 3,
        kRoProfileTime = 4,
        kRoEmitHeatTime = 5,
        kRoCollisionPairCount = 6,
        kRoFcDynamicObjCount = 7,
        kRoFcExplodeableCount = 8,
        kRoFcFirePathCount = 9,
        kRoFcFireSpreaderCount = 10,
        kRoFcGasJetCount = 11,
        kRoFcHumanCount = 12,
        kRoFcSurfaceCount = 13,
        kRoFcCount = 14,
        kRoFcDynamicObjVirtualFlameCount = 15,
        kRoFcExplodeableVirtualFlameCount = 16,
        kRoFcFirePathVirtualFlameCount = 17,
        kRoFcFireSpreaderVirtualFlameCount = 18,
        kRoFcGasJetVirtualFlameCount = 19,
        kRoFcHumanVirtualFlameCount = 20,
        kRoFcSurfaceVirtualFlameCount = 21,
        kRoFcVirtualFlameCount = 22,
        kRoFcDynamicObjRealFlameCount = 23,
        kRoFcExplodeableRealFlameCount = 24,
        kRoFcFirePathRealFlameCount = 25,
        kRoFcFireSpreaderRealFlameCount = 26,
        kRoFcGasJetRealFlameCount = 27,
        kRoFcHumanRealFlameCount = 28,
        kRoFcSurfaceRealFlameCount = 29,
        kRoFcRealFlameCount = 30,
        kRoFcDynamicObjFlameTime = 31,
        kRoFcExplodeableFlameTime = 32,
        kRoFcFirePathFlameTime = 33,
        kRoFcFireSpreaderFlameTime = 34,
        kRoFcGasJetFlameTime = 35,
        kRoFcHumanFlameTime = 36,
        kRoFcSurfaceFlameTime = 37,
        kRoFcFlameTime = 38,
        kRoFcDynamicObjTotalTime = 39,
        kRoFcExplodeableTotalTime = 40,
        kRoFcFirePathTotalTime = 41,
        kRoFcFireSpreaderTotalTime = 42,
        kRoFcGasJetTotalTime = 43,
        kRoFcHumanTotalTime = 44,
        kRoFcSurfaceTotalTime = 45,
        kRoFcTotalTime = 46,
        kDebugDrawFcDynObjEnabled = 47,
        kDebugDrawFcExplodeableEnabled = 48,
        kDebugDrawFcFirePathEnabled = 49,
        kDebugDrawFcFireSpreaderEnabled = 50,
        kDebugDrawFcGasJetEnabled = 51,
        kDebugDrawFcHumanEnabled = 52,
        kDebugDrawFcSurfaceEnabled = 53,
        kIsInEditor = 54,
        kRoExtinguishedCount = 55,
        kRoScorchObjCount = 56,
        kDebugDrawScorchedObjsEnabled = 57,
        kDebugVar0 = 60,
        kDebugVar1 = 61,
        kDebugVar2 = 62,
        kDebugVar3 = 63,
        kDebugVar4 = 64,
        kDebugVar5 = 65,
        kDebugVar6 = 66,
        kDebugVar7 = 67,
        kSurfaceScorchIntensityMax = 68,
        kSurfaceScorchRate = 69,
        kFlameFadeRate = 70,
    };
    static constexpr int kNumVariables = 69;

    gcFireMgr();
    ~gcFireMgr();
    gcFireMgr(const gcFireMgr&) = delete;
    gcFireMgr& operator=(const gcFireMgr&) = delete;

    // ---- Life cycle ----

    // Builds the pools, finder, scorch manager and managers from the game configuration;
    // once: a later call does nothing.
    void Create();
    bool IsCreated() const { return m_pSweepAndPrune != nullptr; }
    // world: the one whose static models get surface containers and scorch (null: none);
    // mapIndex: the game's index of its map, which names its scorch file (-1: none).
    void OnMapStarted(const eWorld* world = nullptr, int mapIndex = -1);
    void OnMapEnded();
    // Delayed requests, the camera of viewport 0, each kind's manager in kind order.
    void Update(cTimeValue frameTime);

    // ---- Requests ----

    // A sphere heated (watered) now, or after delay seconds while the queue has room.
    void ApplyHeat(float amount, const mVec3& centre, float radius, float delay);
    void ApplyWater(float amount, const mVec3& centre, float radius, float delay);
    void Ignite(int kind, const gcFireVolume* volume, int a, int b, int c, int d);
    void Extinguish(int kind, const gcFireVolume* volume);
    // Enables (enable true) or disables the surfaces inside the volume.
    void DisableSurfaces(const gcFireVolume* volume, bool enable);
    void RegisterSurfaces(const cArray<cHandleT<gcFireContSurfaceTemplate>>& templates);
    void RegisterNoScorch(gcFireVolume* volume);
    // Writes the running map's scorch file; false (logged) when it is not written.
    bool BuildScorchData();
    // The container's box moved in the overlap finder.
    void OnObjectMoved(gcFireCont* container);
    // Registers with each selected kind's manager (never the fire spreaders').
    void AddFireDetector(gcFireDetector* detector, bool dynamicObj, bool explodeable, bool firePath, bool gasJet,
                         bool human, bool surface);
    void RemoveFireDetector(gcFireDetector* detector, bool dynamicObj, bool explodeable, bool firePath, bool gasJet,
                            bool human, bool surface);

    // ---- Readers and setters (no lock) ----

    // Null before Create or outside the kinds.
    gcFireContMgr* GetManager(int kind) const;
    gcFireContSurfaceMgr* GetSurfaceMgr() const;
    gcSweepAndPrune* GetSweepAndPrune() const { return m_pSweepAndPrune; }
    gcStaticScorchMgr* GetScorchMgr() const { return m_pScorchMgr; }
    const cLock& GetLock() const { return m_lock; }
    cDynamicMemPool& GetFire1() { return m_fire1; }
    cDynamicMemPool& GetFire2() { return m_fire2; }
    int GetFireContCount(int kind) const;
    int GetFlameCount(int kind, bool virtualOnly) const;
    float GetFlameTime(int kind) const;
    float GetTotalTime(int kind) const;
    float GetEmitHeatTime() const;
    int GetCollisionPairCount() const;
    int GetScorchObjCount() const;
    bool IsDebugDrawEnabled(int kind) const;
    void SetDebugDrawEnabled(int kind, bool on);
    // 0 to 4 report the sound manager; 5 to 7 the stored values.
    float GetDebugVar(int index) const;
    void SetDebugVar(int index, float value);
    int GetRequestCount() const { return m_nRequestCount; }
    int GetExtinguishedCount() const { return m_nExtinguishedCount; }
    void AddExtinguished() { ++m_nExtinguishedCount; }
    float GetTimeScale() const { return m_fTimeScale; }
    bool IsDebugDrawHeat() const { return m_bDebugDrawHeat; }
    bool IsDebugDrawObjects() const { return m_bDebugDrawObjects; }
    bool IsInEditor() const { return m_bIsInEditor; }

    // The script variables: booleans read 1 or 0 and take any value but 0 as true; the
    // read-only ones ignore writes.
    float GetVariable(EVar variable) const;
    void SetVariable(EVar variable, float value);

private:
    struct sRequest {
        mVec3 centre; // world, metres
        float amount; // heat units or water units, as given
        float radius; // metres
        float delay; // seconds left
        bool water;
    };

    // Queued when delayed and the queue has room; false when it must apply now.
    bool Queue(const sRequest& request);
    void ApplyHeatNow(float amount, const mVec3& centre, float radius);
    void ApplyWaterNow(float amount, const mVec3& centre, float radius);
    void UpdateRequests(float seconds);
    // The script variables' table, one row per EVar entry, which the enumeration's table
    // is made from.
    struct sVariables;
    friend const cEnum* cGetEnum(EVar);
    void CreatePool(cDynamicMemPool& pool, unsigned int size);
    void DestroyParts();

    float m_fTimeScale = 1.0f; // scaled seconds per second
    bool m_bDebugDrawHeat = false;
    bool m_bDebugDrawNodes = false;
    bool m_bDebugDrawObjects = false;
    bool m_bDebugDrawScorch = false;
    cDynamicMemPool m_fire1 {"Fire1", 0, 5};
    cDynamicMemPool m_fire2 {"Fire2", 0, 0};
    gcSweepAndPrune* m_pSweepAndPrune = nullptr; // owned, in Fire1
    float m_fProfileTime = 0.0f; // seconds; nothing sets it
    gcFireContMgr* m_pManagers[gcFireCont::kNumTypes] = {}; // owned
    bool m_bIsInEditor = true;
    gcStaticScorchMgr* m_pScorchMgr = nullptr; // owned, in Fire2
    cLock m_lock;
    int32_t m_nExtinguishedCount = 0;
    sRequest m_requests[kMaxRequests] = {};
    int32_t m_nRequestCount = 0;
    float m_debugVars[kNumDebugVars] = {};
};

extern gcFireMgr g_FireMgr;

// The table "Fire Manager Variable".
const cEnum* cGetEnum(gcFireMgr::EVar);
