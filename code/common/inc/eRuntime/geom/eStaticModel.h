#pragma once

// eStaticModel: one placed instance of a static model template, which never moves once
// placed. It draws its template's mesh with the template's materials, choosing a level of
// detail by distance and walking that level's box tree against the camera, and may carry
// a colour stream: baked per-vertex lighting that the scorch marks darken in place. It owns
// its colour stream and its per-node cull stamps; the template, mesh and materials belong
// to their groups. Read on the loader thread (device work under the device lock); culled,
// drawn and darkened on the main thread.
//
// Small helper type that shares this header:
// - eStaticModelColorStream: the colours and their vertex buffer.

#include "eRuntime/geom/eStaticGeom.h"
#include "eRuntime/system/ePlatformWriteTable.h"
#include "eRuntime/view/eColor.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/memory/cMemPoolAllocated.h"

#include <cstdint>
#include <memory>

class eMesh;
class eModelMtl;
class eStaticMesh;
class eStaticMeshVisData;
class eStaticModelTemplate;
class osGpuBuffer;
struct eStaticMeshVisLOD;
struct eStaticMeshVisNode;
struct eStaticMeshVisTriList;

// One colour per vertex of the mesh's visibility data, in vertex order, and the buffer that
// feeds them to the second vertex stream. In the video pool; the buffer is made and
// released under the device lock. The scorch marks write the colours and Upload them.
// Dynamic models keep their per-vertex colours in the same record and the same block.
class eStaticModelColorStream : public cMemPoolAllocated {
public:
    static constexpr unsigned int kVersion = 1; // of the colour stream block

    // count colours of value, uploaded, in the video pool of pool; null (nothing made) when
    // that pool refuses.
    static eStaticModelColorStream* Create(cMemPool* pool, int count, uint32_t value);
    // A copy of source's colours with a buffer of its own, in the video pool of pool; null
    // for null or when the pool refuses.
    static eStaticModelColorStream* Copy(cMemPool* pool, const eStaticModelColorStream* source);
    // The block: whether there are colours, then their count and words.
    static void WriteBlock(cFile& file, const eStaticModelColorStream* stream);
    // Mirrors WriteBlock into *outStream (null when the block holds no colours; a block of
    // version 0 is skipped and holds none), the record made in the video pool of pool with
    // the pool's allocation tracking suspended. False, logged for className, with the block
    // skipped and nothing made, for a block that cannot be read.
    static bool ReadBlock(cFile& file, cMemPool* pool, const char* className, eStaticModelColorStream** outStream);
    // Warns, when the file is written for another platform, that mesh uses a colour stream
    // lit for another lighting id than the model's.
    static void WarnIfNotLit(const eMesh* mesh, uint32_t lightingId);

    // No colours, no buffer.
    eStaticModelColorStream();
    // Releases the buffer under the device lock.
    ~eStaticModelColorStream();
    eStaticModelColorStream(const eStaticModelColorStream&) = delete;
    eStaticModelColorStream& operator=(const eStaticModelColorStream&) = delete;

    int GetCount() const { return m_colors.GetSize(); }
    cArray<uint32_t>& GetColors() { return m_colors; } // eColor words, 0xAARRGGBB
    const cArray<uint32_t>& GetColors() const { return m_colors; }
    osGpuBuffer* GetVertexBuffer() const { return m_pVertexBuffer.get(); }
    // The colours into the buffer under the device lock: made for them when it is missing
    // or of another size, else rewritten whole. No colours, or no device, leave no buffer.
    void Upload();

private:
    cArray<uint32_t> m_colors;
    std::unique_ptr<osGpuBuffer> m_pVertexBuffer; // GetCount() × 4 bytes
};

