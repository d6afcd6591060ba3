/*
 * Holds the vertices of a heightmap template, their device buffer, and the index and colour
 * buffers shared by all templates. Vertices lie tile after tile, each tile a 5 by 5 grid stored
 * row by row, and both index tables and the tile readers rely on that order. SetNumVerts sizes the
 * array and Upload copies it to the device, so changed vertices need another Upload. The GetTile
 * functions read the array in memory, not the device buffer.
 */
#include "eRuntime/terrain/eHeightmapTemplateData.h"

#include "eRuntime/render/device/eStaticVideoRegisterInit.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/terrain/eHeightmap.h"
#include "eRuntime/terrain/eHeightmapTemplate.h"

#include "mAlgebra/mBox.h"
#include "mAlgebra/mVec3.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuDevice.h"

#include <cfloat>

std::unique_ptr<osGpuBuffer> eHeightmapTemplateData::s_pStripIndices;
std::unique_ptr<osGpuBuffer> eHeightmapTemplateData::s_pSharedColors;

namespace {

// Constructing this static object registers the three functions, so the shared buffers are made
// and freed without a call from the templates.
eStaticVideoRegisterInit<&eHeightmapTemplateData::Initialize, &eHeightmapTemplateData::Uninitialize,
    &eHeightmapTemplateData::Flip>
    s_registerInit("eHeightmapTemplateDataInit");

// Vertices along one side of a tile, which gives 4 by 4 cells.
constexpr int kSide = 5;

} // namespace

// Builds one strip for the whole tile on first use. Four rows of 10 indices and three joins of 2
// make 46, which kStripIndices has to hold. The first row runs 5, 0, 6, 1 up to 9, 4; the join
// adds 4, 10; the next row starts 10, 5. The repeated indices give triangles without area, and two
// per join keep each row starting at an even position, so the winding stays the same.
const std::array<uint16_t, eHeightmapTemplateData::kStripIndices>& eHeightmapTemplateData::GetTriStripIndicies()
{
    static const std::array<uint16_t, kStripIndices> s_indices = [] {
        std::array<uint16_t, kStripIndices> indices {};
        size_t n = 0;
        for (int r = 0; r < kSide - 1; ++r) {
            if (r > 0) {
                // Joins the rows: the last of the one before, the first of this one.
                indices[n] = indices[n - 1];
                ++n;
                indices[n++] = static_cast<uint16_t>(kSide * (r + 1));
            }
            for (int c = 0; c < kSide; ++c) {
                indices[n++] = static_cast<uint16_t>(kSide * (r + 1) + c);
                indices[n++] = static_cast<uint16_t>(kSide * r + c);
            }
        }
        return indices;
    }();
    return s_indices;
}

// Gives the same cells as separate triangles, two per cell and 96 indices in all. The first cell
// yields 0, 5, 6 and 6, 1, 0, split along the same diagonal as in the strip.
const std::array<uint16_t, eHeightmapTemplateData::kListIndices>& eHeightmapTemplateData::GetTrisIndices()
{
    static const std::array<uint16_t, kListIndices> s_indices = [] {
        std::array<uint16_t, kListIndices> indices {};
        size_t n = 0;
        for (int r = 0; r < kSide - 1; ++r) {
            for (int c = 0; c < kSide - 1; ++c) {
                const auto a = static_cast<uint16_t>(kSide * r + c);
                for (const int offset : {0, kSide, kSide + 1, kSide + 1, 1, 0}) {
                    indices[n++] = static_cast<uint16_t>(a + offset);
                }
            }
        }
        return indices;
    }();
    return s_indices;
}

eHeightmapTemplateData::eHeightmapTemplateData() = default;

eHeightmapTemplateData::~eHeightmapTemplateData()
{
    // The buffer is a device object, so it is released under the device lock and not left to the
    // member's own destructor.
    eVideoPlatform::LockDevice(true);
    m_pVertexBuffer.reset();
    eVideoPlatform::LockDevice(false);
}

// Returns whether the array really reached the wanted size. The device buffer is not changed.
bool eHeightmapTemplateData::SetNumVerts(int count)
{
    m_verts.SetSize(count, eHeightmapVertex {});
    return m_verts.GetSize() == count;
}

void eHeightmapTemplateData::Upload()
{
    const auto bytes = static_cast<uint32_t>(GetNumVerts() * sizeof(eHeightmapVertex));
    eVideoPlatform::LockDevice(true);
    m_pVertexBuffer.reset();
    // The old buffer is already gone, so an empty array or a missing device leaves none. The size
    // check also keeps m_verts[0] from being read in an empty array.
    if (bytes > 0 && eVideoPlatform::GetDevice() != nullptr) {
        m_pVertexBuffer = eVideoPlatform::GetDevice()->CreateBuffer({bytes, osGpuBind_VertexBuffer}, &m_verts[0]);
    }
    eVideoPlatform::LockDevice(false);
}

