// The room-world blocks: the bytes as a file holding, in a row, a room, a room set, a
// portal, a room environment and a fluid volume, each read twice. Counts, tree links and
// indices a room or set cannot hold must fail the read; whatever reads must answer point
// searches and tree walks in bounded time, and nothing may stay behind once the objects
// are deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/effect/eFluidVolume.h"
#include "eRuntime/world/ePortal.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomEnvironment.h"
#include "eRuntime/world/eRoomSet.h"

#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

namespace {

constexpr mVec3 kProbes[] = {mVec3(0, 0, 0), mVec3(5, 5, 2), mVec3(-1e4f, 3, 1e4f)};

void WalkTree(const eRoomAABBTree& tree)
{
    int rooms = 0;
    tree.Walk([](const eRoomTreeNode&) { return 1u; }, [&](const cHandleT<eRoom>&, unsigned int) {
        ++rooms;
        return false;
    });
    for (const mVec3& p : kProbes) {
        tree.Contains(p);
    }
}

void Query(const eRoom& room)
{
    for (const mVec3& p : kProbes) {
        room.Contains(p);
    }
    for (int i = 0; i < room.GetNumPortals(); ++i) {
        room.IsPortalReverse(i);
    }
    for (int i = 0; i < room.GetNumFluidVolumes(); ++i) {
        room.GetFluidVolume(i)->Contains(kProbes[1]);
    }
    WalkTree(room.GetChildTree());
}

void Query(const ePortal& portal)
{
    portal.Clip(mSphere(kProbes[1], 3.0f));
    portal.RayIntersects(mRay(mVec3(0, 5, 0), mVec3(0, -1, 0), 10), 0.0f, false);
    portal.RayIntersects(mRay(mVec3(0, 5, 0), mVec3(0, -1, 0), 10), 0.5f, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz roomWorld", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.rm", data, size, [&](cFile& file) {
        eRoom* const room = eRoom::New(pool, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            if (room->Read(file, pool)) {
                Query(*room);
            }
        }
        eRoomSet* const set = eRoomSet::New(pool, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            if (set->Read(file, pool)) {
                WalkTree(set->GetRoomTree());
            }
        }
        ePortal* const portal = ePortal::New(pool, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            if (portal->Read(file, pool)) {
                Query(*portal);
            }
        }
        eRoomEnvironment* const environment = eRoomEnvironment::New(pool, nullptr);
        environment->Read(file, pool);
        environment->Read(file, pool);
        eFluidVolume* const volume = eFluidVolume::New(pool, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            if (volume->Read(file, pool)) {
                volume->Contains(kProbes[1]);
            }
        }
        delete volume;
        delete environment;
        delete portal;
        delete set;
        delete room;
    });
    return 0;
}
