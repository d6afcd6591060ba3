#pragma once

// eCameraBins: the draw queue of one pass over the scene. Culling adds one record
// (eDrawInfo) per thing to draw, with the cameras it is seen from; Draw sorts them for
// transparency and few state changes and draws them through the frame interface. All
// storage is fixed inside the queue: it points at, never owns, the geometry, materials,
// shaders and cameras of its records. Main thread only; the statics are shared by every
// queue, so one queue is drawn at a time (a queue drawn inside another's draw included).

#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eColor.h"

#include <cstdint>

class eGeom;
class eMaterial;
class eRenderTarget;
class eSpriteMtl;
class eVertexShader;
class eWorld;

class eCameraBins {
public:
    static constexpr int kMaxDrawInfos = 4000;
    static constexpr int kMaxCameras = 4;
    static constexpr int kViewportColumns = 5; // viewport indices counted per layer
    static constexpr uint16_t kReserveAlpha = 128; // cull-flag bit of the queue: alpha is the glow's

    // An empty queue for the pass's cull flags.
    eCameraBins(unsigned short geomCullFlags, const eWorld* world);

    // Makes camera's orthographic twin; records added afterwards carry viewportIndex (its
    // low 8 bits). A fifth camera is not kept (logged once): its records still queue.
    void AddCamera(const eCamera* camera, int viewportIndex);
    // The twin of the first added camera that is camera; null when none is.
    const eCamera* GetOrthoCamera(const eCamera* camera) const;

    // Queues a record for a geometry material in the material's layer (Normal without one),
    // noting whether it alpha-tests and glows. Null when cullMask shares no bit with the
    // pass's cull flags, when the material is disabled on this device, and as AddDrawInfoEx.
    eDrawInfo* AddDrawInfo(const eGeomMtl* material, const eVertexShader* vertexShader, unsigned int cullMask,
                           unsigned short flags, const eCamera* camera, const eGeom* geom, unsigned short subObject,
                           float depth, float opacity, float opacity2, eColor color);
    // Queues a record for any material in layer (the override layer while that is on).
    // Null when the queue is full, and when the layer or the current viewport index lies
    // outside the count table (logged once).
    eDrawInfo* AddDrawInfoEx(const eMaterial* material, const eVertexShader* vertexShader, unsigned short flags,
                             int layer, const eCamera* camera, const eGeom* geom, unsigned short subObject,
                             float depth, float opacity, float opacity2, eColor color);
    // AddDrawInfoEx in white, with no cull-mask test: sprites are drawn in every pass
    // they are added to.
    eDrawInfo* AddDrawInfoSprite(const eSpriteMtl* material, const eVertexShader* vertexShader, unsigned short flags,
                                 int layer, const eCamera* camera, const eGeom* geom, unsigned short subObject,
                                 float depth, float opacity, float opacity2);

    // While enabled every added record takes layer.
    void SetOverrideLayer(bool enable, eGeomMtl::eLayer layer);

    // Sorts the records when sort is true (they stay sorted), then draws them all in order,
    // changing device state only where a record differs from the one before. An empty
    // queue touches nothing.
    void Draw(bool sort);

    // Records added in the layer with the viewport index; 0 outside the table.
    int GetGeomCount(int layer, int viewport) const;
    unsigned short GetGeomCullFlags() const { return m_geomCullFlags; }
    int GetViewportIndex() const { return m_viewportIndex; }
    int GetDrawInfoCount() const { return m_count; }
    // No bounds check: 0 <= index < GetDrawInfoCount(). In the order added until sorted.
    const eDrawInfo& GetDrawInfo(int index) const { return m_drawInfos[index]; }

    static const eGeom* GetLastDrawnGeom() { return s_pLastDrawnGeom; }
    static void ClearLastDrawnGeom() { s_pLastDrawnGeom = nullptr; }
    static void ClearLastVertexShader() { s_pLastVertexShader = nullptr; }
    // The next record applies its alpha blend and alpha write state again.
    static void ForceApplyDrawInfoState() { s_nLastSortFlags = kNoSortFlags; }

private:
    static constexpr uint16_t kNoSortFlags = 65535;

    void Sort();
    // Binds camera's fog, render target and viewport; the geometry drawn last must bind its
    // buffers again.
    void SetCamera(const eCamera* camera);
    // Selects target (null: the back buffer) unless it is the one any queue selected last
    // or this queue's own; the queue's earlier target is unselected first.
    void SelectRenderTarget(eRenderTarget* target);
    // Unselects the queue's target, if any.
    void UnselectRenderTarget();
    // Fog for the layers of the scene (Under to Over), off for the others; the stencil for
    // the shadow and light volumes. stencilPasses counts the stencil layers of the run.
    void ApplyLayer(const eDrawInfo& record, int* ioStencilPasses) const;
    void ApplyAlphaState(const eDrawInfo& record) const;

    const eWorld* m_world; // may be null; handed to the materials
    uint16_t m_geomCullFlags;
    int32_t m_count = 0; // 0 to kMaxDrawInfos
    eDrawInfo m_drawInfos[kMaxDrawInfos];
    bool m_overrideLayerEnabled = false;
    int32_t m_overrideLayer = eDrawInfo::kLayerNormal;
    int32_t m_cameraCount = 0; // 0 to kMaxCameras
    const eCamera* m_cameras[kMaxCameras] = {};
    eCamera m_orthoCameras[kMaxCameras];
    int32_t m_geomCounts[eDrawInfo::kLayerCount][kViewportColumns] = {};
    eRenderTarget* m_renderTarget = nullptr; // selected by this queue; not owned
    uint8_t m_viewportIndex = 0; // given with the camera added last

    static const eGeom* s_pLastDrawnGeom;
    static const eCamera* s_pLastCamera;
    static const eVertexShader* s_pLastVertexShader;
    static uint16_t s_nLastSortFlags; // whose alpha state was applied last
    static int s_nLastLayer; // whose fog and stencil state was applied last; -1 none
    static eRenderTarget* s_pLastRenderTarget; // selected by any queue; null: none
};
