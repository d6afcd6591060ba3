/*
 * Instantiates the reflection code that gcDesiredUIDialog shares with gcDesiredObject, once, here.
 */
#include "gcKernel/script/ref/gcDesiredUIDialog.h"

template class cReflected<gcDesiredUIDialog, gcDesiredObject>;
