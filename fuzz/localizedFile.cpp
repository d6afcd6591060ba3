// Localised files: the bytes as the current language's file of a factory, where the factory
// looks for it, read by cFactory::LoadLocalized (its block, then group blocks read by
// cGroup::ReadLocalized, each a list of references to the language's objects). A reference
// loads the object it names into the factory, from its own file when the data folder holds
// it: the documents the seeds name are there. Bad versions and references must stop the read or be stepped over, and nothing
// may stay behind: once the factory is gone its pool holds what it held before.

#include "support/FuzzObjects.h"
#include "support/FuzzSupport.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/text/cStr.h"
#include "cFoundation/text/cString.h"

namespace {

constexpr size_t kMaxInput = 64 * 1024; // bytes
constexpr int kSeedDocs = 3; // the most documents a seed names

// The process's data folder, holding the documents' own files, and the pool every object
// of the input lives in.
struct Scope {
    Scope()
    {
        cFileSystem::EnableBackups(false);
        cFile::SetDataDirectory(folder.GetRoot().c_str());
        fFactory* const factory = fuzz::NewSeedFactory(&pool);
        fuzz::AddSeedObjects(factory, 0, kSeedDocs);
        pool.SetFactory(nullptr);
        delete factory;
    }

    fuzz::ScratchFolder folder;
    cDynamicMemPool pool {"fuzz localizedFile", 4 * 1024 * 1024, 0};
};

// What a game asks of what a language loaded: every object of every group, by name.
void Walk(fFactory& factory)
{
    int count = 0;
    cGroup** const groups = factory.GetGroups(&count);
    for (int i = 0; i < count; ++i) {
        for (cObject* o = groups[i]->GetFirst(); o != nullptr; o = groups[i]->GetNext(o)) {
            cStrLength(o->GetName());
            o->IsLanguageSpecific();
        }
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
    cStr name;
    factory->GetLocalizedFilename(&name);
    const std::filesystem::path path(name.Get());
    std::filesystem::create_directories(path.parent_path());
    scope.folder.WriteFile(path, data, size);
    factory->LoadLocalized();
    Walk(*factory);

    scope.pool.SetFactory(nullptr);
    delete factory;
    if (scope.pool.GetAllocator()->GetUsedSize() != baseline) {
        __builtin_trap(); // a read left objects or memory behind
    }
    return 0;
}
