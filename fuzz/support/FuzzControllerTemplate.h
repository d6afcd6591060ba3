#pragma once

// What the controller-template target and its seed writer share: a controller template that
// makes no controller, the smallest whole one, so that the base's stored block can be written
// and read before any concrete controller template exists.

#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"

namespace fuzz {

class PlainControllerTemplate : public gcEntityControllerTemplate {
public:
    using gcEntityControllerTemplate::gcEntityControllerTemplate;

    static PlainControllerTemplate* New(cMemPool* pool)
    {
        return new (pool, __FILE__, __LINE__) PlainControllerTemplate(nullptr);
    }

    const cType* GetControllerType() const override { return nullptr; }
};

} // namespace fuzz
