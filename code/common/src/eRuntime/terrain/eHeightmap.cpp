/*
 * Places a heightmap template in the world and submits its visible tiles for drawing. Cull moves
 * the frustum into the heightmap's own frame, then picks tiles either by splitting the patch into
 * quarters or, when override materials are given, by the range of tiles under the frustum's
 * bounds. Both ways end in AddTile, which chooses the material and fills the camera's bins.
 * Heights, tiles and vertex data belong to the template, while the placement and an optional
 * colour stream belong to the instance and are what it stores.
 */
#include "eRuntime/terrain/eHeightmap.h"

#include "eRuntime/collision/eSurface.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eHeightmapMtl.h"
#include "eRuntime/terrain/eHeightmapTemplate.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mFrustum.h"

#include <cmath>

template class cReflected<eHeightmap, eStaticGeom>;

namespace {

// The clip mask of a volume inside every plane (the world's marker bit included).
constexpr unsigned int kClipInside = 0x7F;
constexpr eColor kWhite {0xFFFFFFFFu};

// Returns the first material in the list that is a heightmap material, or null if there is none; a
// null list is allowed whatever the count.
const eHeightmapMtl* FindHeightmapMaterial(int count, const cHandleT<eMaterial>* materials)
{
    for (int i = 0; i < count && materials != nullptr; ++i) {
        if (const eHeightmapMtl* const material = cHandleT<eHeightmapMtl>(materials[i]).Get()) {
            return material;
        }
    }
    return nullptr;
}

} // namespace

eHeightmap::~eHeightmap()
{
    PlatformFree();
}

eHeightmap& eHeightmap::operator=(const eHeightmap& source)
{
    // Without this test, assigning an object to itself would run PlatformFree before the stream is
    // copied from that same object.
    if (this == &source) {
        return *this;
    }
    eStaticGeom::operator=(source);
    PlatformFree();
    // The copy is made in the pool this object lives in, so the two heightmaps do not share a
    // stream.
    m_pColorStream = eStaticModelColorStream::Copy(cMemPool::GetPoolFromPtr(this), source.m_pColorStream);
    return *this;
}

const eHeightmapTemplate* eHeightmap::GetHeightmapTemplate() const
{
    const eGeomTemplate* const geomTemplate = GetTemplate();
    // The type is checked before the static cast, so a template of another kind gives null just as
    // a missing one does.
    return geomTemplate != nullptr && geomTemplate->IsA(eHeightmapTemplate::Type())
        ? static_cast<const eHeightmapTemplate*>(geomTemplate)
        : nullptr;
}

// Cull relies on this test before it dereferences the template. A template can have tiles and
// still no vertex data, for instance when allocating the vertices failed.
bool eHeightmap::IsValid() const
{
    const eHeightmapTemplate* const heightmapTemplate = GetHeightmapTemplate();
    return heightmapTemplate != nullptr && heightmapTemplate->GetNumTiles() > 0 &&
           heightmapTemplate->GetVertexData() != nullptr;
}

cHandleT<eSurface> eHeightmap::GetSurface(int index)
{
    const eHeightmapTemplate* const heightmapTemplate = GetHeightmapTemplate();
    if (heightmapTemplate == nullptr || index < 0 || index >= heightmapTemplate->GetNumTiles()) {
        return {};
    }
    return heightmapTemplate->GetTile(index).surface;
}

const cFields& eHeightmap::Fields()
{
    using T = eHeightmap;
    static const cFieldTable<1> s_fields("General", eStaticGeom::Properties(), {
        cStoredForm<&T::WriteHeightmap, &T::ReadHeightmap>(),
    });
    return s_fields;
}

// The order of origin, basis and platform data is the stored format, and ReadHeightmap must follow
// it exactly.
void eHeightmap::WriteHeightmap(cWriteBlock& block) const
{
    const mOCS& frame = GetStoredLocalToWorld();
    frame.origin.Write(block);
    frame.basis.Write(block);
    s_platformWrite.Write(*this, block.GetFile());
}

bool eHeightmap::ReadHeightmap(cReadBlock& block)
{
    // Frame and stream are read into locals first, so a failed read leaves the placement and the
    // present stream unchanged.
    mOCS frame;
    eStaticModelColorStream* stream = nullptr;
    frame.origin.Read(block);
    frame.basis.Read(block);
    if (!eStaticModelColorStream::ReadBlock(block.GetFile(), cMemPool::GetPoolFromPtr(this), "eHeightmap", &stream)) {
        // The stream may have been set before the read failed; deleting null does nothing.
        delete stream;
        return false;
    }
    StoreLocalToWorld(frame);
    PlatformFree();
    m_pColorStream = stream;
    return true;
}

