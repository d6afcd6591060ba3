#pragma once

// gcDesiredUIDialog: a reference to a dialog, the running event's initiator unless a designer
// chose another; an initiating widget stands for its dialog (gcDesiredUIDialogHelper).
// Embedded in its owner; main thread.

#include "gcKernel/script/ref/gcDesiredObjectT.h"
#include "gcKernel/script/ref/gcDesiredUIDialogHelper.h"

class gcDesiredUIDialog : public gcDesiredObjectT<gcDesiredUIDialog, gcDesiredUIDialogHelper, gcUIDialog> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredUIDialog", .friendlyName = "Desired UIDialog", .id = 365};
    static constexpr unsigned int kVersion = 1;
    static constexpr const char* kRuleName = "UIDialog";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredUIDialog;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredUIDialog, gcDesiredObject>;
