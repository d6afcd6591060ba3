#pragma once

// gcStaticScorch: one scorch point of the static world and the vertex colours it darkens.
// Heat that reaches the point raises its intensity up to a ceiling, and each of its vertices
// takes its unscorched colour darkened by that intensity, so repeated heat never darkens past
// the ceiling. Owned by the static scorch manager, which binds its vertices at map start and
// clears it at map end; under the fire lock, main thread only. It stores nothing: it is
// rebuilt from the scorch file at each map start.

#include "gcKernel/fire/gcFireObject.h"

#include "cFoundation/object/cReflected.h"
#include "eRuntime/view/eColor.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eCamera;
class eStaticModelColorStream;

class gcStaticScorch : public cReflected<gcStaticScorch, cBase>, public gcFireObject {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStaticScorch", .friendlyName = "Static Scorch", .id = 709};
    static constexpr float sm_kfRadius = 1.0f; // metres: extra reach of the point, half the size of its box
    static constexpr unsigned int kDebugColour = 0xFF707070u;

    // One darkened vertex: its colour when the map started and where that colour lives,
    // colour number vertex of the stream in slot model of the streams the object was bound
    // to. The manager checks both against the streams before it binds an entry.
    struct SVert {
        eColor colour;
        int32_t model;
        int32_t vertex;
    };

    gcStaticScorch() : gcStaticScorch(nullptr) {}
    explicit gcStaticScorch(cBase* owner) : cReflected(owner) {}
    gcStaticScorch& operator=(const gcStaticScorch& source) = default;

    // Cleared, then at pos.
    void Create(const mVec3& pos);
    // Back to the constructed state: at the origin, intensity 0, no vertices, not in the
    // overlap finder.
    void Clear();
    // The object darkens verts[0, count), whose colours live in streams (the manager's
    // list, which outlives the binding).
    void BindVerts(const SVert* verts, int count, eStaticModelColorStream* const* streams);

    // Nothing unless centre lies within radius + sm_kfRadius of the point (inclusive); then
    // the intensity grows by the scorch rate times heat up to the ceiling (and stays in 0 to
    // 1) and every vertex gets its unscorched colour times 1 - intensity, channels truncated,
    // alpha kept; the streams are uploaded.
    void ApplyHeat(float heat, const mVec3& centre, float radius);
    // The box of the point, sm_kfRadius each way, queued for the camera.
    void DrawDebug(const eCamera& camera) const;

    const mVec3& GetPos() const { return m_pos; }
    float GetIntensity() const { return m_fIntensity; }
    int GetVertCount() const { return m_nVertCount; }
    const SVert* GetVerts() const { return m_pVerts; }
    int GetSweepAndPruneIdx() const { return m_nSweepAndPruneIdx; }
    void SetSweepAndPruneIdx(int index) { m_nSweepAndPruneIdx = index; }

    // Shared by every object: script variables "SurfaceScorchRate" and
    // "SurfaceScorchIntensityMax".
    static float GetScorchRate() { return sm_fScorchRate; }
    static void SetScorchRate(float rate) { sm_fScorchRate = rate; }
    static float GetScorchIntensityMax() { return sm_fScorchIntensityMax; }
    static void SetScorchIntensityMax(float intensity) { sm_fScorchIntensityMax = intensity; }

    static float sm_fScorchRate; // intensity gained per heat unit
    static float sm_fScorchIntensityMax; // intensity ceiling

    // ---- What the overlap finder asks ----

    cBase* GetFireBase() override { return this; }
    void ApplyEmittedHeat(float heat, const mVec3& centre, float radius) override { ApplyHeat(heat, centre, radius); }
    bool IsSurface() const override { return false; }
    bool IsConnected(gcFireObject* /*other*/) override { return false; }

private:
    mVec3 m_pos {0.0f, 0.0f, 0.0f}; // world, metres
    float m_fIntensity = 0.0f; // 0 to the scorch ceiling
    const SVert* m_pVerts = nullptr; // the manager's, m_nVertCount of them
    int32_t m_nVertCount = 0;
    int32_t m_nSweepAndPruneIdx = -1;
    eStaticModelColorStream* const* m_ppStreams = nullptr; // the manager's visibility data
};

extern template class cReflected<gcStaticScorch, cBase>;
