/*
 * Casts a ray or a sphere through the world from an entity, a camera or a screen point, and runs
 * script events on what it hits. Evaluate reads the distance, lets the Build method for the mode
 * fill a tRay, and passes that to Cast. Cast runs the query, turns the hit into a frame and event
 * data, then fires the surface's touch event and OnCollide in that order. The result is 0 without
 * a ray or a hit, otherwise the hit distance or whatever OnCollide returns.
 */
#include "gcKernel/action/gcDoEntityCastRay.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/entity/controller/gcSurface.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireDetector.h"
#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/gcTrigger.h"

#include "eRuntime/collision/query/eRayCast.h"
#include "eRuntime/collision/query/eSphereCast.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/nav/ePoint.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"

#include "mAlgebra/mAngle.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>
#include <cmath>

template class cReflected<gcDoEntityCastRay, gcAction>;

// Carries one cast from a Build method to Cast. It lives on Evaluate's stack and owns none of the
// objects it points to. What a mode doesn't set keeps its default, so the camera and screen modes
// reach Cast with a null source and a null room.
struct gcDoEntityCastRay::tRay {
    mVec3 start {0.0f, 0.0f, 0.0f};
    mVec3 direction {0.0f, 0.0f, 0.0f};
    float length = 0.0f; // below 0: unbounded
    gcEntity* source = nullptr; // the caster in modes 1 and 3
    const eRoom* startRoom = nullptr; // the caster's primary room in mode 1
};

namespace {

constexpr cPropertyKind kOwnedObjectKind = cPropertyKind(24);
// At exactly 90 degrees the heading would no longer matter to the direction, so the pitch stops
// just short of it.
constexpr float kPitchLimit = 89.9f;
constexpr float kPastTarget = 0.00001f; // a ray to a target reaches just past it
constexpr int kOverrideTextSize = 128;

// Heading of a forward axis: 0 along +Y, positive towards -X, in (-180, 180].
float HeadingOf(const mVec3& forward)
{
    // Forward (1, 0, 0) gives Atan2(-1, 0), a heading of -90, and (-1, 0, 0) gives 90.
    float heading = mAngle::ToDegrees(mAngle::Atan2(-forward.x, forward.y));
    // A forward axis along -Y can come out as -180 or 180, depending on the sign of a zero x. Both
    // are turned into 180, which keeps the range half open.
    if (heading <= -180.0f) {
        heading += 360.0f;
    }
    return heading;
}

// Rounding can leave the z of a unit axis slightly above 1 or below -1, where the arcsine is
// undefined, hence the clamp.
float PitchOf(const mVec3& forward) { return mAngle::ToDegrees(mAngle::Asin(std::clamp(forward.z, -1.0f, 1.0f))); }

// Goes the opposite way from HeadingOf and PitchOf: heading 90 with pitch 0 is the -X axis.
mVec3 Direction(float heading, float pitch)
{
    mVec3 direction;
    direction.SetHP(heading, pitch);
    return direction;
}

// Heading and pitch plus the offsets: the pitch clamped short of straight up and down, the
// heading wrapped once.
mVec3 OffsetDirection(float heading, float pitch, float headingOffset, float pitchOffset)
{
    // Pitch 80 with an offset of 20 would be 100 and tip the ray over backwards; it is held at
    // 89.9.
    pitch = std::clamp(pitch + pitchOffset, -kPitchLimit, kPitchLimit);
    heading += headingOffset;
    // Heading 170 with an offset of 30 makes 200 and wraps to -160. One step is enough as long as
    // heading and offset each lie within 180 either way.
    if (heading > 180.0f) {
        heading -= 360.0f;
    } else if (heading < -180.0f) {
        heading += 360.0f;
    }
    return Direction(heading, pitch);
}

void NormalizeForward(mOCS& frame)
{
    // An axis of length 0 has no direction to keep, so it is left alone instead of being divided
    // by its length.
    if (frame.basis[1].LengthSquared() > 0.0f) {
        frame.basis[1].Normalize();
    }
}

// The model's own frame without a node name (its forward axis as it is); else the named
// sub-object's world frame (the model's for a name it lacks), its forward axis normalised.
mOCS ModelFrame(const eDynamicModel& model, const cName& node, const gcDesiredValue& index)
{
    if (node.IsEmpty()) {
        return model.GetLocalToWorld();
    }
    mOCS frame;
    model.GetSubObjectToWorld(model.GetSubObjectIndex(gcDoEntityCastRay::GetNodeName(node, index), 0), &frame);
    NormalizeForward(frame);
    return frame;
}

// start moved by x, y, z along the rows of basis.
void MoveAlong(mVec3& start, const mBasis& basis, const mVec3& offset)
{
    // Row 1 is the forward axis, so an offset of (0, 2, 0) moves start forward by twice the length
    // of that row. Scaled rows therefore scale the offset. A zero offset leaves start exactly as
    // it was.
    if (offset.LengthSquared() > 0.0f) {
        mVec3 moved;
        moved.AddScaled(basis[0], offset.x, basis[1], offset.y, basis[2], offset.z);
        start.Add(moved);
    }
}

template <class T, class B>
T* As(B* object)
{
    // The static_cast doesn't check the type itself, so IsA must come first. Null and objects of
    // another type both give null, which lets FindTarget try one type after another.
    return object != nullptr && object->IsA(T::Type()) ? static_cast<T*>(object) : nullptr;
}

} // namespace

