#include "gcKernel/script/ref/gcDesiredObject.h"

template class cReflected<gcDesiredObject, cBase>;
