#pragma once

// gcPlainGroup<G, T, id, name>: what the groups of script data stored as the group's
// references alone, without a block of the group's own around them, share (string tables,
// table templates); otherwise an engine resource group (eResourceGroup).

#include "eRuntime/system/eResourceGroup.h"

template <class G, class T, unsigned int kId, eClassName kName>
class gcPlainGroup : public eResourceGroup<G, T, kId, kName> {
public:
    static constexpr unsigned int kVersion = cGroup::kVersion; // the first block, the references'

    using eResourceGroup<G, T, kId, kName>::eResourceGroup;

    void Write(cFile& file) const override { cGroup::Write(file); }
    bool Read(cFile& file, cMemPool* pool) override { return cGroup::Read(file, pool); }
};
