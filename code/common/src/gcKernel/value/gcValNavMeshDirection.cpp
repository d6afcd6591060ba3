/*
 * Works out the heading that takes a source entity along a navmesh path towards a target, or
 * towards a destination saved on the entity earlier. Evaluate settles the start, FindDestination
 * settles the end, eNavMesh::FindPath supplies the way between them, and the heading of that way
 * is the value. Evaluating also has side effects: depending on the flags and the target it can
 * write a temp of the current event and the controller state of the source or the target. A search
 * that finds no start, end or path ends in Fail, which tells the source and returns a fallback
 * heading.
 */
#include "gcKernel/value/gcValNavMeshDirection.h"

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcStationaryController.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcValueSpace.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/eNavMeshPos.h"
#include "eRuntime/nav/ePoint.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

template class cReflected<gcValNavMeshDirection, gcValue>;

namespace {

using NavDirection = gcValNavMeshDirection;
using gcCommon = gcEntityControllerCommonState;

constexpr cPropertyKind kOwnedObjectKind = cPropertyKind(24);
constexpr float kAboveEveryMesh = 10000.0f; // world units: a height the source's mesh clamps down from
constexpr float kMinRadius = 0.01f; // world units kept from the walls
constexpr float kMaxRadius = 0.25f;

// The position of the entity's controller while it is current; else null.
const eNavMeshPos* CurrentPosition(const gcEntity& entity)
{
    const gcEntityController* const controller = entity.GetPrimaryController();
    return controller != nullptr ? controller->GetCurrentNavMeshPosition() : nullptr;
}

// A new position at point on no mesh yet.
eNavMeshPos Unplaced(const mVec3& point)
{
    eNavMeshPos position;
    position.pos = point;
    return position;
}

} // namespace

const cEnum* cGetEnum(gcValNavMeshDirection::gcNavDirFlags)
{
    static const cEnumTable s_table("Direction", {
        {"Store XY Distance in Temp", NavDirection::kStoreXYDistanceInTemp},
        {"Find Point on Source NavMesh", NavDirection::kFindPointOnSourceNavMesh},
        {"Save Destination Position in Entity", NavDirection::kSaveDestinationInEntity},
        {"Use Stored Destination on Entity", NavDirection::kUseStoredDestination},
    });
    // The table's size is deduced from its rows, so a flag added to the enum without a row here
    // stops the build.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<NavDirection::kNumNavDirFlags>>,
        "one name for every flag");
    return &s_table;
}

// Property and visit order by the rows; block order by StoredAt.
const cFields& gcValNavMeshDirection::Fields()
{
    using T = gcValNavMeshDirection;
    // Row order and stored order differ: Flags is the second row but is stored at 3, behind
    // Iterations at 2. The StoredAt numbers use each place from 0 to 5 once.
    static const cFieldTable<6> s_fields("General", gcValue::Properties(), {
        cField<&T::m_From>(gcPropertyKind_DesiredEntity, "From",
            "Originating Entity to target object type on navmesh path")
            .StoredAt(0),
        cField<&T::m_Flags>(cPropertyDesc::Accessors<&T::SetFlag, &T::GetFlag>(cPropertyKind_Bool, "Flags", "")
                                .Enum(cGetEnum(kStoreXYDistanceInTemp)))
            .StoredAt(3),
        cField<&T::m_To>(kOwnedObjectKind, "To", "Target object").StoredAt(1),
        cField<&T::m_ToNode>(cPropertyKind_Name, "To Node",
            "Target object node ( only valid for targets that are entities )")
            .StoredAt(4),
        cField<&T::m_Iterations>(cPropertyKind_Int, "Iterations", "Calculation depth").StoredAt(2),
        cField<&T::m_TempVariable>(cPropertyKind_Enum, "Temp Variable", "").StoredAt(5),
    });
    return s_fields;
}

void gcValNavMeshDirection::SetTo(gcDesiredObject* to)
{
    gcTakeOperand(m_To, to);
}

// mask is the flag's bit value, not its index, and bits outside it keep their state. With m_Flags
// at binary 0101 and mask 0100, switching off leaves 0001.
void gcValNavMeshDirection::SetFlag(int mask, bool on)
{
    const uint32_t bits = static_cast<uint32_t>(mask);
    m_Flags = on ? (m_Flags | bits) : (m_Flags & ~bits);
}

