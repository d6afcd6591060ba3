#pragma once

// eHeightmapTemplateData: a heightmap template's tile vertices (25 per tile, tiles in
// row-major order) and the vertex buffer they are drawn from, plus the two buffers every
// tile of every heightmap shares: the 46-index strip over a tile's 5 × 5 grid and the
// default colour stream that gives each vertex its place in its tile. Owned by its template,
// in the video pool; its buffer is made and released under the device lock. The shared
// buffers live from device creation to shut-down (a registered video resource).

#include "eRuntime/view/eColor.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/memory/cMemPoolAllocated.h"

#include <array>
#include <cstdint>
#include <memory>

class eHeightmap;
class eHeightmapTemplate;
class mBox;
class mVec3;
class osGpuBuffer;

// One tile vertex: the normal in 1/16384 and the height in 1/128 metre (0 to 16384); its
// position in the tile comes from the programs' grid.
struct eHeightmapVertex {
    int16_t normal[3];
    int16_t height;
};
static_assert(sizeof(eHeightmapVertex) == 8, "the vertex layout the programs read");

class eHeightmapTemplateData : public cMemPoolAllocated {
public:
    static constexpr int kTileVerts = 25; // 5 × 5
    static constexpr int kStripIndices = 46;
    static constexpr int kStripTris = 44; // 32 of them cover the tile, 12 are degenerate
    static constexpr int kListIndices = 96;
    static constexpr int kMaxTiles = 16 * 16; // the largest template's
    static constexpr int kSharedColors = kMaxTiles * kTileVerts;
    static constexpr float kNormalScale = 16384.0f; // vertex units per unit
    static constexpr float kHeightScale = 128.0f; // vertex units per metre

    // No vertices, no buffer.
    eHeightmapTemplateData();
    // Releases the buffer under the device lock.
    ~eHeightmapTemplateData();
    eHeightmapTemplateData(const eHeightmapTemplateData&) = delete;
    eHeightmapTemplateData& operator=(const eHeightmapTemplateData&) = delete;

    int GetNumVerts() const { return m_verts.GetSize(); }
    cArray<eHeightmapVertex>& GetVerts() { return m_verts; }
    const cArray<eHeightmapVertex>& GetVerts() const { return m_verts; }
    osGpuBuffer* GetVertexBuffer() const { return m_pVertexBuffer.get(); }
    // count zeroed vertices; false when the pool refuses them.
    bool SetNumVerts(int count);
    // The vertices into a new buffer under the device lock (none without a device or
    // without vertices).
    void Upload();

    // Registered video resource: make and release the shared buffers.
    static bool Initialize();
    static void Uninitialize();
    static void Flip() {}
    static osGpuBuffer* GetStripIndexBuffer() { return s_pStripIndices.get(); }
    static osGpuBuffer* GetSharedColorBuffer() { return s_pSharedColors.get(); }

    // The strip over a tile's grid: row r pairs (5(r + 1) + c, 5r + c), rows joined by
    // repeating their ends.
    static const std::array<uint16_t, kStripIndices>& GetTriStripIndicies();
    // The same tile as 32 triangles, two per quad.
    static const std::array<uint16_t, kListIndices>& GetTrisIndices();
    // Colour i of a default colour stream: its place in its tile in the alpha byte, white.
    static uint32_t GetDefaultColor(int vertex) { return static_cast<uint32_t>(vertex % kTileVerts) << 24 | 0xFFFFFFu; }

    // Tile (tx, ty) of heightmapTemplate in the heightmap's local space: the 25 positions,
    // normals, colours of heightmap's colour stream (alpha 255) and their box. Nothing is
    // written for a tile the template does not have or without vertex data.
    static void GetTileVerts(mVec3* out, int tx, int ty, const eHeightmapTemplate* heightmapTemplate);
    static void GetTileNormals(mVec3* out, int tx, int ty, const eHeightmapTemplate* heightmapTemplate);
    static void GetTileColors(eColor* out, int tx, int ty, const eHeightmapTemplate* heightmapTemplate,
                              const eHeightmap* heightmap);
    static void GetTileBox(mBox* out, int tx, int ty, const eHeightmapTemplate* heightmapTemplate);

private:
    // The first vertex of tile (tx, ty), null when there is none.
    static const eHeightmapVertex* GetTileFirstVert(int tx, int ty, const eHeightmapTemplate* heightmapTemplate);

    cArray<eHeightmapVertex> m_verts;
    std::unique_ptr<osGpuBuffer> m_pVertexBuffer; // GetNumVerts() × 8 bytes

    static std::unique_ptr<osGpuBuffer> s_pStripIndices;
    static std::unique_ptr<osGpuBuffer> s_pSharedColors;
};
