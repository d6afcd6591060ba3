// Water hose and hose fog template blocks: the bytes as a file holding a water hose
// template and then a hose fog template, each read twice (neither pre-warms an instance),
// then an instance of each made, updated and asked for its spray. Bad versions, counts and
// sprays that need more quads than a fog keeps must fail the read, no instance may be left
// on the manager's table, and nothing may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysWaterHose.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseFog.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseFogTemplate.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseTemplate.h"

#include <cstdlib>

namespace {

// Makes an instance of the template, updates it a few times and deletes it.
void RunInstance(cMemPool* pool, const eFireParticleSysTemplate& fireTemplate)
{
    eGeom* instance = nullptr;
    eGeomTemplate::CreateAndResetInstance(pool, nullptr, &fireTemplate, &instance);
    if (instance == nullptr) {
        return;
    }
    auto* const system = static_cast<eFireParticleSys*>(instance);
    system->InitializeMidLife(mOCS::Identity());
    for (int update = 0; update < 3; ++update) {
        system->Update(0.033f);
    }
    delete system;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz waterHoseTemplateBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.gt", data, size, [&](cFile& file) {
        auto* const hose = eFireParticleSysWaterHoseTemplate::New(pool, nullptr);
        auto* const fog = eFireParticleSysWaterHoseFogTemplate::New(pool, nullptr);
        hose->Read(file, pool);
        hose->Read(file, pool);
        fog->Read(file, pool);
        fog->Read(file, pool);
        if (g_FireParticleSysMgr.GetCount() != 0) {
            std::abort(); // a pre-warmed instance was left on the table
        }
        if (fog->GetMaxCount() > eFireParticleSysWaterHoseFogTemplate::kMaxQuads) {
            std::abort(); // a spray beyond a fog's state was taken
        }
        fog->GetCount(1.0f, fog->GetMaxLength() * 0.5f);
        RunInstance(pool, *hose);
        RunInstance(pool, *fog);
        delete fog;
        delete hose;
    });
    return 0;
}
