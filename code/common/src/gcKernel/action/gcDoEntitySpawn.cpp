/*
 * Creates an entity from a template and puts it into the world at the event's location, at a
 * point, on another entity or from another entity. Evaluate owns the new instance until Place
 * succeeds; if placing fails, the instance is freed and the action returns 0. Spawning on an
 * entity only attaches the instance, while the other three locations supply a source frame to
 * PlaceAndLaunch, which aims, places, sets the velocity and activates. FindTarget and AimAt serve
 * that step when a target type is set. Editing the location clears settings the new location does
 * not use, and GetText describes the result.
 */
#include "gcKernel/action/gcDoEntitySpawn.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcNodeName.h"

#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/nav/ePoint.h"

#include "mAlgebra/mAngle.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cRandom.h"
#include "cFoundation/system/cTimeValue.h"

#include <algorithm>
#include <cmath>

template class cReflected<gcDoEntitySpawn, gcAction>;

namespace {

// The value, or 0 while it holds none.
float ValueOr0(const gcDesiredValue& value)
{
    return value.Get() != nullptr ? value.Evaluate() : 0.0f;
}

// Takes the fallback from the caller, so an operand set to 0 stays different from one that is
// absent. With a source heading of 90, an override of 0 gives 0 and no override gives 90.
float ValueOr(const gcDesiredValue& value, float otherwise)
{
    return value.Get() != nullptr ? value.Evaluate() : otherwise;
}

// The spread factor of one draw of the local effects generator, in (-1, 1].
float RandomSpread()
{
    // A draw of 0.25 gives 0.5, and a draw of 0 gives the upper end, 1. Multiplying by a variance
    // then spreads the result to both sides of zero.
    return 1.0f - 2.0f * cEffectRandUnit();
}

// A dynamic instance lives in one block of its own: the scope on that block gives all of it
// back with the entity.
void FreeInstance(gcEntity* instance)
{
    // Declared before the delete so that its destructor runs after it: the entity is destroyed
    // while its memory still stands, and the block goes afterwards.
    const cMemBlockAllocation block(instance, true);
    delete instance;
}

// Returns a borrowed pointer into the current event's parameters. It is null when there are no
// parameters or they carry no location, and both users check for that.
const mOCS* EventLocation()
{
    const gcEventParams* const params = gcEvent::GetCurParams();
    return params != nullptr ? params->location : nullptr;
}

} // namespace