// Derives the culling volume and the cull flags from the template, so it has to run again after
// the template's size, heights or tile materials change. Only a full reset goes through the base
// class as well.
void eHeightmap::Reset(cMemPool* pool, bool full)
{
    if (full) {
        eStaticGeom::Reset(pool, full);
    }
    const eHeightmapTemplate* const heightmapTemplate = GetHeightmapTemplate();
    // Without a heightmap template the radius passed is negative instead of 0.
    SetVolume(heightmapTemplate != nullptr ? heightmapTemplate->GetRadius() : -1.0f);
    if (heightmapTemplate != nullptr) {
        unsigned int cullFlags = 0;
        for (int i = 0; i < heightmapTemplate->GetNumTiles(); ++i) {
            if (const eGeomMtl* const material = cHandleT<eGeomMtl>(heightmapTemplate->GetTile(i).material).Get()) {
                // The flags are the union over all tile materials: one tile that has a flag is
                // enough to give it to the whole heightmap. AddTile later tests the single tile's
                // own flags.
                cullFlags |= material->GetGeometryCullFlags();
            }
        }
        SetGeomCullFlags(cullFlags);
    }
    PlatformReset(pool);
}

void eHeightmap::Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
                      unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
                      float opacity) const
{
    // The order of the tests counts: with heightmap rendering switched off, TakeCullId is not
    // called at all, so this pass does not use up the id.
    if ((eCamera::GetRenderFlags() & eCamera::kRender_Heightmap) == 0 || !TakeCullId(cullId) || !IsValid()) {
        return;
    }
    const eHeightmapMtl* const overrideMaterial = FindHeightmapMaterial(overrideCount, overrideMaterials);
    // A pass that brings override materials but no heightmap material among them draws nothing,
    // rather than falling back to the tiles' own materials.
    if (overrideCount > 0 && overrideMaterial == nullptr) {
        return;
    }
    const mOCS& frame = GetLocalToWorld();
    // The distance is measured once to the origin of the frame, so all tiles of one heightmap
    // carry the same value into the bins.
    const CullContext context {camera, *bins, *GetHeightmapTemplate(), overrideMaterial,
        camera.GetFOVDistanceTo(frame.origin), opacity};
    mFrustum localFrustum;
    // Bringing the frustum into the local frame once keeps the tile boxes aligned to the axes, so
    // no box has to be transformed.
    localFrustum.XformInv(frustum, frame);
    if (overrideCount == 0) {
        PlatformCullBatched(context, localFrustum, clipFlags);
    } else {
        CullTile(context, localFrustum);
    }
}

// Each node is a square of tiles; a node wholly inside a plane stays inside it for its
// quarters, so they start from the node's mask.
void eHeightmap::PlatformCullBatched(const CullContext& context, const mFrustum& localFrustum,
                                     unsigned int clipFlags) const
{
    struct Node {
        int x;
        int y;
        int size; // tiles a side
        unsigned int clipFlags;
    };
    const eHeightmapTemplate& heightmapTemplate = context.heightmapTemplate;
    const int tiles = heightmapTemplate.GetTilesPerSide();
    const float tileSize = eHeightmapTemplate::kTileCells * heightmapTemplate.GetVertexSpacing();
    const float half = static_cast<float>(tiles / 2) * tileSize;
    const float scale = GetScale();
    // A split takes one node and adds four, a net gain of three for each level. With 16 tiles a
    // side there are four splits (16, 8, 4, 2, 1), so at most 1 + 4 * 3 = 13 nodes wait at once;
    // kMaxPendingNodes must cover the largest size.
    Node pending[kMaxPendingNodes];
    int pendingCount = 0;
    pending[pendingCount++] = {0, 0, tiles, clipFlags};
    while (pendingCount > 0) {
        const Node node = pending[--pendingCount];
        unsigned int nodeClip = node.clipFlags;
        if (nodeClip != kClipInside) {
            // The patch is centred on the origin: with 16 tiles of 8 units, half is 64 and the
            // root box runs from -64 to 64. The height range is the whole template's, so a node's
            // box may be taller than its own tiles.
            mBox box(mVec3(static_cast<float>(node.x) * tileSize - half, static_cast<float>(node.y) * tileSize - half,
                         heightmapTemplate.GetMinHeight()),
                mVec3(static_cast<float>(node.x + node.size) * tileSize - half,
                    static_cast<float>(node.y + node.size) * tileSize - half, heightmapTemplate.GetMaxHeight()));
            if (scale != 1.0f) {
                box.min *= scale;
                box.max *= scale;
            }
            // A result of 0 means the box is outside; any other value is the mask that the
            // quarters start from.
            nodeClip = localFrustum.Clip(box, nodeClip);
            if (nodeClip == 0) {
                continue;
            }
        }
        if (node.size == 1) {
            AddTile(context, node.x, node.y);
            continue;
        }
        // Halving reaches every tile only if the tiles a side are a power of two; an odd size
        // would lose a row and a column.
        const int quarter = node.size / 2;
        // Bit 0 of q picks the x half and bit 1 the y half. Pushing from 3 down to 0 makes quarter
        // 0 the next one popped.
        for (int q = 3; q >= 0; --q) {
            pending[pendingCount++] = {node.x + (q & 1) * quarter, node.y + (q >> 1) * quarter, quarter, nodeClip};
        }
    }
}