const cEnum* cGetEnum(gcDoEntityCastRay::gcEntityCastRayTypes)
{
    static const cEnumTable s_table("Mode", {
        {"From Entity", gcDoEntityCastRay::kFromEntity},
        {"From Camera", gcDoEntityCastRay::kFromCamera},
        {"From Entity to Object", gcDoEntityCastRay::kFromEntityToObject},
        {"From Camera to Object", gcDoEntityCastRay::kFromCameraToObject},
        {"From Screen XY", gcDoEntityCastRay::kFromScreenXY},
    });
    return &s_table;
}

// Property order by group; block order by StoredAt; the visit by the rows at the end.
const cFields& gcDoEntityCastRay::Fields()
{
    using T = gcDoEntityCastRay;
    // Builds the row for one component of an offset. The getter arrives as the type of an
    // integral_constant because it is needed as a template argument, which an ordinary function
    // parameter can't supply. There is no setter, hence the nullptr.
    const auto offset = [](auto getter, const char* name, const char* description) {
        return cProperty(cPropertyDesc::Accessors<nullptr, decltype(getter)::value>(cPropertyKind_OwnedValue, name,
                                                                                     description)
                              .Accepts(gcExpression::Type()));
    };
    // 51 counts all rows: 31 for display and storage, four group starts among them, then 16 for
    // the visit; wait for both parts when adding a member. Each member marked NotVisited above has
    // its NotStored row at the end, and without that row it would not be visited. The two offset
    // arrays are stored whole, m_FromOffset from 13 and m_ToOffset from 16, which is why 14, 15,
    // 17 and 18 don't appear. The x, y and z rows serve display only.
    static const cFieldTable<51, 5> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Mode>(cPropertyKind_Enum, "Mode", "Specifies what source object type to use for the raycast")
            .StoredAt(6),
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsModeOdd>(); })
            .NotVisited()
            .StoredAt(1),
        cField<&T::m_FromNode>(cPropertyKind_Name, "On/From Node", "The node on the entity that the raycast will start from")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsModeOdd>(); })
            .StoredAt(2),
        cField<&T::m_FromNodeIndex>(cPropertyKind_OwnedValue, "Node Index", "Value to append to On/From Node")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsModeOdd>(); })
            .NotVisited()
            .StoredAt(23),
        cField<&T::m_Camera>(gcPropertyKind_DesiredCamera, "Camera", "")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::UsesCamera>(); })
            .NotVisited()
            .StoredAt(3),
        cField<&T::m_Distance>(cPropertyKind_OwnedValue, "Distance",
            "How far to cast the ray; if Target Object is set and its distance is greater than this value, the "
            "raycast will be clamped to this maximum")
            .NotVisited()
            .StoredAt(4),
        cField<&T::m_IgnoreEntities>(cPropertyDesc::List<&T::m_IgnoreEntities>(gcPropertyKind_DesiredEntity,
                                          "Ignore Entities", "Entities to ignore", kMaxIgnoreEntitiesShown))
            .ReadBy<&gcDesiredEntityHelper::ReadArray>()
            .WriteBy<&gcDesiredEntityHelper::WriteArray>()
            .NotVisited()
            .StoredAt(12),
        cField<&T::m_SurfaceMask>(cPropertyKind_Bitmask, "Surface Mask To Hit", "Collision Mask").StoredAt(19),
        cField<&T::m_LOSTest>(cPropertyKind_Bool, "LOS Test",
            "Use for fast ray casts here hit location doens't matter")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::HasNoSphere>(); })
            .StoredAt(21),
        cField<&T::m_HitSoftSurfaces>(cPropertyKind_Bool, "Hit Soft Surfaces",
            "If checked, the cast will hit surfaces marked as soft.")
            .Since(kLateFlagsSince)
            .StoredAt(28),
        cGroupStart("Sphere Cast"),
        cField<&T::m_SphereRadius>(cPropertyKind_OwnedValue, "Sphere Radius", "Radius of sphere-cast")
            .Since(kSphereSince)
            .NotVisited()
            .StoredAt(25),
        cField<&T::m_NumSlides>(cPropertyKind_OwnedValue, "Num Slides", "The number of slides to iterate")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::HasSphere>(); })
            .Since(kSphereSince)
            .NotVisited()
            .StoredAt(26),
        cField<&T::m_UseContactLoc>(cPropertyKind_Bool, "Use Contact Loc",
            "Use the sphere's contact position as the EventLocation (default = sphere center)")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::HasSphere>(); })
            .Since(kSphereSince)
            .StoredAt(27),
        cGroupStart("From Offsets"),
        cField<&T::m_RelativeOffsets>(cPropertyKind_Bool, "Relative offsets",
            "If checked, heading and pitch offset will be applied relative to the orientation of the node/entity.")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::UsesAngles>(); })
            .Since(kLateFlagsSince)
            .StoredAt(29),
        cField<&T::m_HeadingOffset>(cPropertyKind_OwnedValue, "Heading offset",
            "The offset applied to the initial heading direction of the raycast ( +/- 180.0 )")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::UsesAngles>(); })
            .NotVisited()
            .StoredAt(7),
        cField<&T::m_PitchOffset>(cPropertyKind_OwnedValue, "Pitch offset",
            "The offset applied to the initial pitch direction of the raycast ( +/- 90.0 )")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::UsesAngles>(); })
            .NotVisited()
            .StoredAt(8),
        cField<&T::m_FromOffset>().NotVisited().StoredAt(13),
        offset(std::integral_constant<decltype(&T::GetFromOffsetValue<0>), &T::GetFromOffsetValue<0>>(), "x offset",
            "The offset x applied to the initial position of the raycast"),
        offset(std::integral_constant<decltype(&T::GetFromOffsetValue<1>), &T::GetFromOffsetValue<1>>(), "y offset",
            "The offset y applied to the initial position of the raycast"),
        offset(std::integral_constant<decltype(&T::GetFromOffsetValue<2>), &T::GetFromOffsetValue<2>>(), "z offset",
            "The offset z applied to the initial position of the raycast"),
        cGroupStart("To Object"),
        cField<&T::m_TargetObject>(kOwnedObjectKind, "Target Object", "Target object to cast ray against")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::UsesTarget>(); })
            .NotVisited()
            .StoredAt(9),
        cField<&T::m_TargetNode>(cPropertyKind_Name, "Target Node", "Target object node ( if type is an entity )")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::UsesTarget>(); })
            .StoredAt(10),
        cField<&T::m_TargetNodeIndex>(cPropertyKind_OwnedValue, "Node Index", "Value to append to Target Node")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::UsesTarget>(); })
            .NotVisited()
            .StoredAt(24),
        cField<&T::m_ToOffset>().NotVisited().StoredAt(16),
        offset(std::integral_constant<decltype(&T::GetToOffsetValue<0>), &T::GetToOffsetValue<0>>(), "x offset",
            "The offset x applied to the dest position of the raycast"),
        offset(std::integral_constant<decltype(&T::GetToOffsetValue<1>), &T::GetToOffsetValue<1>>(), "y offset",
            "The offset y applied to the dest position of the raycast"),
        offset(std::integral_constant<decltype(&T::GetToOffsetValue<2>), &T::GetToOffsetValue<2>>(), "z offset",
            "The offset z applied to the dest position of the raycast"),
        cGroupStart("Collision Event"),
        cField<&T::m_OnCollide>(gcPropertyKind_Event, "OnCollide", "Event to process if collision occurs")
            .NotVisited()
            .StoredAt(5),
        cField<&T::m_OverrideParams>(kOwnedObjectKind, "Override Parameters", "Allows you to specify advanced parameters")
            .NotVisited()
            .StoredAt(11),
        cField<&T::m_GenerateSurfaceTouch>(cPropertyKind_Bool, "Generate Surface Touch",
            "If checked, generate a surface Touch event")
            .StoredAt(20),
        cField<&T::m_SurfaceParameter>(gcPropertyKind_EnumEntryRef, "Surface Parameter",
            "Enumeration to pass into surface Touch event")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsSurfaceTouchOn>(); })
            .NotVisited()
            .StoredAt(22),
        // The visit, in its own order.
        cField<&T::m_OnCollide>().NotStored(),
        cField<&T::m_Entity>().NotStored(),
        cField<&T::m_Camera>().NotStored(),
        cField<&T::m_Distance>().NotStored(),
        cField<&T::m_HeadingOffset>().NotStored(),
        cField<&T::m_PitchOffset>().NotStored(),
        cField<&T::m_TargetObject>().NotStored(),
        cField<&T::m_OverrideParams>().NotStored(),
        cField<&T::m_IgnoreEntities>().NotStored(),
        cField<&T::m_FromOffset>().NotStored(),
        cField<&T::m_ToOffset>().NotStored(),
        cField<&T::m_SurfaceParameter>().NotStored(),
        cField<&T::m_FromNodeIndex>().NotStored(),
        cField<&T::m_TargetNodeIndex>().NotStored(),
        cField<&T::m_SphereRadius>().NotStored(),
        cField<&T::m_NumSlides>().NotStored(),
    });
    return s_fields;
}