const cEnum* cGetEnum(gcDoEntitySpawn::gcLocation)
{
    static const cEnumTable s_table("Location", {
        {"Event Location", gcDoEntitySpawn::kEventLocation},
        {"Point", gcDoEntitySpawn::kPoint},
        {"On Entity", gcDoEntitySpawn::kOnEntity},
        {"From Entity", gcDoEntitySpawn::kFromEntity},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcDoEntitySpawn::gcTargetType)
{
    static const cEnumTable s_table("TargetType", {
        {"<none>", gcDoEntitySpawn::kTargetNone},
        {"Entity", gcDoEntitySpawn::kTargetEntity},
        {"Point", gcDoEntitySpawn::kTargetPoint},
        {"EventLocation", gcDoEntitySpawn::kTargetEventLocation},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcDoEntitySpawn::gcAdjustment)
{
    static const cEnumTable s_table("Adjustment", {
        {"<none>", gcDoEntitySpawn::kAdjustNone},
        {"LeadTarget", gcDoEntitySpawn::kLeadTarget},
    });
    return &s_table;
}

// Shown in seven groups, stored in the order of the places given (the block's order).
const cFields& gcDoEntitySpawn::Fields()
{
    using T = gcDoEntitySpawn;
    constexpr cPropertyKind kValue = cPropertyKind_OwnedValue;
    // The 42 entries are 36 field rows and six group starts; the seventh group is General, named
    // in the constructor. The stored places run from 0 to 35 with each used once, so a new field
    // needs a free place and both counts in the type must follow the rows.
    static const cFieldTable<42, 7> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Template>(gcPropertyKind_DesiredEntityTemplate, "Template",
            "The template to use for the spawned desiredEntity.")
            .StoredAt(0),
        cField<&T::m_InitialControllerSlot>(kValue, "Initial controller slot",
            "The initial controller to use.  If not set, the default will be used")
            .StoredAt(27),
        cField<&T::m_FadeTime>(kValue, "Fade Time", "Fade-in time in seconds.").StoredAt(33),
        cField<&T::m_Location>(cPropertyKind_Enum, "Location", "Where the desiredEntity will be spawned.")
            .StoredAt(1)
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnLocationChanged>(); }),
        cField<&T::m_Activate>(cPropertyKind_Bool, "Activate", "Activates the spawned entity.  Valid only for spawn 'on'.")
            .StoredAt(13)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsActivate>(); }),
        cField<&T::m_OffsetColliderHeight>(cPropertyKind_Bool, "Offset Collider Height", nullptr)
            .Since(16)
            .StoredAt(35)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsOffsetColliderHeight>(); }),
        cField<&T::m_AssignToTemp>(cPropertyKind_Bool, "Assign To Temp",
            "Set to allow spawned entity to be assigned to temporary event variable.")
            .StoredAt(14),
        cField<&T::m_Temp>(cPropertyKind_Enum, "Temp", "Set desired temp variable to assign spawned entity to.")
            .StoredAt(15)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTemp>(); }),
        cField<&T::m_HeadingOffset>(kValue, "Heading Offset", "The heading angle offset ( +/- 180 ).").StoredAt(20),
        cField<&T::m_PitchOffset>(kValue, "Pitch Offset", "The pitch angle offset ( +/- 90 ).").StoredAt(21),
        cField<&T::m_RollOffset>(kValue, "Roll Offset", "The roll angle offset ( +/- 180 ).").StoredAt(22),
        cField<&T::m_YOffset>(kValue, "Y Offset", "Local Y offset from source.").StoredAt(34),

        cGroupStart("Initial Orientation"),
        cField<&T::m_InitialHeading>(kValue, "Initial Heading", "The initial (world) heading angle ( +/- 180 ).")
            .StoredAt(28),
        cField<&T::m_InitialPitch>(kValue, "Initial Pitch", "The initial (world) pitch angle ( +/- 90 ).")
            .StoredAt(29),
        cField<&T::m_InitialRoll>(kValue, "Initial Roll", nullptr).Since(17).StoredAt(30),

        cGroupStart("On Point"),
        cField<&T::m_Point>(gcPropertyKind_DesiredPoint, "Point", nullptr)
            .StoredAt(2)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsPoint>(); }),

        cGroupStart("On/From Entity"),
        cField<&T::m_OnFromEntity>(gcPropertyKind_DesiredEntity, "On/From Entity",
            "The desiredEntity the spawned desiredEntity will be spawned from or onto.")
            .StoredAt(3)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsOnFromEntity>(); }),
        cField<&T::m_OnFromNode>(cPropertyKind_Name, "On/From Node",
            "The node the spawned desiredEntity will be spawned from or onto.  If node is empty, the 'AttachNode' "
            "property on the spawned entity's template will be used.")
            .StoredAt(4)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsOnFromEntity>(); }),
        cField<&T::m_NodeIndex>(kValue, "Node Index", "Value to append to Node")
            .StoredAt(5)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsOnFromEntity>(); }),

        cGroupStart("From Entity/Point"),
        cField<&T::m_InitialSpeed>(kValue, "Initial Speed", "Speed ( m/s ) the spawned desiredEntity will move at.")
            .StoredAt(6)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsLaunch>(); }),
        cField<&T::m_OverrideSrcHeading>(kValue, "Override Src Heading",
            "The (world) heading angle ( +/- 180 ) to override initial trajectory.")
            .Since(17)
            .StoredAt(31)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsLaunch>(); }),
        cField<&T::m_OverrideSrcPitch>(kValue, "Override Src Pitch",
            "The (world) pitch angle ( +/- 180 ) to override initial trajectory.")
            .Since(17)
            .StoredAt(32)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsLaunch>(); }),
        cField<&T::m_RandomHeadingVariance>(kValue, "Random Heading Variance",
            "Spawn towards target entity with this amount of random heading variance ( +/- value )")
            .StoredAt(16)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsLaunch>(); }),
        cField<&T::m_RandomPitchVariance>(kValue, "Random Pitch Variance",
            "Spawn towards target entity with this amount of random pitch variance ( +/- value )")
            .StoredAt(17)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsLaunch>(); }),
        cField<&T::m_HeadingTolerance>(kValue, "Heading Tolerance", "The heading angle used for clamping ( +/- 180 ).")
            .StoredAt(10)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsLaunch>(); }),
        cField<&T::m_PitchTolerance>(kValue, "Pitch Tolerance", "The pitch angle used for clamping ( +/- 90 ).")
            .StoredAt(11)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsLaunch>(); }),
        cField<&T::m_OnlyWithinTolerance>(cPropertyKind_Bool, "Only Within Tolerance",
            "Spawn will fail if direction to target is outside of tolerance angle.")
            .StoredAt(12)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsLaunch>(); }),
        cField<&T::m_Adjustment>(cPropertyKind_Enum, "Adjustment", "Aiming adjustment.")
            .StoredAt(18)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsLaunch>(); }),
        cField<&T::m_ShotGravityScale>(kValue, "Shot Gravity Scale", "Gravity Scale of projectile.")
            .StoredAt(19)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsLaunch>(); }),
        cField<&T::m_UseHighTrajectory>(cPropertyKind_Bool, "Use High Trajectory",
            "Use high trajectory when using gravity.")
            .StoredAt(25)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTrajectory>(); }),
        cField<&T::m_ForceSameTime>(cPropertyKind_Bool, "Force Same Time",
            "Adjust pitch to deliver projectile in same timeframe as direct shot.")
            .StoredAt(26)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTrajectory>(); }),
        cField<&T::m_TargetType>(cPropertyKind_Enum, "TargetType", nullptr)
            .StoredAt(23)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsLaunch>(); }),

        cGroupStart("To Entity"),
        cField<&T::m_TargetEntity>(gcPropertyKind_DesiredEntity, "Target Entity",
            "Spawn the desiredEntity towards this target.")
            .StoredAt(7)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTargetEntity>(); }),
        cField<&T::m_TargetNode>(cPropertyKind_Name, "Target Node",
            "The node on the targe desiredEntity to spawn towards.")
            .StoredAt(8)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTargetNode>(); }),
        cField<&T::m_TargetNodeIndex>(kValue, "Target Node Index", "Value to append to Target Node")
            .StoredAt(9)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTargetNode>(); }),

        cGroupStart("To Point"),
        cField<&T::m_TargetPoint>(gcPropertyKind_DesiredPoint, "Target Point",
            "Spawn the desiredEntity towards this point.")
            .StoredAt(24)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTargetPoint>(); }),
    });
    return s_fields;
}

