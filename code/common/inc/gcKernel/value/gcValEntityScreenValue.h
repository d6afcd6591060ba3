#pragma once

// gcValEntityScreenValue: an entity's node as a game camera sees it: its screen x or y (from
// the centre of the view), its apparent width or height in pixels, the entity's radius, or
// the whole projected position in the running event's Temp1 to Temp3 with whether it is on
// screen; optionally led as a target of a projectile fired from the camera. An entity or
// camera that does not resolve reads kNoAnswer, as does a size seen from no distance. Main
// thread (XYZPos writes the event's temporaries).

#include "gcKernel/camera/gcDesiredCamera.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/text/cName.h"

#include <cstdint>

class mVec3;

class gcValEntityScreenValue : public cReflected<gcValEntityScreenValue, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcValEntityScreenValue", .friendlyName = "Entity Screen Value", .id = 364};
    static constexpr unsigned int kVersion = 4; // written, and the only one read

    // "Value": what is read of the projected point.
    enum eValue : int32_t {
        kXPos = 0,
        kYPos = 1,
        kWidth = 2,
        kHeight = 3,
        kXYZPos = 4,
        kRadius = 5,
        kNumValues = 6,
    };
    // "Adjustment": UseGravityScale leads exactly as LeadTarget does.
    enum gcAdjustment : int32_t {
        kNoAdjustment = 0,
        kLeadTarget = 1,
        kUseGravityScale = 2,
        kNumAdjustments = 3,
    };
    // The answer when the entity or the camera does not resolve, or the size has none.
    static constexpr float kNoAnswer = -1.0f;

    explicit gcValEntityScreenValue(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // As Player.ScreenXPos.
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredCamera& GetCamera() { return m_Camera; }
    void SetHelperNode(const cName& node) { m_HelperNode = node; }
    void SetValue(eValue value) { m_Value = value; }
    void SetAdjustment(gcAdjustment adjustment) { m_Adjustment = adjustment; }
    gcDesiredValue& GetShotSpeed() { return m_ShotSpeed; }
    gcDesiredValue& GetShotGravityScale() { return m_ShotGravityScale; }
    gcDesiredValue& GetWorldZOffset() { return m_WorldZOffset; }

    static const cFields& Fields();

private:
    // The world point projected: the helper node, raised by the offset or led from the camera.
    mVec3 AimPoint(const gcEntity& entity, const gcCamera& camera) const;
    // The point's apparent size across the viewport's width or height, in pixels.
    float ApparentSize(const gcEntity& entity, const gcCamera& camera, const mVec3& point) const;
    // Temp1 to Temp3 of the running event; true when the point is on screen.
    bool WriteScreenPosition(const gcCamera& camera, const mVec3& point) const;

    gcDesiredEntity m_Entity {this};
    cName m_HelperNode;
    gcDesiredCamera m_Camera {this};
    eValue m_Value = kXPos;
    gcAdjustment m_Adjustment = kNoAdjustment;
    gcDesiredValue m_ShotSpeed {this}; // world units per second
    gcDesiredValue m_ShotGravityScale {this}; // kept and stored; the lead does not use it
    gcDesiredValue m_WorldZOffset {this}; // world units
};

const cEnum* cGetEnum(gcValEntityScreenValue::eValue);
const cEnum* cGetEnum(gcValEntityScreenValue::gcAdjustment);

extern template class cReflected<gcValEntityScreenValue, gcValue>;
