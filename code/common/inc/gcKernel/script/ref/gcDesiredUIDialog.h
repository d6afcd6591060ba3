#pragma once

// gcDesiredUIDialog: a reference to a dialog, the running event's initiator unless a designer
// chose another. gcUIDialog is not built yet: the reference knows its type record only
// (gcTargetRecord), finds nothing until the class exists, and then takes the class in place of
// gcUIDialogRecord. Its rule is the plain one so far; the rule that also takes a widget as
// initiator and gives the widget's dialog comes with the interface references.

#include "gcKernel/script/ref/gcDesiredObjectT.h"

struct gcUIDialogRecord : gcTargetRecord<gcUIDialogRecord> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcUIDialog", .friendlyName = "Dialog",
        .id = 129, .dataDirectory = "Dialogs", .fileExtension = "dlg", .flags = 5};
};

using gcDesiredUIDialogHelper = gcDesiredObjectHelperT<gcUIDialogRecord, gcDesiredObjectHelper::kInitiator>;

class gcDesiredUIDialog : public gcDesiredObjectT<gcDesiredUIDialog, gcDesiredUIDialogHelper, gcUIDialogRecord> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredUIDialog", .friendlyName = "Desired UIDialog", .id = 365};
    static constexpr unsigned int kVersion = 1;
    static constexpr const char* kRuleName = "UIDialog";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredUIDialog;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredUIDialog, gcDesiredObject>;
