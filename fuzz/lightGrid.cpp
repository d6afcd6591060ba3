// Light grids: the bytes as a file holding a light grid's stored form (the node tree and
// the samples), read twice in a row into one grid. Bad versions, counts, child indices,
// sample runs and loops must fail the read; a grid that reads must answer lookups anywhere
// in its room without leaving its arrays, and nothing may stay behind once it is deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/world/eLightGrid.h"

#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"

namespace {

void LookUpAround(const eLightGrid& grid)
{
    const mBox room(mVec3(-5000.0f), mVec3(5000.0f));
    for (const float x : {-4000.0f, -1.0f, 0.0f, 0.5f, 3.0f, 4000.0f}) {
        eColor colour;
        grid.Lookup(mOCS::Identity(), room, mVec3(x, -x, x * 0.5f), &colour);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz lightGrid", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.dat", data, size, [&](cFile& file) {
        fuzz::ReadTwiceAndDelete(eLightGrid::New(pool, nullptr), file, pool, LookUpAround);
    });
    return 0;
}
