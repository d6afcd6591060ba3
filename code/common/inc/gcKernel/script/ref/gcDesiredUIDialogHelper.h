#pragma once

// gcDesiredUIDialogHelper: the rule of a dialog reference. It finds what every typed rule
// finds, checked to be a dialog, except that its initiator may also be a widget, which then
// stands for its dialog: an interface's events are mostly started by a widget (a button
// pressed, a list changed). A "Spawnable" dialog is given as it is, not its open copy. Plain
// values, stored as every typed rule; main thread.

#include "gcKernel/script/ref/gcDesiredObjectHelper.h"
#include "gcKernel/ui/gcUIDialog.h"

class gcDesiredUIDialogHelper : public gcDesiredObjectHelperT<gcUIDialog, gcDesiredObjectHelper::kInitiator> {
public:
    using gcDesiredObjectHelperT::gcDesiredObjectHelperT;

    // The initiator's dialog (the initiator itself, or the widget's dialog) while an event
    // with parameters runs; for every other rule its object when that is a dialog. Null
    // otherwise. The flag changes nothing.
    gcUIDialog* Get(bool report) const;

    // object when it is a dialog, the dialog of object when it is a widget; null otherwise.
    static gcUIDialog* DialogOf(cBase* object);
};
