// Controller template blocks: the bytes as a file holding a primary controller template's
// stored form (its animation sets, two state machine handles, attack sets and dampening
// values), read twice in a row into one template, then the concrete templates' forms, each
// read twice into one template: rigid body, projectile (its tuning, of versions 10 to 12,
// owned by an entity template whose layer mask the old versions take), simple, stationary.
// Then, each from the start of the bytes, the PC biped, NPC biped and NPC flying templates,
// read twice each. Bad versions, short blocks, counts the block cannot hold and sets of
// another class must fail the read, and nothing may stay behind once the templates are
// deleted.

#include "support/FuzzControllerTemplate.h"
#include "support/FuzzDataFile.h"

#include "gcKernel/entity/controller/gcNPCBipedControllerTemplate.h"
#include "gcKernel/entity/controller/gcNPCFlyingControllerTemplate.h"
#include "gcKernel/entity/controller/gcPCBipedControllerTemplate.h"
#include "gcKernel/entity/controller/gcProjectileControllerTemplate.h"
#include "gcKernel/entity/controller/gcRigidBodyControllerTemplate.h"
#include "gcKernel/entity/controller/gcSimpleControllerTemplate.h"
#include "gcKernel/entity/controller/gcStationaryControllerTemplate.h"
#include "gcKernel/entity/gcEntityTemplate.h"

namespace {

template <class T>
void ReadTwice(cFile& file, cMemPool* pool, cBase* owner = nullptr)
{
    fuzz::ReadTwiceAndDelete(T::New(pool, owner), file, pool);
}

// The input read twice into a new T, from its start.
template <class T>
void ReadCreatureTemplate(fuzz::DataFileScope& scope, const uint8_t* data, size_t size)
{
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("creature.et", data, size, [&](cFile& file) { ReadTwice<T>(file, pool); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz controllerTemplateBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.et", data, size, [&](cFile& file) {
        fuzz::PlainControllerTemplate* const controllerTemplate = fuzz::PlainControllerTemplate::New(pool);
        controllerTemplate->Read(file, pool);
        controllerTemplate->Read(file, pool);
        delete controllerTemplate;

        ReadTwice<gcRigidBodyControllerTemplate>(file, pool);
        gcEntityTemplate* const owner = gcEntityTemplate::New(pool, nullptr);
        ReadTwice<gcProjectileControllerTemplate>(file, pool, owner);
        delete owner;
        ReadTwice<gcSimpleControllerTemplate>(file, pool);
        ReadTwice<gcStationaryControllerTemplate>(file, pool);
    });
    ReadCreatureTemplate<gcPCBipedControllerTemplate>(scope, data, size);
    ReadCreatureTemplate<gcNPCBipedControllerTemplate>(scope, data, size);
    ReadCreatureTemplate<gcNPCFlyingControllerTemplate>(scope, data, size);
    return 0;
}
