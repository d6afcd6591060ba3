#pragma once

// eShadowVolumeModelMtl: the model material of volume geometry drawn into the stencil
// texture, as a shadow volume (layer ShadowVolume) or a light volume (layer LightVolume). Its
// geometry flags and layer are the class's, not the data's: no depth write, no fade of its
// multipass materials, no static shadows. Owns only what eModelMtl owns; threads as
// eMaterial.

#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/system/ePlatformWriteTable.h"

class eShadowVolumeModelMtl : public cReflected<eShadowVolumeModelMtl, eModelMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eShadowVolumeModelMtl", .friendlyName = "ShadowVolume Model Material", .id = 531};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read
    // "Don't Fade MultiPass", "No Z-Write" and "Doesn't Cast Static Shadows".
    static constexpr uint8_t kGeometryFlags = kDontFadeMultiPass | kNoZWrite | kNoStaticShadows;

    // "General": the two faces' flags, blend mode and "Color"; then the platform chunk.
    static const cFields& Fields();
    // Marks the material as never fading and rebuilds the device data once the block has read.
    bool OnRead(unsigned int version);

    explicit eShadowVolumeModelMtl(cBase* owner);
    // The model-material part and both choices, then the device data again.
    eShadowVolumeModelMtl& operator=(const eShadowVolumeModelMtl& source);

    bool GetDrawFrontFaces() const { return m_bDrawFrontFaces; }
    void SetDrawFrontFaces(bool on) { m_bDrawFrontFaces = on; }
    bool GetDrawAsShadowVolume() const { return m_bDrawAsShadowVolume; }
    void SetDrawAsShadowVolume(bool on) { m_bDrawAsShadowVolume = on; }

    // Device side. CreateData also fixes the geometry flags and puts the material into the
    // layer its choice names, so an edit moves it at once.
    void CreateData() override;
    // Opens drawing into the stencil texture; volume faces pass where they lie behind the
    // scene.
    void Apply(const eCamera* camera, const eWorld* world) const override;
    // Closes the stencil drawing and restores the usual depth comparison.
    void Unapply() const override;
    void ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale, unsigned int flags,
                      eColor lightColor) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eShadowVolumeModelMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eShadowVolumeModelMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    void AssignCopy(const cBase* source) override;

    bool m_bDrawFrontFaces = true;
    bool m_bDrawAsShadowVolume = true; // false: a light volume
};

extern template class cReflected<eShadowVolumeModelMtl, eModelMtl>;