// The node is worth showing only when the target reference names something. A relationship, a rule
// other than kNone or either step other than kSelf is enough; a reference with none of these hides
// the node and its index.
bool gcDoEntitySpawn::ShowsTargetNode() const
{
    if (m_TargetType != kTargetEntity) {
        return false;
    }
    const gcDesiredEntityHelper& rule = m_TargetEntity.GetHelper();
    return m_TargetEntity.GetRelationship() != nullptr || rule.GetRule() != gcDesiredEntityHelper::kNone ||
           rule.GetFirstStep() != gcDesiredEntityHelper::kSelf || rule.GetSecondStep() != gcDesiredEntityHelper::kSelf;
}

// ---- Editing ----

void gcDoEntitySpawn::SetLocation(gcLocation location)
{
    m_Location = location;
    OnLocationChanged();
}

// Drops what the new location has no use for, so hidden properties do not keep old values.
// Changing to kFromEntity keeps the entity, node and index, because that location reads them just
// as kOnEntity does.
void gcDoEntitySpawn::OnLocationChanged()
{
    if (m_Location == kEventLocation || m_Location == kPoint) {
        m_OnFromEntity.Clear(gcDesiredEntityHelper::kNone);
        m_OnFromNode = cName();
        m_NodeIndex.Clear();
    } else if (m_Location == kOnEntity) {
        // An attached instance takes its place from the parent and is not launched, so speed,
        // variances, tolerances, angle offsets and targets are emptied here.
        for (gcDesiredValue* value : {&m_InitialSpeed, &m_RandomHeadingVariance, &m_RandomPitchVariance,
                                      &m_TargetNodeIndex, &m_HeadingTolerance, &m_PitchTolerance, &m_HeadingOffset,
                                      &m_PitchOffset, &m_RollOffset}) {
            value->Clear();
        }
        m_TargetEntity.Clear(gcDesiredEntityHelper::kNone);
        m_TargetNode = cName();
        m_Point.Clear();
        m_TargetPoint.Clear();
        m_OnlyWithinTolerance = false;
        m_TargetType = kTargetNone;
        m_OffsetColliderHeight = false;
    }
    // Activate can be edited only for kOnEntity, but PlaceAndLaunch reads it for the other
    // locations too. It is therefore forced to true, or a false left over from kOnEntity would
    // spawn inactive entities with no visible setting to explain it.
    if (m_Location != kOnEntity) {
        m_OffsetColliderHeight = false;
        m_Activate = true;
    }
}

