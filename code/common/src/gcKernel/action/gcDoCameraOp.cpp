/*
 * Applies one operation, chosen by m_Op, to a camera or to the engine camera inside it. The
 * operations share one set of fields, and the Uses methods tell the property table which of them
 * apply to the current choice. Evaluate resolves the camera, checks its channel, evaluates the
 * numeric fields and then switches on the operation, while GetText writes the same choice as a
 * call with just the arguments that matter.
 */
#include "gcKernel/action/gcDoCameraOp.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/effect/eCameraEffect.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

#include <cstdio>

template class cReflected<gcDoCameraOp, gcAction>;

const cEnum* cGetEnum(gcDoCameraOp::gcOp)
{
    using C = gcDoCameraOp;
    static const cEnumTable s_table("Op", {
        {"AmbientColor", nullptr, C::kAmbientColor},
        {"FoV", nullptr, C::kFoV},
        {"OrthoZoom", nullptr, C::kOrthoZoom},
        {"FarCull", nullptr, C::kFarCull},
        {"MaterialOverride", nullptr, C::kMaterialOverride},
        {"CollisionMask", nullptr, C::kCollisionMask},
        {"CollisionAvoidanceMask", nullptr, C::kCollisionAvoidanceMask},
        {"EnableCinematicChannel", nullptr, C::kEnableCinematicChannel},
        {"DisableCinematicChannel", nullptr, C::kDisableCinematicChannel},
        {"EnableEffect", nullptr, C::kEnableEffect},
        {"DisableEffect", nullptr, C::kDisableEffect},
        {"EnableNearFade", nullptr, C::kEnableNearFade},
        {"DisableNearFade", nullptr, C::kDisableNearFade},
        {"ManagerEntity", nullptr, C::kManagerEntity},
    });
    return &s_table;
}

// The editor lists Color before Mask; the block stores Mask first.
const cFields& gcDoCameraOp::Fields()
{
    using T = gcDoCameraOp;
    // Each place from 0 to 8 is used once. Entity came with version 2 and took the last place,
    // which left the older ones unmoved; a further field needs a new place and its own version in
    // the same way.
    static const cFieldTable<9> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Camera>(gcPropertyKind_DesiredCamera, "Camera", "Camera to use").StoredAt(0),
        cField<&T::m_Op>(cPropertyKind_Enum, "Op", "Operation to perform.").StoredAt(1),
        cField<&T::m_CinematicChannel>(cPropertyKind_Bool, "Cinematic Channel",
            "Perform operation in normal/cinematic channel.")
            .StoredAt(2),
        cField<&T::m_Value>(cPropertyKind_OwnedValue, "Value", "Parameter value for the operation")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::UsesValue>(); })
            .StoredAt(3),
        cField<&T::m_BlendTime>(cPropertyKind_OwnedValue, "Blend Time",
            "Blend time ( in secs ) to perform certain operations over.")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::UsesBlendTime>(); })
            .StoredAt(4),
        cField<&T::m_Color>(cPropertyKind_Color, "Color", "Color value used for certain operations.")
            .Shown([](cPropertyDesc& d) { d.ColorSwitch(1).ApplicableIf<&T::UsesColor>(); })
            .StoredAt(6),
        cField<&T::m_Mask>(cPropertyKind_Bitmask, "Mask", "Mask value used for certain operations.")
            .Shown([](cPropertyDesc& d) { d.BitCount(32).ApplicableIf<&T::UsesMask>(); })
            .StoredAt(5),
        cField<&T::m_Effect>(gcPropertyKind_Handle, "Effect", "Effect")
            .Shown([](cPropertyDesc& d) { d.Accepts(eCameraEffect::Type()).ApplicableIf<&T::UsesEffect>(); })
            .StoredAt(7),
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "Entity")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::UsesEntity>(); })
            .Since(2)
            .StoredAt(8),
    });
    return s_fields;
}

bool gcDoCameraOp::UsesValue() const
{
    switch (m_Op) {
    case kFoV:
    case kOrthoZoom:
    case kFarCull:
    case kMaterialOverride:
    case kEnableEffect:
    case kDisableEffect:
    case kManagerEntity: return true;
    default: return false;
    }
}

// These are the operations whose case in Evaluate passes the time on; the others take effect
// without a blend. Keep the two switches in step.
bool gcDoCameraOp::UsesBlendTime() const
{
    switch (m_Op) {
    case kAmbientColor:
    case kFoV:
    case kOrthoZoom:
    case kEnableEffect:
    case kDisableEffect: return true;
    default: return false;
    }
}