// Tests tiles against the box around the frustum's corners and not against its planes, so it may
// add tiles that lie beside the frustum itself.
void eHeightmap::CullTile(const CullContext& context, const mFrustum& localFrustum) const
{
    mVec3 corners[8];
    localFrustum.GetCorners(corners);
    mBox box(corners[0], corners[0]);
    box.Extend(8, corners, sizeof(mVec3));
    const eHeightmapTemplate& heightmapTemplate = context.heightmapTemplate;
    const int tiles = heightmapTemplate.GetTilesPerSide();
    const float tileSize = eHeightmapTemplate::kTileCells * heightmapTemplate.GetVertexSpacing();
    // Gives the first tile and the end after the last one. With 16 tiles of 8 units, a box from
    // -20 to 20 gives 5.5 and 10.5, hence tiles 5 to 10. The differing limits make a box far off
    // either edge yield an empty range: 0 to 0 on the low side, 16 to 16 on the high side.
    const auto first = [&](float at) { return cTruncateToRange<int>(at / tileSize + tiles / 2, 0, tiles); };
    const auto last = [&](float at) { return cTruncateToRange<int>(at / tileSize + tiles / 2, -1, tiles - 1) + 1; };
    const int x0 = first(box.min.x);
    const int x1 = last(box.max.x);
    const int y0 = first(box.min.y);
    const int y1 = last(box.max.y);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const eHeightmapTile& tile = heightmapTemplate.GetTile(heightmapTemplate.GetTileIndex(x, y));
            if (tile.maxHeight >= box.min.z && tile.minHeight <= box.max.z) {
                AddTile(context, x, y);
            }
        }
    }
}

// A tile is drawn through its own heightmap material's ApplyDynamic, so a tile whose
// material is of another kind is not drawn.
void eHeightmap::AddTile(const CullContext& context, int x, int y) const
{
    const eHeightmapTemplate& heightmapTemplate = context.heightmapTemplate;
    const eHeightmapMtl* const own =
        cHandleT<eHeightmapMtl>(heightmapTemplate.GetTile(heightmapTemplate.GetTileIndex(x, y)).material).Get();
    if (own == nullptr) {
        return;
    }
    // When the bins collect only receivers of dynamic light, the tile's own material decides, even
    // if an override would draw it.
    if ((context.bins.GetGeomCullFlags() & eGeomMtl::kCullReceiveDynamicLight) != 0 &&
        !own->GetGeometryCullFlag(eGeomMtl::kCullReceiveDynamicLight)) {
        return;
    }
    const eHeightmapMtl* const material = context.overrideMaterial != nullptr ? context.overrideMaterial : own;
    // Row and column share one number, with y above the low kSubObjectTileBits bits, so x must fit
    // into those bits.
    const auto subObject = static_cast<unsigned short>(y << kSubObjectTileBits | x);
    // The override supplies the material and shader, but the cull flags remain those of the tile's
    // own material.
    context.bins.AddDrawInfo(material, material->GetVertexShader(), own->GetGeometryCullFlags(), 0, &context.camera,
        this, subObject, context.distance, context.opacity, 1.0f, kWhite);
}
