#pragma once

// eHeightmapTemplate: one square patch of terrain, centred on its origin with z up: which
// window of a ".raw" height file it covers (17, 33 or 65 samples a side), how far apart
// its samples lie, its per-tile materials and surfaces and its detail texture. Loading
// builds, from the height file, the tile vertex data the device draws and the heights of
// its collision shape. Owns its tiles, its vertex data and its collision shape; the
// materials, surfaces and texture belong to their groups. Loaded on the loader thread
// (device work under the device lock), read by its heightmaps on the main thread.
//
// Small helper type that shares this header:
// - eHeightmapTile: one tile's height range, material, surface and level flags.

#include "eRuntime/collision/shape/eHeightmapGrid.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/geom/eStaticGeomTemplate.h"
#include "eRuntime/system/ePlatformWriteTable.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/text/cName.h"

#include <cstdint>

class cEnum;
class cFilename;
class eHeightmapTemplateData;
class eMaterial;
class eSurface;
class eTextureMap;
class mVec3;

struct eHeightmapTile {
    float minHeight = 0.0f; // metres, the lowest vertex of the tile
    float maxHeight = 0.0f; // metres, the highest
    cHandleT<eMaterial> material; // how the tile is drawn, normally a heightmap material
    cHandleT<eSurface> surface; // the tile's collision surface
    uint32_t flags = 0; // the low 3 bits are the level handed to the material

    void Write(cWriteBlock& block) const;
    // The heights, the handles (held by holder) and the flags.
    void Read(cReadBlock& block, const cBase* holder);
};

// The grid its collision shape reads is the template itself (eHeightmapGrid).
class eHeightmapTemplate : public cReflected<eHeightmapTemplate, eStaticGeomTemplate>, public eHeightmapGrid {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eHeightmapTemplate", .friendlyName = "Heightmap Template",
        .id = 84};
    static constexpr unsigned int kVersion = 6; // of the template's own block
    static constexpr unsigned int kOldestVersion = 5; // no collision shape
    static constexpr unsigned int kPlatformVersion = 2; // of the pc platform block
    static constexpr int kTileCells = 4; // sample intervals per tile side
    static constexpr float kMaxSampleHeight = 128.0f; // metres of a sample of 1
    static constexpr float kDefaultSpacing = 4.0f; // metres between samples, the only one edited
    static constexpr const char* kFolder = "Heightmaps";
    static constexpr const char* kExtension = "raw";

    // Samples per side of a patch.
    enum eHeightmapSize : int {
        kSize17 = 17,
        kSize33 = 33,
        kSize65 = 65,
    };

    explicit eHeightmapTemplate(cBase* owner);
    eHeightmapTemplate(const eHeightmapTemplate&) = delete;
    // Frees the vertex data, the tiles and the collision shape.
    ~eHeightmapTemplate() override;
    // Every field; the copy builds vertex data and collision shape of its own from the
    // height file.
    eHeightmapTemplate& operator=(const eHeightmapTemplate& source);

    // "General" (after cNamed's): "Heightmap File", "Vertex Spacing( m ) ", "Size",
    // "Heightmap Offset X", "Heightmap Offset Y", "Detail Texture"; each edit rebuilds.
    // The visit: the object's own, then each tile's material and surface, then the detail
    // texture.
    static const cFields& Fields();

    const cType* GetInstanceType() const override;

    // The height file: "<data folder>/Heightmaps/<name>.raw", empty without a name.
    cFilename GetFilename() const;
    cFilename GetRelativeFilename() const;
    // Keeps the file's title as the height file name.
    void SetFilename(cFilename filename);
    const cName& GetHeightFileName() const { return m_heightFile; }
    int GetNumExternalDependencies() const override { return m_heightFile.IsEmpty() ? 0 : 1; }
    void GetExternalDependency(int index, cFilename* out) const override;

    int GetOffsetX() const { return m_nOffsetX; }
    void SetOffsetX(int x) { m_nOffsetX = x; }
    // Rows above the window; stored as the rows below it.
    int GetOffsetY() const { return m_nRawSide - m_nSize - m_nStoredOffsetY; }
    void SetOffsetY(int y) { m_nStoredOffsetY = m_nRawSide - m_nSize - y; }
    int GetStoredOffsetY() const { return m_nStoredOffsetY; }
    int GetRawSide() const { return m_nRawSide; }
    int GetSize() const { return m_nSize; }
    // 17, 33 or 65; the tiles follow at the next CreateData.
    void SetSize(int size) { m_nSize = size; }
    int GetTilesPerSide() const override { return m_nTilesPerSide; }
    float GetVertexSpacing() const override { return m_fVertexSpacing; }
    float GetMaxHeight() const override { return m_fMaxHeight; }
    float GetMinHeight() const override { return m_fMinHeight; }
    const cHandleT<eTextureMap>& GetDetailTexture() const { return m_detailTexture; }
    void SetDetailTexture(const cHandleT<eTextureMap>& texture) { m_detailTexture = texture; }

    int GetNumTiles() const { return m_tiles.GetSize(); }
    eHeightmapTile& GetTile(int index) { return m_tiles[index]; }
    const eHeightmapTile& GetTile(int index) const { return m_tiles[index]; }
    int GetTileIndex(int x, int y) const { return m_nTilesPerSide * y + x; }
    void GetTileXY(int index, int* outX, int* outY) const;
    bool IsTileValid(int x, int y) const;
    const eSurface* GetTileSurface(int tile) const override;
    // Null until a height file built it.
    const eHeightmapTemplateData* GetVertexData() const { return m_pVertexData; }
    // Null until a height file or a block gave it heights.
    eHeightmapShape* GetCollisionShape() const { return m_pCollisionShape; }

    // Tile of a sample: hx ÷ 4, hy ÷ 4 (rounded down).
    static void GetHeightmapToTile(int hx, int hy, int* outTX, int* outTY);
    // Element of sample (x, y) of a grid of side samples a side (y counts up from the
    // last row); -1 outside the grid.
    static int GetHeightmapIndex(int x, int y, int side);
    // Sample of cell (cellX, cellY) of tile (tileX, tileY): in the file (global) or in the
    // bordered table of one template.
    static void GetHeightmapXY(int offsetX, int offsetY, int tileX, int tileY, int cellX, int cellY, int* outX,
                               int* outY, bool global);
    static void GetHeightmapXY(int offsetX, int offsetY, int x, int y, int* outX, int* outY, bool global);
    // The unit normal at sample (x, y) from its four neighbours; (0, 0, 1) outside the grid
    // or where a neighbour is missing.
    static void GetHeightmapNormal(float spacing, int side, int x, int y, mVec3* out, const float* samples);

    // The distance from the origin to the patch's farthest corner.
    float GetRadius() const;

    // The stored form, versions 5 and 6, is read by Fields(): no tiles, or one per tile of
    // the size. Nothing changes unless the whole block reads: another version, a size other
    // than 17, 33 or 65, a tile count other than none or its square or a collision shape of
    // another class or size give false with the block skipped (logged). A shape absent or
    // without heights is made with zero heights; then the height file is read again (the pc
    // platform block stores no vertices) and gives the shape its heights.

    // Rebuilds tiles and vertex data from the height file; a missing or malformed file
    // leaves them as they were.
    void CreateData();
    // The vertices of every tile from samples (side a side: the bordered table, or the
    // whole file when global), then the buffer.
    void CreateVisData(const float* samples, int side, bool global);
    // A collision shape of zero heights for every tile, made when there is none.
    void CreateColData();

    // The writers of the platform block; slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eHeightmapTemplate> s_platformWrite;

