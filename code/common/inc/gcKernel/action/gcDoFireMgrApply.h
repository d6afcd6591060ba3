#pragma once

// gcDoFireMgrApply<T>: what the script statements that heat and water a sphere of the fire
// simulation share (gcDoFireMgrApplyHeat, gcDoFireMgrApplyWater): where the sphere's centre
// is found (an entity, a point or the event's location), the amount, the radius and the
// delay, their records and stored block. T gives its texts (kTexts), its verb (kVerb) and
// the fire manager's request (Apply). Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include <cstdint>

class mVec3;

// "Type": how a fire request's centre is found.
enum gcFireLocationType : int32_t {
    kFireLocationEntity = 0, // the entity's model frame
    kFireLocationPoint = 1, // the point's frame
    kFireLocationEvent = 2, // the running event's location
};

const cEnum* cGetEnum(gcFireLocationType);

// The property texts of one request kind.
struct gcFireApplyTexts {
    const char* amountName; // "Heat"
    const char* amount;
    const char* radius;
    const char* entity;
    const char* point;
    const char* delay;
};

template <class T>
class gcDoFireMgrApply : public cReflected<T, gcAction> {
public:
    static constexpr unsigned int kVersion = 2; // written
    static constexpr unsigned int kOldestVersion = 1; // read too: without "Delay"

    using gcLocationTypes = gcFireLocationType;

    explicit gcDoFireMgrApply(cBase* owner) : cReflected<T, gcAction>(owner) {}

    // 0 when the centre is not found (and nothing is asked); else the request, after
    // evaluating the delay, the radius and the amount in that order, and 1.
    float Evaluate() const override;
    // "FireMgr.ApplyHeat(<amount>, <radius>, <delay>)"; the location is not printed.
    void GetText(gcText& out) const override;

    gcLocationTypes GetLocationType() const { return m_LocationType; }
    void SetLocationType(gcLocationTypes type) { m_LocationType = type; }
    gcDesiredValue& GetAmount() { return m_Amount; }
    gcDesiredValue& GetRadius() { return m_Radius; }
    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredPoint& GetPoint() { return m_Point; }
    gcDesiredValue& GetDelay() { return m_Delay; }

    static const cFields& Fields();
    // A version-1 block, which stores no delay, reads with none.
    bool OnRead(unsigned int version)
    {
        if (version < 2) {
            m_Delay.Clear();
        }
        return true;
    }

private:
    bool ShowsEntity() const { return m_LocationType == kFireLocationEntity; }
    bool ShowsPoint() const { return m_LocationType == kFireLocationPoint; }
    // False when the location type's object, or the event's location, is not found.
    bool FindCentre(mVec3* centre) const;

    gcLocationTypes m_LocationType = kFireLocationEvent;
    gcDesiredValue m_Amount {this};
    gcDesiredValue m_Radius {this};
    gcDesiredEntity m_Entity {this};
    gcDesiredPoint m_Point {this};
    gcDesiredValue m_Delay {this}; // seconds
};
