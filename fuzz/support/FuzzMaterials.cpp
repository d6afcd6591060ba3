/*
 * Emits once the reflection bases that the header declares extern.
 */
#include "support/FuzzMaterials.h"

template class cReflected<fGeomMtl, eGeomMtl>;
template class cReflected<fTextureFilter, eTextureFilter>;
