#pragma once

// gcStringTableGroup: the string tables of a factory, stored as the group's references alone,
// without a block of the group's own around them.

#include "gcKernel/script/data/gcStringTable.h"

#include "eRuntime/system/eResourceGroup.h"

class gcStringTableGroup : public eResourceGroup<gcStringTableGroup, gcStringTable, 136, "gcStringTableGroup"> {
public:
    static constexpr unsigned int kVersion = cGroup::kVersion; // the first block, the references'

    using eResourceGroup::eResourceGroup;

    void Write(cFile& file) const override { cGroup::Write(file); }
    bool Read(cFile& file, cMemPool* pool) override { return cGroup::Read(file, pool); }
};

extern template class cReflected<gcStringTableGroup, cGroup>;
