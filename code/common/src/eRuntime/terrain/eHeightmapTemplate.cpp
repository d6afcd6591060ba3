/*
 * Builds and stores the tiles, vertices and collision heights that heightmap instances share.
 * CreateData reads a bordered window of the height file, sizes the tiles and vertices, and hands
 * the samples to CreateVisData, which builds each tile, uploads the vertices and derives the
 * collision heights from them. Editing a property runs CreateData again. Loading takes stored
 * vertex data if the block has it and otherwise builds from the height file, so the tile count,
 * vertex count and collision height count must agree at all times.
 */
#include "eRuntime/terrain/eHeightmapTemplate.h"

#include "eRuntime/collision/eSurface.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/render/material/eTextureMap.h"
#include "eRuntime/terrain/eHeightFile.h"
#include "eRuntime/terrain/eHeightmap.h"
#include "eRuntime/terrain/eHeightmapTemplateData.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/io/cFilename.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "mAlgebra/mVec3.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

template class cReflected<eHeightmapTemplate, eStaticGeomTemplate>;

namespace {

// The least a stored tile takes: two floats, two unresolved handles and the flags.
constexpr unsigned int kMinTileSize = 20;
constexpr int kMaxOffset = 2049;

bool IsAllowedSize(int size)
{
    return size == eHeightmapTemplate::kSize17 || size == eHeightmapTemplate::kSize33 ||
           size == eHeightmapTemplate::kSize65;
}

// The tiles a side of one of the allowed sizes.
bool IsTilesPerSideOfASize(int tiles)
{
    for (const int size : {eHeightmapTemplate::kSize17, eHeightmapTemplate::kSize33, eHeightmapTemplate::kSize65}) {
        if (tiles == (size - 1) / eHeightmapTemplate::kTileCells) {
            return true;
        }
    }
    return false;
}

} // namespace

const cEnum* cGetEnum(eHeightmapTemplate::eHeightmapSize)
{
    static const cEnumTable s_table("Size", {
        {"17x17", eHeightmapTemplate::kSize17},
        {"33x33", eHeightmapTemplate::kSize33},
        {"65x65", eHeightmapTemplate::kSize65},
    });
    return &s_table;
}

// The order of the fields is the stored format shared with Read; a change here also affects
// kMinTileSize.
void eHeightmapTile::Write(cWriteBlock& block) const
{
    block.Write(minHeight);
    block.Write(maxHeight);
    material.Write(block);
    surface.Write(block);
    block.Write(flags);
}

void eHeightmapTile::Read(cReadBlock& block, const cBase* holder)
{
    block.Read(minHeight);
    block.Read(maxHeight);
    material.ReadHeldBy(block, holder);
    surface.ReadHeldBy(block, holder);
    block.Read(flags);
}

eHeightmapTemplate::eHeightmapTemplate(cBase* owner) : cReflected(owner) {}

eHeightmapTemplate::~eHeightmapTemplate()
{
    FreeVertexData();
}

// Copies the settings and tiles, then builds vertex data of its own, so neither template frees the
// other's.
eHeightmapTemplate& eHeightmapTemplate::operator=(const eHeightmapTemplate& source)
{
    if (this == &source) {
        return *this;
    }
    cObject::operator=(source);
    m_heightFile = source.m_heightFile;
    m_nOffsetX = source.m_nOffsetX;
    m_nStoredOffsetY = source.m_nStoredOffsetY;
    m_nRawSide = source.m_nRawSide;
    m_nSize = source.m_nSize;
    m_nTilesPerSide = source.m_nTilesPerSide;
    m_fVertexSpacing = source.m_fVertexSpacing;
    m_fMaxHeight = source.m_fMaxHeight;
    m_fMinHeight = source.m_fMinHeight;
    m_tiles = source.m_tiles;
    m_detailTexture = source.m_detailTexture;
    // The shape is copied, never shared; like the vertex data, the copy's heights come from
    // its own build.
    m_pCollisionShape = source.m_pCollisionShape;
    if (m_pCollisionShape != nullptr) {
        // The copied shape must be pointed at this template instead of the source.
        AdoptCollisionShape();
    }
    CreateData();
    return *this;
}

