#pragma once

// eBumpOffsetMap: a texture whose image file's pixels become bump offsets scaled by a bump
// height, named like a texture map after its image. It owns its device record
// (ePlatformTexture), rebuilt after every read, copy and setting change and never shared;
// this platform loads no image for it, so it binds no texture. Threads as eTextureMap.

#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/system/ePlatformWriteTable.h"

#include "cFoundation/io/cFilename.h"
#include "cFoundation/platform/cLanguage.h"

class ePlatformTexture;

class eBumpOffsetMap : public cReflected<eBumpOffsetMap, eTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eBumpOffsetMap", .friendlyName = "Bump Offset Map", .id = 483};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read

    explicit eBumpOffsetMap(cBase* owner);
    // Frees the device record.
    ~eBumpOffsetMap() override;
    // Copies the settings, the size, mip maps and bump height, then makes a device record of
    // its own.
    eBumpOffsetMap& operator=(const eBumpOffsetMap& source);

    static const cPropertyGroup* Properties();

    bool GetMipMaps() const { return m_bMipMaps; }
    float GetBumpHeight() const { return m_fBumpHeight; }
    const ePlatformTexture* GetPlatformData() const { return m_pPlatformData; }

    // As a texture map's, with the configured image format's name as the extension.
    cFilename GetFilename() const;
    void SetFilename(cFilename path);
    cFilename GetRelativeFilename(unsigned int platform, cLanguage::cLanguages language) const;
    int GetNumExternalDependencies() const override;
    void GetExternalDependency(int index, cFilename* out) const override;

    void Write(cFile& file) const override;
    // Version 2 only; false, with the block skipped, for another or a failing texture part.
    bool Read(cFile& file, cMemPool* pool) override;

    // Device side: the record with the sampler settings, when the device exists.
    void CreateData();
    void PlatformFree();
    void Apply(int stage, const eCamera* camera, const eWorld* world) const override;

    static ePlatformWriteTable<eBumpOffsetMap> s_platformWrite;

private:
    bool m_bMipMaps = true;
    float m_fBumpHeight = 0.1f;
    ePlatformTexture* m_pPlatformData = nullptr; // owned, in the pool that holds the map
};

extern template class cReflected<eBumpOffsetMap, eTexture>;
