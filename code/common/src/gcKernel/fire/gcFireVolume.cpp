/*
 * Holds a fire volume's shape, color and active flag and describes them to the reflection system.
 * Size edits are passed on to m_shape, and the current shape type decides whether the box or the
 * radius property applies.
 */
#include "gcKernel/fire/gcFireVolume.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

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
    // SetBox takes a whole size, so the other two sides are read back first: width 5 on a 2 x 3 x
    // 4 box gives 5 x 3 x 4.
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

const cFields& gcFireVolume::Fields()
{
    using T = gcFireVolume;
    // Type, Box and Radius reach into m_shape through accessors, while m_shape itself is listed
    // further down as a plain field without a label.
    static const cFieldTable<6> s_fields("Volume", cObject::Properties(), {
        cProperty(cPropertyDesc::Accessors<&T::SetVolumeType, &T::GetVolumeType>(cPropertyKind_Enum, "Type",
            "Type of volume")
                      .Enum(cGetEnum(gcFireVolumeShape::kSphere))),
        cProperty(cPropertyDesc::Accessors<&T::SetVolumeBox, &T::GetBox>(cPropertyKind_Vec3, "Box", "Size of box")
                      .Range(0.0, 1000.0)
                      .ApplicableIf<&T::IsBox>()),
        cProperty(cPropertyDesc::Accessors<&T::SetRadius, &T::GetRadius>(cPropertyKind_Float, "Radius",
            "Size of sphere")
                      .Range(0.0, 1000.0)
                      .ApplicableIf<&T::IsSphere>()),
        cField<&T::m_color>(cPropertyKind_Color, "Color", "Color of the fire detector"),
        cField<&T::m_shape>(),
        cField<&T::m_bActive>(),
    });
    return s_fields;
}