// Reports the material and surface of each tile as referenced objects. It is needed as a row of
// its own because no other row of the table covers m_tiles.
class eHeightmapTemplate::cTilesVisitRow : public cFieldEntry {
public:
    cTilesVisitRow()
    {
        m_visit = [](cBase& object, const cVisit& visit) {
            const cArray<eHeightmapTile>& tiles = static_cast<eHeightmapTemplate&>(object).m_tiles;
            for (int i = 0; i < tiles.GetSize(); ++i) {
                visit.Referenced(tiles[i].material.cHandle::Get(), &object);
                visit.Referenced(tiles[i].surface.cHandle::Get(), &object);
            }
        };
    }
};

// The rows stand in the editor's order; one form stores the block.
const cFields& eHeightmapTemplate::Fields()
{
    using T = eHeightmapTemplate;
    // The table's size must equal the number of rows. The detail texture is marked as not stored
    // because WriteTemplate already writes it; storing the row too would save it twice.
    static const cFieldTable<8> s_fields("General", cNamed::Properties(), {
        cProperty(cPropertyDesc::Accessors<&T::SetFilename, &T::GetFilename>(cPropertyKind_FileName,
            "Heightmap File", "Selects the .raw heightmap file to use for this template.")
                      .FileFilter(kFolder, kExtension)
                      .OnChanged<&T::CreateData>()),
        cProperty(cPropertyDesc::Field<&T::m_fVertexSpacing>(cPropertyKind_Float, "Vertex Spacing( m ) ",
            "Spacing in meters between adjacent heightmap verts")
                      .Range(kDefaultSpacing, kDefaultSpacing, 2)
                      .OnChanged<&T::CreateData>()),
        cProperty(cPropertyDesc::Field<&T::m_nSize>(cPropertyKind_Enum, "Size", "Width and height of the heightmap.")
                      .Enum(cGetEnum(eHeightmapSize {}))
                      .OnChanged<&T::CreateData>()),
        cProperty(cPropertyDesc::Field<&T::m_nOffsetX>(cPropertyKind_Int, "Heightmap Offset X",
            "Offset in pixels into .raw file in X.")
                      .Range(0.0, kMaxOffset)
                      .OnChanged<&T::CreateData>()),
        cProperty(cPropertyDesc::Accessors<&T::SetOffsetY, &T::GetOffsetY>(cPropertyKind_Int, "Heightmap Offset Y",
            "Offset in pixels into .raw file in Y.")
                      .Range(0.0, kMaxOffset)
                      .OnChanged<&T::CreateData>()),
        cTilesVisitRow(),
        cField<&T::m_detailTexture>(cPropertyDesc::Field<&T::m_detailTexture>(ePropertyKind_Texture, "Detail Texture",
            "Detail texture that is appiled to the heightmap")
                                        .Accepts(eTextureMap::Type())
                                        .OnChanged<&T::CreateData>())
            .NotStored(),
        cStoredForm<&T::WriteTemplate, &T::ReadTemplate>(),
    });
    return s_fields;
}

const cType* eHeightmapTemplate::GetInstanceType() const
{
    return eHeightmap::Type();
}

// Only the bare title is kept in m_heightFile, and folder and extension are added here. An empty
// title gives an empty name instead of a path without a file.
cFilename eHeightmapTemplate::GetRelativeFilename() const
{
    return m_heightFile.IsEmpty() ? cFilename() : cFilename("%s/%s.%s", kFolder, m_heightFile.Get(), kExtension);
}

cFilename eHeightmapTemplate::GetFilename() const
{
    return m_heightFile.IsEmpty() ? cFilename()
                                  : cFilename("%s/%s", cFile::GetDataDirectory(), GetRelativeFilename().Get());
}

void eHeightmapTemplate::SetFilename(cFilename filename)
{
    cStr title;
    cGetFilename(filename, &title);
    // The title goes through "%s" so that a percent sign in a file name is not taken for a format.
    m_heightFile.Set("%s", title.Get());
}

void eHeightmapTemplate::GetExternalDependency(int /*index*/, cFilename* out) const
{
    *out = GetRelativeFilename();
}

// Tiles are numbered row by row with x running fastest: at 16 a side, index 35 is x 3, y 2. Before
// the tiles are built the side is 0, and both results are 0 instead of a division by zero.
void eHeightmapTemplate::GetTileXY(int index, int* outX, int* outY) const
{
    *outX = m_nTilesPerSide > 0 ? index % m_nTilesPerSide : 0;
    *outY = m_nTilesPerSide > 0 ? index / m_nTilesPerSide : 0;
}

