// Room and static instance blocks and their groups: the bytes as a file holding a room
// instance, then a static instance, then each group, each read twice in a row into one
// object. Versions, handles, events and geometry that do not fit must fail the read and
// leave no geometry behind; whatever reads must reset, switch its flags, visit its
// references and copy itself, and nothing may stay behind once it is deleted.

#include "support/FuzzDataFile.h"
#include "support/FuzzScript.h"

#include "gcKernel/map/gcRoomInstance.h"
#include "gcKernel/map/gcStaticInstance.h"

namespace {

void Inspect(gcRoomInstance& instance, cMemPool* pool)
{
    instance.Reset(pool, false);
    instance.SetFlagsOnOff(0x5, 0x3);
    instance.VisitReferences(0, nullptr, nullptr, nullptr, 0);
    gcRoomInstance* const copy = gcRoomInstance::New(pool, nullptr);
    *copy = instance;
    delete copy;
}

void Inspect(gcStaticInstance& instance, cMemPool* pool)
{
    instance.SetNoFarClip(!instance.IsNoFarClip());
    instance.Reset(pool, false);
    instance.VisitReferences(0, nullptr, nullptr, nullptr, 0);
    gcStaticInstance* const copy = gcStaticInstance::New(pool, nullptr);
    *copy = instance;
    delete copy;
}

void Inspect(cGroup& group, cMemPool* /*pool*/)
{
    group.VisitReferences(0, nullptr, nullptr, nullptr, 0);
}

template <class T>
void ReadAs(fuzz::DataFileScope& scope, const char* fileName, const uint8_t* data, size_t size)
{
    fuzz::ReadNewTwice<T>(scope, fileName, data, size, [](T& object, cMemPool* pool) { Inspect(object, pool); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScriptData s_named;
    static fuzz::DataFileScope scope("fuzz roomInstanceBlocks", 4 * 1024 * 1024);
    ReadAs<gcRoomInstance>(scope, "input.rmi", data, size);
    ReadAs<gcStaticInstance>(scope, "input.sti", data, size);
    ReadAs<gcRoomInstanceGroup>(scope, "input.rmg", data, size);
    ReadAs<gcStaticInstanceGroup>(scope, "input.stg", data, size);
    return 0;
}
