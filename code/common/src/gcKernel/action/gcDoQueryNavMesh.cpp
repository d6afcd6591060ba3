/*
 * Script action that asks the navigation mesh how far a ray gets, where a random destination lies,
 * or whether two objects share a mesh. Evaluate resolves the object references and numbers, then
 * hands them to the routine for m_QueryType. Those routines turn objects into points or mesh
 * positions, largely through GetObjectPosition and GetObjectNavMeshPos. The random search leaves
 * its position in the source entity's controller state and returns only success, while the other
 * queries answer through the returned float.
 */
#include "gcKernel/action/gcDoQueryNavMesh.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireDetector.h"
#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/gcTrigger.h"

#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/eNavMeshPos.h"
#include "eRuntime/nav/ePoint.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <cmath>

template class cReflected<gcDoQueryNavMesh, gcAction>;

namespace {

constexpr cPropertyKind kOwnedObjectKind = cPropertyKind(24);

// Downcast checked against the reflected type. It gives null on a mismatch, which lets callers try
// one type after another.
template <class T>
const T* As(const cObject& object)
{
    return object.IsA(T::Type()) ? static_cast<const T*>(&object) : nullptr;
}

// The direction of the forward axis's heading turned by offset degrees (none within
// gcDoQueryNavMesh::kNoOffset of zero), on the ground plane.
mVec3 TurnedHeading(const mVec3& forward, float offset)
{
    const float turn = std::fabs(offset) > gcDoQueryNavMesh::kNoOffset ? offset : 0.0f;
    mVec3 direction;
    direction.SetH(forward.GetH() + turn);
    return direction;
}

// The entity's own current nav-mesh position while it keeps one: bound to the meshes, not
// following a path off them, the position valid.
const eNavMeshPos* KeptNavMeshPos(const gcEntity& entity)
{
    const gcEntityControllerCommonState* const state = entity.GetCommonControllerState();
    if (state == nullptr || (state->m_nFlags & gcEntityControllerCommonState::kBoundToNavMesh) == 0
        || state->IsFollowingPathOffNavMesh() || !state->m_navMeshPos.IsValid()) {
        return nullptr;
    }
    return &state->m_navMeshPos;
}

// World frame of the entity itself when no node is named, otherwise that of the named sub-object
// of its model.
mOCS EntityFrame(const gcEntity& entity, const cName& node)
{
    if (node.IsEmpty()) {
        return entity.GetLocalToWorld();
    }
    const eDynamicModel& model = entity.GetModel();
    mOCS frame;
    model.GetSubObjectToWorld(model.GetSubObjectIndex(node, 0), &frame);
    return frame;
}

} // namespace

const cEnum* cGetEnum(gcDoQueryNavMesh::gcNavMeshInfoFlags)
{
    static const cEnumTable s_table("Info", {
        {"Cast Ray against NavMesh", gcDoQueryNavMesh::kCastRay},
        {"Set random NavMesh dest on source NavMesh", gcDoQueryNavMesh::kRandomOnSourceMesh},
        {"Set random NavMesh dest on any linked NavMesh", gcDoQueryNavMesh::kRandomOnLinkedMesh},
        {"Verify on the same NavMesh", gcDoQueryNavMesh::kVerifySameMesh},
    });
    return &s_table;
}

