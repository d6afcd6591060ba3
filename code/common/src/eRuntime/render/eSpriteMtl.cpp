/*
 * Keeps the flags and diffuse colour that sprite materials have in common, registers both as
 * fields after the base material's properties, and names the flags for display.
 */
#include "eRuntime/render/eSpriteMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<eSpriteMtl, eMaterial>;

const cFields& eSpriteMtl::Fields()
{
    static const cFieldTable<2> s_fields("General", eMaterial::Properties(), {
        cField<&eSpriteMtl::m_spriteFlags>(),
        cField<&eSpriteMtl::m_diffuseColor>(),
    });
    return s_fields;
}

const cEnum* cGetEnum(eSpriteMtl::eSpriteMtlFlags)
{
    static const cEnumTable s_table("Sprite Flags", {
        {"Alpha Test", "Sprite will not be drawn where alpha is 0.", eSpriteMtl::kAlphaTest},
        {"No Z-Write", "Sprite be rendered without writing to the depth buffer.", eSpriteMtl::kNoZWrite},
        {"No Z-Test", "Sprite be rendered regardless of depth buffer checks.", eSpriteMtl::kNoZTest},
    });
    return &s_table;
}

eSpriteMtl& eSpriteMtl::operator=(const eSpriteMtl& source)
{
    eMaterial::operator=(source);
    m_spriteFlags = source.m_spriteFlags;
    m_diffuseColor = source.m_diffuseColor;
    return *this;
}

void eSpriteMtl::SetSpriteFlag(int flag, bool on)
{
    const uint32_t bits = static_cast<uint32_t>(flag);
    // Only the given bits change: clearing 4 in 5 leaves 1, and setting a bit twice is harmless.
    // CreateData is not called here; the property row in eStandardSpriteMtl does that through
    // OnChanged.
    m_spriteFlags = on ? (m_spriteFlags | bits) : (m_spriteFlags & ~bits);
}
