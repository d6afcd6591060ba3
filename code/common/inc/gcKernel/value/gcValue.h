#pragma once

// gcValue: the abstract base of the script values, the expressions evaluated for a number
// (truth is 1 and 0; any non-zero result, NaN included, counts as true). Values are the
// operands and conditions of actions and of other values; they have no next link. Every
// value type carries the type flag kTypeFlag_Value, which the editor's menus select by.

#include "gcKernel/script/gcExpression.h"

class gcValue : public cReflected<gcValue, gcExpression> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcValue", .friendlyName = "Value", .id = 108, .flags = kTypeFlag_Value, .isAbstract = true};
    static constexpr unsigned int kVersion = 1;

    explicit gcValue(cBase* owner) : cReflected(owner) {}

    // True for a value used as a condition: anything but 0.0 (NaN too).
    static bool IsTrue(float value) { return value != 0.0f; }
    // A truth as a value gives it: 1.0 or 0.0.
    static float Truth(bool holds) { return holds ? 1.0f : 0.0f; }
};

extern template class cReflected<gcValue, gcExpression>;