// ---- Evaluation ----

void gcDoEntitySpawn::AssignTemp(gcEntity* instance) const
{
    gcEventStackData* const frame = gcEvent::GetCurStackData();
    if (!m_AssignToTemp || frame == nullptr || m_Temp < 0 || m_Temp >= gcEventStackData::kNumTempObjects) {
        return;
    }
    frame->tempObjects[m_Temp] = instance;
}

float gcDoEntitySpawn::Evaluate() const
{
    gcEntityTemplate* const entityTemplate = m_Template.Get(true);
    // With no operand the slot is -1, which leaves the choice of controller to the template's
    // creation call. A given value has its fraction cut off.
    const int controllerSlot = m_InitialControllerSlot.Get() != nullptr
                                   ? cTruncateToInt32(m_InitialControllerSlot.Evaluate())
                                   : -1;
    gcEntity* const instance =
        entityTemplate != nullptr ? entityTemplate->CreateDynamicInstance(cGUID(), controllerSlot, -1) : nullptr;
    // Covers both an unresolved template and a creation that returned nothing. No instance exists
    // in either case, so only the temporary slot needs clearing.
    if (instance == nullptr) {
        AssignTemp(nullptr);
        return 0.0f;
    }
    instance->FadeIn(cTimeValue::FromSeconds(ValueOr0(m_FadeTime)), true);
    // The temporary slot receives the instance only after this has succeeded, so no reference to a
    // freed entity is left in it.
    if (!Place(instance)) {
        FreeInstance(instance);
        AssignTemp(nullptr);
        return 0.0f;
    }
    AssignTemp(instance);
    return 1.0f;
}

// Returns whether the instance found its place. A location outside the four cases returns false,
// which makes Evaluate free the instance as for other failures.
bool gcDoEntitySpawn::Place(gcEntity* instance) const
{
    switch (m_Location) {
    case kEventLocation:
        return SpawnAtEventLocation(instance);
    case kPoint:
        return SpawnAtPoint(instance);
    case kOnEntity:
        return SpawnOnEntity(instance);
    case kFromEntity:
        return SpawnFromEntity(instance);
    }
    return false;
}

// An event location has no motion of its own to offer, so the source velocity is zero, which
// matters only for leading a target.
bool gcDoEntitySpawn::SpawnAtEventLocation(gcEntity* instance) const
{
    const mOCS* const location = EventLocation();
    return location != nullptr && PlaceAndLaunch(instance, *location, mVec3::Zero());
}

bool gcDoEntitySpawn::SpawnAtPoint(gcEntity* instance) const
{
    const ePoint* const point = m_Point.Get(true);
    return point != nullptr && PlaceAndLaunch(instance, point->GetFrame(), mVec3::Zero());
}

// Attaches the instance to the parent and skips PlaceAndLaunch, so launch speed, aiming and
// initial orientation play no part. The activation flag goes to the attach call instead of a
// separate Activate.
bool gcDoEntitySpawn::SpawnOnEntity(gcEntity* instance) const
{
    gcEntity* const parent = m_OnFromEntity.Get(true);
    if (parent == nullptr) {
        return false;
    }
    // The originator is set before attaching, so it is already in place when the attach call runs.
    instance->SetOriginator(parent);
    cName node;
    node = gcIndexedNodeName(m_OnFromNode, m_NodeIndex);
    instance->AttachToParent(parent, node, m_Activate);
    return true;
}

