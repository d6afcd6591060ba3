/*
 * Measures how far a source entity, or a named node on it, is from another entity, a point, the
 * current event's location or the nav mesh. Evaluate resolves the source first, then splits: the
 * nav mesh case goes to HeightOverNavMesh, the others get a line from LineToTarget, which may be
 * turned into the source's axes before MeasuredAlongAxis reduces it to one number. An unresolved
 * source or target gives 0, the same number as a true zero distance. GetText writes the same
 * settings out as a readable query.
 */
#include "gcKernel/value/gcValEntityDistance.h"

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcNodeName.h"
#include "gcKernel/value/gcValueSpace.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/eNavMeshPos.h"
#include "eRuntime/nav/ePoint.h"

#include <cmath>
#include <cstdio>
#include <type_traits>

// Explicit instantiation definition: the template's members for this class are emitted in this
// translation unit, and the program may hold only one such definition.
template class cReflected<gcValEntityDistance, gcValue>;

namespace {

using Distance = gcValEntityDistance;

} // namespace

// The parameter has no name because its type alone selects the overload; the value passed is
// ignored.
const cEnum* cGetEnum(gcValEntityDistance::gcTargetType)
{
    static const cEnumTable s_table("TargetType", {
        {"Entity", Distance::kEntity},
        {"Point", Distance::kPoint},
        {"EventLocation", Distance::kEventLocation},
        {"HeightOverNavMesh", Distance::kHeightOverNavMesh},
    });
    // The table's size is deduced from its rows, so an enumerator added before kNumTargetTypes
    // without a row stops the build. Only the count is checked, not which value a row carries.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<Distance::kNumTargetTypes>>,
        "one name for every target type");
    return &s_table;
}

const cEnum* cGetEnum(gcValEntityDistance::gcAxis)
{
    static const cEnumTable s_table("Axis", {
        {"Shortest", Distance::kShortest},
        {"X axis", Distance::kXAxis},
        {"Y axis", Distance::kYAxis},
        {"Z axis", Distance::kZAxis},
        {"XY plane ( horizontal )", Distance::kXYPlane},
    });
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<Distance::kNumAxes>>, "one name for every axis");
    return &s_table;
}

// Property order by the rows; block order by StoredAt; the visit by the rows at the end.
const cFields& gcValEntityDistance::Fields()
{
    using T = gcValEntityDistance;
    // Sixteen rows: eleven properties, whose StoredAt slots run 0 to 10 without a gap or repeat,
    // and five that only set the visit order. Those five name the same members that are marked
    // NotVisited above, so a member moved between the two groups needs both marks changed
    // together.
    static const cFieldTable<16> s_fields("General", gcValue::Properties(), {
        cField<&T::m_FromEntity>(gcPropertyKind_DesiredEntity, "From Entity", "").NotVisited().StoredAt(0),
        cField<&T::m_FromNode>(cPropertyKind_Name, "From Entity Node", "Node on entity").StoredAt(4),
        cField<&T::m_FromNodeIndex>(cPropertyKind_OwnedValue, "From Entity Node Index",
            "Value to append to Source Node")
            .NotVisited()
            .StoredAt(9),
        cField<&T::m_TargetType>(cPropertyKind_Enum, "TargetType", "").StoredAt(3),
        cField<&T::m_ToEntity>(gcPropertyKind_DesiredEntity, "To Entity", "").NotVisited().StoredAt(1),
        cField<&T::m_ToNode>(cPropertyKind_Name, "To Entity Node", "Node on entity").StoredAt(5),
        cField<&T::m_ToNodeIndex>(cPropertyKind_OwnedValue, "To Entity Node Index", "Value to append to Target Node")
            .NotVisited()
            .StoredAt(10),
        cField<&T::m_ToPoint>(gcPropertyKind_DesiredPoint, "To Point", "").NotVisited().StoredAt(2),
        cField<&T::m_DistSquared>(cPropertyKind_Bool, "Dist Squared", "Return the Distance Squared").StoredAt(6),
        cField<&T::m_Relative>(cPropertyKind_Bool, "Relative", "").StoredAt(8),
        cField<&T::m_Axis>(cPropertyKind_Enum, "Axis", "Distance along which axis?").StoredAt(7),
        // The visit, in its own order.
        cField<&T::m_FromEntity>().NotStored(),
        cField<&T::m_ToEntity>().NotStored(),
        cField<&T::m_ToPoint>().NotStored(),
        cField<&T::m_FromNodeIndex>().NotStored(),
        cField<&T::m_ToNodeIndex>().NotStored(),
    });
    return s_fields;
}

float gcValEntityDistance::Evaluate() const
{
    const gcEntity* const source = m_FromEntity.Get(true);
    if (source == nullptr) {
        return 0.0f;
    }
    // Taken before any line is built, so the axis and Relative settings have no effect on a nav
    // mesh height.
    if (m_TargetType == kHeightOverNavMesh) {
        return HeightOverNavMesh(*source);
    }
    const cName fromNode = gcIndexedNodeName(m_FromNode, m_FromNodeIndex);
    mVec3 line(0.0f, 0.0f, 0.0f);
    if (!LineToTarget(*source, fromNode, &line)) {
        return 0.0f;
    }
    // Has to come before the axis is picked, since it changes which component holds the distance.
    // If the source's x axis points along world y, a world line (0, 5, 0) becomes (5, 0, 0), and
    // the X axis then measures 5 instead of 0.
    if (m_Relative) {
        line = gcValueSpace::LocalComponents(line, source->GetLocalToWorld().basis);
    }
    return MeasuredAlongAxis(line);
}

