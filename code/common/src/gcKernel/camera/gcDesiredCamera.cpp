#include "gcKernel/camera/gcDesiredCamera.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"

template class cReflected<gcDesiredCamera, cBase>;

const cEnum* cGetEnum(gcDesiredCamera::gcType)
{
    using C = gcDesiredCamera;
    static const cEnumTable s_table("Desired Camera", {
        {"Entity", nullptr, C::kEntity},
        {"Current", nullptr, C::kCurrent},
        {"Cinematic", nullptr, C::kCinematic},
        {"Viewport1", nullptr, C::kViewport1},
        {"Viewport2", nullptr, C::kViewport2},
        {"Viewport3", nullptr, C::kViewport3},
        {"Viewport4", nullptr, C::kViewport4},
        {"Viewport5", "Used as overlay or picture-in-picture", C::kViewport5},
    });
    return &s_table;
}

gcDesiredCamera::gcDesiredCamera(cBase* owner) : gcScriptClass(owner) {}

const gcFields& gcDesiredCamera::Fields()
{
    using C = gcDesiredCamera;
    static const gcFieldTable<2> s_fields("General", cBase::Properties(), {
        gcField<&C::m_Type>(cPropertyKind_Enum, "Type", "Object to obtain camera from")
            .Shown([](cPropertyDesc& d) { d.OnChanged<&C::OnCameraChanged>(); }),
        gcField<&C::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "Entity to obtain camera from"),
    });
    return s_fields;
}

gcCamera* gcDesiredCamera::Get(bool /*report*/) const { return nullptr; }
gcCamera* gcDesiredCamera::GetFromEntity(const gcEntity* /*entity*/, bool /*report*/) { return nullptr; }
void gcDesiredCamera::GetText(gcText& /*out*/) const {}
void gcDesiredCamera::Empty() {}
void gcDesiredCamera::SetCameraType(gcType type) { m_Type = type; }
void gcDesiredCamera::OnCameraChanged() {}
