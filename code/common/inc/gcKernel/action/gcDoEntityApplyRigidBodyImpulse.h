#pragma once

// gcDoEntityApplyRigidBodyImpulse: the script statement that pushes a physically simulated
// entity: an impulse or a force handed to the current physics controller of its model, at a
// point (the running event's location or a node of the model) along a heading and pitch with
// a magnitude, or as a linear vector and a rotation about an axis. Acts only on an active
// entity controlled on this machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/text/cName.h"

#include <cstdint>

class mVec3;

class gcDoEntityApplyRigidBodyImpulse : public cReflected<gcDoEntityApplyRigidBodyImpulse, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityApplyRigidBodyImpulse",
        .friendlyName = "Entity Apply Impulse", .id = 450};
    static constexpr unsigned int kVersion = 5; // written, and the newest read
    static constexpr unsigned int kOldestVersion = 4; // without the angular and linear values

    // "Type": every number but kApplyImpulse applies a force.
    enum gcApplyType : int32_t {
        kApplyImpulse = 0,
        kApplyForce = 1,
    };
    // "Location": every number but the two first pushes at the helper.
    enum gcApplyLocation : int32_t {
        kEventLocation = 0,
        kEntityHelper = 1,
        kLinearAngular = 2,
    };

    explicit gcDoEntityApplyRigidBodyImpulse(cBase* owner) : cReflected(owner) {}

    // 1 when something was handed to the physics controller. 0 when the entity does not
    // resolve, is remote or inactive, has no primary controller or its model no physics
    // controller, the event location is asked for and missing, or an operand is not finite
    // (a push of NaN would leave the body there for good).
    float Evaluate() const override;
    // "<entity>.Apply<Impulse|Force>At<EventLocation|Helper|LinearAngular>( <helper> )".
    void GetText(gcText& out) const override;

    gcApplyType GetApplyType() const { return m_Type; }
    void SetApplyType(gcApplyType type) { m_Type = type; }
    gcApplyLocation GetLocation() const { return m_Location; }
    void SetLocation(gcApplyLocation location) { m_Location = location; }
    const cName& GetHelper() const { return m_Helper; }
    void SetHelper(const cName& helper) { m_Helper = helper; }
    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredValue& GetImpulseHeading() { return m_ImpulseHeading; }
    gcDesiredValue& GetImpulsePitch() { return m_ImpulsePitch; }
    gcDesiredValue& GetImpulseForce() { return m_ImpulseForce; }
    gcDesiredValue& GetAngularAxisHeading() { return m_AngularAxisHeading; }
    gcDesiredValue& GetAngularAxisPitch() { return m_AngularAxisPitch; }
    gcDesiredValue& GetAngularAmount() { return m_AngularAmount; }
    gcDesiredValue& GetLinearX() { return m_LinearX; }
    gcDesiredValue& GetLinearY() { return m_LinearY; }
    gcDesiredValue& GetLinearZ() { return m_LinearZ; }

    static const cFields& Fields();

    // The unit direction of heading and pitch in degrees: heading 0 along +Y, a positive
    // pitch upward.
    static mVec3 Direction(float heading, float pitch);

private:
    bool ShowsPush() const { return m_Location != kLinearAngular; }
    bool ShowsLinearAngular() const { return m_Location == kLinearAngular; }
    bool ShowsHelper() const { return m_Location == kEntityHelper; }

    gcApplyType m_Type = kApplyImpulse;
    gcApplyLocation m_Location = kEntityHelper;
    cName m_Helper; // a node of the entity's model
    gcDesiredEntity m_Entity {this, gcDesiredEntityHelper::kNone};
    gcDesiredValue m_ImpulseHeading {this}; // degrees
    gcDesiredValue m_ImpulsePitch {this}; // degrees
    gcDesiredValue m_ImpulseForce {this};
    gcDesiredValue m_AngularAxisHeading {this}; // degrees
    gcDesiredValue m_AngularAxisPitch {this}; // degrees
    gcDesiredValue m_AngularAmount {this};
    gcDesiredValue m_LinearX {this};
    gcDesiredValue m_LinearY {this};
    gcDesiredValue m_LinearZ {this};
};

// The tables "Type" and "Location".
const cEnum* cGetEnum(gcDoEntityApplyRigidBodyImpulse::gcApplyType);
const cEnum* cGetEnum(gcDoEntityApplyRigidBodyImpulse::gcApplyLocation);

extern template class cReflected<gcDoEntityApplyRigidBodyImpulse, gcAction>;
