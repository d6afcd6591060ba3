/*
 * Gives the shared typed-reference template what it needs for table templates: a helper alias
 * fixing the target type and default rule, and a class adding only constants, with construction
 * inherited.
 */
#pragma once

// gcDesiredTableTemplate: a reference to a table template, the running event's initiator
// unless a designer chose another.

#include "gcKernel/script/data/gcTableTemplate.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

using gcDesiredTableTemplateHelper = gcDesiredObjectHelperT<gcTableTemplate, gcDesiredObjectHelper::kInitiator>;

// The class passes itself as first argument, so the base template can reach these constants at
// compile time.
class gcDesiredTableTemplate
    : public gcDesiredObjectT<gcDesiredTableTemplate, gcDesiredTableTemplateHelper, gcTableTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredTableTemplate", .friendlyName = "Desired TableTemplate",
        .id = 235};
    static constexpr unsigned int kVersion = 1;
    static constexpr const char* kRuleName = "TableTemplate";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredTableTemplate;

    using gcDesiredObjectT::gcDesiredObjectT;
};

// Stops implicit instantiation in including files; one source file must hold the matching explicit
// instantiation definition.
extern template class cReflected<gcDesiredTableTemplate, gcDesiredObject>;