bool eHeightmapTemplate::IsTileValid(int x, int y) const
{
    return x >= 0 && x < m_nTilesPerSide && y >= 0 && y < m_nTilesPerSide;
}

const eSurface* eHeightmapTemplate::GetTileSurface(int tile) const
{
    return tile >= 0 && tile < m_tiles.GetSize() ? m_tiles[tile].surface.Get() : nullptr;
}

// Four samples go to a tile, and a sample on a shared edge counts to the higher one: 7 gives tile
// 1, 8 gives tile 2. The sample at the far edge therefore gives a tile one past the last, so check
// the result with IsTileValid.
void eHeightmapTemplate::GetHeightmapToTile(int hx, int hy, int* outTX, int* outTY)
{
    *outTX = hx >> 2;
    *outTY = hy >> 2;
}

// Y points up while rows are stored from the top, so the row is flipped: with a side of 35, (0, 0)
// is index 1190 and (0, 34) is index 0. Positions outside give -1, which callers must test before
// they index.
int eHeightmapTemplate::GetHeightmapIndex(int x, int y, int side)
{
    if (x < 0 || x >= side || y < 0 || y >= side) {
        return -1;
    }
    return (side - y - 1) * side + x;
}

void eHeightmapTemplate::GetHeightmapXY(int offsetX, int offsetY, int tileX, int tileY, int cellX, int cellY,
                                        int* outX, int* outY, bool global)
{
    GetHeightmapXY(offsetX, offsetY, kTileCells * tileX + cellX, kTileCells * tileY + cellY, outX, outY, global);
}

// A global position indexes a table of the whole file, so the offsets are added. A local one
// indexes the window from ReadHeightFile, where 1 steps over the border: sample 0 of the patch is
// sample 1 of the table.
void eHeightmapTemplate::GetHeightmapXY(int offsetX, int offsetY, int x, int y, int* outX, int* outY, bool global)
{
    *outX = global ? x + offsetX : x + 1;
    *outY = global ? y + offsetY : y + 1;
}

// Takes the slope from the neighbours on both sides, which lie two spacings apart. With a spacing
// of 2, a left height of 4 and a right height of 0, the vector is (4, 0, 4), which normalizes to
// about (0.71, 0, 0.71).
void eHeightmapTemplate::GetHeightmapNormal(float spacing, int side, int x, int y, mVec3* out, const float* samples)
{
    const int left = GetHeightmapIndex(x - 1, y, side);
    const int right = GetHeightmapIndex(x + 1, y, side);
    const int down = GetHeightmapIndex(x, y - 1, side);
    const int up = GetHeightmapIndex(x, y + 1, side);
    // A position without all four neighbours gets a normal straight up. The border of the window
    // spares the patch's own edge samples from this.
    if (GetHeightmapIndex(x, y, side) < 0 || left < 0 || right < 0 || down < 0 || up < 0) {
        *out = mVec3(0.0f, 0.0f, 1.0f);
        return;
    }
    mVec3 normal(kMaxSampleHeight * (samples[left] - samples[right]), kMaxSampleHeight * (samples[down] - samples[up]),
        2.0f * spacing);
    const float length = normal.Length();
    if (length > 0.0f) {
        normal *= 1.0f / length;
    }
    *out = normal;
}

// The patch is centred on the origin in x and y but stands on it in z, so half the box's
// diagonal would leave its high corners outside the sphere the world culls by: the radius
// reaches the farthest corner instead.
float eHeightmapTemplate::GetRadius() const
{
    const float half = 0.5f * static_cast<float>(m_nSize - 1) * m_fVertexSpacing;
    const float height = std::max(std::fabs(m_fMaxHeight), std::fabs(m_fMinHeight));
    // For 65 samples at a spacing of 2, half is 64; with a greatest height of 100 the radius is
    // the root of 2 * 4096 + 10000, about 134.9.
    return std::sqrt(2.0f * half * half + height * height);
}

void eHeightmapTemplate::ResizeTiles()
{
    m_tiles.SetSize(m_nTilesPerSide * m_nTilesPerSide, eHeightmapTile());
}

