#pragma once

// gcStaticScorchMgr: the static scorch of the map: the points where heat blackens the vertex
// colours of the static models around them. At map start it reads the map's scorch file
// (written by gcStaticScorchExporter), checks it whole against its size and the map's
// scorchable models, binds every listed vertex to its model's colour stream and registers the
// objects with the overlap finder, so that burning nodes nearby heat them; explicit heat
// reaches every object. Owned by the fire manager; every entry point but RegisterNoScorch and
// the counts is called under the fire lock. Main thread only.

#include "gcKernel/fire/gcStaticScorch.h"
#include "gcKernel/fire/gcStaticScorchExporter.h"
#include "gcKernel/fire/gcStaticScorchModels.h"

#include <cstdint>

class cDynamicMemPool;
class eCamera;
class eStaticModelColorStream;
class eWorld;
class gcFireVolume;
class gcSweepAndPrune;
class mVec3;

class gcStaticScorchMgr {
public:
    static constexpr int kMaxObjects = gcStaticScorchExporter::kMaxObjects;
    static constexpr int kMaxVerts = gcStaticScorchExporter::kMaxVerts;
    static constexpr int kMaxModels = gcStaticScorchModels::kMaxModels;
    static constexpr int kMaxNoScorchVolumes = 64;

    // pool lends the registration boxes while a file is bound; finder holds the objects.
    gcStaticScorchMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);
    // The objects leave the finder.
    virtual ~gcStaticScorchMgr();
    gcStaticScorchMgr(const gcStaticScorchMgr&) = delete;
    gcStaticScorchMgr& operator=(const gcStaticScorchMgr&) = delete;

    // The models of world are listed, then "Scorch/<mapIndex>.sch" is read when it exists.
    // Nothing is darkened: the objects start at intensity 0 with the colours the models
    // have now.
    void OnMapStarted(const eWorld* world, int mapIndex);
    // The objects leave the finder and are cleared; every count, the no-scorch volumes and
    // the model list with them, goes to 0. The models keep their colours.
    void OnMapEnded();

    // Binds the scorch file's bytes (data, size) after dropping any objects bound before.
    // False, logged, with no object live and the counts 0, for a file whose counts, record
    // lengths or total do not match its size and the limits (3100 objects, 75000 entries),
    // a point that is not finite, or an entry whose model is not a listed model with colours
    // or whose vertex is not one of its colours; also when the pool has no room for the
    // registration boxes.
    bool ReadScorchData(const void* data, unsigned int size);

    // Every live object's ApplyHeat, in order.
    void ApplyHeat(float amount, const mVec3& centre, float radius);
    // Exports the running map (see the other overload); false (logged) without one.
    bool BuildScorchData();
    // Writes the scorch file of world as map mapIndex, leaving out the vertices in the
    // registered no-scorch volumes; false (logged) when the exporter cannot be made or the
    // file is not written. It takes effect at the next map start.
    bool BuildScorchData(const eWorld* world, int mapIndex);
    // Every live object's box.
    void DrawDebug(const eCamera& camera) const;
    // Refused (false, logged) once the list is full.
    bool RegisterNoScorch(gcFireVolume* volume);

    // The colour streams of world's scorchable models in place of the list, in their
    // numbering; a model without one keeps its number with a null entry, which no file entry
    // may name.
    void BuildVisibilityDataList(const eWorld* world);
    // The next model number for stream (null allowed); refused (false, logged) past 32.
    bool AddVisibilityData(eStaticModelColorStream* stream);

    int GetObjectCount() const { return m_nObjCount; }
    int GetVertCount() const { return m_nVertCount; }
    int GetVisibilityCount() const { return m_nVisibilityCount; }
    int GetNoScorchCount() const { return m_nNoScorchCount; }
    // 0 <= index < GetObjectCount().
    const gcStaticScorch& GetObject(int index) const { return m_objects[index]; }

private:
    // Why the file cannot be bound; null when it can.
    const char* FindFault(const uint8_t* bytes, unsigned int size) const;
    // Binds a file FindFault accepted and registers its objects; false without room for the
    // registration boxes.
    bool Bind(const uint8_t* bytes);
    // Every live object out of the finder and cleared; no objects.
    void ReleaseObjects();

    gcStaticScorch m_objects[kMaxObjects];
    gcStaticScorch::SVert m_verts[kMaxVerts]; // the entries of all objects, in file order
    int32_t m_nObjCount = 0;
    int32_t m_nVertCount = 0;
    cDynamicMemPool* m_pPool;
    gcSweepAndPrune* m_pFinder;
    eStaticModelColorStream* m_pVisibilityData[kMaxModels] = {};
    int32_t m_nVisibilityCount = 0;
    gcFireVolume* m_pNoScorchVolumes[kMaxNoScorchVolumes] = {};
    int32_t m_nNoScorchCount = 0;
};
