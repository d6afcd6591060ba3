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

    explicit eShadowFillModelMtl(cBase* owner);
    eShadowFillModelMtl& operator=(const eShadowFillModelMtl& source);

    // "General": "Flags", "Cull Flags", "Blend Mode", "Color"; every edit rebuilds the
    // device data.
    static const cPropertyGroup* Properties();

    void Write(cFile& file) const override;
    // Version 1 only; another, or a failing part, is skipped and gives false.
    bool Read(cFile& file, cMemPool* pool) override;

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
    void PlatformWrite(cFile& file) const { s_platformWrite.Write(*this, file); }
};

extern template class cReflected<eShadowFillModelMtl, eModelMtl>;
