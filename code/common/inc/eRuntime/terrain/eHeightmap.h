#pragma once

// eHeightmap: one placed patch of terrain made from an eHeightmapTemplate. It never moves
// once placed. Each cull walks its tile grid as a quadtree against the frustum and queues
// one record per visible tile; drawing a record draws that tile's 25 vertices with the
// shared strip. Owns its colour stream (baked colours, each vertex's place in its tile in
// the alpha byte); the template and the materials belong to their groups. Read on the
// loader thread (device work under the device lock); culled and drawn on the main thread.

#include "eRuntime/geom/eStaticGeom.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/system/ePlatformWriteTable.h"

class eHeightmapMtl;
class eHeightmapTemplate;
struct eHeightmapTile;

class eHeightmap : public cReflected<eHeightmap, eStaticGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eHeightmap", .friendlyName = "Heightmap", .id = 85};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read
    static constexpr int kSubObjectTileBits = 4; // tile x in the low bits of a record's sub-object
    static constexpr int kMaxPendingNodes = 64; // the quadtree walk's stack

    explicit eHeightmap(cBase* owner) : cReflected(owner) {}
    eHeightmap(const eHeightmap&) = delete;
    ~eHeightmap() override;
    // The geometry part; the copy gets a colour stream of its own, copied from the source's.
    eHeightmap& operator=(const eHeightmap& source);

    // A template with at least one tile and vertex data.
    bool IsValid() const;
    const eHeightmapTemplate* GetHeightmapTemplate() const;
    // Null when the heightmap has none.
    const eStaticModelColorStream* GetColorStream() const { return m_pColorStream; }

    // Version 1 only: the frame, then the colour stream. Nothing changes unless the whole
    // block reads: another version or a bad colour block give false (logged).
    static const cFields& Fields();
    // Takes the template's radius and the cull flags of its tiles' materials, and keeps the
    // colour stream only while it has one colour per tile vertex (making a default one).
    void Reset(cMemPool* pool, bool full) override;

    // With heightmaps on in the render flags, once per cull id: the tiles in the frustum,
    // each with its own heightmap material or, with override materials, the first heightmap
    // material among them (none: nothing).
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
              unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const override;
    // The tile the record's sub-object names (y × 16 + x); nothing for one the template
    // does not have or a record whose material is not a heightmap material.
    void Draw(const eDrawInfo& drawInfo) const override;
    // The surface of tile index; empty without a template or past its tiles.
    cHandleT<eSurface> GetSurface(int index) override;

    // The writers of the colour stream block; slot 0 (this platform) filled from the start.
    static ePlatformWriteTable<eHeightmap> s_platformWrite;

private:
    // What one cull hands down to the records of its tiles.
    struct CullContext {
        const eCamera& camera;
        eCameraBins& bins;
        const eHeightmapTemplate& heightmapTemplate;
        const eHeightmapMtl* overrideMaterial; // null: each tile's own
        float distance;
        float opacity;
    };

    // The quadtree walk of the normal path.
    void PlatformCullBatched(const CullContext& context, const mFrustum& localFrustum, unsigned int clipFlags) const;
    // The path with override materials: the tiles under the frustum's box.
    void CullTile(const CullContext& context, const mFrustum& localFrustum) const;
    void AddTile(const CullContext& context, int x, int y) const;

    // The frame and the colour stream block, read aside and taken whole.
    void WriteHeightmap(cWriteBlock& block) const;
    bool ReadHeightmap(cReadBlock& block);
    void PlatformReset(cMemPool* pool);
    void PlatformWrite(cFile& file) const;
    void PlatformFree();

    eStaticModelColorStream* m_pColorStream = nullptr; // owned, in the video pool
};

extern template class cReflected<eHeightmap, eStaticGeom>;
