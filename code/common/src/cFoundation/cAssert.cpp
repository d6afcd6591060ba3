/*
 * Sends an assertion's text to the error log, null as empty.
 */
#include "cFoundation/cAssert.h"

#include "cFoundation/cLog.h"

void cAssertDisplayFatal(const char* text)
{
    cLogError_("%s", text != nullptr ? text : "");
}
