// Navigation meshes: the bytes as a file holding a mesh's stored form (its object block,
// triangles, vertices, connection map, extents, offset and links), read twice in a row
// into one mesh. Unsound counts, indices and routes must fail the read, and nothing may
// stay behind once the mesh is deleted. A mesh that reads must answer for every pair.

#include "support/FuzzDataFile.h"

#include "eRuntime/nav/eNavMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz navMesh", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.nav", data, size, [&](cFile& file) {
        eNavMesh* const mesh = eNavMesh::New(pool, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            if (mesh->Read(file, pool)) {
                const int count = mesh->GetNumNavTris();
                for (int from = 0; from < count; ++from) {
                    for (int to = 0; to < count; ++to) {
                        const eNavMesh::eNavEdge edge = mesh->GetConnection(from, to);
                        if (edge != eNavMesh::None && mesh->GetNavTris()[from].neighbors[edge - 1] >= count) {
                            __builtin_trap(); // a route out of the mesh was taken
                        }
                    }
                }
            }
        }
        delete mesh;
    });
    return 0;
}
