#pragma once

// gcSimpleController: the primary controller that moves its entity straight from its
// animation's root motion and the desired headings, following paths and move requests,
// without physics: animated props and simple characters. Made by
// gcSimpleControllerTemplate, owned by its entity. Main thread only.

#include "gcKernel/entity/controller/gcEntityController.h"

class gcSimpleController : public cReflected<gcSimpleController, gcEntityController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcSimpleController", .friendlyName = "Simple Controller Template",
        .id = 244};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read
    // A frame this close (squared distance) to the model's position stays at it exactly.
    static constexpr float kStillDistanceSquared = 9.9999994e-11f;

    explicit gcSimpleController(cBase* owner) : cReflected(owner) {}

    // The next animation; without a parent, the frame of the base frame computation (eased
    // to the path's height when asked) is applied.
    void Move(cTimeValue step) override;
};

extern template class cReflected<gcSimpleController, gcEntityController>;