void gcDoEntityCastRay::AppendNodeText(gcText& out, const cName& node, const gcDesiredValue& index)
{
    // Composed in a separate buffer so that an empty node with no index leaves no stray dot. The
    // index appears as expression text here, whereas GetNodeName evaluates it.
    char composed[gcText::kLineSize] = "";
    gcText composition(composed);
    composition.Append(node.Get());
    if (const gcExpression* const value = index.Get()) {
        value->GetTextRecursive(composition);
    }
    if (composed[0] != '\0') {
        out.Append(".");
        out.Append(composed);
    }
}

cName gcDoEntityCastRay::GetNodeName(const cName& node, const gcDesiredValue& index)
{
    // Without an index the name is used unchanged; formatting it anyway would append a number.
    if (index.Get() == nullptr) {
        return node;
    }
    cName name;
    // The index is cut to a whole number before it is appended: node "Gun" with index 2.7 becomes
    // "Gun2".
    name.Set("%s%i", node.Get(), cTruncateToInt32(index.Evaluate()));
    return name;
}

mBasis gcDoEntityCastRay::BuildHitFrame(const mVec3& normal)
{
    // The first axis is the cross product of the normal and a reference, which vanishes if the two
    // are parallel. The usual reference lies along -Y, so a normal within 0.001 of +Y or -Y, such
    // as one with y at 0.9995, gets a reference along Z instead.
    mVec3 reference(0.0f, -1.0f, 0.0f);
    if (std::fabs(normal.y - 1.0f) <= 0.001f) {
        reference.Set(0.0f, 0.0f, -1.0f);
    } else if (std::fabs(normal.y + 1.0f) <= 0.001f) {
        reference.Set(0.0f, 0.0f, 1.0f);
    }
    mBasis frame;
    // The normal becomes the forward row, and the others follow from it. For a floor normal (0, 0,
    // 1) row 0 is (1, 0, 0) and row 2 is (0, -1, 0).
    frame[1] = normal;
    frame[0].Cross(normal, reference);
    // Only a degenerate normal can still give a zero axis, which must not be normalised.
    if (frame[0].LengthSquared() > 0.0f) {
        frame[0].Normalize();
    }
    frame[2].Cross(frame[0], normal);
    return frame;
}

