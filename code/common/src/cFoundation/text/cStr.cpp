/*
 * Offers printf-like calls that gather their arguments into a va_list, pass it to VFormat or
 * VAppend, and end it before returning.
 */
#include "cFoundation/text/cStr.h"

cStr::cStr(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VFormat(format, args);
    va_end(args);
}

void cStr::Set(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VFormat(format, args);
    va_end(args);
}

char* cStr::Append(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char* const text = VAppend(format, args);
    va_end(args);
    return text;
}
