#include "eRuntime/effect/eLensFlareSprite.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyGroup.h"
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

const cPropertyGroup* eLensFlareSprite::Properties()
{
    using T = eLensFlareSprite;
    static const cPropertyTable s_general("General", cBase::Properties(), {
        cPropertyDesc::Accessors<&T::SetFlag, &T::GetFlag>(cPropertyKind_Bool, "Flags", nullptr)
            .Enum(cGetEnum(eFlags {})),
        cPropertyDesc::Field<&T::m_sprite>(cPropertyKind_FirstReference, "Sprite", nullptr).Accepts(eSprite::Type()),
        cPropertyDesc::Field<&T::m_fOffset>(cPropertyKind_Float, "Offset", "Offset along ray towards light")
            .Range(-1.0, 1.0, 2),
        cPropertyDesc::Field<&T::m_fScale>(cPropertyKind_Float, "Scale", nullptr).Range(0.0, 2.0, 2),
        cPropertyDesc::Field<&T::m_fOpacity>(cPropertyKind_Float, "Opacity", nullptr).Range(0.0, 1.0, 3),
        cPropertyDesc::Field<&T::m_fDegrees>(cPropertyKind_Float, "Degrees", "Amount to rotate by based on rotate flag")
            .Range(-180.0, 180.0, 2)
            .ApplicableIf<&T::IsRotated>(),
    });
    return &s_general;
}

void eLensFlareSprite::SetFlag(int bits, bool on)
{
    m_flags = on ? (m_flags | static_cast<uint32_t>(bits)) : (m_flags & ~static_cast<uint32_t>(bits));
}

void eLensFlareSprite::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_flags);
        m_sprite.Write(block);
        block.Write(m_fOffset);
        block.Write(m_fScale);
        block.Write(m_fOpacity);
        block.Write(m_fDegrees);
    });
}

bool eLensFlareSprite::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_flags);
        m_sprite.ReadHeldBy(block, this);
        block.Read(m_fOffset);
        block.Read(m_fScale);
        block.Read(m_fOpacity);
        block.Read(m_fDegrees);
        return true;
    });
}

void eLensFlareSprite::GetName(char* out) const
{
    if (out != nullptr) {
        std::snprintf(out, cPropertyListParams::kLabelSize, "%s: O=%5.2f S=%5.2f A=%5.3f", m_sprite.GetName(),
            double(m_fOffset), double(m_fScale), double(m_fOpacity));
    }
}

void eLensFlareSprite::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                       unsigned int flags)
{
    cBase::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_sprite.cHandle::Get(), mask, this, visit, context, flags);
}
