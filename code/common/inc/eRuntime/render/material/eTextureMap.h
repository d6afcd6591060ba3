#pragma once

// eTextureMap: a texture whose pixels come from a PNG image in the data folder; its object
// file holds only the settings, and its name is the image's base name. It owns its device
// texture (ePlatformTexture) and rebuilds it after every read, copy and setting change;
// the texture is never shared. Read on the loader thread or the main thread, one at a
// time; the device work runs under the device lock. Properties and Apply: main thread.

#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/system/ePlatformWriteTable.h"

#include "cFoundation/io/cFilename.h"
#include "cFoundation/platform/cLanguage.h"

class ePlatformTexture;

class eTextureMap : public cReflected<eTextureMap, eTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eTextureMap", .friendlyName = "Texture Map", .id = 12};
    static constexpr unsigned int kVersion = 3; // of the stored block, the only one read

    explicit eTextureMap(cBase* owner);
    // Frees the device texture.
    ~eTextureMap() override;
    // Copies the settings, the size, mip maps and alpha shades, then makes a device texture
    // of its own.
    eTextureMap& operator=(const eTextureMap& source);

    static const cPropertyGroup* Properties();

    bool GetMipMaps() const { return m_bMipMaps; }
    uint8_t GetAlphaShades() const { return m_nAlphaShades; }
    const ePlatformTexture* GetPlatformData() const { return m_pPlatformData; }

    // The full path of the image; empty for an empty name.
    cFilename GetFilename() const;
    // Names the object after the image at path (its base name) and rebuilds the texture.
    void SetFilename(cFilename path);
    // The image's path below the data folder; platform and language 12 name no folder.
    cFilename GetRelativeFilename(unsigned int platform, cLanguage::cLanguages language) const;
    int GetNumExternalDependencies() const override;
    void GetExternalDependency(int index, cFilename* out) const override;

    void Write(cFile& file) const override;
    // Version 3 only; false, with the block skipped, for another or a failing texture part.
    // Builds the device texture before it reads the platform chunk.
    bool Read(cFile& file, cMemPool* pool) override;

    // Device side. CreateData (re)builds the device texture from the image when the device
    // exists; a failed load leaves no texture, state flag 2 clear and the size 4 × 4.
    void CreateData();
    void PlatformFree();
    void Apply(int stage, const eCamera* camera, const eWorld* world) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eTextureMap> s_platformWrite;

private:
    bool IsAlphaShadesEditable() const { return GetFormat() != kAlpha; }
    // Loads the image into m_pPlatformData's texture; false when it cannot.
    bool LoadImage();

    bool m_bMipMaps = true;
    uint8_t m_nAlphaShades = 255;
    ePlatformTexture* m_pPlatformData = nullptr; // owned, in the pool that holds the map
};

extern template class cReflected<eTextureMap, eTexture>;