float gcDoCameraOp::Evaluate() const
{
    gcCamera* const camera = m_Camera.Get(true);
    // The channel is compared before the operation runs, and this holds for the channel switches
    // too: to move a camera from the normal to the cinematic channel, m_CinematicChannel must be
    // false.
    if (camera == nullptr || camera->IsCinematicChannel() != m_CinematicChannel) {
        return 0.0f;
    }
    // An operation outside this range changes nothing but still returns 1, and the expressions
    // below are not evaluated for it. The test relies on the enum order, so a new operation must
    // lie between these two ends.
    if (m_Op < kAmbientColor || m_Op > kDisableNearFade) {
        return 1.0f;
    }
    // Both expressions are evaluated for every operation that gets this far, even one that ignores
    // them, so any side effects they have occur regardless.
    const cTimeValue time = cTimeValue::FromSeconds(m_BlendTime.Evaluate());
    const float value = m_Value.Evaluate();
    eCamera& engineCamera = camera->GetEngineCamera();
    switch (m_Op) {
    case kAmbientColor: camera->SetAmbientColor(m_Color, time); break;
    case kFoV: camera->SetFOV(value, time); break;
    case kOrthoZoom: camera->SetOrthoZoom(value, time); break;
    case kFarCull: camera->SetFarCull(value); break;
    // The fraction is cut off, not rounded: 2.9 becomes 2.
    case kMaterialOverride: engineCamera.SetMaterialOverride(cTruncateToInt32(value)); break;
    case kCollisionMask: camera->SetCollisionMask(m_Mask.GetMask()); break;
    case kCollisionAvoidanceMask: camera->SetCollisionAvoidanceMask(m_Mask.GetMask()); break;
    case kEnableCinematicChannel: camera->SetCinematicChannel(true); break;
    case kDisableCinematicChannel: camera->SetCinematicChannel(false); break;
    case kEnableEffect:
    case kDisableEffect:
        // The two effect operations differ only in the switch argument, which is true for
        // kEnableEffect alone.
        engineCamera.GetCameraEffectMgr().EnableEffect(cTruncateToInt32(value), m_Op == kEnableEffect, time, m_Effect);
        break;
    // An entity that does not resolve is passed on as an empty handle, and the action still
    // returns 1.
    case kManagerEntity: camera->SetManagerEntity(cHandleT<gcEntity>(m_Entity.Get(true))); break;
    // The flag is a negative one, so enabling the fade clears it through the second argument and
    // disabling sets it through the first.
    case kEnableNearFade: engineCamera.SetFlags(0, eCamera::kCameraFlag_NoNearFade); break;
    case kDisableNearFade: engineCamera.SetFlags(eCamera::kCameraFlag_NoNearFade, 0); break;
    }
    return 1.0f;
}

// Writes the arguments in a fixed order for each operation: value or colour first, then blend
// time, then effect. Operations that need none, such as the channel and near fade switches, fall
// to the default and leave the call empty.
void gcDoCameraOp::GetArgumentsText(gcCallText& call) const
{
    switch (m_Op) {
    case kAmbientColor:
        call.Next().AppendF("0x%08x", static_cast<uint32_t>(m_Color));
        m_BlendTime.GetText(call.Next());
        break;
    case kFoV:
    case kOrthoZoom:
        m_Value.GetText(call.Next());
        m_BlendTime.GetText(call.Next());
        break;
    case kFarCull:
    case kMaterialOverride: m_Value.GetText(call.Next()); break;
    case kCollisionMask:
    case kCollisionAvoidanceMask: {
        char bits[cBitmask::kNameSize];
        m_Mask.GetName(bits);
        call.Next().Append(bits);
        break;
    }
    case kEnableEffect:
    case kDisableEffect: {
        m_Value.GetText(call.Next());
        m_BlendTime.GetText(call.Next());
        const eCameraEffect* const effect = m_Effect.Get();
        // A missing effect is written as a word, so the call keeps three arguments.
        call.Next().Append(effect != nullptr ? effect->GetName() : "none");
        break;
    }
    case kManagerEntity: m_Entity.GetText(call.Next()); break;
    default: break;
    }
}

void gcDoCameraOp::GetText(gcText& out) const
{
    char verb[64];
    // Operations ordered before kEnableCinematicChannel get the prefix, so AmbientColor reads
    // SetAmbientColor, while EnableCinematicChannel stays as it is. The place of a new operation
    // in the enum therefore also decides its script name.
    std::snprintf(verb, sizeof(verb), "%s%s", m_Op < kEnableCinematicChannel ? "Set" : "",
        cGetEnum(m_Op)->GetEntryName(m_Op));
    m_Camera.GetText(out);
    gcCallText call(out, verb, gcCallText::kBlanks);
    GetArgumentsText(call);
    call.End();
}
