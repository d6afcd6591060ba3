#pragma once

// A flame template of the tests: the smallest whole one, since each container kind derives
// its own and none is built here.

#include "gcKernel/fire/gcFlameTemplate.h"

class tFlameTemplate : public gcFlameTemplate {
public:
    using gcFlameTemplate::gcFlameTemplate;

    static tFlameTemplate* New(cMemPool* pool) { return new (pool, __FILE__, __LINE__) tFlameTemplate(nullptr); }

protected:
    void AssignCopy(const cBase* source) override
    {
        gcFlameTemplate::operator=(static_cast<const gcFlameTemplate&>(*source));
    }
};
