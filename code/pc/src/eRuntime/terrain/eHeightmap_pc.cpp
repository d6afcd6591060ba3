// eHeightmap's platform side: the colour stream and its block, and the draw of one tile.

#include "eRuntime/terrain/eHeightmap.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eHeightmapMtl.h"
#include "eRuntime/render/material/eTextureMap.h"
#include "eRuntime/terrain/eHeightmapTemplate.h"
#include "eRuntime/terrain/eHeightmapTemplateData.h"

#include "mAlgebra/mVec3.h"

#include "osGpu/osGpuContext.h"

ePlatformWriteTable<eHeightmap> eHeightmap::s_platformWrite(
    [](const eHeightmap* heightmap, cFile& file) { heightmap->PlatformWrite(file); });

namespace {
constexpr uint32_t kVertexStride = sizeof(eHeightmapVertex);
constexpr uint32_t kColorStride = 4;
// A mask, not a count: it keeps the low three bits, so flags of 13 give level 5.
constexpr int kLevelBits = 7; // of a tile's flags, handed to the material
} // namespace

void eHeightmap::PlatformWrite(cFile& file) const
{
    eStaticModelColorStream::WriteBlock(file, m_pColorStream);
}

void eHeightmap::PlatformFree()
{
    // The null afterwards makes a second call harmless and sends Draw to the shared colours.
    delete m_pColorStream;
    m_pColorStream = nullptr;
}

// Makes the colour stream fit the template. A stream of the right count keeps its colours, any
// other is replaced by one of default colours; without a template nothing is touched.
void eHeightmap::PlatformReset(cMemPool* pool)
{
    const eHeightmapTemplate* const heightmapTemplate = GetHeightmapTemplate();
    if (heightmapTemplate == nullptr) {
        return;
    }
    // Tiles share no vertices, so each has its own run of kTileVerts colours, in the same order as
    // the vertex data.
    const int count = heightmapTemplate->GetNumTiles() * eHeightmapTemplateData::kTileVerts;
    if (m_pColorStream != nullptr && m_pColorStream->GetCount() == count) {
        return;
    }
    // Freed before the count is tested, so a template without tiles leaves no stream behind.
    PlatformFree();
    if (count < 1) {
        return;
    }
    m_pColorStream = eStaticModelColorStream::Create(pool, count, 0u);
    if (m_pColorStream == nullptr) {
        return;
    }
    cArray<uint32_t>& colors = m_pColorStream->GetColors();
    for (int i = 0; i < count; ++i) {
        colors[i] = eHeightmapTemplateData::GetDefaultColor(i);
    }
    // Comes after the fill, which writes only to the array GetColors returned.
    m_pColorStream->Upload();
}

void eHeightmap::Draw(const eDrawInfo& drawInfo) const
{
    const eHeightmapTemplate* const heightmapTemplate = GetHeightmapTemplate();
    const eHeightmapTemplateData* const data =
        heightmapTemplate != nullptr ? heightmapTemplate->GetVertexData() : nullptr;
    // subObject packs the tile's place: x in the low kSubObjectTileBits bits, y above them. Were
    // that 8, 0x0305 would give x 5 and y 3.
    const int x = drawInfo.subObject & ((1 << kSubObjectTileBits) - 1);
    const int y = drawInfo.subObject >> kSubObjectTileBits;
    // The tests run in this order for a reason: data is null whenever the template is, so
    // IsTileValid is never called on a null template.
    if (data == nullptr || data->GetVertexBuffer() == nullptr || !heightmapTemplate->IsTileValid(x, y) ||
        drawInfo.material == nullptr || !drawInfo.material->IsA(eHeightmapMtl::Type())) {
        return;
    }
    const int tile = heightmapTemplate->GetTileIndex(x, y);
    // The tile's last vertex must lie inside the data; tile 2 needs three tiles' worth.
    if ((tile + 1) * eHeightmapTemplateData::kTileVerts > data->GetNumVerts()) {
        return;
    }
    // The tile where the cull boxes put it: its place, size and heights (metres, from the
    // height words) all scaled by the heightmap's scale, which the transforms leave out.
    const int tiles = heightmapTemplate->GetTilesPerSide();
    const float scale = GetScale();
    const float tileSize = scale * eHeightmapTemplate::kTileCells * heightmapTemplate->GetVertexSpacing();
    // The halving is in whole tiles: with 8 tiles x runs from -4 to 3 tile sizes, with 5 from -2
    // to 2.
    const mVec3 origin(static_cast<float>(x - tiles / 2) * tileSize, static_cast<float>(y - tiles / 2) * tileSize,
        0.0f);
    // Takes a height word straight to scaled metres: a word equal to kHeightScale becomes one
    // metre times the scale.
    const float heightScale = scale / eHeightmapTemplateData::kHeightScale;
    const mOCS& frame = GetLocalToWorld();
    // Tiles of one heightmap drawn in a row share their transforms, so the flag is set only when
    // another geom was drawn last.
    const unsigned int flags = eCameraBins::GetLastDrawnGeom() != this ? eHeightmapMtl::kDynamic_Transforms : 0u;
    // The IsA test above is what makes this cast valid.
    const auto& material = static_cast<const eHeightmapMtl&>(*drawInfo.material);
    material.ApplyDynamic(*drawInfo.camera, GetWorld(), frame, heightScale, drawInfo.opacity, origin, tileSize,
        static_cast<int>(heightmapTemplate->GetTile(tile).flags & kLevelBits), heightmapTemplate->GetDetailTexture().Get(),
        flags);

    // The colours must cover every vertex the draw reads; a stream of another size is not used.
    const int drawnColors = (tile + 1) * eHeightmapTemplateData::kTileVerts;
    osGpuBuffer* colors = m_pColorStream != nullptr && m_pColorStream->GetCount() >= drawnColors
        ? m_pColorStream->GetVertexBuffer()
        : nullptr;
    // Covers a missing stream, one too short and one that has no vertex buffer.
    if (colors == nullptr) {
        colors = eHeightmapTemplateData::GetSharedColorBuffer();
    }
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    // Slot 0 takes the vertices and slot 1 the colours; buffers, strides and offsets must keep the
    // same order.
    osGpuBuffer* const buffers[] = {data->GetVertexBuffer(), colors};
    const uint32_t strides[] = {kVertexStride, kColorStride};
    const uint32_t offsets[] = {0, 0};
    context.IASetVertexBuffers(0, 2, buffers, strides, offsets);
    context.IASetIndexBuffer(eHeightmapTemplateData::GetStripIndexBuffer(), osGpuFormat::R16_UINT, 0);
    context.IASetPrimitiveTopology(osGpuTopology::TriangleStrip);
    // The base vertex moves the one shared strip to this tile, in both buffers at once: for tile
    // 3, index 0 reads entry 3 * kTileVerts. The indices count only within a tile, which lets 16
    // bits do for any number of tiles.
    context.DrawIndexed(eHeightmapTemplateData::kStripIndices, 0, tile * eHeightmapTemplateData::kTileVerts);
    eVideo::s_nRenderedStaticTris += eHeightmapTemplateData::kStripTris;
    ++eVideo::s_nDrawCalls;
}
