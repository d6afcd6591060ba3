// Loading texture maps: 200 of 256×256 pixels, each read from its object file, which
// decodes its PNG and uploads it (the engine's path), against the least that does the same
// work by hand: reading the PNG whole with fread, stb_image decoding it and one
// glTexImage2D. Both finish the GL work of each iteration and free what they made. The
// device is the one the program's main opens.

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eTextureMap.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include "osGpu/osGpuContext.h"

#include "shared/FreadWhole.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Two loading paths are timed over one set of images. Folder() writes the PNGs and object files
// the first time either benchmark asks, which happens before its timed loop, and both benchmarks
// then read the same images by index. One lets eTextureMap::Read do the work, the other decodes
// and uploads with direct calls. GL work in both runs under the device lock, and the direct path
// must tell the engine's context afterwards that its record of GL state is stale.
constexpr int kTextures = 200;
constexpr int kSide = 256;

// A data folder of kTextures PNGs with their texture maps' object files, made once.
class TextureFolder {
public:
    TextureFolder()
    {
        m_root = std::filesystem::temp_directory_path() / "emberlake-texture-bench";
        std::filesystem::create_directories(m_root / "PNGs");
        // The old directory is saved before it is replaced, because the destructor puts it back.
        // Passing it through "%s" keeps a percent sign in the path from being read as a format.
        m_previousDataDir.Set("%s", cFile::GetDataDirectory());
        cFile::SetDataDirectory(m_root.c_str());
        Property(m_config, "Image File Format")->SetValue(m_config, int32_t {eConfigBase::kPNG});
        std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
        for (int i = 0; i < kTextures; ++i) {
            const std::string name = "texture" + std::to_string(i);
            Fill(i, pixels);
            // Image and object paths are pushed in the same pass, so index i names the same
            // texture in both lists.
            m_images.push_back((m_root / "PNGs" / (name + ".png")).string());
            stbi_write_png(m_images.back().c_str(), kSide, kSide, 4, pixels.data(), kSide * 4);
            m_objects.push_back((m_root / (name + ".txr")).string());
            WriteObject(name, m_objects.back());
        }
    }

    ~TextureFolder()
    {
        cFile::SetDataDirectory(m_previousDataDir.Get());
        std::filesystem::remove_all(m_root);
    }

    const std::vector<std::string>& Images() const { return m_images; }
    const std::vector<std::string>& Objects() const { return m_objects; }

private:
    static const cPropertyDesc* Property(const cBase& object, const char* name)
    {
        return object.GetProperties()->FindProperty(name);
    }

    // Smooth gradients under a little noise, so that the images compress as art does.
    static void Fill(int seed, std::vector<uint8_t>& pixels)
    {
        // The generator is a xorshift, which would stay at zero forever if it started there. Seeds
        // 0 to 199 added to this constant neither reach zero nor wrap.
        uint32_t noise = 2463534242u + uint32_t(seed);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                uint8_t* const p = &pixels[(size_t(y) * kSide + size_t(x)) * 4];
                // The cast keeps the low eight bits, so the gradient wraps: x = 250 with seed 10
                // gives 260, stored as 4 before noise of 0 to 7 is added. The seed shifts this
                // channel, which makes the images differ beyond their noise.
                p[0] = uint8_t(x + seed + (noise & 7));
                p[1] = uint8_t(y + (noise >> 8 & 7));
                p[2] = uint8_t((x + y) / 2);
                p[3] = 255;
            }
        }
    }

    static void WriteObject(const std::string& name, const std::string& path)
    {
        eTextureMap map(nullptr);
        map.SetName(name.c_str());
        map.SetFilterMode(eTexture::kBilinear);
        cFile file;
        file.Create(path.c_str());
        map.Write(file);
        file.Close(false);
    }

    std::filesystem::path m_root;
    cStr m_previousDataDir;
    eConfigBase m_config {nullptr};
    std::vector<std::string> m_images;
    std::vector<std::string> m_objects;
};

const TextureFolder& Folder()
{
    // Built on the first call only, and destroyed after main returns, when the temporary folder is
    // removed and the data directory restored.
    static const TextureFolder s_folder;
    return s_folder;
}

void BM_LoadTextureMaps(benchmark::State& state)
{
    const TextureFolder& folder = Folder();
    cDynamicMemPool pool("TextureBench", 1024 * 1024, 0);
    std::vector<eTextureMap*> maps(kTextures);
    for (auto _ : state) {
        eVideoPlatform::LockDevice(true);
        for (int i = 0; i < kTextures; ++i) {
            maps[size_t(i)] = eTextureMap::New(&pool, nullptr);
            cFile file;
            file.Open(folder.Objects()[size_t(i)].c_str());
            maps[size_t(i)]->Read(file, &pool);
        }
        // Waits until the uploads are done, so that their cost falls inside the iteration and
        // before the maps are deleted.
        glFinish();
        for (eTextureMap* const map : maps) {
            // The loop does not stop at a failure: the remaining maps must still be deleted and
            // the lock released.
            if (!map->HasPlatformTexture()) {
                state.SkipWithError("a texture did not load");
            }
            delete map;
        }
        eVideoPlatform::LockDevice(false);
    }
    state.SetItemsProcessed(state.iterations() * kTextures);
}

void BM_DecodeAndTexImage(benchmark::State& state)
{
    const TextureFolder& folder = Folder();
    std::vector<GLuint> textures(kTextures);
    eVideoPlatform::LockDevice(true);
    for (auto _ : state) {
        glGenTextures(kTextures, textures.data());
        for (int i = 0; i < kTextures; ++i) {
            const FreadBytes bytes = FreadWhole(folder.Images()[size_t(i)].c_str());
            int width = 0;
            int height = 0;
            int channels = 0;
            // The final 4 forces four channels whatever the PNG holds, so the buffer matches the
            // GL_RGBA upload: 256 × 256 × 4 = 262,144 bytes.
            stbi_uc* const pixels =
                stbi_load_from_memory(bytes.data.get(), int(bytes.size), &width, &height, &channels, 4);
            glBindTexture(GL_TEXTURE_2D, textures[size_t(i)]);
            // With level 0 as the last level, the texture is complete without mipmaps.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            // GL has taken its copy of the pixels when this returns, so they can be freed at once.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            stbi_image_free(pixels);
        }
        glFinish();
        glDeleteTextures(kTextures, textures.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The engine's context set its GL state behind this loop's back.
    eVideoPlatform::GetDeviceContext()->InvalidateGlState();
    eVideoPlatform::LockDevice(false);
    state.SetItemsProcessed(state.iterations() * kTextures);
}

BENCHMARK(BM_LoadTextureMaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndTexImage)->Unit(benchmark::kMillisecond);

} // namespace
