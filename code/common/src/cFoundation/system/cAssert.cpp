/*
 * Logs an assertion's text as an error; it does not itself end the program.
 */
#include "cFoundation/system/cAssert.h"

#include "cFoundation/system/cLog.h"

void cAssertDisplayFatal(const char* text)
{
    cLogError_("%s", text != nullptr ? text : "");
}
