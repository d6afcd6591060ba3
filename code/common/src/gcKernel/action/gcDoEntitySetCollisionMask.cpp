/*
 * Gives the physics controller of a target entity a new collision mask, either the one held by the
 * action or the one read from a source entity. Evaluate settles the mask first and only then looks
 * up the target, so a failed source leaves the target untouched. Both entities go through
 * PhysicsOf, which gathers the null checks in one place.
 */
#include "gcKernel/action/gcDoEntitySetCollisionMask.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/physics/controller/ePhysicsController.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntitySetCollisionMask, gcAction>;

const cEnum* cGetEnum(gcDoEntitySetCollisionMask::gcCollisionMaskType)
{
    static const cEnumTable s_table("Type", {
        {"Set Mask", gcDoEntitySetCollisionMask::kSetMask},
        {"Copy from Entity", gcDoEntitySetCollisionMask::kCopyFromEntity},
    });
    return &s_table;
}

// Property order by the rows; block order by StoredAt, which is also the member order.
const cFields& gcDoEntitySetCollisionMask::Fields()
{
    using T = gcDoEntitySetCollisionMask;
    static const cFieldTable<4> s_fields("General", gcAction::Properties(), {
        cField<&T::m_TargetEntity>(gcPropertyKind_DesiredEntity, "Target Entity", "Entity to apply the mask to")
            .StoredAt(2),
        cField<&T::m_AssignmentType>(cPropertyKind_Enum, "Assignment Type",
            "Explicit mask or copied from another object")
            .StoredAt(1),
        cField<&T::m_Mask>(cPropertyKind_Bitmask, "Mask", "Collision Mask to Hit")
            .StoredAt(0)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsMask>(); }),
        cField<&T::m_SourceEntity>(gcPropertyKind_DesiredEntity, "Source Entity", "Entity to get the mask from")
            .StoredAt(3)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsSourceEntity>(); }),
    });
    return s_fields;
}

// Returns null when the reference finds no entity or the entity has no primary controller. The
// model's current physics controller is passed on as it comes and may itself be null, so callers
// test the result before using it.
ePhysicsController* gcDoEntitySetCollisionMask::PhysicsOf(const gcDesiredEntity& reference)
{
    gcEntity* const entity = reference.Get(true);
    if (entity == nullptr || entity->GetPrimaryController() == nullptr) {
        return nullptr;
    }
    return entity->GetModel().GetCurrentPhysicsController();
}

float gcDoEntitySetCollisionMask::Evaluate() const
{
    // The action's own mask is the starting value and is replaced only when copying.
    unsigned int mask = m_Mask.GetMask();
    // The test is against kSetMask, so a value other than that one is treated as a copy. GetText
    // splits the same way, which keeps the text in step with the behaviour.
    if (m_AssignmentType != kSetMask) {
        const ePhysicsController* const source = PhysicsOf(m_SourceEntity);
        if (source == nullptr) {
            return 0.0f;
        }
        mask = source->GetCollisionMask();
    }
    ePhysicsController* const target = PhysicsOf(m_TargetEntity);
    if (target == nullptr) {
        return 0.0f;
    }
    target->SetCollisionMask(mask);
    return 1.0f;
}

void gcDoEntitySetCollisionMask::GetText(gcText& out) const
{
    m_TargetEntity.GetText(out);
    out.Append(".SetCollisionMask( ");
    if (m_AssignmentType == kSetMask) {
        // GetName fills a buffer owned by this method, so the buffer must have the size that
        // cBitmask asks for and must live until Append has run.
        char bits[cBitmask::kNameSize] = "";
        m_Mask.GetName(bits);
        out.Append(bits);
    } else {
        m_SourceEntity.GetText(out);
    }
    out.Append(" )");
}
