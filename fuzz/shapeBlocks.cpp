// Collision shapes: the bytes as a file holding an outer block of embedded shapes (type id
// and blocks, as their owners store them), read one after another into the same slot, so
// that a kept object is read again and a new type replaces it. Only shape types may come
// out; a shape that reads must answer its bounds, supports, mass, casts, contact queries
// and a pair test against a sphere, and nothing may stay behind once it is deleted.

#include "support/FuzzDataFile.h"

#include "cFoundation/io/cReadBlock.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/eContactCollector.h"
#include "eRuntime/collision/shape/eCollisionHandlerVolume.h"
#include "eRuntime/collision/shape/eDragAreaUtil.h"
#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

namespace {

constexpr int kMaxShapes = 8;

void Query(const eShape& shape)
{
    const mOCS frame = shape.GetLocalFrame();
    mBox box;
    shape.GetAABB(&box, frame);
    const mVec3 direction(0.6f, 0.0f, 0.8f);
    float low = 0.0f;
    float high = 0.0f;
    shape.GetProjectedMinMax(direction, frame, &low, &high);
    mVec3 point;
    shape.GetSupport(direction, frame, &point);
    eCollisionSupport feature;
    shape.GetSupport(direction, frame, &feature);
    mVec3 inertia;
    shape.GetInertialTensor(1.0f, &inertia);
    static_cast<void>(shape.GetVolume());
    eDragAreaUtil drag;
    float volume = 0.0f;
    mVec3 centre;
    shape.GetVolumeUnderPlane(&drag, mPlane(mVec3(0, 0, 1), 0.0f), frame, &volume, &centre);
    float radius = 0.0f;
    shape.NeedsRollingFriction(&radius);

    const eCollisionInfo info;
    mVec3 normal;
    float distance = 0.0f;
    shape.CastRay(mRay(mVec3(-10, 0.1f, 0.2f), mVec3(1, 0, 0), 20.0f), info, &point, &normal, &distance);
    const mSphere sphere(mVec3(-10, 0, 0), 0.5f);
    const mCollideInfo sweep(mVec3(-10, 0, 0), mVec3(10, 0, 0));
    shape.CastSphere(sphere, sweep, info, &centre, &normal, &distance);
    eContactCollector collector;
    collector.SetSweep(sweep.direction, sweep.length);
    shape.GetSweptContacts(1, &sphere, &sweep, info, &collector);
    shape.GetEmbedContacts(1, &sphere, info, &collector);
    eCollisionHandlerVolume handler;
    shape.GetCollisionHandler(mVec3(0.0f), &handler);

    eSphereShape probe(nullptr);
    probe.SetRadius(1.0f);
    const eShape* const partner = &probe;
    eCollisionContactInfo contacts;
    shape.Collide(partner, 0, 0, frame, mOCS::Identity(), &contacts);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz shapeBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.shp", data, size, [&](cFile& file) {
        cReadBlock outer(file, 1, false);
        cBase* slot = nullptr;
        for (int i = 0; i < kMaxShapes && outer.GetBytesLeft() > 0; ++i) {
            if (outer.ReadBase(pool, nullptr, slot, eShape::Type()) && slot != nullptr) {
                Query(static_cast<const eShape&>(*slot));
            }
        }
        delete slot;
    });
    return 0;
}
