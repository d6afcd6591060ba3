// Mesh shapes: the bytes as a file holding an outer block of embedded shapes, as a model
// template stores its collision mesh, read one after another into the same slot. A mesh
// that reads must survive a walk of its collider tree and every query on every leaf.

#include "support/FuzzDataFile.h"
#include "support/FuzzTerrainQueries.h"

#include "cFoundation/io/cReadBlock.h"
#include "eRuntime/collision/shape/eMeshShape.h"

namespace {

constexpr int kMaxShapes = 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz meshShapeBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.msh", data, size, [&](cFile& file) {
        cReadBlock outer(file, 1, false);
        cBase* slot = nullptr;
        for (int i = 0; i < kMaxShapes && outer.GetBytesLeft() > 0; ++i) {
            if (!outer.ReadBase(pool, nullptr, slot, eMeshShape::Type()) || slot == nullptr) {
                continue;
            }
            const auto& mesh = static_cast<const eMeshShape&>(*slot);
            mBox bounds;
            mesh.GetAABB(&bounds, mOCS::Identity());
            mesh.VisitLeaves(1, [](const mBox&) { return 1; }, [&](int leaf, int) {
                fuzz::QueryPrimitive(mesh, leaf);
                return true;
            });
            fuzz::QueryPrimitive(mesh, mesh.GetLeaves().GetSize());
        }
        delete slot;
    });
    return 0;
}
