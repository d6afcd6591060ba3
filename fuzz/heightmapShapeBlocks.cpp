// Heightmap shapes: the bytes as a file holding an outer block of embedded shapes, as a
// terrain template stores its collision data, read one after another into the same slot.
// A heightmap that reads is given a template of the grid its heights fill and must survive
// a walk over its tiles, every query on every tile and on a tile beyond the grid.

#include "support/FuzzDataFile.h"
#include "support/FuzzTerrainQueries.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cObject.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"

#include <cmath>

namespace {

constexpr int kMaxShapes = 4;

// The template of the grid a shape's heights fill.
class FuzzTerrain : public cObject, public eHeightmapGrid {
public:
    explicit FuzzTerrain(const eHeightmapShape& shape)
        : cObject(nullptr)
        , m_tilesPerSide(static_cast<int>(std::lround(std::sqrt(shape.GetHeights().GetSize() / 25.0))))
    {
        cManager::Add(this);
    }

    int GetTilesPerSide() const override { return m_tilesPerSide; }
    float GetVertexSpacing() const override { return 1.5f; }
    float GetMinHeight() const override { return -100.0f; }
    float GetMaxHeight() const override { return 100.0f; }
    const eSurface* GetTileSurface(int /*tile*/) const override { return nullptr; }

private:
    int m_tilesPerSide;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz heightmapShapeBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.hmp", data, size, [&](cFile& file) {
        cReadBlock outer(file, 1, false);
        cBase* slot = nullptr;
        for (int i = 0; i < kMaxShapes && outer.GetBytesLeft() > 0; ++i) {
            if (!outer.ReadBase(pool, nullptr, slot, eHeightmapShape::Type()) || slot == nullptr) {
                continue;
            }
            auto& shape = static_cast<eHeightmapShape&>(*slot);
            const FuzzTerrain terrain(shape);
            shape.SetTemplate(&terrain);
            shape.VisitTiles(1, [](const mBox&) { return 1; }, [&](int tile, int) {
                fuzz::QueryPrimitive(shape, tile);
                return true;
            });
            fuzz::QueryPrimitive(shape, terrain.GetTilesPerSide() * terrain.GetTilesPerSide());
            shape.SetTemplate<FuzzTerrain>(nullptr);
        }
        delete slot;
    });
    return 0;
}