bool eHeightmapTemplate::ReadHeightFile(cArray<float>* outTable)
{
    const cFilename path = GetFilename();
    cFileHandle* const file = cFileSystem::Open(path);
    if (file == nullptr) {
        return false;
    }
    int side = 0;
    // The window is copied into the table, so the file can be closed straight after. The side of
    // the file is taken over only if the read succeeded.
    const bool read = eHeightFile::ReadWindow(path, cFileSystem::GetContents(file), cFileSystem::GetSize(file),
        m_nOffsetX, m_nStoredOffsetY, m_nSize, outTable, &side);
    cFileSystem::Close(file);
    if (read) {
        m_nRawSide = side;
    }
    return read;
}

// Rebuilds everything that depends on the height file, size, spacing or offsets. The file is read
// before any member changes, so a missing or unsuitable file leaves the present tiles and vertices
// in place.
void eHeightmapTemplate::CreateData()
{
    if (m_heightFile.IsEmpty() || !IsAllowedSize(m_nSize)) {
        return;
    }
    cArray<float> table;
    if (!ReadHeightFile(&table)) {
        return;
    }
    m_nTilesPerSide = (m_nSize - 1) / kTileCells;
    ResizeTiles();
    FreeVertexData();
    m_pVertexData = new (eVideo::GetVideoPool(cMemPool::GetPoolFromPtr(this)), __FILE__, __LINE__)
        eHeightmapTemplateData();
    // If the vertices cannot be allocated, the tiles stay but the vertex data is null, and
    // heightmaps using the template count as invalid.
    if (m_pVertexData == nullptr ||
        !m_pVertexData->SetNumVerts(m_nTilesPerSide * m_nTilesPerSide * eHeightmapTemplateData::kTileVerts)) {
        FreeVertexData();
        return;
    }
    // The table is the window plus its border, hence a side of m_nSize + 2 and local positions.
    CreateVisData(&table[0], m_nSize + 2, false);
}

// Needs m_tiles and the vertex data already sized for m_nTilesPerSide, because BuildTile writes
// into both by index. The side is that of the sample table, not of the patch.
void eHeightmapTemplate::CreateVisData(const float* samples, int side, bool global)
{
    if (m_pVertexData == nullptr) {
        return;
    }
    // Heights are clamped to 0 or more, so 0 is a valid start for the maximum, while the minimum
    // must start high to be replaced by the first sample.
    m_fMaxHeight = 0.0f;
    m_fMinHeight = FLT_MAX;
    for (int y = 0; y < m_nTilesPerSide; ++y) {
        for (int x = 0; x < m_nTilesPerSide; ++x) {
            BuildTile(x, y, samples, side, global);
        }
    }
    // Upload comes after the last tile is written, and the collision heights are then read back
    // from the finished vertices.
    m_pVertexData->Upload();
    UpdateColHeights();
}

// Fills one tile's vertices and widens the height range of both the tile and the template. The
// tile's material, surface and flags are not touched.
void eHeightmapTemplate::BuildTile(int x, int y, const float* samples, int side, bool global)
{
    eHeightmapTile& tile = m_tiles[GetTileIndex(x, y)];
    tile.minHeight = FLT_MAX;
    tile.maxHeight = 0.0f;
    // Each tile owns a full block of vertices, so the samples on a shared edge are written once
    // for each tile that touches them. Both copies come from the same sample and agree.
    eHeightmapVertex* const verts = &m_pVertexData->GetVerts()[GetTileIndex(x, y) * eHeightmapTemplateData::kTileVerts];
    for (int j = 0; j <= kTileCells; ++j) {
        for (int i = 0; i <= kTileCells; ++i) {
            int sx = 0;
            int sy = 0;
            GetHeightmapXY(m_nOffsetX, m_nStoredOffsetY, x, y, i, j, &sx, &sy, global);
            mVec3 normal;
            GetHeightmapNormal(m_fVertexSpacing, side, sx, sy, &normal, samples);
            const int index = GetHeightmapIndex(sx, sy, side);
            // A position outside the table counts as height 0.
            const float h = index < 0 ? 0.0f : kMaxSampleHeight * std::clamp(samples[index], 0.0f, 1.0f);
            tile.minHeight = std::min(tile.minHeight, h);
            tile.maxHeight = std::max(tile.maxHeight, h);
            m_fMinHeight = std::min(m_fMinHeight, h);
            m_fMaxHeight = std::max(m_fMaxHeight, h);
            eHeightmapVertex& vertex = verts[j * (kTileCells + 1) + i];
            vertex.normal[0] = static_cast<int16_t>(normal.x * eHeightmapTemplateData::kNormalScale);
            vertex.normal[1] = static_cast<int16_t>(normal.y * eHeightmapTemplateData::kNormalScale);
            vertex.normal[2] = static_cast<int16_t>(normal.z * eHeightmapTemplateData::kNormalScale);
            // The cast drops the fraction, and kMaxSampleHeight * kHeightScale has to fit into 16
            // signed bits or high ground would wrap.
            vertex.height = static_cast<int16_t>(h * eHeightmapTemplateData::kHeightScale);
        }
    }
}

