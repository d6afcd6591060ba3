#pragma once

// eImageTexture: what the textures named after an image file of the data folder share
// (texture maps, bump-offset maps): the mip-map setting, the image's file names and their
// property records, and the device record (ePlatformTexture) the texture owns, rebuilt by
// CreateData after every read, copy and setting change and never shared. Registers no
// type of its own: each class names eTexture as its parent. Threads as eTexture.

#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/io/cFilename.h"
#include "cFoundation/platform/cLanguage.h"

class ePlatformTexture;

class eImageTexture : public eTexture {
public:
    explicit eImageTexture(cBase* owner) : eTexture(owner) {}
    // Frees the device record.
    ~eImageTexture() override;
    eImageTexture(const eImageTexture&) = delete;
    // Copies the texture part and mip maps; the device record stays this texture's own.
    eImageTexture& operator=(const eImageTexture& source);

    bool GetMipMaps() const { return m_bMipMaps; }
    const ePlatformTexture* GetPlatformData() const { return m_pPlatformData; }

    // The full path of the image; empty for an empty name.
    cFilename GetFilename() const;
    // Names the object after the image at path (its base name) and rebuilds the device record.
    void SetFilename(cFilename path);
    // The image's path below the data folder; platform and language 12 name no folder.
    cFilename GetRelativeFilename(unsigned int platform, cLanguage::cLanguages language) const;
    int GetNumExternalDependencies() const override;
    void GetExternalDependency(int index, cFilename* out) const override;

    // Device side. CreateData rebuilds the device record when the device exists.
    virtual void CreateData() = 0;
    void PlatformFree();
    void Apply(int stage, const eCamera* camera, const eWorld* world) const override;

protected:
    // The "Name" record (the image file) and the "MipMaps" record; an edit of either
    // rebuilds the device record.
    static cPropertyDesc NameRecord();
    static cPropertyDesc MipMapsRecord();

    // The image file's extension, without the dot.
    virtual const char* GetImageExtension() const = 0;

    // Makes the device record on first use, sets its sampler from the settings and, under
    // the device lock, replaces its texture by what UploadImage puts there; state flag 2
    // then says whether the record has a texture (clear when the pool refuses the record).
    // Nothing without a device.
    void RebuildDeviceTexture();
    // Under the device lock, the record's texture released: gives record the texture's
    // image. None by default.
    virtual void UploadImage(ePlatformTexture& /*record*/) {}

    bool m_bMipMaps = true;

private:
    ePlatformTexture* m_pPlatformData = nullptr; // owned, in the pool that holds the texture
};
