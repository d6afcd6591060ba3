// Material blocks: the bytes as a file holding a geometry material's stored form (its
// material and object blocks inside, then its counted lists of material references) and
// then a geometry material set's. Bad versions and counts must fail the read, and nothing
// may stay behind once the objects are deleted.

#include "support/FuzzMaterials.h"
#include "support/FuzzSupport.h"

#include "eRuntime/render/material/eGeomMtlSet.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"

namespace {

constexpr size_t kMaxInput = 64 * 1024; // bytes

struct Scope {
    Scope() { cFile::SetDataDirectory(folder.GetRoot().c_str()); }

    fuzz::ScratchFolder folder;
    cDynamicMemPool pool {"fuzz materialBlocks", 8 * 1024 * 1024, 0};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scope scope;
    if (size > kMaxInput) {
        return 0;
    }
    const unsigned int baseline = scope.pool.GetAllocator()->GetUsedSize();
    const std::filesystem::path path = scope.folder.GetRoot() / "input.mtl";
    scope.folder.WriteFile(path, data, size);
    {
        cFile file;
        if (file.Open(path.c_str())) {
            fGeomMtl* const material = fGeomMtl::New(&scope.pool, nullptr);
            eGeomMtlSet* const set = new (&scope.pool, __FILE__, __LINE__) eGeomMtlSet(nullptr);
            material->Read(file, &scope.pool);
            set->Read(file, &scope.pool);
            delete set;
            delete material;
        }
    }
    if (scope.pool.GetAllocator()->GetUsedSize() != baseline) {
        __builtin_trap(); // a read left objects or memory behind
    }
    return 0;
}
