// Gas-jet particle template blocks: the bytes as a file holding a gas-jet template read
// twice, then a straight gas-jet template read twice (each read pre-warms an instance),
// then an instance of each, started in mid-life at a turned frame, updated and deleted.
// Bad versions and counts must fail the read, no pre-warmed instance may join the
// manager's table, and nothing may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/particle/eFireParticleSysGasJet.h"
#include "eRuntime/particle/eFireParticleSysGasJetStraight.h"
#include "eRuntime/particle/eFireParticleSysGasJetStraightTemplate.h"
#include "eRuntime/particle/eFireParticleSysGasJetTemplate.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"

#include <cstdlib>

namespace {

// A system of fireTemplate started in mid-life, run for a few updates, deleted.
void RunInstance(cMemPool* pool, eFireParticleSysTemplate* fireTemplate)
{
    eGeom* instance = nullptr;
    eGeomTemplate::CreateAndResetInstance(pool, nullptr, fireTemplate, &instance);
    if (instance == nullptr) {
        return;
    }
    auto* const system = static_cast<eFireParticleSys*>(instance);
    mOCS frame;
    frame.basis = mBasis(mVec3(0.0f, 0.0f, 1.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f));
    frame.origin = mVec3(5.0f, -3.0f, 2.0f);
    system->InitializeMidLife(frame);
    for (int i = 0; i < 4; ++i) {
        system->Update(0.033f);
    }
    delete system;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz gasJetParticleTemplateBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.gt", data, size, [&](cFile& file) {
        eFireParticleSysGasJetTemplate* const jet = eFireParticleSysGasJetTemplate::New(pool, nullptr);
        eFireParticleSysGasJetStraightTemplate* const straight =
            eFireParticleSysGasJetStraightTemplate::New(pool, nullptr);
        jet->Read(file, pool);
        jet->Read(file, pool);
        straight->Read(file, pool);
        straight->Read(file, pool);
        if (g_FireParticleSysMgr.GetCount() != 0) {
            std::abort(); // a pre-warmed instance was left on the table
        }
        RunInstance(pool, jet);
        RunInstance(pool, straight);
        delete straight;
        delete jet;
    });
    return 0;
}
