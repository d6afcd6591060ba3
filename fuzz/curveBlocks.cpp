// Curve blocks: the bytes as a file holding a geometry curve template's stored form (its
// fields around the dynamic template's block) and then a curve's (a block around the
// dynamic geometry's). Bad versions and subdivision counts must fail the read, and nothing
// may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/geom/eGeomCurve.h"
#include "eRuntime/geom/eGeomCurveTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz curveBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.gt", data, size, [&](cFile& file) {
        eGeomCurveTemplate* const curveTemplate = eGeomCurveTemplate::New(pool, nullptr);
        eGeomCurve* const curve = eGeomCurve::New(pool, nullptr);
        curveTemplate->Read(file, pool);
        curve->Read(file, pool);
        delete curve;
        delete curveTemplate;
    });
    return 0;
}
