// Fire particle template blocks: the bytes as a file holding a fire particle template of a
// small emitter kind, read twice (each read pre-warms an instance), then an instance made
// from it, started in mid-life and read twice itself. Bad versions and counts must fail the
// read, no pre-warmed instance may join the manager's table, and nothing may stay behind
// once the objects are deleted.

#include "support/FuzzDataFile.h"
#include "../tests/support/FireParticleStandIn.h"

#include "eRuntime/particle/eFireParticleSysMgr.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz fireParticleTemplateBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.gt", data, size, [&](cFile& file) {
        tFireParticleSysTemplate* const fireTemplate = tFireParticleSysTemplate::New(pool, nullptr);
        fireTemplate->Read(file, pool);
        fireTemplate->Read(file, pool);
        if (g_FireParticleSysMgr.GetCount() != 0) {
            std::abort(); // a pre-warmed instance was left on the table
        }
        eGeom* instance = nullptr;
        eGeomTemplate::CreateAndResetInstance(pool, nullptr, fireTemplate, &instance);
        if (instance != nullptr) {
            auto* const system = static_cast<eFireParticleSys*>(instance);
            system->InitializeMidLife(mOCS::Identity());
            system->Update(0.033f);
            system->Read(file, pool);
            system->Read(file, pool);
            delete system;
        }
        delete fireTemplate;
    });
    return 0;
}
