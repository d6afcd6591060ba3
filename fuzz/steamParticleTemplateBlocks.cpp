// Steam template blocks: the bytes as a file holding a steam template, read twice (each
// read pre-warms a puff), then a puff made from it, updated and read twice itself. Bad
// versions must fail the read, no pre-warmed puff may join the manager's table, and the
// count of puffs must be back where it was once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysSteam.h"
#include "eRuntime/particle/eFireParticleSysSteamTemplate.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz steamParticleTemplateBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    const int32_t puffsBefore = eFireParticleSysSteam::s_nInstanceCount;
    scope.ReadInput("input.gt", data, size, [&](cFile& file) {
        eFireParticleSysSteamTemplate* const steamTemplate = eFireParticleSysSteamTemplate::New(pool, nullptr);
        steamTemplate->Read(file, pool);
        steamTemplate->Read(file, pool);
        if (g_FireParticleSysMgr.GetCount() != 0) {
            std::abort(); // a pre-warmed puff was left on the table
        }
        eGeom* instance = nullptr;
        eGeomTemplate::CreateAndResetInstance(pool, nullptr, steamTemplate, &instance);
        if (instance != nullptr) {
            auto* const puff = static_cast<eFireParticleSysSteam*>(instance);
            for (int step = 0; step < 4 && puff->Update(0.1f); ++step) {
            }
            puff->Read(file, pool);
            puff->Read(file, pool);
            delete puff;
        }
        delete steamTemplate;
    });
    if (eFireParticleSysSteam::s_nInstanceCount != puffsBefore) {
        std::abort(); // a puff was lost or counted twice
    }
    return 0;
}
