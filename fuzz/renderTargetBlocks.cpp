// Render-target blocks: the bytes as a file holding a render target's stored form (its
// texture and object blocks inside, its option bytes, the platform chunk), read twice in a
// row, then a framebuffer texture's (its virtual-texture block with the render target
// reference, its option byte), read twice. Bad versions and frames must fail the read, and
// nothing may stay behind once the objects are deleted. No device exists, so no device
// record is made.

#include "support/FuzzSupport.h"

#include "eRuntime/render/material/eFrameBufferTexture.h"
#include "eRuntime/render/material/eRenderTarget.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"

namespace {

constexpr size_t kMaxInput = 64 * 1024; // bytes

struct Scope {
    Scope() { cFile::SetDataDirectory(folder.GetRoot().c_str()); }

    fuzz::ScratchFolder folder;
    cDynamicMemPool pool {"fuzz renderTargetBlocks", 4 * 1024 * 1024, 0};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scope scope;
    if (size > kMaxInput) {
        return 0;
    }
    const unsigned int baseline = scope.pool.GetAllocator()->GetUsedSize();
    const std::filesystem::path path = scope.folder.GetRoot() / "input.txr";
    scope.folder.WriteFile(path, data, size);
    {
        cFile file;
        if (file.Open(path.c_str())) {
            eRenderTarget* const target = eRenderTarget::New(&scope.pool, nullptr);
            target->Read(file, &scope.pool);
            target->Read(file, &scope.pool);
            if (target->GetPlatformData() != nullptr) {
                __builtin_trap(); // a device record without a device
            }
            eFrameBufferTexture* const texture = eFrameBufferTexture::New(&scope.pool, nullptr);
            texture->Read(file, &scope.pool);
            texture->Read(file, &scope.pool);
            delete texture;
            delete target;
        }
    }
    if (scope.pool.GetAllocator()->GetUsedSize() != baseline) {
        __builtin_trap(); // a read left objects or memory behind
    }
    return 0;
}