bool eHeightmapTemplate::ReadCollisionShape(cReadBlock& block, int tilesPerSide)
{
    if (!m_pCollisionShape.Read(block)) {
        m_pCollisionShape = nullptr;
        return false;
    }
    const int heights = m_pCollisionShape != nullptr ? m_pCollisionShape->GetHeights().GetSize() : 0;
    // No heights at all is accepted, since ReadTemplate then creates them; any other count must
    // match the tiles exactly, because heights are stored tile by tile.
    if (heights != 0 && heights != tilesPerSide * tilesPerSide * eHeightmapShape::kTileVertCount) {
        cLogError_("eHeightmapTemplate: [%s] has %d collision heights for %d tiles a side.", GetName(), heights,
            tilesPerSide);
        m_pCollisionShape = nullptr;
        return false;
    }
    return true;
}

// Makes sure there is a shape and that it points back to this template, which a shape just read or
// copied may not do yet. The result is null if none could be created.
eHeightmapShape* eHeightmapTemplate::AdoptCollisionShape()
{
    if (m_pCollisionShape == nullptr) {
        m_pCollisionShape = eHeightmapShape::New(cMemPool::GetPoolFromPtr(this), this);
    }
    if (m_pCollisionShape != nullptr) {
        m_pCollisionShape->SetTemplate(this);
    }
    return m_pCollisionShape;
}

void eHeightmapTemplate::CreateColData()
{
    eHeightmapShape* const shape = AdoptCollisionShape();
    if (shape == nullptr) {
        return;
    }
    // Emptying the array first keeps no old height, so the flat heights that follow are all 0.
    shape->GetHeights().SetSize(0, 0.0f);
    shape->GetHeights().SetSize(m_nTilesPerSide * m_nTilesPerSide * eHeightmapShape::kTileVertCount, 0.0f);
}

// Expects a filled vertex array. The heights keep the vertices' order and count, which must equal
// the tiles times kTileVertCount for a stored shape to load again.
void eHeightmapTemplate::UpdateColHeights()
{
    eHeightmapShape* const shape = AdoptCollisionShape();
    if (shape == nullptr || m_pVertexData == nullptr) {
        return;
    }
    const cArray<eHeightmapVertex>& verts = m_pVertexData->GetVerts();
    cArray<float>& heights = shape->GetHeights();
    heights.SetSize(verts.GetSize(), 0.0f);
    for (int i = 0; i < verts.GetSize(); ++i) {
        // Dividing the stored integer, instead of using the original sample, gives collision the
        // same rounded heights as the drawn vertices.
        heights[i] = static_cast<float>(verts[i].height) / eHeightmapTemplateData::kHeightScale;
    }
}

// Clearing the pointer allows repeated calls, and IsValid and CreateVisData read null as having no
// vertex data.
void eHeightmapTemplate::FreeVertexData()
{
    delete m_pVertexData;
    m_pVertexData = nullptr;
}

// The sequence is the stored format, and ReadTemplate takes the values in the same order. The tile
// count goes before the tiles so that the reader can check it before sizing the array.
void eHeightmapTemplate::WriteTemplate(cWriteBlock& block) const
{
    m_heightFile.Write(block);
    block.Write(m_nOffsetX);
    block.Write(m_nStoredOffsetY);
    block.Write(m_nSize);
    block.Write(m_nTilesPerSide);
    block.Write(m_fVertexSpacing);
    m_detailTexture.Write(block);
    block.Write(m_tiles.GetSize());
    for (int i = 0; i < m_tiles.GetSize(); ++i) {
        m_tiles[i].Write(block);
    }
    block.Write(m_fMaxHeight);
    block.Write(m_fMinHeight);
    m_pCollisionShape.Write(block);
    PlatformWrite(block.GetFile());
}