// Needs an existing device. The strip and the default colours are the same for every tile, so one
// buffer of each is enough.
bool eHeightmapTemplateData::Initialize()
{
    osGpuDevice* const device = eVideoPlatform::GetDevice();
    const auto& strip = GetTriStripIndicies();
    s_pStripIndices = device->CreateBuffer({sizeof(strip), osGpuBind_IndexBuffer}, strip.data());
    std::array<uint32_t, kSharedColors> colors {};
    for (int i = 0; i < kSharedColors; ++i) {
        colors[static_cast<size_t>(i)] = GetDefaultColor(i);
    }
    s_pSharedColors = device->CreateBuffer({sizeof(colors), osGpuBind_VertexBuffer}, colors.data());
    return true;
}

void eHeightmapTemplateData::Uninitialize()
{
    s_pStripIndices.reset();
    s_pSharedColors.reset();
}

// Finds a tile's block of vertices: tile index 3 starts at 3 * kTileVerts and needs at least 4 *
// kTileVerts vertices in the array. Returns null without data, for an invalid tile, or when the
// array is too short.
const eHeightmapVertex* eHeightmapTemplateData::GetTileFirstVert(int tx, int ty,
                                                                 const eHeightmapTemplate* heightmapTemplate)
{
    const eHeightmapTemplateData* const data = heightmapTemplate->GetVertexData();
    const int first = heightmapTemplate->GetTileIndex(tx, ty) * kTileVerts;
    if (data == nullptr || !heightmapTemplate->IsTileValid(tx, ty) || first + kTileVerts > data->GetNumVerts()) {
        return nullptr;
    }
    return &data->GetVerts()[first];
}

// Fills 25 positions in the template's own space, or leaves out untouched when the tile has no
// vertices.
void eHeightmapTemplateData::GetTileVerts(mVec3* out, int tx, int ty, const eHeightmapTemplate* heightmapTemplate)
{
    const eHeightmapVertex* const verts = GetTileFirstVert(tx, ty, heightmapTemplate);
    if (verts == nullptr) {
        return;
    }
    const float spacing = heightmapTemplate->GetVertexSpacing();
    // Centres the grid on the origin: with 8 tiles per side half is 4, so tile 0 starts four tile
    // sizes below zero and tile 4 starts at zero.
    const int half = heightmapTemplate->GetTilesPerSide() / 2;
    const float tileSize = eHeightmapTemplate::kTileCells * spacing;
    const float ox = static_cast<float>(tx - half) * tileSize;
    const float oy = static_cast<float>(ty - half) * tileSize;
    for (int j = 0; j < kSide; ++j) {
        for (int i = 0; i < kSide; ++i) {
            // Same row-by-row numbering as the index tables: row 2, column 3 is vertex 13.
            const int k = j * kSide + i;
            out[k] = mVec3(ox + static_cast<float>(i) * spacing, oy + static_cast<float>(j) * spacing,
                verts[k].height / kHeightScale);
        }
    }
}

void eHeightmapTemplateData::GetTileNormals(mVec3* out, int tx, int ty, const eHeightmapTemplate* heightmapTemplate)
{
    const eHeightmapVertex* const verts = GetTileFirstVert(tx, ty, heightmapTemplate);
    // The null check sits in the loop condition, so a missing tile leaves out as it was.
    for (int k = 0; verts != nullptr && k < kTileVerts; ++k) {
        out[k] = mVec3(verts[k].normal[0] / kNormalScale, verts[k].normal[1] / kNormalScale,
            verts[k].normal[2] / kNormalScale);
    }
}

// Colours come from the heightmap's own stream, not the template, but are indexed by tile in the
// same way. Without a usable stream out is left untouched.
void eHeightmapTemplateData::GetTileColors(eColor* out, int tx, int ty, const eHeightmapTemplate* heightmapTemplate,
                                           const eHeightmap* heightmap)
{
    const eStaticModelColorStream* const stream = heightmap->GetColorStream();
    const int first = heightmapTemplate->GetTileIndex(tx, ty) * kTileVerts;
    if (stream == nullptr || !heightmapTemplate->IsTileValid(tx, ty) || first + kTileVerts > stream->GetCount()) {
        return;
    }
    for (int k = 0; k < kTileVerts; ++k) {
        // Alpha is forced to full: 0x00123456 becomes 0xFF123456.
        out[k] = eColor(stream->GetColors()[first + k] | 0xFF000000u);
    }
}

void eHeightmapTemplateData::GetTileBox(mBox* out, int tx, int ty, const eHeightmapTemplate* heightmapTemplate)
{
    mVec3 verts[kTileVerts];
    *out = mBox(mVec3(FLT_MAX), mVec3(-FLT_MAX));
    // The box is still inside out here, minimum above maximum, and a missing tile returns it like
    // that. Going on would extend it by positions GetTileVerts never filled.
    if (GetTileFirstVert(tx, ty, heightmapTemplate) == nullptr) {
        return;
    }
    GetTileVerts(verts, tx, ty, heightmapTemplate);
    out->Extend(kTileVerts, verts, sizeof(mVec3));
}