void gcDoEntityCastRay::GetText(gcText& out) const
{
    // The text starts with whatever the ray leaves from: the entity and its node in modes that use
    // one, the camera in the rest.
    if (m_Mode == kFromEntity || m_Mode == kFromEntityToObject) {
        m_Entity.GetText(out);
        if (!m_FromNode.IsEmpty()) {
            AppendNodeText(out, m_FromNode, m_FromNodeIndex);
        }
    } else {
        m_Camera.GetText(out);
    }
    out.AppendF(".Cast%s( ", HasSphere() ? "Sphere" : "Ray");
    // The two object modes aim at a target and use the distance only as an upper limit, so it is
    // labelled as one.
    if (m_Mode != kFromEntity && m_Mode != kFromCamera && m_Mode != kFromScreenXY) {
        out.Append("max_dist=");
    }
    m_Distance.GetText(out);
    out.Append("m");
    if (HasSphere()) {
        out.AppendF(", %s", m_UseContactLoc ? "[contact]" : "[center]");
        if (m_NumSlides.Get() != nullptr) {
            // Unlike most of the text, the slide count is evaluated here and printed as a number,
            // not as an expression.
            const float slides = m_NumSlides.Evaluate();
            if (slides > 0.0f) {
                out.AppendF(", %i slides", cTruncateToInt32(slides));
            }
        }
    }
    // Screen mode has no offsets of its own: the first two components of m_FromOffset hold the
    // screen position.
    if (m_Mode == kFromScreenXY) {
        out.Append(", X=");
        m_FromOffset[0].GetText(out);
        out.Append(", Y=");
        m_FromOffset[1].GetText(out);
    }
    out.Append(" )");
    if (UsesAngles()) {
        if (m_HeadingOffset.Get() != nullptr) {
            out.Append(", offset_heading[");
            m_HeadingOffset.GetText(out);
            out.Append("]");
        }
        if (m_PitchOffset.Get() != nullptr) {
            out.Append(", offset_pitch[");
            m_PitchOffset.GetText(out);
            out.Append("]");
        }
    }
    if (const gcDesiredObject* const target = m_TargetObject.Get()) {
        out.Append(", towards( ");
        target->GetName(out);
        if (!m_TargetNode.IsEmpty()) {
            AppendNodeText(out, m_TargetNode, m_TargetNodeIndex);
        }
        out.Append(" )");
    }
}

