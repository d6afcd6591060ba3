#pragma once

// gcTableTemplateGroup: the table templates of a factory, stored as the group's references
// alone.

#include "gcKernel/script/data/gcPlainGroup.h"
#include "gcKernel/script/data/gcTableTemplate.h"

class gcTableTemplateGroup : public gcPlainGroup<gcTableTemplateGroup, gcTableTemplate, 535, "gcTableTemplateGroup"> {
public:
    using gcPlainGroup::gcPlainGroup;
};

extern template class cReflected<gcTableTemplateGroup, cGroup>;