// Returns false when the target can't be resolved, leaving the caller's vector untouched; Evaluate
// then stops with 0.
bool gcValEntityDistance::LineToTarget(const gcEntity& source, const cName& fromNode, mVec3* out) const
{
    switch (m_TargetType) {
    case kEntity: {
        const gcEntity* const target = m_ToEntity.Get(true);
        if (target == nullptr) {
            return false;
        }
        source.GetVecToEntityHelper(fromNode, target, gcIndexedNodeName(m_ToNode, m_ToNodeIndex), out);
        return true;
    }
    case kPoint: {
        const ePoint* const point = m_ToPoint.Get(true);
        if (point == nullptr) {
            return false;
        }
        source.GetVecToPoint(fromNode, point->GetFrame().origin, out);
        return true;
    }
    case kEventLocation: {
        const gcEventParams* const params = gcEvent::GetCurParams();
        // The location is read from whichever event is current at evaluation time, so outside an
        // event, or in one without a location, there is no line.
        if (params == nullptr || params->location == nullptr) {
            return false;
        }
        source.GetVecToPoint(fromNode, params->location->origin, out);
        return true;
    }
    case kHeightOverNavMesh:
    case kNumTargetTypes:
        break;
    }
    return true; // a stored type past the table: the zero line
}

float gcValEntityDistance::MeasuredAlongAxis(const mVec3& line) const
{
    switch (m_Axis) {
    case kShortest: {
        // The root is skipped when the square is wanted. A line (3, 4, 12) gives 169 squared or 13
        // plain; the XY plane case below drops z and gives 25 or 5.
        const float squared = line.x * line.x + line.y * line.y + line.z * line.z;
        return m_DistSquared ? squared : std::sqrt(squared);
    }
    case kXYPlane: {
        const float squared = line.x * line.x + line.y * line.y;
        return m_DistSquared ? squared : std::sqrt(squared);
    }
    case kXAxis:
    case kYAxis:
    case kZAxis:
        // The enumerator itself is the index, so these three must keep the values mVec3 uses for
        // x, y and z. The component is passed on with its sign.
        return Squared(line[m_Axis]);
    case kNumAxes:
        break;
    }
    return 0.0f;
}

// The mesh's height under the entity minus its node's: the controller's own mesh position
// (clamped in place, in the entity's movement record) while it has one and no node is
// named, else the closest active mesh under the origin.
float gcValEntityDistance::HeightOverNavMesh(const gcEntity& source) const
{
    const mVec3& origin = source.GetLocalToWorld().origin;
    const gcEntityController* const controller = source.GetPrimaryController();
    const bool current = controller != nullptr && controller->GetCurrentNavMeshPosition() != nullptr;
    eNavMeshPos found;
    // Both operands are lvalues of one type, so this binds to the controller's record or to the
    // local without a copy. Writes through onMesh therefore reach the entity in the first case.
    eNavMeshPos& onMesh = current && m_FromNode.IsEmpty() ? source.GetCommonControllerState()->m_navMeshPos : found;
    mVec3 node = origin;
    // Comparing addresses tells which one was bound. The controller's record already holds a mesh
    // position and skips the search; the local starts out blank and needs one.
    if (&onMesh == &found) {
        if (!m_FromNode.IsEmpty()) {
            node = gcValueSpace::NodeFrame(source, m_FromNode, m_FromNodeIndex).origin;
        }
        // The search starts at the entity's origin even when a node is named; the node supplies
        // only the height that is subtracted at the end.
        onMesh.pos = origin;
        if (!eNavMesh::ClampToClosest(&onMesh)) {
            // Returned directly, without passing through Squared, so callers can compare against
            // the constant whatever m_DistSquared says.
            return kNoNavMesh;
        }
    }
    const eNavMesh* const mesh = onMesh.navMesh.Get();
    if (mesh != nullptr) {
        mesh->ClampPoint(&onMesh, true, nullptr);
    }
    // Mesh minus node, so a node at z 12 over a mesh at z 10 passes -2 to Squared.
    return Squared(onMesh.pos.z - node.z);
}

void gcValEntityDistance::GetText(gcText& out) const
{
    m_FromEntity.GetText(out);
    gcAppendNodeText(out, m_FromNode, m_FromNodeIndex);
    const char* const relative = m_Relative ? "Relative" : "";
    // The longest result, "RelativeSquaredDistanceTo", takes 25 characters and a terminator;
    // longer words would be cut off by snprintf.
    char query[48];
    std::snprintf(query, sizeof(query), m_DistSquared ? "%sSquaredDistanceTo" : "%sDistanceTo", relative);
    // The axis suffix and opening bracket complete the query. Relative, squared, XY plane and the
    // event location together read ".RelativeSquaredDistanceToXY( EventLocation )".
    switch (m_Axis) {
    case kXAxis:
        out.AppendF(".%sX( ", query);
        break;
    case kYAxis:
        out.AppendF(".%sY( ", query);
        break;
    case kZAxis:
        out.AppendF(".%sZ( ", query);
        break;
    case kShortest:
        out.AppendF(".%s( ", query);
        break;
    case kXYPlane:
        out.AppendF(".%sXY( ", query);
        break;
    case kNumAxes:
        break;
    }
    switch (m_TargetType) {
    case kEntity:
        m_ToEntity.GetText(out);
        gcAppendNodeText(out, m_ToNode, m_ToNodeIndex);
        break;
    case kPoint:
        m_ToPoint.GetText(out);
        break;
    case kEventLocation:
        out.Append("EventLocation");
        break;
    case kHeightOverNavMesh:
        out.Append("HeightOverNavMesh");
        break;
    case kNumTargetTypes:
        break;
    }
    out.Append(" )");
}
