/*
 * Activates, deactivates, destroys or revives entities, or wakes their rigid bodies or puts them
 * to sleep. Evaluate picks the targets: one specific entity, or every entity in the map and its
 * loaded regions that shares a group with the mask. Both ways end in ApplyTo, which carries out
 * the action on a single entity and skips those not locally controlled. Changing mode or action
 * clears the settings that the new choice does not use, and GetText counts on that.
 */
#include "gcKernel/action/gcDoEntityActivate.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcRegion.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/physics/controller/eSimulatedController.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cGroup.h"

#include <algorithm>

template class cReflected<gcDoEntityActivate, gcAction>;

const cEnum* cGetEnum(gcDoEntityActivate::gcActivationMode)
{
    static const cEnumTable s_table("Mode", {
        {"Specific Entity", gcDoEntityActivate::kSpecificEntity},
        {"Mask", gcDoEntityActivate::kMask},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcDoEntityActivate::gcActivationAction)
{
    static const cEnumTable s_table("Action", {
        {"Activate", gcDoEntityActivate::kActivate},
        {"Deactivate", gcDoEntityActivate::kDeactivate},
        {"Destroy", gcDoEntityActivate::kDestroy},
        {"Revive", gcDoEntityActivate::kRevive},
        {"RigidBodyWakeUp", gcDoEntityActivate::kRigidBodyWakeUp},
        {"RigidBodySleep", gcDoEntityActivate::kRigidBodySleep},
    });
    return &s_table;
}

// Shown as action, mode, entity, mask, fade time; stored as entity, mask, action, fade time,
// mode.
const cFields& gcDoEntityActivate::Fields()
{
    using T = gcDoEntityActivate;
    static const cFieldTable<5> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Action>(cPropertyKind_Enum, "Action", "")
            .StoredAt(2)
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnActionChanged>(); }),
        cField<&T::m_Mode>(cPropertyKind_Enum, "Mode", "")
            .StoredAt(4)
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnModeChanged>(); }),
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "Specifies a specific entity to activate.")
            .StoredAt(0)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsEntity>(); }),
        cField<&T::m_ActivationMask>(cPropertyKind_Bitmask, "ActivationMask",
            "Entity instances with this common groups are affected.")
            .StoredAt(1)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsMask>(); }),
        cField<&T::m_FadeTime>(cPropertyKind_OwnedValue, "FadeTime",
            "Specifies the length of time to fade in/out the entity.")
            .StoredAt(3)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFadeTime>(); }),
    });
    return s_fields;
}

// Runs the same clean-up as an edit of the property, so that setting the mode from code leaves no
// stale target behind.
void gcDoEntityActivate::SetMode(gcActivationMode mode)
{
    m_Mode = mode;
    OnModeChanged();
}

void gcDoEntityActivate::SetAction(gcActivationAction action)
{
    m_Action = action;
    OnActionChanged();
}

// Keeps only the target that belongs to the mode: a specific entity resets the mask to its
// default, and a mask clears the entity reference.
void gcDoEntityActivate::OnModeChanged()
{
    if (m_Mode == kSpecificEntity) {
        m_ActivationMask = cBitmask();
    } else if (m_Mode == kMask) {
        m_Entity.Clear(gcDesiredEntityHelper::kNone);
    }
}

void gcDoEntityActivate::OnActionChanged()
{
    // Drops the fade value when the new action has no use for it, so switching back later starts
    // without the old time.
    if (!UsesFadeTime(m_Action)) {
        m_FadeTime.Clear();
    }
}

