#pragma once

// gcValEntityPathDistance: how far an entity is from a position on the path it follows (its
// lead, current or end position, or a given parameter), in space or on the ground plane, or
// where that position lies along the path (as a parameter or in world units). kNoPath
// without a running map, controller, movement record or path. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcValue.h"

#include <cstdint>

class gcValEntityPathDistance : public cReflected<gcValEntityPathDistance, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcValEntityPathDistance", .friendlyName = "Entity Path Distance", .id = 227};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    // "Distance": what is measured to the position.
    enum gcDistance : int32_t {
        kDistance = 0,
        kDistanceXY = 1,
        kDistanceAlongT = 2,
        kDistanceAlongUnits = 3,
        kNumDistances = 4,
    };
    // "Destination": the position on the path.
    enum gcDestination : int32_t {
        kLeadPos = 0,
        kCurrentPos = 1,
        kEndPos = 2,
        kPathTPos = 3,
        kNumDestinations = 4,
    };
    // The answer without a path to measure on, or for a Distance past the table.
    static constexpr float kNoPath = -1.0f;

    explicit gcValEntityPathDistance(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // As Player.PathDistanceXYToLeadPos.
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    void SetDistance(gcDistance distance) { m_Distance = distance; }
    void SetDestination(gcDestination destination) { m_Destination = destination; }
    gcDesiredValue& GetPathT() { return m_PathT; }
    void SetReserved(uint32_t reserved) { m_Reserved = reserved; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this};
    uint32_t m_Reserved = 0; // kept and stored; no effect
    gcDistance m_Distance = kDistance;
    gcDestination m_Destination = kLeadPos;
    gcDesiredValue m_PathT {this}; // a path parameter, for PathTPos
};

const cEnum* cGetEnum(gcValEntityPathDistance::gcDistance);
const cEnum* cGetEnum(gcValEntityPathDistance::gcDestination);

extern template class cReflected<gcValEntityPathDistance, gcValue>;