bool gcDoEntitySpawn::SpawnFromEntity(gcEntity* instance) const
{
    gcEntity* const source = m_OnFromEntity.Get(true);
    // An inactive source is refused as well as a missing one, and the same rule holds for a target
    // entity in FindTarget.
    if (source == nullptr || !source->IsActive()) {
        return false;
    }
    cName node;
    node = gcIndexedNodeName(m_OnFromNode, m_NodeIndex);
    // Without a node on the action, the spawned entity's own template may name one. If that is
    // empty too, the spawn starts from index -1 instead of a named node.
    if (node.IsEmpty()) {
        if (const gcEntityTemplate* const own = instance->GetTemplate()) {
            node = own->GetSpawnFromNode();
        }
    }
    const eDynamicModel& model = source->GetModel();
    const int index = node.IsEmpty() ? -1 : model.GetSubObjectIndex(node, 0);
    // A negative index has two meanings here: no node was asked for, which is fine, or a named
    // node was not found, which fails the spawn. The name has to be tested to tell them apart.
    if (!node.IsEmpty() && index < 0) {
        return false;
    }
    mOCS frame;
    model.GetSubObjectToWorld(index, &frame);
    // The node's axes may carry scale or skew. PlaceAndLaunch reads angles from this basis and
    // moves along its second axis by a distance, so both need perpendicular axes of length one.
    frame.basis.Orthonormalize();
    if (!PlaceAndLaunch(instance, frame, source->GetVelocity())) {
        return false;
    }
    // Reached only when placing has succeeded, so a refused launch leaves the originator unset on
    // an instance that is about to be freed.
    instance->SetOriginator(source);
    return true;
}

// Finds the world position to aim at and writes it only when returning true. False means that the
// target is missing or inactive or that no target type is set, and PlaceAndLaunch then gives up
// the spawn.
bool gcDoEntitySpawn::FindTarget(const mVec3& from, const mVec3& sourceVelocity, float speed, mVec3* out) const
{
    switch (m_TargetType) {
    case kTargetEntity: {
        const gcEntity* const target = m_TargetEntity.Get(true);
        if (target == nullptr || !target->IsActive()) {
            return false;
        }
        cName node;
        node = gcIndexedNodeName(m_TargetNode, m_TargetNodeIndex);
        const eDynamicModel& model = target->GetModel();
        mOCS frame;
        model.GetSubObjectToWorld(node.IsEmpty() ? -1 : model.GetSubObjectIndex(node, 0), &frame);
        *out = frame.origin;
        // Leading applies to entities alone, since the point and event targets come without a
        // velocity. The estimate uses the launch speed and the velocities of source and target.
        if (m_Adjustment == kLeadTarget) {
            // The target position is copied first because the call writes its result through out.
            // Passing *out as an input as well would let the result overwrite a value still being
            // read.
            const mVec3 at = *out;
            gcEntity::CalcLeadingPosition(from, sourceVelocity, at, target->GetVelocity(), speed, out);
        }
        return true;
    }
    case kTargetPoint: {
        const ePoint* const point = m_TargetPoint.Get(true);
        if (point == nullptr) {
            return false;
        }
        *out = point->GetFrame().origin;
        return true;
    }
    case kTargetEventLocation: {
        const mOCS* const location = EventLocation();
        if (location == nullptr) {
            return false;
        }
        *out = location->origin;
        return true;
    }
    case kTargetNone:
        break;
    }
    return false;
}

// Turns the line between two positions into a heading and a pitch in degrees. Heading 0 points
// along +y and grows towards -x: a direction of (-1, 0, 0) gives 90 and (1, 0, 0) gives -90, while
// (0, 0, 1) gives a pitch of 90. The clamp on z matters because rounding can push it slightly past
// 1, where asin returns NaN.
void gcDoEntitySpawn::AimAt(const mVec3& from, const mVec3& target, float speed, float* outH, float* outP) const
{
    mVec3 d;
    d.Sub(target, from);
    const float lengthSquared = d.Dot(d);
    // When both positions coincide the vector stays zero instead of being divided by zero, and
    // heading and pitch both come out as 0.
    if (lengthSquared != 0.0f) {
        d.Scale(1.0f / std::sqrt(lengthSquared));
    }
    float heading = std::atan2(-d.x, d.y) * mAngle::kRadToDeg;
    // Keeps the heading in (-180, 180], so straight behind has one value: -180 becomes 180.
    if (heading <= -180.0f) {
        heading += 360.0f;
    }
    *outH = heading;
    *outP = std::asin(std::clamp(d.z, -1.0f, 1.0f)) * mAngle::kRadToDeg;
    // With a gravity scale other than 0, a lob angle replaces the straight pitch and the heading
    // stays. An absent operand or a scale of 0 keeps the direct line.
    if (m_ShotGravityScale.Get() != nullptr) {
        const float gravityScale = m_ShotGravityScale.Evaluate();
        if (gravityScale != 0.0f) {
            *outP = gcEntity::CalcLobAngle(from, target, speed, gravityScale, m_UseHighTrajectory, m_ForceSameTime,
                                           nullptr);
        }
    }
}