bool eHeightmapTemplate::ReadTemplate(cReadBlock& block)
{
    // Read aside, so that a block that fails half way leaves the template as it was.
    cName heightFile;
    int32_t offsetX = 0;
    int32_t storedOffsetY = 0;
    int32_t size = 0;
    int32_t tilesPerSide = 0;
    float spacing = kDefaultSpacing;
    cHandleT<eTextureMap> detailTexture;
    cArray<eHeightmapTile> tiles;
    float maxHeight = 0.0f;
    float minHeight = 0.0f;
    eHeightmapTemplateData* prebuilt = nullptr;
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    const bool read = [&] {
        heightFile.Read(block);
        block.Read(offsetX);
        block.Read(storedOffsetY);
        block.Read(size);
        block.Read(tilesPerSide);
        block.Read(spacing);
        detailTexture.ReadHeldBy(block, this);
        // Checked before the tiles a side are multiplied below, so a damaged value can neither
        // overflow nor ask for a huge array.
        if (!IsAllowedSize(size) || !IsTilesPerSideOfASize(tilesPerSide)) {
            cLogError_("eHeightmapTemplate: [%s] has %d samples and %d tiles a side.", GetName(), size, tilesPerSide);
            return false;
        }
        // A template whose tiles were never built stores none: a new one, or one whose size
        // was chosen before its height file (its tiles a side still those of the size before).
        // Tiles stored are those of the size.
        int count = 0;
        // The count is either 0 or the full square. A size of 65 with the tiles a side left over
        // from 33 passes only with no tiles stored.
        if (!block.ReadCount(kMinTileSize, tilesPerSide * tilesPerSide, "eHeightmapTemplate", "tiles", &count) ||
            (count != 0 && (tilesPerSide != (size - 1) / kTileCells || count != tilesPerSide * tilesPerSide))) {
            cLogError_("eHeightmapTemplate: [%s] stores %d tiles for %d a side.", GetName(), count, tilesPerSide);
            return false;
        }
        tiles.SetSize(count, eHeightmapTile());
        for (int i = 0; i < count; ++i) {
            tiles[i].Read(block, this);
        }
        block.Read(maxHeight);
        block.Read(minHeight);
        // Blocks older than kVersion hold no collision shape, so trying to read one would consume
        // the data after it.
        if (block.GetVersion() >= kVersion && !ReadCollisionShape(block, tilesPerSide)) {
            return false;
        }
        // The expected number of vertices follows from the tiles actually stored, so prebuilt data
        // always fits the tile array it is used with.
        return PlatformRead(block.GetFile(), pool, count * eHeightmapTemplateData::kTileVerts, &prebuilt);
    }();
    if (!read) {
        // The platform read may have allocated the data before it failed, and nothing else owns it
        // yet.
        delete prebuilt;
        return false;
    }
    m_heightFile = heightFile;
    m_nOffsetX = offsetX;
    m_nStoredOffsetY = storedOffsetY;
    m_nSize = size;
    m_nTilesPerSide = tilesPerSide;
    m_fVertexSpacing = spacing;
    m_detailTexture = detailTexture;
    m_tiles = tiles;
    m_fMaxHeight = maxHeight;
    m_fMinHeight = minHeight;
    // Flat heights of the right count are made here, so a shape is in place even if CreateData
    // below finds no height file.
    if (m_pCollisionShape == nullptr || m_pCollisionShape->GetHeights().GetSize() == 0) {
        CreateColData();
    } else {
        AdoptCollisionShape();
    }
    // Vertex data of the tiles before would not fit the tiles read.
    FreeVertexData();
    // No vertex data was stored, so it is built from the height file. A file that cannot be read
    // still counts as a successful load, leaving the template without vertex data.
    if (prebuilt == nullptr) {
        CreateData();
        return true;
    }
    m_pVertexData = prebuilt;
    // Stored vertices only need the upload; the tile height ranges and collision heights came with
    // the block.
    m_pVertexData->Upload();
    return true;
}
