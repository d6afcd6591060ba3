/*
 * Pushes an entity's physics body with an impulse or a force. Evaluate first makes sure the entity
 * can be pushed, then either applies separate linear and angular parts, or applies one push at a
 * point taken from the event or from a helper on the model. Directions come from heading and pitch
 * in degrees through Direction and are scaled by the chosen strength. Vectors are checked for
 * finite numbers before they reach the physics controller, since script values may yield anything.
 */
#include "gcKernel/action/gcDoEntityApplyRigidBodyImpulse.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/physics/controller/ePhysicsController.h"
#include "eRuntime/system/eConfigBase.h"

#include "mAlgebra/mOCS.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <cmath>

template class cReflected<gcDoEntityApplyRigidBodyImpulse, gcAction>;

namespace {

// Pi divided by 180.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr unsigned int kLinearAngularVersion = 5;

// A single NaN or infinite component makes the whole vector unusable.
bool IsFinite(const mVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

const cEnum* cGetEnum(gcDoEntityApplyRigidBodyImpulse::gcApplyType)
{
    static const cEnumTable s_table("Type", {
        {"Apply Impulse", gcDoEntityApplyRigidBodyImpulse::kApplyImpulse},
        {"Apply Force", gcDoEntityApplyRigidBodyImpulse::kApplyForce},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcDoEntityApplyRigidBodyImpulse::gcApplyLocation)
{
    static const cEnumTable s_table("Location", {
        {"Event Location", gcDoEntityApplyRigidBodyImpulse::kEventLocation},
        {"Entity Helper", gcDoEntityApplyRigidBodyImpulse::kEntityHelper},
        {"Linear, Angular", gcDoEntityApplyRigidBodyImpulse::kLinearAngular},
    });
    return &s_table;
}

// Shown as "General" (the entity) and "Impulse"; stored and visited in declaration order,
// the angular and linear values stored since version 5.
const cFields& gcDoEntityApplyRigidBodyImpulse::Fields()
{
    using T = gcDoEntityApplyRigidBodyImpulse;
    constexpr cPropertyKind kValue = cPropertyKind_OwnedValue;
    // These two lambdas are shared by several entries, so all fields of one kind appear and
    // disappear together in the editor.
    const auto push = [](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsPush>(); };
    const auto linearAngular = [](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsLinearAngular>(); };
    // The counts are 17 entries, including the group start, and 2 groups. Linear X, Y and Z are
    // each listed twice: the first entry shows and stores the value but is not visited, and the
    // second is visited but not stored. Dropping either one would lose a part of the field's
    // handling.
    static const cFieldTable<17, 2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(3),
        cGroupStart("Impulse"),
        cField<&T::m_ImpulseHeading>(kValue, "Impulse Heading", "").StoredAt(4).Shown(push),
        cField<&T::m_ImpulsePitch>(kValue, "Impulse Pitch", "").StoredAt(5).Shown(push),
        cField<&T::m_ImpulseForce>(kValue, "Impulse Force", "").StoredAt(6).Shown(push),
        cField<&T::m_LinearX>(kValue, "Linear X", "")
            .StoredAt(10)
            .Since(kLinearAngularVersion)
            .NotVisited()
            .Shown(linearAngular),
        cField<&T::m_LinearY>(kValue, "Linear Y", "")
            .StoredAt(11)
            .Since(kLinearAngularVersion)
            .NotVisited()
            .Shown(linearAngular),
        cField<&T::m_LinearZ>(kValue, "Linear Z", "")
            .StoredAt(12)
            .Since(kLinearAngularVersion)
            .NotVisited()
            .Shown(linearAngular),
        cField<&T::m_AngularAxisHeading>(kValue, "Angular Axis Heading", "")
            .StoredAt(7)
            .Since(kLinearAngularVersion)
            .Shown(linearAngular),
        cField<&T::m_AngularAxisPitch>(kValue, "Angular Axis Pitch", "")
            .StoredAt(8)
            .Since(kLinearAngularVersion)
            .Shown(linearAngular),
        cField<&T::m_AngularAmount>(kValue, "Angular Amount", "")
            .StoredAt(9)
            .Since(kLinearAngularVersion)
            .Shown(linearAngular),
        cField<&T::m_Type>(cPropertyKind_Enum, "Type", "").StoredAt(0),
        cField<&T::m_Location>(cPropertyKind_Enum, "Location", "").StoredAt(1),
        cField<&T::m_Helper>(cPropertyKind_Name, "Helper", "").StoredAt(2).Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&T::ShowsHelper>();
        }),
        cField<&T::m_LinearX>().NotStored(),
        cField<&T::m_LinearY>().NotStored(),
        cField<&T::m_LinearZ>().NotStored(),
    });
    return s_fields;
}