// A fade time below zero counts as none: the entity would stay marked for destruction,
// active and unfaded, for good.
void gcDoEntityActivate::ApplyTo(gcEntity& entity) const
{
    // The mask walk depends on this test, as it passes on each matching entity without checking
    // control itself.
    if (!entity.IsLocallyControlled()) {
        return;
    }
    // The time is held as an integer, so the clamp works on whole time units: -2 seconds becomes
    // 0, while 2 seconds passes unchanged.
    const cTimeValue fade = std::max(int {cTimeValue::FromSeconds(m_FadeTime.Evaluate())}, 0);
    switch (m_Action) {
    case kActivate:
        // The entity is activated before the fade begins; with no fade time, FadeIn is still
        // called with 0.
        entity.Activate(true);
        entity.FadeIn(fade, true);
        break;
    case kDeactivate:
        // After the clamp, below 1 means exactly 0, so the entity is switched off at once.
        // Otherwise FadeOut is called and no direct deactivation happens here.
        if (fade < 1) {
            entity.Activate(false);
        } else {
            entity.FadeOut(fade, true);
        }
        break;
    case kDestroy: entity.Destroy(fade); break;
    case kRevive: entity.Revive(true); break;
    case kRigidBodyWakeUp:
    case kRigidBodySleep: {
        ePhysicsController* const physics = entity.GetModel().GetCurrentPhysicsController();
        // The type test makes the cast below valid. An entity with no physics controller, or with
        // one of another kind, is left alone.
        if (physics != nullptr && physics->IsA(eSimulatedController::Type())) {
            static_cast<eSimulatedController*>(physics)->ForceSleepState(m_Action == kRigidBodySleep);
        }
        break;
    }
    }
}

// The next object is taken before the action, so whatever the action does to the entity's
// place in the group, the walk goes on.
void gcDoEntityActivate::ApplyToMatching(const cGroup* group) const
{
    // Callers pass the result of GetGroup straight in, so a null group is accepted and simply has
    // nothing to visit.
    if (group == nullptr) {
        return;
    }
    cObject* next = group->GetFirst();
    while (next != nullptr) {
        cObject* const object = next;
        next = group->GetNext(object);
        gcEntity* const entity = gcEntity::Cast(object);
        // One common bit is enough: a mask of 6 matches an entity mask of 4, since 6 & 4 is 4, but
        // not one of 8. An empty mask matches nothing.
        if (entity != nullptr && (entity->GetActivationMask().GetMask() & m_ActivationMask.GetMask()) != 0) {
            ApplyTo(*entity);
        }
    }
}

// In mask mode the result is 1 whenever a map exists, even if no entity matched. In specific mode
// it is 0 when the entity is missing or not locally controlled.
float gcDoEntityActivate::Evaluate() const
{
    if (m_Mode == kMask) {
        const gcMap* const map = gcMap::Get();
        if (map == nullptr) {
            return 0.0f;
        }
        ApplyToMatching(map->GetGroup(gcMap::kEntities));
        // Regions hold entity groups of their own, so the map's group alone would miss them. Slots
        // without a loaded region are skipped.
        for (int slot = 0; slot < gcMap::kNumRegionSlots; ++slot) {
            if (const gcRegion* const region = map->GetLoadedRegion(slot)) {
                ApplyToMatching(region->GetGroup(gcRegion::kEntities));
            }
        }
        return 1.0f;
    }
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    ApplyTo(*entity);
    return 1.0f;
}

void gcDoEntityActivate::GetText(gcText& out) const
{
    if (m_Mode == kMask) {
        char groups[cBitmask::kNameSize] = "";
        m_ActivationMask.GetName(groups);
        out.Append("Entity").AppendEnum(m_Action).AppendF("( %s", groups);
    } else {
        m_Entity.GetText(out);
        out.Append(".").AppendEnum(m_Action).Append("(");
    }
    if (m_FadeTime.Get() != nullptr && UsesFadeTime(m_Action)) {
        // The comma separates the fade time from the group names, which are printed only in mask
        // mode. Mask text reads like "EntityDeactivate( groups, over 2 seconds )". A specific
        // entity has its mask cleared by OnModeChanged, so its text goes straight from the
        // parenthesis to "over".
        if (m_ActivationMask.GetMask() != 0) {
            out.Append(",");
        }
        out.Append(" over ");
        m_FadeTime.GetText(out);
        out.Append(" seconds");
    }
    out.Append(" )");
}