float gcDoEntityCastRay::Evaluate() const
{
    tRay ray;
    // This is only the starting value. Screen mode replaces it, and the object modes shorten or
    // fill it in once the distance to the target is known.
    ray.length = m_Distance.Evaluate();
    bool built = false;
    switch (m_Mode) {
    case kFromEntity:
        built = BuildFromEntity(ray);
        break;
    case kFromCamera:
        built = BuildFromCamera(ray);
        break;
    case kFromScreenXY:
        built = BuildFromScreen(ray);
        break;
    case kFromEntityToObject:
    case kFromCameraToObject:
        built = BuildToObject(ray);
        break;
    default:
        // A mode outside the enumeration leaves built false, so the action warns and returns 0
        // without casting.
        cLogWarn_("Unknown raycast type");
        break;
    }
    return built ? Cast(ray) : 0.0f;
}

bool gcDoEntityCastRay::BuildFromEntity(tRay& ray) const
{
    gcEntity* const entity = GetLocalEntity();
    if (entity == nullptr) {
        return false;
    }
    const eDynamicModel& model = entity->GetModel();
    // The caster becomes the source of the event, and its room is handed to the query as the
    // starting room. This is the only mode that sets the room.
    ray.source = entity;
    ray.startRoom = model.GetPrimaryRoom();
    mOCS frame = ModelFrame(model, m_FromNode, m_FromNodeIndex);
    ray.start = frame.origin;
    const float headingOffset = m_HeadingOffset.Evaluate();
    const float pitchOffset = m_PitchOffset.Evaluate();
    // Relative offsets turn the ray within the node's own frame, so on a node rolled onto its side
    // a heading offset swings the ray up or down. Otherwise the offsets are added to the world
    // heading and pitch: a level node facing heading 0 with a heading offset of 90 casts along -X.
    if (m_RelativeOffsets) {
        mBasis offsets;
        offsets.SetHP(headingOffset, pitchOffset);
        mBasis turned;
        turned.Xform(offsets, frame.basis);
        // Going through heading and pitch rebuilds the direction from angles, so any scale in the
        // frame's rows is gone.
        ray.direction = Direction(HeadingOf(turned[1]), PitchOf(turned[1]));
    } else {
        ray.direction = OffsetDirection(HeadingOf(frame.basis[1]), PitchOf(frame.basis[1]), headingOffset, pitchOffset);
    }
    const mVec3 offset(m_FromOffset[0].Evaluate(), m_FromOffset[1].Evaluate(), m_FromOffset[2].Evaluate());
    // The start offset is measured in a basis built from the finished direction, not in the node's
    // frame. The direction must therefore be complete, angle offsets included, before the start is
    // moved.
    if (offset.LengthSquared() > 0.0f) {
        mBasis along;
        along.SetDir(ray.direction);
        MoveAlong(ray.start, along, offset);
    }
    return true;
}

