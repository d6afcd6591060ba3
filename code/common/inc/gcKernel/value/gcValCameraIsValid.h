#pragma once

// gcValCameraIsValid: whether a camera reference names a game camera at all: 1.0 or 0.0.

#include "gcKernel/camera/gcDesiredCamera.h"
#include "gcKernel/value/gcValue.h"

class gcValCameraIsValid : public cReflected<gcValCameraIsValid, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValCameraIsValid", .friendlyName = "Camera Is Valid", .id = 455};
    static constexpr unsigned int kVersion = 1;

    explicit gcValCameraIsValid(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The camera reference's text, then ".IsValid( )".
    void GetText(gcText& out) const override;

    gcDesiredCamera& GetCamera() { return m_Camera; }
    const gcDesiredCamera& GetCamera() const { return m_Camera; }

    static const cFields& Fields();

private:
    gcDesiredCamera m_Camera {this};
};

extern template class cReflected<gcValCameraIsValid, gcValue>;
