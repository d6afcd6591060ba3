#pragma once

// gcValEntityPrimaryController: the index of the entity's current or previous primary
// controller; -1.0 for none, for an entity that does not resolve and for a Controller the
// table lacks. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcValue.h"

#include <cstdint>

class gcValEntityPrimaryController : public cReflected<gcValEntityPrimaryController, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityPrimaryController",
        .friendlyName = "Entity Primary Controller", .id = 457};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    // "Controller": which of the two indices is read.
    enum eController : int32_t {
        kCurrent = 0,
        kPrevious = 1,
        kNumControllers = 2,
    };
    static constexpr float kNone = -1.0f;

    explicit gcValEntityPrimaryController(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The entity's text, "." and the Controller's name, then "PrimaryController".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    void SetController(eController controller) { m_Controller = controller; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "Entity"
    eController m_Controller = kCurrent; // "Controller"
};

const cEnum* cGetEnum(gcValEntityPrimaryController::eController);

extern template class cReflected<gcValEntityPrimaryController, gcValue>;
