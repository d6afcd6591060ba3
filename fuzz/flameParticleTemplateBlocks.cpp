// Flame particle template blocks: the bytes as a file holding a burning-object fire
// template and a ground fire template, each read twice (each read pre-warms an instance),
// then an instance of each made from it, started in mid-life and updated. Bad versions and
// counts must fail the read, no pre-warmed instance may join the manager's table, and
// nothing may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/particle/eFireParticleSys.h"
#include "eRuntime/particle/eFireParticleSysFireDynObjTemplate.h"
#include "eRuntime/particle/eFireParticleSysFireGroundTemplate.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"

#include <cstdlib>

namespace {

void ReadAndRun(eFlameParticleSysTemplate* flameTemplate, cFile& file, cMemPool* pool)
{
    flameTemplate->Read(file, pool);
    flameTemplate->Read(file, pool);
    if (g_FireParticleSysMgr.GetCount() != 0) {
        std::abort(); // a pre-warmed instance was left on the table
    }
    eGeom* instance = nullptr;
    eGeomTemplate::CreateAndResetInstance(pool, nullptr, flameTemplate, &instance);
    if (instance != nullptr) {
        auto* const system = static_cast<eFireParticleSys*>(instance);
        system->InitializeMidLife(mOCS::Identity());
        for (int i = 0; i < 3; ++i) {
            system->Update(0.033f);
        }
        delete system;
    }
    delete flameTemplate;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz flameParticleTemplateBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.gt", data, size, [&](cFile& file) {
        ReadAndRun(eFireParticleSysFireDynObjTemplate::New(pool, nullptr), file, pool);
        ReadAndRun(eFireParticleSysFireGroundTemplate::New(pool, nullptr), file, pool);
    });
    return 0;
}
