// Dynamic-object fire blocks: the bytes as a file holding a dynamic-object container
// template's stored form (the container template block, then material, health, the
// damaged-by-fire byte and the flame template list) and a dynamic-object flame template's
// (the flame template block, the node name, damage and ignite delay, in each of its four
// versions), each read twice in a row. Bad versions, short blocks and lists the block cannot
// hold must fail the read, and nothing may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/fire/gcFireContDynamicObjTemplate.h"
#include "gcKernel/fire/gcFlameDynObjTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz dynamicObjectFireBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.fct", data, size, [&](cFile& file) {
        gcFireContDynamicObjTemplate* const objTemplate = gcFireContDynamicObjTemplate::New(pool, nullptr);
        objTemplate->Read(file, pool);
        objTemplate->Read(file, pool);
        gcFlameDynObjTemplate* const flameTemplate = gcFlameDynObjTemplate::New(pool, nullptr);
        flameTemplate->Read(file, pool);
        flameTemplate->Read(file, pool);
        delete flameTemplate;
        delete objTemplate;
    });
    return 0;
}
