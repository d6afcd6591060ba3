// Static light blocks: the bytes as a file holding, in a row, a point, a spot, a surface, a
// sky and a sun light's stored form (the base's intensity, colour, frame and penetration
// inside each), each read twice. Bad versions and blocks too short for their fields must
// fail the read; a light that reads is sampled as the lighting computation samples it, and
// nothing may stay behind once the lights are deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/render/light/eStaticPointLight.h"
#include "eRuntime/render/light/eStaticSkyLight.h"
#include "eRuntime/render/light/eStaticSpotLight.h"
#include "eRuntime/render/light/eStaticSunLight.h"
#include "eRuntime/render/light/eStaticSurfaceLight.h"

#include "mAlgebra/mRay.h"

namespace {

// Each stratum's sample ray from a receiver below the light, and the light along it.
void Sample(const eStaticLight& light)
{
    const mVec3 receiver(1.0f, 2.0f, -3.0f);
    const mVec3 normal(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < light.GetNumStratifiedSamples(); ++i) {
        mRay ray;
        mVec3 lightNormal(0.0f, 0.0f, -1.0f);
        light.GetSampleRay(&ray, &lightNormal, receiver, normal);
        mVec3 arriving;
        light.GetDirectLight(&arriving, receiver, normal, ray, lightNormal);
    }
}

void ReadAndSample(eStaticLight* light, cFile& file, cMemPool* pool)
{
    fuzz::ReadTwiceAndDelete(light, file, pool, Sample);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz staticLightBlocks", 256 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.lit", data, size, [&](cFile& file) {
        ReadAndSample(eStaticPointLight::New(pool, nullptr), file, pool);
        ReadAndSample(eStaticSpotLight::New(pool, nullptr), file, pool);
        ReadAndSample(eStaticSurfaceLight::New(pool, nullptr), file, pool);
        ReadAndSample(eStaticSkyLight::New(pool, nullptr), file, pool);
        ReadAndSample(eStaticSunLight::New(pool, nullptr), file, pool);
    });
    return 0;
}
