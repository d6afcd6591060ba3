#include "support/FuzzMaterials.h"

template class cReflected<fGeomMtl, eGeomMtl>;
