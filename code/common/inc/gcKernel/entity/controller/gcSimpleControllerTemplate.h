#pragma once

// gcSimpleControllerTemplate: the controller template that makes simple controllers
// (gcSimpleController). Adds nothing to the base template but asks for trigger queries.
// Owned by its entity template. Main thread only.

#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"

class gcSimpleControllerTemplate : public cReflected<gcSimpleControllerTemplate, gcEntityControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcSimpleControllerTemplate",
        .friendlyName = "Simple Controller Template", .id = 243};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit gcSimpleControllerTemplate(cBase* owner);

    const cType* GetControllerType() const override;
    // "General", empty.
    static const cPropertyGroup* Properties();
};

extern template class cReflected<gcSimpleControllerTemplate, gcEntityControllerTemplate>;