// Returns 0 and leaves the temp alone when there is no source, no map, or no target while one is
// needed. A target of the wrong type also gives 0, but stores kNoRoute first. Only failures of the
// search itself go through Fail and send a message.
float gcValNavMeshDirection::Evaluate() const
{
    gcEntity* const source = m_From.Get(true);
    if (source == nullptr || gcMap::Get() == nullptr) {
        return 0.0f;
    }
    const cBase* const target = m_To.Get() != nullptr ? m_To.Get()->GetObjectA(true) : nullptr;
    // With kUseStoredDestination the target is not consulted, so a null one is accepted.
    if (target == nullptr && !GetFlag(kUseStoredDestination)) {
        return 0.0f;
    }
    // Keeps the clearance between 0.01 and 0.25: a radius of 0.5 gives 0.25, 0.1 stays 0.1, and
    // 0.005 gives 0.01. A NaN radius fails the comparison and so gives the minimum as well.
    const float radius = source->GetModel().GetRadius();
    const float clearance = radius > kMinRadius ? std::min(radius, kMaxRadius) : kMinRadius;

    const eNavMeshPos* const own = CurrentPosition(*source);
    // start is a copy, so passing its address to the calls below cannot overwrite the position the
    // controller holds. Only a start built from the entity's origin has to be clamped onto a mesh;
    // the controller's position is used as it is.
    eNavMeshPos start = own != nullptr ? *own : Unplaced(source->GetLocalToWorld().origin);
    if (own == nullptr && !eNavMesh::ClampToClosest(&start)) {
        return Fail(*source);
    }
    // Must come before FindDestination, which casts whatever is not an entity to ePoint without a
    // further check. The flag is tested first because target may be null when the stored
    // destination is used.
    if (!GetFlag(kUseStoredDestination) && gcEntity::Cast(target) == nullptr && !target->IsA(ePoint::Type())) {
        cLogWarn_("Unknown target object type in gcValNavMeshDirection");
        StoreDistance(kNoRoute);
        return 0.0f; // and no message
    }
    eNavMeshPos destination;
    mVec3 way;
    // The order matters: FindDestination fills destination, and the short circuit keeps FindPath
    // from running on an unfilled one.
    if (!FindDestination(*source, target, start, own != nullptr, &destination)
        || !eNavMesh::FindPath(&way, &start, &destination, m_Iterations, clearance)) {
        return Fail(*source);
    }
    // This is the straight distance between the two ends, not the length of the route: ends 3
    // apart in x and 4 apart in y store 5, whatever their heights. StoreDistance tests the flag
    // too; testing it here saves the square root.
    if (GetFlag(kStoreXYDistanceInTemp)) {
        StoreDistance(std::sqrt(destination.XYDistanceSquared(start)));
    }
    gcCommon* const record = source->GetCommonControllerState();
    if (GetFlag(kSaveDestinationInEntity) && record != nullptr) {
        // m_navMeshStart doubles as the stored destination: FindDestination reads this same field
        // under kUseStoredDestination, so one evaluation can save a place and a later one steer to
        // it. Without a record nothing is saved, but the heading is still returned.
        record->m_nFlags &= ~gcCommon::kMovingToPathStart;
        record->m_navMeshStart = destination;
    }
    return way.GetH();
}

// Fills out from the stored position, from an entity or from a point, tried in that order, and
// returns false when none can be had. Without kUseStoredDestination, target must be a non-null
// entity or ePoint, which Evaluate has checked by then.
bool gcValNavMeshDirection::FindDestination(gcEntity& source, const cBase* target, const eNavMeshPos& start,
                                            bool startIsOwn, eNavMeshPos* out) const
{
    if (GetFlag(kUseStoredDestination)) {
        const gcCommon* const record = source.GetCommonControllerState();
        if (record == nullptr) {
            return false;
        }
        *out = record->m_navMeshStart; // valid or not
        return true;
    }
    if (const gcEntity* const entity = gcEntity::Cast(target)) {
        return EntityDestination(*entity, start, out);
    }
    // A point: onto the source's mesh only from a start found afresh.
    *out = Unplaced(static_cast<const ePoint*>(target)->GetFrame().origin);
    return PutOnMesh(start, GetFlag(kFindPointOnSourceNavMesh) && !startIsOwn, out);
}

