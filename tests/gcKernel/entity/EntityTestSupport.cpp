/*
 * Instantiates once the reflection bases that the header declares extern.
 */
#include "EntityTestSupport.h"

template class cReflected<tTestController, gcEntityController>;
template class cReflected<tTestControllerTemplate, gcEntityControllerTemplate>;
