#pragma once

// eShadowFillModelMtl: the model material a shadow fills its render target with, drawing
// its owner flat in the material's colour. Stores nothing beyond eModelMtl's data and owns
// only what eModelMtl owns; threads as eMaterial.

#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/system/ePlatformWriteTable.h"

class eShadowFillModelMtl : public cReflected<eShadowFillModelMtl, eModelMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eShadowFillModelMtl", .friendlyName = "ShadowFill Model Material", .id = 298};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    // "General": the flags, cull flags, blend mode and "Color"; the block holds only the
    // platform chunk.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read.
    bool OnRead(unsigned int version);

    explicit eShadowFillModelMtl(cBase* owner);
    eShadowFillModelMtl& operator=(const eShadowFillModelMtl& source);

    // Device side.
    void CreateData() override;
    // The shared steps, then no texture at stage 0.
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    void ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale, unsigned int flags,
                      eColor lightColor) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eShadowFillModelMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eShadowFillModelMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    void AssignCopy(const cBase* source) override;
};

extern template class cReflected<eShadowFillModelMtl, eModelMtl>;
