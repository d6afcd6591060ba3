/*
 * Instantiates the reflected base of gcProfileSubscriber, a class built on cListSubscriber.
 */
#include "gcKernel/settings/gcProfileSubscriber.h"

template class cReflected<gcProfileSubscriber, cListSubscriber>;
