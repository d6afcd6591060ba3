/*
 * Emits the one explicit instantiation of the reflection base behind tRelationship.
 */
#include "ScriptDataTestSupport.h"

template class cReflected<tRelationship, gcObjectRelationship>;