// Heading turns about the z axis starting from +y, and pitch lifts toward +z. Heading 0 and pitch
// 0 give (0, 1, 0), heading 90 gives (-1, 0, 0), and pitch 90 gives (0, 0, 1). The result has
// length 1, so scaling it by a strength gives a vector of exactly that length.
mVec3 gcDoEntityApplyRigidBodyImpulse::Direction(float heading, float pitch)
{
    const float h = heading * kDegreesToRadians;
    const float p = pitch * kDegreesToRadians;
    return mVec3(-std::sin(h) * std::cos(p), std::cos(h) * std::cos(p), std::sin(p));
}

float gcDoEntityApplyRigidBodyImpulse::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    // Besides local control, the entity has to be active and have a primary controller; otherwise
    // nothing is pushed and the result is 0.
    if (entity == nullptr || !entity->IsLocallyControlled() || !entity->IsActive()
        || entity->GetPrimaryController() == nullptr) {
        return 0.0f;
    }
    eDynamicModel& model = entity->GetModel();
    ePhysicsController* const physics = model.GetCurrentPhysicsController();
    if (physics == nullptr) {
        return 0.0f;
    }
    // Worked out for every location setting, although the linear and angular branch below does not
    // use it.
    mVec3 push = Direction(m_ImpulseHeading.Evaluate(), m_ImpulsePitch.Evaluate());
    push.Scale(m_ImpulseForce.Evaluate());

    if (m_Location == kLinearAngular) {
        mVec3 angular = Direction(m_AngularAxisHeading.Evaluate(), m_AngularAxisPitch.Evaluate());
        // The amount is multiplied by twice the update time: an amount of 10 with an update of
        // 0.05 seconds gives 10 * 2 * 0.05 = 1. This holds for impulses and forces alike.
        angular.Scale(m_AngularAmount.Evaluate() * 2.0f * eConfigBase::GetUpdateTime().GetSeconds());
        const mVec3 linear(m_LinearX.Evaluate(), m_LinearY.Evaluate(), m_LinearZ.Evaluate());
        if (!IsFinite(linear) || !IsFinite(angular)) {
            return 0.0f;
        }
        if (m_Type == kApplyImpulse) {
            mOCS collider;
            model.GetColliderToWorld(0, &collider);
            // The dot products express the angular vector along the collider's own axes, which is
            // the form passed with an impulse. The linear part is not turned, and the force branch
            // passes both vectors as they are.
            const mVec3 turned(collider.basis[0].Dot(angular), collider.basis[1].Dot(angular),
                collider.basis[2].Dot(angular));
            physics->ApplyImpulse(0, linear, turned);
        } else {
            physics->ApplyForce(0, linear, angular);
        }
        return 1.0f;
    }

    mVec3 point;
    if (m_Location == kEventLocation) {
        const gcEventParams* const params = gcEvent::GetCurParams();
        // An event without a location gives no point to push at, so the action stops with 0.
        if (params == nullptr || params->location == nullptr) {
            return 0.0f;
        }
        point = params->location->origin;
    } else {
        const int node = model.GetSubObjectIndex(m_Helper, 0);
        // Only an index above 0 counts as a helper found on the model; for 0 or less the push acts
        // at the model's own origin.
        point = node > 0 ? model.GetSubObjectToWorld(node)->origin : model.GetLocalToWorld().origin;
    }
    // Checked after the point is known, so that one test covers both the push and the place where
    // it acts.
    if (!IsFinite(push) || !IsFinite(point)) {
        return 0.0f;
    }
    if (m_Type == kApplyImpulse) {
        physics->ApplyPositionedImpulse(0, point, push);
    } else {
        physics->ApplyPositionedForce(0, point, push);
    }
    return 1.0f;
}

void gcDoEntityApplyRigidBodyImpulse::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    const char* const type = m_Type == kApplyImpulse ? "Impulse" : "Force";
    const char* const location = m_Location == kEventLocation ? "EventLocation"
                                 : m_Location == kEntityHelper ? "Helper"
                                                               : "LinearAngular";
    // The type and location become part of the method name, as in ".ApplyForceAtHelper( name )".
    // For the event location the parentheses hold no name.
    out.AppendF(".Apply%sAt%s( %s )", type, location, m_Location == kEventLocation ? "" : m_Helper.Get());
}