// The target's own current position while it has one and nothing else is asked for; else
// its node's (or origin's) point put on a mesh, which a stationary target bound to the mesh
// keeps as its current position for later searches.
bool gcValNavMeshDirection::EntityDestination(const gcEntity& target, const eNavMeshPos& start, eNavMeshPos* out) const
{
    // The controller's position stands for the entity as a whole, so it cannot answer for a node.
    // Nor can it serve when the point must lie on the source's mesh, since nothing here ties it to
    // that mesh.
    const bool plain = m_ToNode.IsEmpty() && !GetFlag(kFindPointOnSourceNavMesh);
    const eNavMeshPos* const current = plain ? CurrentPosition(target) : nullptr;
    if (current != nullptr) {
        *out = *current;
        return true;
    }
    const mVec3 point = m_ToNode.IsEmpty() ? target.GetLocalToWorld().origin
                                           : gcValueSpace::NodeFrame(target, m_ToNode).origin;
    *out = Unplaced(point);
    if (!PutOnMesh(start, GetFlag(kFindPointOnSourceNavMesh), out)) {
        return false;
    }
    const gcEntityController* const controller = target.GetPrimaryController();
    gcCommon* const record = target.GetCommonControllerState();
    // Only a plain result is kept, because a node's point or one forced onto the source's mesh
    // would be wrong as the target's own position. Although target is const, its controller state
    // is changed here.
    if (plain && controller != nullptr && controller->IsA(gcStationaryController::Type()) && record != nullptr
        && (record->m_nFlags & gcCommon::kBoundToNavMesh) != 0) {
        record->m_navMeshPos = *out;
        record->m_nFlags |= gcCommon::kNavMeshPosCurrent;
    }
    return true;
}

// On entry position holds a world point; on success it has been clamped to a mesh. With
// ontoStartsMesh only the mesh that start lies on is considered, so a start without a mesh gives
// false instead of falling back to the closest one.
bool gcValNavMeshDirection::PutOnMesh(const eNavMeshPos& start, bool ontoStartsMesh, eNavMeshPos* position) const
{
    if (!ontoStartsMesh) {
        return eNavMesh::ClampToClosest(position);
    }
    const eNavMesh* const mesh = start.navMesh.Get();
    // The point's own height is discarded, so its x and y alone say where to clamp: z 12 and z 300
    // both become 10000. This happens before the mesh is tested, so z is changed even when the
    // call fails.
    position->pos.z = kAboveEveryMesh;
    return mesh != nullptr && mesh->ClampPoint(position, true, nullptr);
}

// Does nothing unless the flag is set, an event's stack data is current and the index lies from 0
// to kNumTemps - 1. Failed searches pass kNoRoute through here, so the temp does not keep a
// distance from an earlier evaluation.
void gcValNavMeshDirection::StoreDistance(float distance) const
{
    gcEventStackData* const data = gcEvent::GetCurStackData();
    if (GetFlag(kStoreXYDistanceInTemp) && data != nullptr && m_TempVariable >= 0
        && m_TempVariable < gcEventStackData::kNumTemps) {
        data->temps[m_TempVariable] = distance;
    }
}

// Common end of a failed search. kNoRoute is stored before the message is sent, so a handler run
// by Send already finds it in the temp.
float gcValNavMeshDirection::Fail(gcEntity& source) const
{
    StoreDistance(kNoRoute);
    gcEventParams params;
    const gcEventStackData noData;
    source.Send(true, gcEntity::kHighLevel, gcStateMessages::kNavMeshFailed, params, noData);
    // Read after Send, so a change that handling the message makes to the desired rotation is the
    // one returned. The value keeps the source on the heading it already wants, or is 0 when there
    // is no record.
    const gcCommon* const record = source.GetCommonControllerState();
    return record != nullptr ? record->m_desiredRot.x : 0.0f;
}

void gcValNavMeshDirection::GetText(gcText& out) const
{
    m_From.GetText(out);
    out.Append(".NavMeshHeading");
    // Follows Evaluate: a stored destination takes the place of the target, so target and node are
    // left out of the text.
    if (GetFlag(kUseStoredDestination)) {
        out.Append("( To Stored NavMesh Dest )");
    } else if (const gcDesiredObject* const to = m_To.Get()) {
        out.AppendF("[%s( ", to->GetDesiredType()->GetFriendlyName());
        to->GetText(out);
        out.Append(" )]");
        if (!m_ToNode.IsEmpty()) {
            out.AppendF(" ( node: %s )", m_ToNode.Get());
        }
    } else {
        out.Append("[<none>]");
    }
    // Temps are counted from 0 in the code and from 1 in the text, so index 0 reads as Temp1.
    if (GetFlag(kStoreXYDistanceInTemp)) {
        out.AppendF("( store dist in Temp%i )", static_cast<int>(m_TempVariable) + 1);
    }
    if (GetFlag(kSaveDestinationInEntity)) {
        out.Append("( save dest )");
    }
}
