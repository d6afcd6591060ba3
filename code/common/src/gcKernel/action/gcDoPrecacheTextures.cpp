/*
 * Declares the reflected material list of a script action and prints its fixed text, which leaves
 * the materials out.
 */
#include "gcKernel/action/gcDoPrecacheTextures.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

#include "eRuntime/render/material/eMaterial.h"

template class cReflected<gcDoPrecacheTextures, gcAction>;

const cFields& gcDoPrecacheTextures::Fields()
{
    using T = gcDoPrecacheTextures;
    // The list is bounded by kListLimit and takes eMaterial objects; another kind of entry needs
    // its own Accepts type.
    static const cFieldTable<1> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Materials>(cPropertyDesc::List<&T::m_Materials>(cPropertyKind_Material, "Materials",
            "List of materials with textures to precach", kListLimit)
            .Accepts(eMaterial::Type())),
    });
    return s_fields;
}

void gcDoPrecacheTextures::GetText(gcText& out) const
{
    out.Append("PrecacheTextures()");
}
