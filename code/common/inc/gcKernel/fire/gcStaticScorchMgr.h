#pragma once

// gcStaticScorchMgr: the static scorch of the map: the points where heat blackens the
// vertex colours of the static models around them, read from the map's scorch file. Owned
// by the fire manager; under the fire lock. Main thread only.
//
// Built here as far as the fire manager calls it, with no scorch objects: the scorch points,
// the scorch file and its builder come with the surface fire.

class cDynamicMemPool;
class eCamera;
class gcFireVolume;
class gcSweepAndPrune;
class mVec3;

class gcStaticScorchMgr {
public:
    static constexpr int kMaxNoScorchVolumes = 64;

    gcStaticScorchMgr(cDynamicMemPool* /*pool*/, gcSweepAndPrune* /*finder*/) {}
    gcStaticScorchMgr(const gcStaticScorchMgr&) = delete;
    gcStaticScorchMgr& operator=(const gcStaticScorchMgr&) = delete;

    void OnMapStarted() {}
    // The scorch objects leave the overlap finder; every count goes to 0.
    void OnMapEnded() { m_nNoScorchCount = 0; }
    void ApplyHeat(float /*amount*/, const mVec3& /*centre*/, float /*radius*/) {}
    // Writes the map's scorch file; false when nothing was written (nothing is, until the
    // exporter comes with the surface fire).
    bool BuildScorchData() { return false; }
    void DrawDebug(const eCamera& /*camera*/) const {}
    // Refused (false) once the list is full.
    bool RegisterNoScorch(gcFireVolume* volume);
    int GetObjectCount() const { return 0; }
    int GetNoScorchCount() const { return m_nNoScorchCount; }

private:
    gcFireVolume* m_pNoScorch[kMaxNoScorchVolumes] = {};
    int m_nNoScorchCount = 0;
};