class eStaticModel : public cReflected<eStaticModel, eStaticGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eStaticModel", .friendlyName = "Static Model", .id = 29};
    static constexpr unsigned int kVersion = 2; // of the model's own block
    static constexpr unsigned int kOldestVersion = 1; // no lighting id
    static constexpr unsigned int kColorStreamVersion = eStaticModelColorStream::kVersion;
    static constexpr float kPositionScale = 0.0078125f; // model units per stored vertex unit
    static constexpr int kMaxPendingNodes = 32; // the box-tree walk's stack
    static constexpr float kLODFadeRange = 10.0f; // metres past the last level's distance
    static constexpr float kNearFadeRange = 2.0f; // metres past the near fade distance

    explicit eStaticModel(cBase* owner) : cReflected(owner) {}
    eStaticModel(const eStaticModel&) = delete;
    ~eStaticModel() override;
    // The geometry part, the node stamps and the lighting id; the copy gets a colour
    // stream of its own, copied from the source's.
    eStaticModel& operator=(const eStaticModel& source);

    // Versions 1 and 2: the frame (stored as it is, neither marked nor placed), the
    // lighting id (version 2) and the colour stream. Nothing changes unless the whole
    // block reads: another version, a failing part or a colour count the block cannot
    // hold give false with the block skipped (logged).
    static const cFields& Fields();
    // Takes the mesh's radius and the material set's cull flags, keeps the colour stream
    // only while it fits the mesh and makes a white one where the mesh wants one, and
    // sizes the node stamps to the mesh's levels.
    void Reset(cMemPool* pool, bool full) override;

    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
              unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const override;
    void Draw(const eDrawInfo& drawInfo) const override;
    // Surface index of the template's surface set; empty without one or past its end.
    cHandleT<eSurface> GetSurface(int index) override;

    uint32_t GetLightingId() const { return m_nLightingId; }
    void SetLightingId(uint32_t id) { m_nLightingId = id; }
    // Null when the model has none.
    eStaticModelColorStream* GetColorStream() const { return m_pColorStream; }
    // Per level, per node: the last cull pass that visited the node, times 4.
    const cArray<cArray<uint32_t>>& GetNodeStamps() const { return m_nodeStamps; }
    const eStaticModelTemplate* GetStaticModelTemplate() const;

    // Keeps the colour stream only while the template's mesh wants one of its vertex count,
    // then makes an all-white one when the mesh wants one and there is none.
    void PlatformReset(cMemPool* pool, bool full);

    // The writers of the colour stream block; slot 0 (this platform) filled from the start.
    static ePlatformWriteTable<eStaticModel> s_platformWrite;

private:
    // What one cull hands down to the records of each triangle list.
    struct CullContext {
        const eCamera& camera;
        eCameraBins& bins;
        const eStaticMeshVisData& visData;
        const eStaticModelTemplate& modelTemplate;
        const eModelMtl* overrideMaterial; // null: the set's materials
        float fade; // 0 to 1
        float distance; // metres, times the camera's field-of-view scalar
        bool hasColorBuffer; // the colour stream feeds the second vertex stream
    };

    // Logs why the model cannot be drawn.
    bool IsValid() const;
    // The colour stream when the mesh uses one and it holds one colour per vertex; else null.
    const eStaticModelColorStream* GetDrawnColorStream(const eStaticMesh& mesh) const;
    // One level: the near fade, then all its lists or those of the nodes the frustum keeps.
    void CullLOD(const CullContext& context, unsigned int cullId, const mFrustum& localFrustum,
                 unsigned int clipFlags, int level) const;
    // The records of every triangle list of a level, and of one node's.
    void AddDrawInfos(const CullContext& context, const eStaticMeshVisLOD& lod) const;
    void AddDrawInfos(const CullContext& context, const eStaticMeshVisNode& node) const;
    // The records of one triangle list: the main pass and each further pass.
    void BuildDrawInfo(const CullContext& context, int triListIndex) const;

    // The frame, the lighting id and the colour stream block made for it, read aside and
    // taken whole.
    void WriteModel(cWriteBlock& block) const;
    bool ReadModel(cReadBlock& block);
    // The colour stream block of this platform.
    void PlatformWrite(cFile& file) const;
    void PlatformFree();

    eStaticModelColorStream* m_pColorStream = nullptr; // owned, in the video pool
    mutable cArray<cArray<uint32_t>> m_nodeStamps; // written by the cull
    uint32_t m_nLightingId = 0;
};

extern template class cReflected<eStaticModel, eStaticGeom>;
