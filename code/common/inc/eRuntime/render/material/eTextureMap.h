#pragma once

// eTextureMap: a texture whose pixels come from a PNG image in the data folder; its object
// file holds only the settings, and its name is the image's base name. Its device texture
// is its eImageTexture record's, loaded from the image. Read on the loader thread or the
// main thread, one at a time; the device work runs under the device lock. Properties and
// Apply: main thread.

#include "eRuntime/render/material/eImageTexture.h"
#include "eRuntime/system/ePlatformWriteTable.h"

class eTextureMap : public cReflected<eTextureMap, eImageTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eTextureMap", .friendlyName = "Texture Map", .id = 12};
    static constexpr unsigned int kVersion = 3; // of the stored block, the only one read

    explicit eTextureMap(cBase* owner);
    // Copies the settings, the size, mip maps and alpha shades, then makes a device texture
    // of its own.
    eTextureMap& operator=(const eTextureMap& source);

    // "General": the name, the image settings, mip maps and "Alpha Shades"; the block holds
    // mip maps, alpha shades and the platform chunk, which a file may lack.
    static const cFields& Fields();
    // Builds the device texture once the block has read.
    bool OnRead(unsigned int version);

    uint8_t GetAlphaShades() const { return m_nAlphaShades; }

    // Device side: (re)builds the device texture from the image when the device exists; a
    // failed load leaves no texture, state flag 2 clear and the size 4 × 4.
    void CreateData() override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eTextureMap> s_platformWrite;
    // Installs writer for platform (0 to 11); false, logged, for another platform.
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eTextureMap>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    const char* GetImageExtension() const override;
    void UploadImage(ePlatformTexture& record) override;
    bool IsAlphaShadesEditable() const { return GetFormat() != kAlpha; }
    // Loads the image into record's texture; false when it cannot.
    bool LoadImage(ePlatformTexture& record);

    uint8_t m_nAlphaShades = 255;
};

extern template class cReflected<eTextureMap, eImageTexture>;
