#pragma once

// gcValPointValue: the world heading, pitch or roll (degrees) or x, y or z of a placed point
// or of the running event's location. A point or location that does not resolve reads 0.
// Main thread.

#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/value/gcValue.h"

#include <cstdint>

class mOCS;

class gcValPointValue : public cReflected<gcValPointValue, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValPointValue", .friendlyName = "Point Value", .id = 520};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    // "Point Type": whose frame is read.
    enum gcPointType : int32_t {
        kPoint = 0,
        kEventLocation = 1,
        kNumPointTypes = 2,
    };
    // "Variable": what is read of the frame. (Its name hides the base class's inside this
    // class; the base is spelled ::gcValue here.)
    enum gcValue : int32_t {
        kHeading = 0,
        kPitch = 1,
        kRoll = 2,
        kX = 3,
        kY = 4,
        kZ = 5,
        kNumValues = 6,
    };

    explicit gcValPointValue(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // As Point( Door01 ).Heading or EventLocation.Z.
    void GetText(gcText& out) const override;

    void SetPointType(gcPointType type) { m_PointType = type; }
    void SetVariable(gcValue variable) { m_Variable = variable; }
    gcDesiredPoint& GetPoint() { return m_Point; }

    static const cFields& Fields();

private:
    // The point's or the event location's world frame; null when it does not resolve.
    const mOCS* FindFrame() const;

    gcPointType m_PointType = kPoint;
    gcValue m_Variable = kHeading;
    gcDesiredPoint m_Point {this};
};

const cEnum* cGetEnum(gcValPointValue::gcPointType);
const cEnum* cGetEnum(gcValPointValue::gcValue);

extern template class cReflected<gcValPointValue, gcValue>;
