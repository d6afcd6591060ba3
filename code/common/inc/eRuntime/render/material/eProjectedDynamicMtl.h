#pragma once

// eProjectedDynamicMtl: the redraw material of projectors on dynamic geometry: a geometry
// material with a diffuse texture and a colour whose render state follows its flags and
// blend mode; it selects no programs, the dynamic geometry brings its own. Owns only
// what eGeomMtl owns; threads as eMaterial.

#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/system/ePlatformWriteTable.h"
#include "eRuntime/view/eColor.h"

class eCamera;
class mOCS;

class eProjectedDynamicMtl : public cReflected<eProjectedDynamicMtl, eGeomMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eProjectedDynamicMtl", .friendlyName = "Projected Dynamic Material", .id = 588};
    static constexpr unsigned int kVersion = 2; // of the stored block
    static constexpr unsigned int kOldestVersion = 1; // read still: no colour

    // "General": the flags, cull flags, blend mode, "Color" and textures; the block holds
    // the diffuse texture, the colour (from version 2) and the platform chunk.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read.
    bool OnRead(unsigned int version);

    // The texture slots.
    enum eTextures : int {
        kDiffuse = 0,
    };

    explicit eProjectedDynamicMtl(cBase* owner);
    // The geometry-material part and the colour, then the device data again.
    eProjectedDynamicMtl& operator=(const eProjectedDynamicMtl& source);

    eColor GetColor() const { return m_color; }
    void SetColor(eColor color) { m_color = color; }

    // Device side: the render-state record from the flags, no programs.
    void CreateData() override;
    // The standard steps: render state, culling, pixel program, the texture slots.
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    // Brings the camera's matrices up to date when vertex programs read them.
    void ApplyDynamic(const eCamera& camera, const mOCS& frame, float scale, float opacity) const;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eProjectedDynamicMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eProjectedDynamicMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    void AssignCopy(const cBase* source) override;

    eColor m_color {0xFFFFFFFFu};
};

// The table "Textures".
const cEnum* cGetEnum(eProjectedDynamicMtl::eTextures);

extern template class cReflected<eProjectedDynamicMtl, eGeomMtl>;
