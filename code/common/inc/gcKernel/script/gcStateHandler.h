#pragma once

// gcStateHandler: a handler inside a state (see gcStateHandlerBase), tried for the messages
// sent while its state runs. Owned by its state.

#include "gcKernel/script/gcStateHandlerBase.h"

class gcStateHandler : public cReflected<gcStateHandler, gcStateHandlerBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStateHandler", .friendlyName = "State Handler", .id = 209};
    static constexpr unsigned int kVersion = 1;

    explicit gcStateHandler(cBase* owner) : cReflected(owner) {}
};

extern template class cReflected<gcStateHandler, gcStateHandlerBase>;
