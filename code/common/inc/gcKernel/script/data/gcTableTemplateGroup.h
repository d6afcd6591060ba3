#pragma once

// gcTableTemplateGroup: the table templates of a factory, stored as the group's references
// alone, without a block of the group's own around them.

#include "gcKernel/script/data/gcTableTemplate.h"

#include "eRuntime/system/eResourceGroup.h"

class gcTableTemplateGroup : public eResourceGroup<gcTableTemplateGroup, gcTableTemplate, 535, "gcTableTemplateGroup"> {
public:
    static constexpr unsigned int kVersion = cGroup::kVersion; // the first block, the references'

    using eResourceGroup::eResourceGroup;

    void Write(cFile& file) const override { cGroup::Write(file); }
    bool Read(cFile& file, cMemPool* pool) override { return cGroup::Read(file, pool); }
};

extern template class cReflected<gcTableTemplateGroup, cGroup>;
