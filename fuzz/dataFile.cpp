// Data files: the bytes as a factory's own file, read by cObject::Load (outer block,
// header, the factory's groups and the objects they create by stored type id, each with
// an embedded object of any registered type), then by the dependency-table reader, then
// as plain blocks whose embedded objects ReadBase creates. Nothing may stay behind: once
// the factory is gone its pool holds what it held before.

#include "support/FuzzObjects.h"
#include "support/FuzzSupport.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/io/cFilename.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/text/cStr.h"

#include <memory>

namespace {

constexpr size_t kMaxInput = 64 * 1024; // bytes
constexpr int kMaxDependencies = 64; // read in full below this count
constexpr int kMaxBlocks = 16; // plain blocks read after the object

// The process's data folder and the pool every object of the input lives in.
struct Scope {
    Scope()
    {
        cFileSystem::EnableBackups(false);
        cFile::SetDataDirectory(folder.GetRoot().c_str());
    }

    fuzz::ScratchFolder folder;
    cDynamicMemPool pool {"fuzz dataFile", 8 * 1024 * 1024, 0};
};

void ReadDependencies(const char* path)
{
    cFile file;
    if (!file.Open(path)) {
        return;
    }
    const int count = cObject::GetDependencies(file, nullptr, nullptr, nullptr);
    file.Close(false);
    if (count <= 0 || count > kMaxDependencies || !file.Open(path)) {
        return;
    }
    const cType* types[kMaxDependencies];
    cGUID guids[kMaxDependencies];
    cStr names[kMaxDependencies];
    cObject::GetDependencies(file, types, guids, names);
}

void ReadPlainBlocks(const char* path, cMemPool* pool, cBase* owner)
{
    cFile file;
    if (!file.Open(path)) {
        return;
    }
    for (int i = 0; i < kMaxBlocks; ++i) {
        cReadBlock block(file, 1, false);
        if (block.GetVersion() == cReadBlock::kBadVersion) {
            break;
        }
        cBase* object = nullptr;
        block.ReadBase(pool, owner, object);
        delete object;
        block.SkipBase();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scope scope;
    if (size > kMaxInput) {
        return 0;
    }
    const unsigned int baseline = scope.pool.GetAllocator()->GetUsedSize();
    fFactory* const factory = fuzz::NewSeedFactory(&scope.pool);

    cStr path;
    factory->GetFilename(&path);
    cBuildPath(path);
    scope.folder.WriteFile(path.Get(), data, size);

    factory->Load();
    ReadDependencies(path);
    ReadPlainBlocks(path, &scope.pool, factory);

    scope.pool.SetFactory(nullptr);
    delete factory;
    if (scope.pool.GetAllocator()->GetUsedSize() != baseline) {
        __builtin_trap(); // a read left objects or memory behind
    }
    return 0;
}
