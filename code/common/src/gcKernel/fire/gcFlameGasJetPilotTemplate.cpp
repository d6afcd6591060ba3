/*
 * Instantiates the reflection base that makes gcFlameGasJetPilotTemplate a gcFlameTemplate.
 */
#include "gcKernel/fire/gcFlameGasJetPilotTemplate.h"

template class cReflected<gcFlameGasJetPilotTemplate, gcFlameTemplate>;