// Works out one launch direction from the source frame, then uses it twice: for how the instance
// stands and for how it flies. Target and tolerance failures return before the instance is moved,
// so false means it was neither placed nor activated. The source velocity serves only to lead a
// target and is not added to the launch velocity.
bool gcDoEntitySpawn::PlaceAndLaunch(gcEntity* instance, const mOCS& source, const mVec3& sourceVelocity) const
{
    mOCS working = source;
    const float speed = ValueOr0(m_InitialSpeed);
    float h = 0.0f;
    float p = 0.0f;
    float r = 0.0f;
    working.basis.GetHPR(&h, &p, &r);
    // An override replaces only the angle. The basis still holds the source's own axes at this
    // point, which the Y offset below depends on.
    h = ValueOr(m_OverrideSrcHeading, h);
    p = ValueOr(m_OverrideSrcPitch, p);
    // Moves the origin along the source's own second axis, before overrides or aiming turn it. It
    // has to come before FindTarget and AimAt so that the aim is taken from the shifted position.
    working.origin.AddScaled(working.basis[1], ValueOr0(m_YOffset));
    // These keep the heading and pitch after the overrides; with a target, the tolerances are
    // measured from them.
    const float sourceH = h;
    const float sourceP = p;
    r += ValueOr0(m_RollOffset);

    if (m_TargetType == kTargetNone) {
        working.basis.SetHPR(h, p, r);
        // Heading and pitch offsets are combined with the source as rotations and the angles are
        // read back afterwards. On a source that is already turned, this can differ from simply
        // adding the numbers.
        mBasis offset = mBasis::Identity();
        offset.SetHP(ValueOr0(m_HeadingOffset), ValueOr0(m_PitchOffset));
        mBasis turned;
        turned.Xform(offset, working.basis);
        turned.GetHPR(&h, &p, &r);
    } else {
        mVec3 target;
        if (!FindTarget(working.origin, sourceVelocity, speed, &target)) {
            return false;
        }
        float aimH = 0.0f;
        float aimP = 0.0f;
        AimAt(working.origin, target, speed, &aimH, &aimP);
        const float headingTolerance = ValueOr0(m_HeadingTolerance);
        const float pitchTolerance = ValueOr0(m_PitchTolerance);
        // From here on the heading is handled as a deviation from the source, with the offset
        // included, so the tolerance limits aim and offset together.
        float dH = aimH + ValueOr0(m_HeadingOffset) - sourceH;
        // Takes the short way round. A source at -170 and an aim at 170 differ by 340, which
        // becomes -20; the final heading of -190 is the same direction as 170.
        if (std::fabs(dH) > 180.0f) {
            dH += dH >= 0.0f ? -360.0f : 360.0f;
        }
        float dP = aimP - sourceP + ValueOr0(m_PitchOffset);
        // An absent tolerance counts as 0, not as unlimited, so without one the launch stays on
        // the source's angle. With a tolerance of 30 and a deviation of 50, this option fails the
        // spawn; with the option off, the deviation is cut to 30.
        if (m_OnlyWithinTolerance && (std::fabs(dH) > headingTolerance || std::fabs(dP) > pitchTolerance)) {
            return false;
        }
        // Not std::clamp: a negative tolerance from data would break its low <= high.
        dH = std::max(-headingTolerance, std::min(dH, headingTolerance));
        dP = std::max(-pitchTolerance, std::min(dP, pitchTolerance));
        h = sourceH + dH;
        p = sourceP + dP;
    }
    working.basis.SetHPR(h, p, r);

    // A separate copy lets the initial angles change how the instance stands without changing its
    // flight. With a launch heading of 90 and an initial heading of 0, it faces 0 and moves along
    // 90.
    mOCS placement = working;
    placement.basis.SetHPR(ValueOr(m_InitialHeading, h), ValueOr(m_InitialPitch, p), ValueOr(m_InitialRoll, r));
    // Raises only the placed position, after aiming is done, so the aim does not take the collider
    // height into account.
    if (m_OffsetColliderHeight) {
        placement.origin.z += instance->GetModel().GetColliderHeight();
    }
    instance->SnapTo(placement, false);

    // Both draws are made even when no variance is set, so a launch that gets this far takes two
    // values from the generator. A factor of 0.5 with a variance of 10 turns the heading by 5.
    const float headingSpread = RandomSpread() * ValueOr0(m_RandomHeadingVariance);
    const float pitchSpread = RandomSpread() * ValueOr0(m_RandomPitchVariance);
    // The spread is added after the tolerance limits and after placing. It can carry the flight
    // past the tolerance, and it does not show in the instance's orientation.
    working.basis.SetHP(h + headingSpread, p + pitchSpread);
    mVec3 velocity;
    // The second axis is the direction of flight, and its length of one makes the speed the length
    // of the velocity. Without a speed operand the velocity is zero.
    velocity.Scale(working.basis[1], speed);
    instance->SetVelocity(velocity);
    // Activation comes last so that the instance already has its position and velocity when it
    // starts.
    instance->Activate(m_Activate);
    return true;
}

