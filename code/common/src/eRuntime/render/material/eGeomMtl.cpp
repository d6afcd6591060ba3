/*
 * Holds what materials for geometry have in common: a layer, a cull mode, two sets of flags, and
 * lists of overrides and multipass materials. The field table links them to editor rows and to the
 * stored block, and the cGetEnum overloads supply the names and help texts the editor shows.
 * GetOverrideMaterial uses the override list to swap a material by drawing style.
 */
#include "eRuntime/render/material/eGeomMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<eGeomMtl, eMaterial>;

// The rows stand in the editor's order; the block holds the layer, the flag bytes, the cull
// mode (from version 7), then the lists. Every edit rebuilds the material's data.
const cFields& eGeomMtl::Fields()
{
    using T = eGeomMtl;
    // The lists have no fixed length: the camera decides how many drawing styles there are.
    constexpr uint32_t kNoListLimit = 0;
    // StoredAt sets the place in the block apart from the row order: layer 0, geometry flags 1,
    // cull flags 2, cull mode 3, overrides 4, multipass 5. Changing one of these numbers changes
    // the file format. A block older than version 7 goes from the cull flags straight to the
    // overrides. The two flag fields have no row here; kinds that want them editable add
    // eModelMtl's FlagsRecord and CullFlagsRecord.
    static const cFieldTable<6> s_fields("General", eMaterial::Properties(), {
        cField<&T::m_layer>(cPropertyDesc::Accessors<&T::SetLayer, &T::GetLayer>(cPropertyKind_Enum, "Layer",
            "Layer that the material draws in.")
                                .OnChanged<&eMaterial::CreateData>())
            .StoredAt(0),
        cField<&T::m_overrides>(cPropertyDesc::List<&T::m_overrides>(cPropertyKind_Material, "Overrides",
            "List of overrides for different drawing styles", kNoListLimit)
                                    .Accepts(eGeomMtl::Type())
                                    .OnChanged<&eMaterial::CreateData>())
            .StoredAt(4),
        cField<&T::m_multipass>(cPropertyDesc::List<&T::m_multipass>(cPropertyKind_Material, "Multipass materials",
            "List of additional materials to draw the model", kNoListLimit)
                                    .Accepts(eGeomMtl::Type())
                                    .OnChanged<&eMaterial::CreateData>())
            .StoredAt(5),
        cField<&T::m_cullMode>(cPropertyDesc::Accessors<&T::SetCullMode, &T::GetCullMode>(cPropertyKind_Enum,
            "Cull Mode", "Marks a material as one sided or two sided.")
                                   .OnChanged<&eMaterial::CreateData>())
            .Since(7)
            .StoredAt(3),
        cField<&T::m_geometryFlags>().StoredAt(1),
        cField<&T::m_cullFlags>().StoredAt(2),
    });
    return s_fields;
}

// The unnamed argument only selects the overload, so a caller can pass an empty value such as
// eLayer {}. The table is built on the first call and lives until the program ends, so the
// returned pointer stays valid and must not be deleted.
const cEnum* cGetEnum(eGeomMtl::eLayer)
{
    static const cEnumTable s_table("Layer", {
        {"Under", "Use this layer for materials that need to draw before normal geometry", eGeomMtl::kLayerUnder},
        {"Normal", "Use this layer for normal rendering", eGeomMtl::kLayerNormal},
        {"Over", "Use this layer for materials that need to draw after normal geometry", eGeomMtl::kLayerOver},
    });
    return &s_table;
}

const cEnum* cGetEnum(eGeomMtl::eCullMode)
{
    static const cEnumTable s_table("Cull Mode", {
        {"Default", "The material will draw using the platform specific cull mode", eGeomMtl::kCullDefault},
        {"Two Sided", "The material will always draw two sided", eGeomMtl::kCullTwoSided},
        {"One Sided", "The material will always draw one sided", eGeomMtl::kCullOneSided},
    });
    return &s_table;
}

// Names the flags for eModelMtl::FlagsRecord, which shows them as bools read and set through
// GetGeometryFlag and SetGeometryFlag.
const cEnum* cGetEnum(eGeomMtl::eGeomMtlFlags)
{
    static const cEnumTable s_table("Geometry Flags", {
        {"Alpha Test", "Geometry will not be drawn where alpha is 0.", eGeomMtl::kAlphaTest},
        {"No Z-Write", "Geometry be rendered without writing to the depth buffer.", eGeomMtl::kNoZWrite},
        {"No Z-Test", "Geometry be rendered regardless of depth buffer checks.", eGeomMtl::kNoZTest},
        {"Glow", "Geometry will be rendered into the glow buffer.", eGeomMtl::kGlow},
        {"Don't Fade MultiPass", "Multipass materials will not fade at the secondpass fade distance",
            eGeomMtl::kDontFadeMultiPass},
        {"Doesn't Cast Static Shadows", "Will not cast shadows during lighting process", eGeomMtl::kNoStaticShadows},
    });
    return &s_table;
}

// Names the flags that eGeomMtlSet::GetGCFlags combines over a whole set;
// eModelMtl::CullFlagsRecord shows them as bools.
const cEnum* cGetEnum(eGeomMtl::eGeomCullFlags)
{
    static const cEnumTable s_table("Geometry Cull Flags", {
        {"Normal", "Geometry with this flag will be drawn during normal rendering", eGeomMtl::kCullNormal},
        {"Receive Dynamic Light", "Geometry with this flag will be redrawn with dynamic lights",
            eGeomMtl::kCullReceiveDynamicLight},
        {"Receive Dynamic Shadows", "Geometry with this flag will be redrawn with dynamic shadows",
            eGeomMtl::kCullReceiveDynamicShadows},
        {"Receive Dynamic Projectors", "Geometry with this flag will be redrawn with dynamic projectors",
            eGeomMtl::kCullReceiveDynamicProjectors},
        {"Reflected", "Geometry will be drawn in a reflection", eGeomMtl::kCullReflected},
    });
    return &s_table;
}

// Looks the style up as an index into the material's override list. Null means that there is no
// override, and the caller has to carry on with the material it has; eModelMtl::GetCameraVariant,
// by contrast, falls back to the material itself.
const eGeomMtl* eGeomMtl::GetOverrideMaterial(const cType* /*type*/, int style, const eGeomMtl* material,
                                              const eGeomMtl* explicitMaterial)
{
    // An explicit material takes precedence over the override list, so the list is not consulted.
    if (explicitMaterial != nullptr || material == nullptr) {
        return nullptr;
    }
    // Lists can be shorter than the number of styles: with two overrides, styles 0 and 1 are
    // looked up, while -1 and 2 give null.
    if (style < 0 || style >= material->m_overrides.GetSize()) {
        return nullptr;
    }
    // An entry may be an empty handle, which also gives null.
    return material->m_overrides[style].Get();
}
