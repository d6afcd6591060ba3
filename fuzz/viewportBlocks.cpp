// The viewport's and the interface's stored blocks: the bytes as a file of blocks holding, in
// a row, a viewport and an interface, each read twice. Another version must fail the read
// and step over its block; a viewport read must keep its camera and interface whole.

#include "support/FuzzDataFile.h"

#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcViewport.h"

#include <cstdint>

namespace {

void Query(const gcViewport& viewport)
{
    viewport.IsActive();
    viewport.GetCamera().GetModeCount();
    viewport.GetCamera().GetUI().IsMouseAvailable();
}

void Query(const gcUI& ui)
{
    ui.GetFader(gcUI::kFullscreenFader).GetOpacity();
}

template <class T>
void ReadAndQuery(T* object, cFile& file, cMemPool* pool)
{
    fuzz::ReadTwiceAndDelete(object, file, pool, [](const T& read) { Query(read); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz viewportBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    if (size > fuzz::DataFileScope::kMaxInput) {
        return 0;
    }
    scope.ReadInput("input.dat", data, size, [&](cFile& file) {
        ReadAndQuery(gcViewport::New(pool, nullptr), file, pool);
        ReadAndQuery(gcUI::New(pool, nullptr), file, pool);
    });
    return 0;
}
