// Simple smoke template blocks: the bytes as a file holding a simple smoke template, read
// twice (each read pre-warms an instance), then an instance made from it, started in
// mid-life, updated and read twice itself. Bad versions, birth rates and particle counts
// must fail the read, no pre-warmed instance may join the manager's table, and nothing may
// stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysSmokeSimple.h"
#include "eRuntime/particle/eFireParticleSysSmokeSimpleTemplate.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz smokeParticleTemplateBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.gt", data, size, [&](cFile& file) {
        auto* const smoke = eFireParticleSysSmokeSimpleTemplate::New(pool, nullptr);
        smoke->Read(file, pool);
        smoke->Read(file, pool);
        if (g_FireParticleSysMgr.GetCount() != 0) {
            std::abort(); // a pre-warmed instance was left on the table
        }
        eGeom* instance = nullptr;
        eGeomTemplate::CreateAndResetInstance(pool, nullptr, smoke, &instance);
        if (instance != nullptr) {
            auto* const system = static_cast<eFireParticleSysSmokeSimple*>(instance);
            system->InitializeMidLife(mOCS::Identity());
            for (int step = 0; step < 4; ++step) {
                system->Update(0.033f);
            }
            system->Read(file, pool);
            system->Read(file, pool);
            delete system;
        }
        delete smoke;
    });
    return 0;
}
