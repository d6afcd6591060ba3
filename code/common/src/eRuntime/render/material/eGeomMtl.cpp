#include "eRuntime/render/material/eGeomMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eGeomMtl, eMaterial>;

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

const cPropertyGroup* eGeomMtl::Properties()
{
    // The lists have no fixed length: the camera decides how many drawing styles there are.
    constexpr uint32_t kNoListLimit = 0;
    static const cPropertyTable s_general("General", eMaterial::Properties(), {
        cPropertyDesc::Accessors<&eGeomMtl::SetLayer, &eGeomMtl::GetLayer>(cPropertyKind_Enum, "Layer",
            "Layer that the material draws in.")
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::List<&eGeomMtl::m_overrides>(cPropertyKind_Material, "Overrides",
            "List of overrides for different drawing styles", kNoListLimit)
            .Accepts(eGeomMtl::Type())
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::List<&eGeomMtl::m_multipass>(cPropertyKind_Material, "Multipass materials",
            "List of additional materials to draw the model", kNoListLimit)
            .Accepts(eGeomMtl::Type())
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::Accessors<&eGeomMtl::SetCullMode, &eGeomMtl::GetCullMode>(cPropertyKind_Enum, "Cull Mode",
            "Marks a material as one sided or two sided.")
            .OnChanged<&eMaterial::CreateData>(),
    });
    return &s_general;
}

const eGeomMtl* eGeomMtl::GetOverrideMaterial(const cType* /*type*/, int style, const eGeomMtl* material,
                                              const eGeomMtl* explicitMaterial)
{
    if (explicitMaterial != nullptr || material == nullptr) {
        return nullptr;
    }
    if (style < 0 || style >= material->m_overrides.GetSize()) {
        return nullptr;
    }
    return material->m_overrides[style].Get();
}

void eGeomMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(static_cast<char>(m_layer));
        block.Write(m_geometryFlags);
        block.Write(m_cullFlags);
        block.Write(m_cullMode);
        m_overrides.Write(block);
        m_multipass.Write(block);
    });
}

// The bytes are taken only when both lists read, so a failed read leaves them as they were.
bool eGeomMtl::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        char layer = 0;
        uint8_t geometryFlags = 0;
        uint8_t cullFlags = 0;
        uint8_t cullMode = m_cullMode;
        block.Read(layer);
        block.Read(geometryFlags);
        block.Read(cullFlags);
        if (block.GetVersion() >= 7) {
            block.Read(cullMode);
        }
        if (!m_overrides.Read(block) || !m_multipass.Read(block)) {
            m_overrides.Clear();
            m_multipass.Clear();
            return false;
        }
        m_layer = static_cast<int8_t>(layer);
        m_geometryFlags = geometryFlags;
        m_cullFlags = cullFlags;
        m_cullMode = cullMode;
        return true;
    });
}

void eGeomMtl::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                               unsigned int flags)
{
    eMaterial::VisitReferences(mask, referrer, visit, context, flags);
    for (const cGeomMtlArray* list : {&m_overrides, &m_multipass}) {
        for (int i = 0; i < list->GetSize(); ++i) {
            VisitReferenced((*list)[i].cHandle::Get(), mask, this, visit, context, flags);
        }
    }
}
