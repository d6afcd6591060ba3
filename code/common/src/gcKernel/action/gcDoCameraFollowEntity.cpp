/*
 * Makes a camera follow an entity in the style chosen by m_Mode, blending over the time held by
 * the base class. Evaluate returns 0 and leaves the camera's mode alone when the camera or entity
 * does not resolve, or when the camera is on the other channel.
 */
#include "gcKernel/action/gcDoCameraFollowEntity.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <cstdio>

template class cReflected<gcDoCameraFollowEntity, gcDoCameraMode>;

const cEnum* cGetEnum(gcDoCameraFollowEntity::gcFollowMode)
{
    static const cEnumTable s_table("Mode", {
        {"Standard", nullptr, gcDoCameraFollowEntity::kStandard},
        {"WithAvoidance", nullptr, gcDoCameraFollowEntity::kWithAvoidance},
    });
    return &s_table;
}

const cFields& gcDoCameraFollowEntity::Fields()
{
    using T = gcDoCameraFollowEntity;
    static const cFieldTable<2> s_fields("Mode Parameters", gcDoCameraMode::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "Entity to follow."),
        cField<&T::m_Mode>(cPropertyKind_Enum, "Mode", "Follow style.").Since(2),
    });
    return s_fields;
}

bool gcDoCameraFollowEntity::OnRead(unsigned int version)
{
    // Blocks older than version 2 carry no Mode, so they are given the avoiding style explicitly.
    if (version < 2) {
        m_Mode = kWithAvoidance;
    }
    return true;
}

float gcDoCameraFollowEntity::Evaluate() const
{
    gcCamera* const camera = GetCamera().Get(true);
    if (camera == nullptr) {
        return 0.0f;
    }
    const cHandleT<gcEntity> entity(m_Entity.Get(true));
    // The channel is tested after the entity is resolved, so the lookup also happens for a camera
    // that is then refused.
    if (entity.Get() == nullptr || !IsOnChannel(*camera)) {
        return 0.0f;
    }
    switch (m_Mode) {
    case kStandard: camera->SetFollowEntity(GetBlendTime(), entity); break;
    case kWithAvoidance: camera->SetFollowEntityWithAvoidance(GetBlendTime(), entity); break;
    }
    return 1.0f;
}

void gcDoCameraFollowEntity::GetText(gcText& out) const
{
    char verb[64];
    // The entry name completes the verb: kStandard gives FollowEntityStandard.
    std::snprintf(verb, sizeof(verb), "FollowEntity%s", cGetEnum(m_Mode)->GetEntryName(m_Mode));
    GetCamera().GetText(out);
    gcCallText call(out, verb);
    m_Entity.GetText(call.Next());
    call.End();
}
