#pragma once

// gcValEntityPathDirection: the heading or pitch (degrees) from an entity to its lead or
// current position on the path it follows, steered over the navigation mesh toward its
// stored destination while it walks the mesh; or the heading, pitch or roll of the path
// there, as the entity runs it. 0 without a running map, controller, movement record or
// path. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcValue.h"

#include <cstdint>

class ePath;
class gcEntityControllerCommonState;

class gcValEntityPathDirection : public cReflected<gcValEntityPathDirection, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcValEntityPathDirection", .friendlyName = "Entity Path Direction", .id = 164};
    static constexpr unsigned int kVersion = 2; // written, and the only one read

    // "Axis": the angle read.
    enum gcAxis : int32_t {
        kHeadingTo = 0,
        kPitchTo = 1,
        kRollAt = 2,
        kHeadingAt = 3,
        kPitchAt = 4,
        kNumAxes = 5,
    };
    // "Destination": the position on the path.
    enum gcDestination : int32_t {
        kLeadPos = 0,
        kCurrentPos = 1,
        kNumDestinations = 2,
    };

    explicit gcValEntityPathDirection(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // As Player.PathHeadingToLeadPos.
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    void SetAxis(gcAxis axis) { m_Axis = axis; }
    void SetDestination(gcDestination destination) { m_Destination = destination; }
    void SetReserved(uint32_t reserved) { m_Reserved = reserved; }

    static const cFields& Fields();

private:
    // The heading or pitch of the way from the entity to the path at t.
    float AngleToPath(const gcEntity& entity, const gcEntityControllerCommonState& record, const ePath& path,
                      float t) const;
    // The heading, pitch or roll of the path at t, reversed while the entity runs it backward.
    float AngleOfPath(const gcEntityControllerCommonState& record, const ePath& path, float t) const;

    gcDesiredEntity m_Entity {this};
    gcAxis m_Axis = kHeadingTo;
    gcDestination m_Destination = kLeadPos;
    uint32_t m_Reserved = 0; // kept and stored; no effect
};

const cEnum* cGetEnum(gcValEntityPathDirection::gcAxis);
const cEnum* cGetEnum(gcValEntityPathDirection::gcDestination);

extern template class cReflected<gcValEntityPathDirection, gcValue>;
