#pragma once

// gcFireContHuman: the heat sensor of a character. It never burns: it has no nodes and no
// flames. It gathers the heat that fires and explosions bring to the character, split into
// eight directions about the character's frame and smoothed over the last 15 updates, less
// the template's insulation; water from one direction cools that direction. A passive
// sensor takes what burning nodes emit at it through the overlap finder, an active one asks
// its overlapping neighbours at every update instead. Made for its entity by a
// gcFireContHumanTemplate and owned by it; allocates nothing after construction. Main
// thread; registration changes run under the fire manager's lock.

#include "gcKernel/fire/gcFireCont.h"

#include <cstdint>

class gcFireContHumanTemplate;

class gcFireContHuman : public cReflected<gcFireContHuman, gcFireCont> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContHuman", .friendlyName = "Human Fire Controller",
        .id = 639};
    static constexpr unsigned int kVersion = 1; // of its empty block, the only one read
    static constexpr int kSlotCount = 15; // the updates the heat is smoothed over
    static constexpr int kDirectionCount = 8;
    // Active sensors take this share of the template's insulation off each delivery.
    static constexpr float kActiveInsulationDivisor = 30.0f;

    // The directions about the owner's frame, 45 degrees each, centred on their axes: front
    // along the frame's second axis, right along its first.
    enum EDirection : int32_t {
        kFront = 0,
        kFrontLeft = 1,
        kLeft = 2,
        kBackLeft = 3,
        kBack = 4,
        kBackRight = 5,
        kRight = 6,
        kFrontRight = 7,
    };

    // Joins the human manager and the overlap finder.
    explicit gcFireContHuman(cBase* owner);
    // Leaves the manager and the overlap finder.
    ~gcFireContHuman() override;
    gcFireContHuman(const gcFireContHuman&) = delete;
    // The base fields, the ring, the slot and the sensor settings; it keeps its own
    // registration.
    gcFireContHuman& operator=(const gcFireContHuman& source);

    // An empty ring (the slot stays), the sensor settings from the template, the box about
    // the container's place, moved in the overlap finder. The base's reset is not run.
    void Reset(cMemPool* pool, bool full) override;

    // Heat within DetectionRadius + radius of the owner, weakened with the squared distance
    // and less the insulation, lands in the direction of centre: queried heat in the next
    // slot only, emitted heat a fifteenth in every slot. An active sensor ignores emitted
    // heat.
    void ApplyHeat(float amount, const mVec3& centre, float radius, bool queried) override;
    void EmitHeatTo(gcFireCont* /*target*/, float /*seconds*/) override {}
    // A fifteenth of amount off centre's direction in every slot, never below 0; nothing when
    // the template ignores water.
    void ApplyWater(float amount, const mVec3& centre, float radius) override;
    // The base's box, and while the kind's drawing is on, the sensor's sphere in green.
    void DrawDebug(const eCamera& camera) const override;
    // Clears the slot readers see and moves on to the next; an active sensor then asks its
    // neighbours for period seconds of heat.
    void Update(float period, float scaledPeriod) override;
    // The box: the container's place ± DetectionRadius on each axis.
    void OnEntityMoved() override;

    // The direction of offset (a point less the owner's place) in the owner model's frame;
    // 0 (front) for the owner's place itself and for an offset without a direction (NaN).
    EDirection GetHeatDirIndex(const mVec3& offset) const;
    // The sum of the eight directions of the slot readers see.
    float GetReceivedHeat() const;
    // One direction of that slot; 0 outside 0 to 7.
    float GetReceivedHeatDir(int direction) const;
    // Of any slot, for the tests and the debug view.
    float GetSlotHeat(int slot, int direction) const { return m_fReceivedHeat[slot][direction]; }
    int GetCurSlot() const { return m_nCurSlot; }
    float GetDetectionRadius() const { return m_fDetectionRadius; }
    // Taken by the box at the owner's next move.
    void SetDetectionRadius(float radius) { m_fDetectionRadius = radius; }
    bool IsActiveDetection() const { return m_bActiveDetection; }
    void SetActiveDetection(bool active) { m_bActiveDetection = active; }
    // Null without a template or with one of another kind.
    const gcFireContHumanTemplate* GetHumanTemplate() const;

private:
    static int NextSlot(int slot) { return slot + 1 < kSlotCount ? slot + 1 : 0; }
    // The owner model's world frame; the container's own without an owner.
    const mOCS& GetOwnerFrame() const;
    // The template's insulation, a thirtieth of it while active; 0 without a template.
    float GetInsulation() const;

    float m_fReceivedHeat[kSlotCount][kDirectionCount] = {}; // heat units
    int32_t m_nCurSlot = 0; // the slot readers see
    float m_fDetectionRadius = 0.0f; // metres beyond a heat sphere's radius
    bool m_bActiveDetection = false;
};

extern template class cReflected<gcFireContHuman, gcFireCont>;
