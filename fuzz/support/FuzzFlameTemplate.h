#pragma once

// What the fire-data target and its seed writer share: the smallest whole flame template,
// so that the base's stored block can be written and read before any kind's template exists.

#include "gcKernel/fire/gcFlameTemplate.h"

namespace fuzz {

class PlainFlameTemplate : public gcFlameTemplate {
public:
    using gcFlameTemplate::gcFlameTemplate;

    static PlainFlameTemplate* New(cMemPool* pool)
    {
        return new (pool, __FILE__, __LINE__) PlainFlameTemplate(nullptr);
    }

protected:
    void AssignCopy(const cBase* source) override
    {
        if (source->IsA(gcFlameTemplate::Type())) {
            gcFlameTemplate::operator=(static_cast<const gcFlameTemplate&>(*source));
        }
    }
};

} // namespace fuzz