private:
    // Visits each tile's material and surface.
    class cTilesVisitRow;
    // The template's block after the base's, read aside and taken whole.
    void WriteTemplate(cWriteBlock& block) const;
    bool ReadTemplate(cReadBlock& block);
    void BuildTile(int x, int y, const float* samples, int side, bool global);
    // The bordered window of the height file, (size + 2)² samples; false (nothing read)
    // for a file that is missing or of a side not allowed.
    bool ReadHeightFile(cArray<float>* outTable);
    // Resizes the tiles to the square of the tiles per side.
    void ResizeTiles();
    void PlatformWrite(cFile& file) const;
    // The pc platform block: prebuilt vertices for verts vertices into *outPrebuilt (made
    // in the video pool of pool) or, as this platform writes, none (null: the height file
    // is to be read). False, with nothing made, for a bad block.
    bool PlatformRead(cFile& file, cMemPool* pool, int verts, eHeightmapTemplateData** outPrebuilt) const;
    void FreeVertexData();
    // Item 7 of the block; false (shape dropped, logged) for a shape of another class or
    // with heights that are neither none nor 25 for each of the tiles.
    bool ReadCollisionShape(cReadBlock& block, int tilesPerSide);
    // The collision shape (made in this template's pool when there is none), pointed at
    // this template; null only when it cannot be made.
    eHeightmapShape* AdoptCollisionShape();
    // The shape's heights from the vertices' height words.
    void UpdateColHeights();

    cName m_heightFile; // the title of the ".raw" file in kFolder
    int32_t m_nOffsetX = 0; // first sample column of the window
    int32_t m_nStoredOffsetY = 0; // file rows below the window
    int32_t m_nRawSide = 0; // samples per side of the height file; not stored
    int32_t m_nSize = kSize65;
    int32_t m_nTilesPerSide = (kSize65 - 1) / kTileCells;
    float m_fVertexSpacing = kDefaultSpacing; // metres
    float m_fMaxHeight = 0.0f; // metres, of the whole patch
    float m_fMinHeight = 0.0f;
    cArray<eHeightmapTile> m_tiles; // row-major, GetTileIndex
    eHeightmapTemplateData* m_pVertexData = nullptr; // owned, in the video pool
    cBasePtrT<eHeightmapShape> m_pCollisionShape {this};
    cHandleT<eTextureMap> m_detailTexture;
};

// The table "Size".
const cEnum* cGetEnum(eHeightmapTemplate::eHeightmapSize);

extern template class cReflected<eHeightmapTemplate, eStaticGeomTemplate>;
