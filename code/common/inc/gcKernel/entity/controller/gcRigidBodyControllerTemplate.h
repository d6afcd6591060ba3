#pragma once

// gcRigidBodyControllerTemplate: the controller template that makes rigid-body controllers
// (gcRigidBodyController). Adds nothing to the base template but asks for trigger queries.
// Owned by its entity template. Main thread only.

#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"

class gcRigidBodyControllerTemplate : public cReflected<gcRigidBodyControllerTemplate, gcEntityControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcRigidBodyControllerTemplate",
        .friendlyName = "Rigid Body Controller Template", .id = 322};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit gcRigidBodyControllerTemplate(cBase* owner);

    const cType* GetControllerType() const override;
    // "General", empty.
    static const cPropertyGroup* Properties();
};

extern template class cReflected<gcRigidBodyControllerTemplate, gcEntityControllerTemplate>;
