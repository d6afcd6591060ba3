/*
 * Measures how far an entity is from a chosen point of the path it follows, or how far along the
 * path that point lies. Evaluate first turns the destination into a path parameter t, then turns t
 * into the requested measure, so destinations and distance types combine freely. With no entity or
 * no followed path the answer is kNoPath.
 */
#include "gcKernel/value/gcValEntityPathDistance.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcValueSpace.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/nav/ePath.h"

#include <algorithm>
#include <type_traits>

template class cReflected<gcValEntityPathDistance, gcValue>;

namespace {

using PathDistance = gcValEntityPathDistance;

} // namespace

const cEnum* cGetEnum(gcValEntityPathDistance::gcDistance)
{
    static const cEnumTable s_table("Distance", {
        {"Distance", PathDistance::kDistance},
        {"DistanceXY", PathDistance::kDistanceXY},
        {"DistanceAlongT", PathDistance::kDistanceAlongT},
        {"DistanceAlongUnits", PathDistance::kDistanceAlongUnits},
    });
    // Fails the build when the number of rows and kNumDistances drift apart, which would leave a
    // distance without a name.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<PathDistance::kNumDistances>>,
        "one name for every distance");
    return &s_table;
}

const cEnum* cGetEnum(gcValEntityPathDistance::gcDestination)
{
    static const cEnumTable s_table("Destination", {
        {"LeadPos", PathDistance::kLeadPos},
        {"CurrentPos", PathDistance::kCurrentPos},
        {"EndPos", PathDistance::kEndPos},
        {"PathTPos", PathDistance::kPathTPos},
    });
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<PathDistance::kNumDestinations>>,
        "one name for every destination");
    return &s_table;
}

const cFields& gcValEntityPathDistance::Fields()
{
    using T = gcValEntityPathDistance;
    static const cFieldTable<5> s_fields("General", gcValue::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&T::m_Reserved>(), // stored, not shown
        cField<&T::m_Distance>(cPropertyKind_Enum, "Distance", "Requested distance type."),
        cField<&T::m_Destination>(cPropertyKind_Enum, "Destination", "Requested destination position."),
        cField<&T::m_PathT>(cPropertyKind_OwnedValue, "PathT", ""),
    });
    return s_fields;
}

float gcValEntityPathDistance::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    const ePath* path = nullptr;
    const gcEntityControllerCommonState* const record =
        entity != nullptr ? gcValueSpace::FollowedPath(*entity, &path) : nullptr;
    // path is dereferenced below on the strength of this test alone: a record must come with a
    // path.
    if (record == nullptr) {
        return kNoPath;
    }
    const ePathController& follow = record->m_pathController;
    float t = 0.0f;
    switch (m_Destination) {
    case kLeadPos:
        t = follow.leadT;
        break;
    case kCurrentPos:
        t = follow.curT;
        break;
    case kEndPos:
        t = path->GetEndT();
        break;
    case kPathTPos: {
        // PathT is evaluated only for this destination; the others ignore it.
        const float given = m_PathT.Evaluate();
        // Clamped to the path: with an end at 8, a PathT of -2 gives 0, 3 stays 3 and 10 gives 8.
        t = given <= 0.0f ? 0.0f : std::min(given, path->GetEndT());
        break;
    }
    case kNumDestinations:
        break;
    }
    mVec3 position;
    path->GetPosAt(t, &position);
    mVec3 line = mDifference(position, entity->GetLocalToWorld().origin);
    switch (m_Distance) {
    case kDistance:
        return line.Length();
    case kDistanceXY:
        // Dropping z leaves the horizontal distance: a line of (3, 4, 12) gives 5 here and 13 for
        // kDistance.
        line.z = 0.0f;
        return line.Length();
    case kDistanceAlongT:
        // Both along-path measures are taken from t alone; the line from the entity computed above
        // does not enter into them.
        return t;
    case kDistanceAlongUnits:
        return path->PathT2Units(t);
    case kNumDistances:
        break;
    }
    return kNoPath;
}

void gcValEntityPathDistance::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.AppendF(".Path%sTo%s", cGetEnum(m_Distance)->GetEntryName(m_Distance),
        cGetEnum(m_Destination)->GetEntryName(m_Destination));
}
