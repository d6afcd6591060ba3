// Navigation data: the bytes as a file holding a navigation mesh's stored form (its object
// block, triangles, vertices, connection map, extents, offset and links), read twice in a
// row, then a path's (its points and length) and a point's (its frame and colour), each
// read twice. Unsound counts, indices and routes must fail the read, and nothing may stay
// behind once the objects are deleted. A mesh that reads must route only inside itself,
// and a path must sample anywhere.

#include "support/FuzzDataFile.h"

#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/ePath.h"
#include "eRuntime/nav/ePoint.h"

namespace {

void CheckRoutes(const eNavMesh& mesh)
{
    const int count = mesh.GetNumNavTris();
    for (int from = 0; from < count; ++from) {
        for (int to = 0; to < count; ++to) {
            const eNavMesh::eNavEdge edge = mesh.GetConnection(from, to);
            if (edge != eNavMesh::None && mesh.GetNavTris()[from].neighbors[edge - 1] >= count) {
                __builtin_trap(); // a route out of the mesh was taken
            }
        }
    }
}

void SamplePath(const ePath& path)
{
    for (const float t : {-1.0f, 0.0f, 0.5f, 1e6f}) {
        mVec3 pos;
        path.GetPosAt(t, &pos);
        path.GetRollAt(t);
        path.Units2PathT(path.PathT2Units(t), t, true);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz navData", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.nav", data, size, [&](cFile& file) {
        eNavMesh* const mesh = eNavMesh::New(pool, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            if (mesh->Read(file, pool)) {
                CheckRoutes(*mesh);
            }
        }
        ePath* const path = ePath::New(pool, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            if (path->Read(file, pool)) {
                SamplePath(*path);
            }
        }
        ePoint* const point = ePoint::New(pool, nullptr);
        point->Read(file, pool);
        point->Read(file, pool);
        delete point;
        delete path;
        delete mesh;
    });
    return 0;
}
