/*
 * Instantiates the cReflected base template of gcSaveGameSubscriber over cListSubscriber.
 */
#include "gcKernel/settings/gcSaveGameSubscriber.h"

template class cReflected<gcSaveGameSubscriber, cListSubscriber>;