// Property order by group; block order by StoredAt; the visit by the rows at the end.
const cFields& gcDoQueryNavMesh::Fields()
{
    using T = gcDoQueryNavMesh;
    // The 13 rows are 7 fields, 2 group starts and 4 repeats. Each owned operand appears twice:
    // its first row shows and stores it without a visit, and its repeat at the end visits it
    // without storing. A new owned operand that must keep its place in the visit order needs both
    // rows, and the count has to follow.
    static const cFieldTable<13, 3> s_fields("General", gcAction::Properties(), {
        cField<&T::m_QueryType>(cPropertyKind_Enum, "Query Type", "").StoredAt(7),
        cField<&T::m_SourceObject>(kOwnedObjectKind, "Source Object", "").NotVisited().StoredAt(1),
        cField<&T::m_SourceNode>(cPropertyKind_Name, "Source Node", "").StoredAt(5),
        cField<&T::m_Distance>(cPropertyKind_OwnedValue, "Distance", "Distance to cast ray or randomize")
            .NotVisited()
            .StoredAt(4),
        cGroupStart("Target Object"),
        cField<&T::m_DestObject>(kOwnedObjectKind, "Dest Object",
            "Target object for ray test, or alternate point of random origin calculation in the case of ramdom point "
            "determination")
            .NotVisited()
            .StoredAt(2),
        cField<&T::m_DestNode>(cPropertyKind_Name, "Dest Node", "")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::OffersDestNode>(); })
            .StoredAt(6),
        cGroupStart("Cast Ray Options"),
        cField<&T::m_HeadingOffset>(cPropertyKind_OwnedValue, "Heading Offset", "")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsRay>(); })
            .NotVisited()
            .StoredAt(3),
        // The visit, in declaration order.
        cField<&T::m_SourceObject>().NotStored(),
        cField<&T::m_DestObject>().NotStored(),
        cField<&T::m_HeadingOffset>().NotStored(),
        cField<&T::m_Distance>().NotStored(),
    });
    return s_fields;
}

cObject* gcDoQueryNavMesh::Resolve(const cBasePtrT<gcDesiredObject>& reference)
{
    // An empty reference, one that resolves to nothing and one that yields something other than a
    // cObject all end as null, so callers need to test only the pointer.
    cBase* const object = reference.Get() != nullptr ? reference->GetObjectA(false) : nullptr;
    return object != nullptr && object->IsA(cObject::Type()) ? static_cast<cObject*>(object) : nullptr;
}

float gcDoQueryNavMesh::Evaluate() const
{
    cObject* const source = Resolve(m_SourceObject);
    cObject* const destination = Resolve(m_DestObject);
    float distance = m_Distance.Evaluate();
    const float offset = m_HeadingOffset.Evaluate();
    // NaN or infinity would spread into the ray's end point or the search radius. The check covers
    // all query types, even kVerifySameMesh, which uses neither number.
    if (source == nullptr || !std::isfinite(distance) || !std::isfinite(offset)) {
        return 0.0f;
    }
    switch (m_QueryType) {
    case kCastRay:
        // A ray needs a positive length, so 0 and -5 both become 1.
        if (distance <= 0.0f) {
            distance = 1.0f;
        }
        return CastNavMeshRay(*source, destination, distance, offset);
    case kRandomOnSourceMesh:
    case kRandomOnLinkedMesh: {
        // The random search stores its result in an entity's controller state, so a source of
        // another kind gives 0.
        gcEntity* const entity = gcEntity::Cast(source);
        return entity != nullptr ? FindRandomNavMeshPos(*entity, destination, distance, offset) : 0.0f;
    }
    case kVerifySameMesh:
        return destination != nullptr ? VerifySameNavMesh(*source, *destination) : 0.0f;
    }
    return 0.0f;
}

// Finds the world position of an entity, point, trigger, fire detector or fire volume, and its
// forward axis when forward is not null. Other kinds return false and leave the outputs untouched.
// The node matters only for entities.
bool gcDoQueryNavMesh::GetObjectPosition(const cObject& object, const cName& node, mVec3* position, mVec3* forward)
{
    mOCS frame;
    if (const gcEntity* const entity = As<gcEntity>(object)) {
        frame = EntityFrame(*entity, node);
    } else if (const ePoint* const point = As<ePoint>(object)) {
        frame = point->GetFrame();
    } else if (const gcTrigger* const trigger = As<gcTrigger>(object)) {
        frame = trigger->GetVolume().GetLocalToWorld();
    } else if (const gcFireDetector* const detector = As<gcFireDetector>(object)) {
        frame = detector->GetShape().GetVolume().GetLocalToWorld();
    } else if (const gcFireVolume* const volume = As<gcFireVolume>(object)) {
        frame = volume->GetVolume().GetLocalToWorld();
    } else {
        return false;
    }
    *position = frame.origin;
    if (forward != nullptr) {
        *forward = frame.basis[1];
    }
    return true;
}

