#include "gcKernel/entity/gcEntity.h"

void gcEntity::UpdateAll(cTimeValue) {}
void gcEntity::Update(cTimeValue) {}
void gcEntity::Move(cTimeValue) {}
void gcEntity::UpdateFinal(cTimeValue) {}
void gcEntity::FadeIn(cTimeValue, bool) {}
void gcEntity::FadeOut(cTimeValue, bool) {}
float gcEntity::GetOpacity() const { return 1.0f; }
void gcEntity::SnapTo(const mOCS&, bool) {}
void gcEntity::LerpTo(const mOCS&, cTimeValue, bool) {}
void gcEntity::LerpTo(const gcEntity*, short, cTimeValue, bool) {}
void gcEntity::SetLocalToWorld(const mOCS&) {}
const mVec3& gcEntity::GetVelocity() const
{
    static const mVec3 s_zero {0.0f, 0.0f, 0.0f};
    return s_zero;
}
void gcEntity::GetVelocity(mVec3* out) const { *out = GetVelocity(); }
void gcEntity::SetVelocity(const mVec3&) {}
cTimeValue gcEntity::GetScaledStep(cTimeValue step) const { return step; }
bool gcEntity::UpdateAnimationState(cTimeValue, const gcEntityAnimationConfig*&, const gcEntityAnimationConfig*&,
                                    const eModelAnimationState*, gcEntityAttackState*, gcStateInfo*, int)
{
    return true;
}
void gcEntity::ApplyAnimationUpdateEvents(const gcEntityAnimationConfig*, const eModelAnimationState*, cTimeValue) {}
void gcEntity::UpdateFading(cTimeValue) {}
void gcEntity::CancelMoveRequest() {}
