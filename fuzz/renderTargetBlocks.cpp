// Render-target blocks: the bytes as a file holding a render target's stored form (its
// texture and object blocks inside, its option bytes, the platform chunk), read twice in a
// row, then a framebuffer texture's (its virtual-texture block with the render target
// reference, its option byte), read twice, then a filtered texture's (its filters, each
// embedded by type with its texture filter block), a shadow-volume texture's and a
// reflection texture's (its plane and clear colour), each read twice. Bad versions,
// counts, frames and filters of another class must fail the read, and nothing may stay
// behind once the objects are deleted. No device exists, so no device record is made.

#include "support/FuzzDataFile.h"
#include "support/FuzzMaterials.h"

#include "eRuntime/render/eFrameBufferTexture.h"
#include "eRuntime/render/light/eReflectionTexture.h"
#include "eRuntime/render/material/eFilteredTexture.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eShadowVolumeTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz renderTargetBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.txr", data, size, [&](cFile& file) {
        eRenderTarget* const target = eRenderTarget::New(pool, nullptr);
        target->Read(file, pool);
        target->Read(file, pool);
        if (target->GetPlatformData() != nullptr) {
            __builtin_trap(); // a device record without a device
        }
        eFrameBufferTexture* const texture = eFrameBufferTexture::New(pool, nullptr);
        texture->Read(file, pool);
        texture->Read(file, pool);
        delete texture;
        eFilteredTexture* const filtered = eFilteredTexture::New(pool, nullptr);
        filtered->Read(file, pool);
        filtered->Read(file, pool);
        delete filtered;
        eShadowVolumeTexture* const shadow = eShadowVolumeTexture::New(pool, nullptr);
        shadow->Read(file, pool);
        shadow->Read(file, pool);
        delete shadow;
        eReflectionTexture* const reflection = eReflectionTexture::New(pool, nullptr);
        reflection->Read(file, pool);
        reflection->Read(file, pool);
        delete reflection;
        delete target;
    });
    return 0;
}