// ---- Text ----

void gcDoEntitySpawn::AppendLocationText(gcText& out) const
{
    // A set speed makes the text say from, otherwise at. The two entity locations choose their own
    // word and ignore this one.
    const char* const verb = m_InitialSpeed.Get() != nullptr ? "from" : "at";
    switch (m_Location) {
    case kEventLocation:
        out.AppendF("%s EventLocation", verb);
        return;
    case kPoint:
        out.AppendF("%s ", verb);
        m_Point.GetText(out);
        return;
    case kOnEntity:
    case kFromEntity:
        out.Append(m_Location == kOnEntity ? "on " : "from ");
        m_OnFromEntity.GetText(out);
        gcAppendNodeText(out, m_OnFromNode, m_NodeIndex);
        return;
    }
}

void gcDoEntitySpawn::AppendTargetText(gcText& out) const
{
    switch (m_TargetType) {
    case kTargetEntity:
        out.Append(" to ");
        // With neither a relationship nor a rule there is no target to name, so the placeholder is
        // written and the node text is skipped.
        if (m_TargetEntity.GetRelationship() == nullptr &&
            m_TargetEntity.GetHelper().GetRule() == gcDesiredEntityHelper::kNone) {
            out.Append("<none>");
            return;
        }
        m_TargetEntity.GetText(out);
        gcAppendNodeText(out, m_TargetNode, m_TargetNodeIndex);
        return;
    case kTargetPoint:
        out.Append(" to ");
        m_TargetPoint.GetText(out);
        return;
    case kTargetEventLocation:
        out.Append(" to EventLocation");
        return;
    case kTargetNone:
        return;
    }
}

// Builds the text in the order assignment, template, controller slot, location, target and fade,
// leaving out the optional parts that are not set. A spawn with a fade of 2 reads like
// SpawnEntity( template at point, over 2 seconds ).
void gcDoEntitySpawn::GetText(gcText& out) const
{
    if (m_AssignToTemp) {
        out.AppendF("%s = ", cGetEnum(m_Temp)->GetEntryName(m_Temp));
    }
    out.Append("SpawnEntity( ");
    m_Template.GetText(out);
    if (m_InitialControllerSlot.Get() != nullptr) {
        out.Append("[Controller slot ");
        m_InitialControllerSlot.GetText(out);
        out.Append("]");
    }
    out.Append(" ");
    AppendLocationText(out);
    AppendTargetText(out);
    if (m_FadeTime.Get() != nullptr) {
        out.Append(", over ");
        m_FadeTime.GetText(out);
        out.Append(" seconds");
    }
    out.Append(" )");
}
