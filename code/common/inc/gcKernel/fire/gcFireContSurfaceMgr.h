#pragma once

// gcFireContSurfaceMgr: the manager of the surfaces of static geometry: the table of
// registered surface templates, the surface containers it builds from the world's static
// models at map start and deletes at map end, and the node bands that update every surface
// node around the camera. Owned by the fire manager, which calls it under its lock. Main
// thread only.

#include "gcKernel/fire/gcFireBand.h"
#include "gcKernel/fire/gcFireContMgr.h"
#include "gcKernel/fire/gcFireContSurface.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"
#include "mAlgebra/mTriangle.h"

#include <cstdint>

class eMeshShape;
class eRoom;
class eStaticModel;
class eSurface;
class eWorld;
class gcFireContSurfaceTemplate;

class gcFireContSurfaceMgr : public gcFireContMgr {
public:
    using gcFireNodeSurface = gcFireContSurface::gcFireNodeSurface;

    static constexpr int kContainerCapacity = 1300;
    static constexpr int kFlameCapacity = 1000;
    static constexpr int kMaxSurfaceTemplates = 32;
    static constexpr int kMaxPatchTriangles = 1024; // of the working lists
    static constexpr float kDegenerateEdgeSq = 0.09f; // square metres: an edge shorter than 0.3 metres
    static constexpr float kCoplanarTolerance = 0.001f; // metres
    static constexpr float kCornerTouchSq = 0.00001f; // square metres

    gcFireContSurfaceMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);
    // Deletes the surface containers that are left.
    ~gcFireContSurfaceMgr() override;

    // The table of registered surface templates takes the array's handles in order; those
    // beyond its 32 entries are refused (logged).
    void RegisterSurfaces(const cArray<cHandleT<gcFireContSurfaceTemplate>>& templates);
    int GetSurfaceTemplateCount() const { return m_nSurfaceTemplateCount; }
    const cHandleT<gcFireContSurfaceTemplate>& GetSurfaceTemplate(int index) const
    {
        return m_surfaceTemplates[index];
    }
    // The first loaded registered template of that "Brennic Surface"; null when none.
    gcFireContSurfaceTemplate* GetTemplate(const cHandleT<eSurface>& surface) const;

    // ---- The manager's kind ----

    // The base's emit band, then a node band.
    void AddNode(gcFireNode* node) override;
    void RemoveNode(gcFireNode* node) override;
    // Surfaces whose box meets the volume's cube light up to maxLevel - 1; nothing for a
    // maxLevel of 0 or less.
    void Ignite(const gcFireVolume* volume, int maxLevel, int b, int c, int d) override;
    void Extinguish(const gcFireVolume* volume) override;
    void EnableSurfaces(const gcFireVolume* volume, bool enable);
    void LogStats() const override;
    void OnMapStarted() override;
    void OnMapEnded() override;
    void Update(float seconds, float scaledSeconds, const mOCS& camera, const mFrustum& frustum) override;

    // ---- Building the surfaces ----

    // The world whose static models OnMapStarted builds surfaces from; null: none.
    void SetWorld(const eWorld* world);
    void CreateFireContsForWorld(const eWorld& world);
    // The model's triangle groups whose surface has a registered template, placed by the
    // model's whole frame.
    void CreateFireContsForModel(eStaticModel* model, eRoom* room);
    // Splits one group's triangles (world corners) into flat, connected patches, one
    // container each; at most 1024 triangles are taken (logged).
    void CreateFireCont(const mTriangle* triangles, int count, const gcFireContSurfaceTemplate* surfaceTemplate,
                        eRoom* room);

    // Seconds the last frame's node bands took.
    float GetNodeTime() const { return m_fNodeTime; }
    int GetNodeBandCount() const { return m_nNodeBandCount; }
    const gcFireBand<gcFireNodeSurface>& GetNodeBand(int index) const { return m_nodeBands[index]; }

protected:
    void CreateNodeList(float distance, float periodSeconds, int capacity, int maxPerFrame);

private:
    // The first node band that reaches the node and has room; due one period on.
    void InsertNodeBand(gcFireNodeSurface* node);
    void EraseNodeBand(gcFireNodeSurface* node);
    void UpdateNodes(float seconds, float scaledSeconds);
    // The containers whose box meets the volume's cube, in list order.
    template <class Visit>
    void ForEachInVolume(const gcFireVolume* volume, Visit&& visit) const;
    // One plane's triangles into connected pieces, one container each.
    void CreatePieces(int planeCount, const gcFireContSurfaceTemplate* surfaceTemplate, eRoom* room);
    void CreateContainer(int count, const gcFireContSurfaceTemplate* surfaceTemplate, eRoom* room);

    const eWorld* m_pWorld = nullptr;
    cHandleT<gcFireContSurfaceTemplate> m_surfaceTemplates[kMaxSurfaceTemplates];
    int m_nSurfaceTemplateCount = 0;
    gcFireBand<gcFireNodeSurface> m_nodeBands[kMaxBands];
    int32_t m_nNodeBandCount = 0;
    float m_fNodeTime = 0.0f; // seconds, of the last frame
    mTriangle m_pieceTriangles[kMaxPatchTriangles];
    bool m_pieceTaken[kMaxPatchTriangles] = {};
    mTriangle m_planeTriangles[kMaxPatchTriangles];
    bool m_planeTaken[kMaxPatchTriangles] = {};
};
