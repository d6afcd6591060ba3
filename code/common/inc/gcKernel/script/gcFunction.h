#pragma once

// gcFunction: a script subroutine shared by a game or a map: one event, "OnCalled", that the
// call actions and message handlers run in a frame of their own with up to four numbers in
// <Param1> to <Param4>, its result becoming the call's value. A data object of its own file;
// owns its event. Its group gcFunctionGroup holds the functions of one owner. Main thread.

#include "gcKernel/script/gcEvent.h"

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cReflected.h"

#include "eRuntime/system/eResourceGroup.h"

// The property kind of a handle to a function.
inline constexpr cPropertyKind gcPropertyKind_Function = cPropertyKind(105);

class gcFunction : public cReflected<gcFunction, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFunction", .friendlyName = "Function", .id = 116,
        .dataDirectory = "Functions", .fileExtension = "fn", .flags = 5};
    static constexpr unsigned int kVersion = 1;

    explicit gcFunction(cBase* owner) : cReflected(owner) {}

    gcEvent& GetOnCalled() { return m_OnCalled; }
    const gcEvent& GetOnCalled() const { return m_OnCalled; }

    static const cFields& Fields();

private:
    gcEvent m_OnCalled {this}; // no name of its own
};

class gcFunctionGroup : public eResourceGroup<gcFunctionGroup, gcFunction, 117, "gcFunctionGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcFunction, cObject>;
extern template class cReflected<gcFunctionGroup, cGroup>;