bool gcDoEntityCastRay::BuildFromCamera(tRay& ray) const
{
    const gcCamera* const camera = m_Camera.Get(true);
    if (camera == nullptr) {
        return false;
    }
    ray.direction = OffsetDirection(camera->GetHPR().heading, camera->GetHPR().pitch, m_HeadingOffset.Evaluate(),
                                    m_PitchOffset.Evaluate());
    ray.start = camera->GetPosition();
    // Here the offset is added along the world axes, whichever way the camera looks. The other
    // modes that move the start do so along the rows of a basis.
    ray.start.Add(mVec3(m_FromOffset[0].Evaluate(), m_FromOffset[1].Evaluate(), m_FromOffset[2].Evaluate()));
    return true;
}

bool gcDoEntityCastRay::BuildFromScreen(tRay& ray) const
{
    const gcCamera* const camera = m_Camera.Get(true);
    if (camera == nullptr) {
        return false;
    }
    const eCamera& engineCamera = camera->GetEngineCamera();
    engineCamera.XformScreenToWorld(mVec2(m_FromOffset[0].Evaluate(), m_FromOffset[1].Evaluate()), &ray.start);
    // Under an orthographic camera all rays run parallel to its forward axis. Under a perspective
    // camera they fan out from its position, so the direction is the line from there through the
    // screen point.
    if (camera->IsOrtho()) {
        ray.direction = engineCamera.GetCameraToWorld().basis[1];
    } else {
        ray.direction.Sub(ray.start, camera->GetPosition());
        ray.direction.Normalize();
    }
    // The value set from m_Distance is overwritten, so in this mode the Distance property has no
    // influence on the cast.
    ray.length = -1.0f; // unbounded
    return true;
}

