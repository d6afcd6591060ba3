#include "gcKernel/script/ref/gcObjectRelationship.h"

template class cReflected<gcObjectRelationship, cBase>;
