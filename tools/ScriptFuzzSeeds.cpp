// The seeds of the script-block target: events written by the game library, each holding a
// script the fuzzer can start from.

#include "SeedFolder.h"

#include "support/FuzzSupport.h"

#include "gcKernel/script/gcEvent.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"

#include <iterator>

namespace {

// The bytes of a data file that write(cFile&) fills.
template <class Write>
std::string WrittenFile(Write&& write)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.evt").string();
    {
        cFile file;
        file.Create(path.c_str());
        write(file);
        file.Close(false);
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

void WriteScriptSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("ScriptFuzzSeeds", 1u << 20, 0);
    gcEvent* const empty = gcEvent::New(&pool, nullptr);
    seeds.Write("empty", WrittenFile([&](cFile& file) { empty->Write(file); }));
    delete empty;
}
