#include "gcKernel/fire/gcFireVolume.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcFireVolume, cObject>;

gcFireVolume::gcFireVolume(cBase* owner) : cReflected(owner) {}

gcFireVolume& gcFireVolume::operator=(const gcFireVolume& source)
{
    cObject::operator=(source);
    m_color = source.m_color;
    m_shape = source.m_shape;
    m_bActive = source.m_bActive;
    return *this;
}

void gcFireVolume::SetBoxWidth(float width)
{
    m_shape.SetBox(mVec3(width, GetBoxLength(), GetBoxHeight()));
}

void gcFireVolume::SetBoxLength(float length)
{
    m_shape.SetBox(mVec3(GetBoxWidth(), length, GetBoxHeight()));
}

void gcFireVolume::SetBoxHeight(float height)
{
    m_shape.SetBox(mVec3(GetBoxWidth(), GetBoxLength(), height));
}

void gcFireVolume::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_color.Write(block);
        m_shape.Write(block);
        block.Write(m_bActive);
    });
}

bool gcFireVolume::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        m_color.Read(block);
        const bool read = m_shape.Read(block);
        block.Read(m_bActive);
        return read;
    });
}

void gcFireVolume::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                   unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(&m_shape.GetVolume(), mask, this, visit, context, flags);
}

const cPropertyGroup* gcFireVolume::Properties()
{
    using T = gcFireVolume;
    static const cPropertyTable s_volume("Volume", cObject::Properties(), {
        cPropertyDesc::Accessors<&T::SetVolumeType, &T::GetVolumeType>(cPropertyKind_Enum, "Type", "Type of volume")
            .Enum(cGetEnum(gcFireVolumeShape::kSphere)),
        cPropertyDesc::Accessors<&T::SetVolumeBox, &T::GetBox>(cPropertyKind_Vec3, "Box", "Size of box")
            .Range(0.0, 1000.0)
            .ApplicableIf<&T::IsBox>(),
        cPropertyDesc::Accessors<&T::SetRadius, &T::GetRadius>(cPropertyKind_Float, "Radius", "Size of sphere")
            .Range(0.0, 1000.0)
            .ApplicableIf<&T::IsSphere>(),
        cPropertyDesc::Field<&T::m_color>(cPropertyKind_Color, "Color", "Color of the fire detector"),
    });
    return &s_volume;
}
