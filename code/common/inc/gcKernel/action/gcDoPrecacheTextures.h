#pragma once

// gcDoPrecacheTextures: "Precache Textures", a script statement that does nothing when it
// runs: its list of materials makes them references of the script that holds it, so the
// reference walk of the script's owner (map, region or game) marks them, and through them
// their textures, as used by that owner. Main thread only.

#include "gcKernel/action/gcAction.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"

class eMaterial;

class gcDoPrecacheTextures : public cReflected<gcDoPrecacheTextures, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoPrecacheTextures", .friendlyName = "Precache Textures",
        .id = 732, .flags = 128};
    static constexpr unsigned int kVersion = 1; // written, and the only one read
    static constexpr int kListLimit = 256; // materials an editor offers to add

    using Materials = cArray<cHandleT<eMaterial>>;

    explicit gcDoPrecacheTextures(cBase* owner) : cReflected(owner) {}

    // "PrecacheTextures()".
    void GetText(gcText& out) const override;

    Materials& GetMaterials() { return m_Materials; }

    static const cFields& Fields();

private:
    Materials m_Materials;
};

extern template class cReflected<gcDoPrecacheTextures, gcAction>;
