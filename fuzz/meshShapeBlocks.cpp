// Mesh shapes: the bytes as a file holding an outer block of embedded shapes, as a model
// template stores its collision mesh, read one after another into the same slot. A mesh
// that reads must survive a walk of its collider tree and every query on every leaf.

#include "support/FuzzDataFile.h"

#include "cFoundation/io/cReadBlock.h"
#include "eRuntime/collision/query/eCollisionInfo.h"
#include "eRuntime/collision/query/eContactCollector.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

namespace {

constexpr int kMaxShapes = 4;

void QueryLeaf(const eMeshShape& mesh, int leaf)
{
    eCollisionInfo info;
    info.primitive = static_cast<uint16_t>(leaf);
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    mesh.CastRay(mRay(mVec3(0.1f, 0.2f, 50), mVec3(0, 0, -1), 100.0f), info, &point, &normal, &distance);
    const mSphere sphere(mVec3(0.1f, 0.2f, 50), 1.0f);
    const mCollideInfo sweep(mVec3(0.1f, 0.2f, 50), mVec3(0.1f, 0.2f, -50));
    mesh.CastSphere(sphere, sweep, info, &point, &normal, &distance);
    eContactCollector collector;
    collector.SetSweep(sweep.direction, sweep.length);
    mesh.GetSweptContacts(1, &sphere, &sweep, info, &collector);
    const mSphere resting(mVec3(0.0f), 10.0f);
    mesh.GetEmbedContacts(1, &resting, info, &collector);
}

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
                QueryLeaf(mesh, leaf);
                return true;
            });
            QueryLeaf(mesh, mesh.GetLeaves().GetSize());
        }
        delete slot;
    });
    return 0;
}
