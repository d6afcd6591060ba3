#pragma once

// gcDesiredUIDialog: a reference to a dialog, the running event's initiator unless a designer
// chose another. Its rule is the plain one so far; the rule that also takes a widget as
// initiator and gives the widget's dialog comes with the interface references.

#include "gcKernel/script/ref/gcDesiredObjectT.h"
#include "gcKernel/ui/gcUIDialog.h"

using gcDesiredUIDialogHelper = gcDesiredObjectHelperT<gcUIDialog, gcDesiredObjectHelper::kInitiator>;

class gcDesiredUIDialog : public gcDesiredObjectT<gcDesiredUIDialog, gcDesiredUIDialogHelper, gcUIDialog> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredUIDialog", .friendlyName = "Desired UIDialog", .id = 365};
    static constexpr unsigned int kVersion = 1;
    static constexpr const char* kRuleName = "UIDialog";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredUIDialog;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredUIDialog, gcDesiredObject>;
