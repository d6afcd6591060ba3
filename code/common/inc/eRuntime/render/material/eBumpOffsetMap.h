#pragma once

// eBumpOffsetMap: a texture whose image file's pixels become bump offsets scaled by a bump
// height, named like a texture map after its image. This platform loads no image for it:
// its eImageTexture record holds only the sampler settings, so it binds no texture.
// Threads as eTextureMap.

#include "eRuntime/render/material/eImageTexture.h"
#include "eRuntime/system/ePlatformWriteTable.h"

class eBumpOffsetMap : public cReflected<eBumpOffsetMap, eImageTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eBumpOffsetMap", .friendlyName = "Bump Offset Map", .id = 483};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read

    explicit eBumpOffsetMap(cBase* owner);
    // Copies the settings, the size, mip maps and bump height, then makes a device record of
    // its own.
    eBumpOffsetMap& operator=(const eBumpOffsetMap& source);

    // "General": the name, "Bump Height" and the image settings; the block holds mip maps,
    // the bump height and the platform chunk, which a file may lack.
    static const cFields& Fields();
    // Builds the device data once the block has read.
    bool OnRead(unsigned int version);

    float GetBumpHeight() const { return m_fBumpHeight; }

    // Device side: the record with the sampler settings, when the device exists.
    void CreateData() override;

    static ePlatformWriteTable<eBumpOffsetMap> s_platformWrite;
    // Installs writer for platform (0 to 11); false, logged, for another platform.
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eBumpOffsetMap>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    // The configured image format's name ("PNG").
    const char* GetImageExtension() const override;

    float m_fBumpHeight = 0.1f;
};

extern template class cReflected<eBumpOffsetMap, eImageTexture>;