bool gcDoQueryNavMesh::GetObjectNavMeshPos(const cObject& object, eNavMeshPos* out, const cName& node)
{
    if (const gcEntity* const entity = As<gcEntity>(object)) {
        // A position the entity already keeps spares the mesh search. The node is not consulted on
        // this path.
        if (const eNavMeshPos* const kept = KeptNavMeshPos(*entity)) {
            *out = *kept;
            return true;
        }
    }
    if (!GetObjectPosition(object, node, &out->pos, nullptr)) {
        return false;
    }
    // The search starts from out->pos, so the position has to be filled in before this call.
    return eNavMesh::FindNavMeshFromPoint(out);
}

float gcDoQueryNavMesh::VerifySameNavMesh(const cObject& source, const cObject& destination) const
{
    eNavMeshPos from;
    eNavMeshPos to;
    if (!GetObjectNavMeshPos(source, &from, m_SourceNode) || !GetObjectNavMeshPos(destination, &to, m_DestNode)) {
        return 0.0f;
    }
    // Only the identity of the mesh counts: two objects on different meshes give 0 even if those
    // meshes are linked.
    return from.navMesh == to.navMesh ? 1.0f : 0.0f;
}

// Returns the length the ray covers along the mesh, or 0 when an object has no usable position or
// the start cannot be put on a mesh.
float gcDoQueryNavMesh::CastNavMeshRay(const cObject& source, const cObject* destination, float distance,
                                       float offset) const
{
    eNavMeshPos position;
    mVec3 forward(0.0f, 1.0f, 0.0f);
    bool onMesh = false;
    const gcEntity* const entity = As<gcEntity>(source);
    // An entity without a named node starts from its nav-mesh position, so it needs no clamping
    // later. Other sources supply a raw point, and onMesh stays false to have it clamped below.
    if (m_SourceNode.IsEmpty() && entity != nullptr) {
        if (!GetObjectNavMeshPos(source, &position, m_SourceNode)) {
            return 0.0f;
        }
        onMesh = true;
        forward = entity->GetLocalToWorld().basis[1];
    } else if (!GetObjectPosition(source, m_SourceNode, &position.pos, &forward)) {
        return 0.0f;
    }

    mVec3 end;
    // A destination object fixes the end point by itself; heading offset and distance shape the
    // ray only without one.
    if (destination != nullptr) {
        if (!GetObjectPosition(*destination, m_DestNode, &end, nullptr)) {
            return 0.0f;
        }
    } else {
        end.AddScaled(position.pos, TurnedHeading(forward, offset), distance);
    }

    // The end point has been worked out from the unclamped position. Clamping earlier would shift
    // the end of a heading ray together with its start.
    if (!onMesh && !eNavMesh::ClampToClosest(&position)) {
        return 0.0f;
    }
    // ClampMovement changes position, so the start is copied first. If the ray starts at (0, 0, 0)
    // and stops at (3, 4, 0), the result is 5.
    const mVec3 start = position.pos;
    // Without a clamp the requested distance is returned as it stands, also for a ray towards a
    // destination object.
    if (!eNavMesh::ClampMovement(&position, &end, 0.0f, false)) {
        return distance;
    }
    mVec3 walked;
    walked.Sub(position.pos, start);
    return walked.Length();
}