bool gcDoEntityCastRay::BuildToObject(tRay& ray) const
{
    mOCS source;
    if (m_Mode == kFromCameraToObject) {
        const gcCamera* const camera = m_Camera.Get(true);
        if (camera == nullptr) {
            return false;
        }
        source = camera->GetEngineCamera().GetCameraToWorld();
        // The axes come from the engine camera, but the origin is replaced with the position the
        // game camera reports, the same one the other camera modes start from.
        source.origin = camera->GetPosition();
    } else {
        gcEntity* const entity = GetLocalEntity();
        if (entity == nullptr) {
            return false;
        }
        ray.source = entity;
        source = ModelFrame(entity->GetModel(), m_FromNode, m_FromNodeIndex);
    }
    ray.start = source.origin;
    // Offsets follow the rows of the source frame, in contrast to BuildFromEntity, which measures
    // them along the ray. The direction isn't known yet at this point.
    MoveAlong(ray.start, source.basis,
              mVec3(m_FromOffset[0].Evaluate(), m_FromOffset[1].Evaluate(), m_FromOffset[2].Evaluate()));

    const mVec3 toOffset(m_ToOffset[0].Evaluate(), m_ToOffset[1].Evaluate(), m_ToOffset[2].Evaluate());
    mVec3 end;
    if (!FindTarget(toOffset, &end)) {
        return false;
    }

    // The direction is taken from the moved start to the moved end, so both offsets must already
    // be applied. Normalize also returns the former length, which is the distance to the target.
    ray.direction.Sub(end, ray.start);
    const float distance = ray.direction.Normalize();
    // With a target 4 away, a Distance of 10 becomes 4.00001, a Distance of 3 stays 3 and the ray
    // ends short, and 0 or less counts as no limit and also gives 4.00001.
    if (ray.length > distance || ray.length <= 0.0f) {
        ray.length = distance + kPastTarget;
    }
    return true;
}

gcEntity* gcDoEntityCastRay::GetLocalEntity() const
{
    gcEntity* const entity = m_Entity.Get(true);
    // An entity that isn't controlled locally is treated like a missing one, so the entity modes
    // cast nothing for it. The modes that start from a camera have no such check.
    return entity != nullptr && entity->IsLocallyControlled() ? entity : nullptr;
}

bool gcDoEntityCastRay::FindTarget(const mVec3& toOffset, mVec3* end) const
{
    // The reference may be unset or resolve to nothing. Both give null, fail each test below and
    // end in the warning.
    cBase* const target = m_TargetObject.Get() != nullptr ? As<cObject>(m_TargetObject->GetObjectA(true)) : nullptr;
    mOCS frame;
    if (gcEntity* const entity = As<gcEntity>(target)) {
        frame = ModelFrame(entity->GetModel(), m_TargetNode, m_TargetNodeIndex);
        // ModelFrame normalises at most the forward row, so a scaled model would stretch the
        // offset. The basis matters only for moving the end point, so the work is skipped when
        // there is no offset.
        if (toOffset.LengthSquared() > 0.0f) {
            frame.basis.Orthonormalize();
        }
    } else if (const ePoint* const point = As<ePoint>(target)) {
        frame = point->GetFrame();
    } else if (const gcTrigger* const trigger = As<gcTrigger>(target)) {
        frame = trigger->GetVolume().GetLocalToWorld();
    } else if (const gcFireDetector* const detector = As<gcFireDetector>(target)) {
        frame = detector->GetShape().GetVolume().GetLocalToWorld();
    } else if (const gcFireVolume* const volume = As<gcFireVolume>(target)) {
        frame = volume->GetVolume().GetLocalToWorld();
    } else {
        cLogWarn_("Desired target object is invalid");
        return false;
    }
    *end = frame.origin;
    // end is written only once a target type has matched; on failure the caller's value is left
    // untouched.
    MoveAlong(*end, frame.basis, toOffset);
    return true;
}

