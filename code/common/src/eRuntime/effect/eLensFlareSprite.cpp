/*
 * Describes one sprite of a lens flare as editable, stored properties: a handle to an eSprite plus
 * its offset, scale, opacity and rotation. The field table reaches the flag bits through SetFlag
 * and GetFlag, with cGetEnum naming the bits, and GetName builds the label from the current
 * values.
 */
#include "eRuntime/effect/eLensFlareSprite.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/render/eSprite.h"

#include <cstdio>

template class cReflected<eLensFlareSprite, cBase>;

const cEnum* cGetEnum(eLensFlareSprite::eFlags)
{
    static const cEnumTable s_table("Flags", {
        {"Rotate X", "Rotate based on screen X coordinate", eLensFlareSprite::kRotateX},
    });
    return &s_table;
}

const cFields& eLensFlareSprite::Fields()
{
    using T = eLensFlareSprite;
    // The 6 matches the number of rows, so it has to change when a row is added or removed.
    static const cFieldTable<6> s_fields("General", cBase::Properties(), {
        cField<&T::m_flags>(cPropertyDesc::Accessors<&T::SetFlag, &T::GetFlag>(cPropertyKind_Bool, "Flags", nullptr)
                .Enum(cGetEnum(eFlags {}))),
        cField<&T::m_sprite>(cPropertyDesc::Field<&T::m_sprite>(cPropertyKind_FirstReference, "Sprite", nullptr)
                .Accepts(eSprite::Type()))
            .ReadBy<&cReadLooseHandle<cHandleT<eSprite>>>(),
        cField<&T::m_fOffset>(cPropertyKind_Float, "Offset", "Offset along ray towards light")
            .Shown([](cPropertyDesc& record) { record.Range(-1.0, 1.0, 2); }),
        cField<&T::m_fScale>(cPropertyKind_Float, "Scale", nullptr).Shown([](cPropertyDesc& record) {
            record.Range(0.0, 2.0, 2);
        }),
        cField<&T::m_fOpacity>(cPropertyKind_Float, "Opacity", nullptr).Shown([](cPropertyDesc& record) {
            record.Range(0.0, 1.0, 3);
        }),
        cField<&T::m_fDegrees>(cPropertyKind_Float, "Degrees", "Amount to rotate by based on rotate flag")
            .Shown([](cPropertyDesc& record) { record.Range(-180.0, 180.0, 2).ApplicableIf<&T::IsRotated>(); }),
    });
    return s_fields;
}

void eLensFlareSprite::SetFlag(int bits, bool on)
{
    // Only the given bits change: clearing 1 in flags of 5 leaves 4, and setting it again gives 5.
    m_flags = on ? (m_flags | static_cast<uint32_t>(bits)) : (m_flags & ~static_cast<uint32_t>(bits));
}

void eLensFlareSprite::GetName(char* out) const
{
    // The buffer must hold at least kLabelSize characters; a longer label is cut there by
    // snprintf.
    if (out != nullptr) {
        std::snprintf(out, cPropertyListParams::kLabelSize, "%s: O=%5.2f S=%5.2f A=%5.3f", m_sprite.GetName(),
            double(m_fOffset), double(m_fScale), double(m_fOpacity));
    }
}
