#include "support/FuzzObjects.h"

template class cReflected<fDatum, cObject>;
template class cReflected<fDatumGroup, cGroup>;
template class cReflected<fFactory, cFactory>;
