/*
 * Answers with one angle of the path an entity is following: either the direction from the entity
 * to a point on the path, or the orientation of the path at that point. Evaluate finds the entity,
 * its controller record and the path, picks the path parameter t from the destination, then hands
 * over to AngleToPath or AngleOfPath by axis. With no entity or no record the answer is 0.
 */
#include "gcKernel/value/gcValEntityPathDirection.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcValueSpace.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/eNavMeshPos.h"
#include "eRuntime/nav/ePath.h"
#include "mAlgebra/mBasis.h"

#include <type_traits>

template class cReflected<gcValEntityPathDirection, gcValue>;

namespace {

using PathDirection = gcValEntityPathDirection;
using gcCommon = gcEntityControllerCommonState;

// How the way to a destination on the mesh is looked for.
constexpr int kSteeringDepth = 5;
constexpr float kSteeringRadius = 0.25f; // world units

} // namespace

const cEnum* cGetEnum(gcValEntityPathDirection::gcAxis)
{
    static const cEnumTable s_table("Axis", {
        {"HeadingTo", PathDirection::kHeadingTo},
        {"PitchTo", PathDirection::kPitchTo},
        {"HeadingAt", PathDirection::kHeadingAt},
        {"PitchAt", PathDirection::kPitchAt},
        {"RollAt", PathDirection::kRollAt},
    });
    // The table's type carries its row count, so adding an axis without a name, or a name without
    // an axis, stops the build as long as kNumAxes stays last in the enum.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<PathDirection::kNumAxes>>, "one name for every axis");
    return &s_table;
}

const cEnum* cGetEnum(gcValEntityPathDirection::gcDestination)
{
    static const cEnumTable s_table("Destination", {
        {"LeadPos", PathDirection::kLeadPos},
        {"CurrentPos", PathDirection::kCurrentPos},
    });
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<PathDirection::kNumDestinations>>,
        "one name for every destination");
    return &s_table;
}

// Property order by the rows; block order by StoredAt.
const cFields& gcValEntityPathDirection::Fields()
{
    using T = gcValEntityPathDirection;
    // The stored order is entity, axis, reserved, destination: the last two rows trade places
    // through slots 3 and 2. Renumbering a slot changes where that field sits in the block.
    static const cFieldTable<4> s_fields("General", gcValue::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cField<&T::m_Axis>(cPropertyKind_Enum, "Axis", "Requested axis component of path direction.").StoredAt(1),
        cField<&T::m_Destination>(cPropertyKind_Enum, "Destination", "Requested destination position.").StoredAt(3),
        cField<&T::m_Reserved>().StoredAt(2), // stored, not shown
    });
    return s_fields;
}

float gcValEntityPathDirection::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    const ePath* path = nullptr;
    // A non-null record is taken to mean that path was filled in too, since only the record is
    // tested before path is dereferenced.
    const gcCommon* const record = entity != nullptr ? gcValueSpace::FollowedPath(*entity, &path) : nullptr;
    if (record == nullptr) {
        return 0.0f;
    }
    const ePathController& follow = record->m_pathController;
    const float t = m_Destination == kLeadPos ? follow.leadT : (m_Destination == kCurrentPos ? follow.curT : 0.0f);
    switch (m_Axis) {
    case kHeadingTo:
    case kPitchTo:
        return AngleToPath(*entity, *record, *path, t);
    case kHeadingAt:
    case kPitchAt:
    case kRollAt:
        return AngleOfPath(*record, *path, t);
    case kNumAxes:
        break;
    }
    return 0.0f;
}

// While the entity walks the mesh (bound to it, or heading for a destination on it), the
// heading of the way the mesh steers it toward its stored destination; where the mesh finds
// no way, and for the pitch, the straight line to the path.
float gcValEntityPathDirection::AngleToPath(const gcEntity& entity, const gcCommon& record, const ePath& path,
                                            float t) const
{
    const mVec3& origin = entity.GetLocalToWorld().origin;
    if (m_Axis == kHeadingTo && (record.m_nFlags & (gcCommon::kBoundToNavMesh | gcCommon::kMovingToPathStart)) != 0) {
        eNavMeshPos standing;
        standing.pos = origin;
        eNavMesh::ClampToClosest(&standing); // a position off every mesh finds no way below
        mVec3 way;
        // The clamp above has to run first, because the search starts from standing. The heading
        // is taken from way only when the search succeeds.
        if (eNavMesh::FindPath(&way, &standing, &record.m_navMeshStart, kSteeringDepth, kSteeringRadius)) {
            return way.GetH();
        }
    }
    mVec3 position;
    path.GetPosAt(t, &position);
    mVec3 line = mDifference(position, origin);
    line.Normalize();
    return m_Axis == kHeadingTo ? line.GetH() : line.GetP();
}

float gcValEntityPathDirection::AngleOfPath(const gcCommon& record, const ePath& path, float t) const
{
    const ePathController& follow = record.m_pathController;
    mBasis basis;
    // The last argument depends on curT having run past endT, whichever destination chose t: with
    // curT 5 and endT 4 it is true even when t is leadT.
    path.GetBasisAt(t, &basis, follow.curT > follow.endT);
    float heading = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    basis.GetHPR(&heading, &pitch, &roll);
    // Evaluate sends only the three At axes here, so what is neither heading nor pitch is roll.
    return m_Axis == kHeadingAt ? heading : (m_Axis == kPitchAt ? pitch : roll);
}

void gcValEntityPathDirection::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    // The two names are joined without a separator, as in .PathHeadingToLeadPos.
    out.AppendF(".Path%s%s", cGetEnum(m_Axis)->GetEntryName(m_Axis), cGetEnum(m_Destination)->GetEntryName(m_Destination));
}
