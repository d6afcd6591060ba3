#pragma once

// eMaterialXboxSettings: the base of the per-platform extra settings a model material may
// carry and own; the settings may choose the material's shaders when it makes its data.
// Used by the thread that uses its material.

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cReflected.h"

class eCamera;
class eModelMtl;
class eWorld;

class eMaterialXboxSettings : public cReflected<eMaterialXboxSettings, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eMaterialXboxSettings", .friendlyName = "Material XBox Settings",
        .id = 486, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the settings' own block

    explicit eMaterialXboxSettings(cBase* owner) : cReflected(owner) {}

    virtual void Apply(const eCamera* camera, const eWorld* world) const = 0;
    // Chooses shaders of material, or leaves them null for the material to choose.
    virtual void CreateData(eModelMtl* material) const = 0;
    virtual void Unapply() const = 0;
    virtual bool IsValid() const { return true; }

private:
    // Each settings class copies in its own way.
    void AssignCopy(const cBase* source) override = 0;
};

extern template class cReflected<eMaterialXboxSettings, cBase>;