// Searches for a random mesh position around an origin. The origin is the source unless the
// destination is a point or an entity; a destination of another kind is ignored. The heading bias
// and the stored result belong to the source in either case.
float gcDoQueryNavMesh::FindRandomNavMeshPos(gcEntity& source, const cObject* destination, float radius,
                                             float offset) const
{
    const gcEntity* originEntity = &source;
    const ePoint* originPoint = nullptr;
    if (destination != nullptr) {
        originPoint = As<ePoint>(*destination);
        if (const gcEntity* const entity = As<gcEntity>(*destination)) {
            originEntity = entity;
        } else if (originPoint != nullptr) {
            // Either originPoint or originEntity is set after this, and the origin below is read
            // from whichever it is.
            originEntity = nullptr;
        }
    }
    eNavMeshPos position;
    position.pos = originPoint != nullptr ? originPoint->GetFrame().origin : originEntity->GetLocalToWorld().origin;
    // The mesh and triangle an origin entity keeps lead the search for the closest: the
    // clamp looks no further when the origin lies there, and what it finds is the same.
    const eNavMeshPos* const kept = originEntity != nullptr ? KeptNavMeshPos(*originEntity) : nullptr;
    if (kept != nullptr) {
        position.navMesh = kept->navMesh;
        position.tri = kept->tri;
    }
    if (!eNavMesh::ClampToClosest(&position)) {
        return 0.0f;
    }
    const bool biased = std::fabs(offset) > kNoOffset;
    const mVec3 bias = TurnedHeading(source.GetLocalToWorld().basis[1], offset);
    // Within kNoOffset the bias is passed as null, so an offset of zero means no preferred
    // direction rather than straight ahead. The last argument lets the search leave the origin's
    // mesh for linked ones.
    if (!eNavMesh::FindRandomPos(&position, radius, biased ? &bias : nullptr, m_QueryType == kRandomOnLinkedMesh)) {
        return 0.0f;
    }
    gcEntityControllerCommonState* const state = source.GetCommonControllerState();
    // Without a common controller state there is nowhere to keep the position, so the query counts
    // as failed although one was found.
    if (state == nullptr) {
        return 0.0f;
    }
    state->m_navMeshStart = position;
    return 1.0f;
}

void gcDoQueryNavMesh::GetText(gcText& out) const
{
    char sourceLine[gcText::kLineSize] = "<none>";
    if (const gcDesiredObject* const reference = m_SourceObject.Get()) {
        sourceLine[0] = '\0';
        gcText sourceText(sourceLine);
        reference->GetText(sourceText);
    }
    const gcDesiredObject* const destination = m_DestObject.Get();
    switch (m_QueryType) {
    case kCastRay:
        out.AppendF("%s.CastNavMeshRay( ", sourceLine);
        if (destination != nullptr) {
            out.Append("Towards [");
            destination->GetName(out);
            out.Append("] ");
        }
        // Heading offset and distance are printed only when set, which keeps a plain ray's text
        // short.
        if (m_HeadingOffset.Get() != nullptr) {
            out.Append("Offset heading ");
            m_HeadingOffset.GetText(out);
            out.Append(" ");
        }
        if (m_Distance.Get() != nullptr) {
            out.Append("dist ");
            m_Distance.GetText(out);
            out.Append("m ");
        }
        out.Append(" )");
        return;
    case kRandomOnSourceMesh:
    case kRandomOnLinkedMesh:
        out.AppendF("%s.FindRandomNavMeshPos( ", sourceLine);
        m_Distance.GetText(out);
        out.Append(" m ");
        if (destination == nullptr) {
            out.Append(")");
        } else {
            out.Append("away from ");
            destination->GetText(out);
            out.Append(" )");
        }
        return;
    case kVerifySameMesh:
        out.AppendF("%s.VerifySameNavMeshAs( ", sourceLine);
        if (destination != nullptr) {
            destination->GetText(out);
        } else {
            out.Append("<none>");
        }
        out.Append(" )");
        return;
    }
    // Reached only when m_QueryType holds none of the four kinds.
    out.Append("???");
}
