// Weather blocks: the bytes as a file holding a weather effect template's stored form, a
// weather system's and a weather effect's, each read twice. An effect is then made from the
// template as read and moved, so a particle count the reader let through is one it can
// hold. Bad versions and counts must fail the read, and nothing may stay behind once the
// objects are deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/effect/eWeatherEffect.h"
#include "eRuntime/effect/eWeatherEffectTemplate.h"
#include "eRuntime/effect/eWeatherSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz weatherBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.gt", data, size, [&](cFile& file) {
        eWeatherEffectTemplate* const weather = eWeatherEffectTemplate::New(pool, nullptr);
        weather->Read(file, pool);
        weather->Read(file, pool);
        fuzz::ReadTwiceAndDelete(eWeatherSystem::New(pool, nullptr), file, pool, [&](const eWeatherSystem& system) {
            mVec3 wind;
            system.GetWind(&wind);
        });
        eGeom* effect = nullptr;
        eGeomTemplate::CreateAndResetInstance(pool, nullptr, weather, &effect);
        if (effect != nullptr) {
            effect->Read(file, pool);
            static_cast<eWeatherEffect*>(effect)->Update(cTimeValue(10), mVec3(1.0f, 0.0f, 0.0f));
            delete effect;
        }
        delete weather;
    });
    return 0;
}
