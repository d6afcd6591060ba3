// Gas jet fire blocks: the bytes as a file holding a gas-jet container template's stored form
// (the container template block, the main and pilot flame handles, the gas particle list of
// owned configurations and three flags), a gas-jet flame template's (the flame template block,
// two radii and the sphere count) and a pilot flame template's, each read twice in a row.
// Bad versions, short blocks and lists the block cannot hold must fail the read, and nothing
// may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/fire/gcFireContGasJetTemplate.h"
#include "gcKernel/fire/gcFlameGasJetPilotTemplate.h"
#include "gcKernel/fire/gcFlameGasJetTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz gasJetFireBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.fct", data, size, [&](cFile& file) {
        gcFireContGasJetTemplate* const jetTemplate = gcFireContGasJetTemplate::New(pool, nullptr);
        jetTemplate->Read(file, pool);
        jetTemplate->Read(file, pool);
        gcFlameGasJetTemplate* const flameTemplate = gcFlameGasJetTemplate::New(pool, nullptr);
        flameTemplate->Read(file, pool);
        flameTemplate->Read(file, pool);
        gcFlameGasJetPilotTemplate* const pilotTemplate = gcFlameGasJetPilotTemplate::New(pool, nullptr);
        pilotTemplate->Read(file, pool);
        pilotTemplate->Read(file, pool);
        delete pilotTemplate;
        delete flameTemplate;
        delete jetTemplate;
    });
    return 0;
}
