/*
 * Enters an object in eVideo's registry on request and takes it out again on destruction.
 */
#include "eRuntime/render/device/eIVideoRegisterInit.h"

#include "eRuntime/render/device/eVideo.h"

eIVideoRegisterInit::~eIVideoRegisterInit()
{
    eVideo::UnregisterInit(this);
}

void eIVideoRegisterInit::Register()
{
    eVideo::RegisterInit(this);
}
