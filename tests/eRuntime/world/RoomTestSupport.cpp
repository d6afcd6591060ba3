/*
 * Explicitly instantiates cReflected for three class pairs used by the tests.
 */
#include "world/RoomTestSupport.h"

template class cReflected<tRoomModel, eStaticGeom>;
template class cReflected<tRoomModelTemplate, eStaticGeomTemplate>;
template class cReflected<tLightGrid, cBase>;