float gcDoEntityCastRay::Cast(const tRay& ray) const
{
    const float radius = m_SphereRadius.Evaluate();
    // The radius alone chooses the query: anything above 0 sweeps a sphere, and 0 or less casts a
    // plain ray.
    const bool sphere = radius > 0.0f;
    const unsigned int mask = m_SurfaceMask.GetMask();
    // A sphere sweeps forwards whatever the sign of the length: an unbounded ray's full reach.
    const float sweep = ray.length < 0.0f ? mRay::kUnlimited : ray.length;
    mVec3 end;
    end.AddScaled(ray.start, ray.direction, sweep);
    eSphereCast sphereCast(ray.start, end, radius, mask, cTruncateToInt32(m_NumSlides.Evaluate()));
    // The LOS option reaches only the plain ray, just as the slide count reaches only the sphere.
    eRayCast rayCast(mask, m_LOSTest);
    rayCast.ray.origin = ray.start;
    rayCast.ray.direction = ray.direction;
    rayCast.ray.length = ray.length;
    // Both queries exist, but only the chosen one is run. The shared base lets the ignore list,
    // the soft surface option and the hit be handled once for both. The cast gives both branches
    // the base type, so the reference binds to the query itself and not to a copy.
    eSweptTest& chosen = sphere ? static_cast<eSweptTest&>(sphereCast) : rayCast;
    // Must be complete before Intersect runs. The loop adds just the listed entities, not the
    // caster, and skips entries that resolve to nothing.
    for (int i = 0; i < m_IgnoreEntities.GetSize(); ++i) {
        if (gcEntity* const entity = m_IgnoreEntities[i].Get(false)) {
            chosen.AddIgnoreGeom(entity->GetModel().GetRoot());
        }
    }
    chosen.SetIgnoreSoft(!m_HitSoftSurfaces);

    const gcMap* const map = gcMap::Get();
    const eWorld* const world = map != nullptr ? map->GetWorld() : nullptr;
    if (world == nullptr) {
        return 0.0f;
    }
    const bool hit = sphere ? sphereCast.Intersect(world, ray.startRoom) : rayCast.Intersect(world, ray.startRoom);
    if (!hit) {
        return 0.0f;
    }

    const eRayHit& best = chosen.hit;
    mVec3 location = best.position;
    float distance = best.distance;
    // The hit position of a sphere is its centre, and the contact lies one radius back against the
    // normal. A centre at (0, 0, 5) with normal (0, 0, 1) and radius 2 touches at (0, 0, 3). The
    // distance is then measured afresh to that point: from a start at (0, 0, 10) it is 7.
    if (sphere && m_UseContactLoc) {
        location.AddScaled(best.position, best.normal, -radius);
        mVec3 fromStart;
        fromStart.Sub(location, ray.start);
        distance = fromStart.Length();
    }
    mOCS hitFrame(location, BuildHitFrame(best.normal));
    // Geometry that belongs to no entity still counts as a hit; the event then simply has no hit
    // entity.
    gcEntity* const hitEntity = best.geom != nullptr ? gcEntity::Cast(best.geom->GetOwner()) : nullptr;

    gcEventStackData data(distance, 0.0f, 0.0f, 0.0f);
    gcEventParams params(ray.source, hitEntity, &hitFrame);
    // Overrides are applied before either event fires, because the touch event and OnCollide share
    // the same params and data.
    if (const gcDesiredEventParams* const overrides = m_OverrideParams.Get()) {
        char16_t text[kOverrideTextSize] = {};
        overrides->Get(&params, &data, text, kOverrideTextSize);
    }
    if (m_GenerateSurfaceTouch) {
        if (gcSurface* const surface = gcSurface::FromHandle(best.surface)) {
            // This is written after the overrides and so takes precedence over them in this slot.
            // It stays in data, so OnCollide receives it as well.
            m_SurfaceParameter.GetSubObject(&data.enumParams[gcEventStackData::kEnumParam1]);
            surface->GetOnTouchedCastRay().Apply(params, data);
        }
    }
    // With nothing to run, the action's value is the hit distance. Otherwise the event's own
    // result takes its place, and a script that needs the distance has to read it from the event
    // data.
    if (m_OnCollide.GetExpressions().IsEmpty()) {
        return distance;
    }
    // Evaluate is const but Apply needs a mutable event, hence the const_cast.
    return const_cast<gcEvent&>(m_OnCollide).Apply(params, data);
}
