/*
 * Holds what textures have in common: format, wrap mode, filter mode and size, together with the
 * name tables for the three enums. Fields stores these values under the cObject properties, and
 * assignment copies them along with the state flags.
 */
#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "mAlgebra/mVec4.h"

template class cReflected<eTexture, cObject>;

// Stored, not shown: the kinds of image files show them through the records below.
const cFields& eTexture::Fields()
{
    static const cFieldTable<5> s_fields("General", cObject::Properties(), {
        cField<&eTexture::m_format>(),
        cField<&eTexture::m_wrapMode>(),
        cField<&eTexture::m_filterMode>(),
        cField<&eTexture::m_width>(),
        cField<&eTexture::m_height>(),
    });
    return s_fields;
}

eTexture& eTexture::operator=(const eTexture& source)
{
    // The base part goes first, then this class's own members. m_stateFlags is copied too although
    // Fields does not list it, so a member added to the class has to be considered in both places.
    cObject::operator=(source);
    m_format = source.m_format;
    m_wrapMode = source.m_wrapMode;
    m_filterMode = source.m_filterMode;
    m_stateFlags = source.m_stateFlags;
    m_width = source.m_width;
    m_height = source.m_height;
    return *this;
}

// The whole texture, from corner (0, 0) to corner (1, 1).
void eTexture::GetFullTexCoords(mVec4* out) const { out->Set(0.0f, 0.0f, 1.0f, 1.0f); }

// As with the other two overloads, the argument serves only to choose the table by enum type.
const cEnum* cGetEnum(eTexture::eFormat)
{
    static const cEnumTable s_table("Format", {
        {"Color", "RGB", eTexture::kColor},
        {"Color & Alpha", "RGBA", eTexture::kColorAlpha},
        {"Alpha", "A", eTexture::kAlpha},
        {"Color & Alpha Uncompressed", "RGBAU", eTexture::kColorAlphaUncompressed},
    });
    return &s_table;
}

const cEnum* cGetEnum(eTexture::eWrapMode)
{
    static const cEnumTable s_table("Wrap Mode", {
        {"Repeat X & Y", eTexture::kRepeatXY},
        {"Clamp X & Y", eTexture::kClampXY},
        {"Clamp X, Repeat Y", eTexture::kClampXRepeatY},
        {"Repeat X, Clamp Y", eTexture::kRepeatXClampY},
    });
    return &s_table;
}

const cEnum* cGetEnum(eTexture::eFilterMode)
{
    static const cEnumTable s_table("Filter Mode ", {
        {"Bilinear", eTexture::kBilinear},
        {"Point", eTexture::kPoint},
    });
    return &s_table;
}
