/*
 * The char16_t twin of the printf-like wrappers: each call opens a va_list, passes it to VFormat
 * or VAppend, and ends it before returning.
 */
#include "cFoundation/text/cStrW.h"

cStrW::cStrW(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    VFormat(format, args);
    va_end(args);
}

void cStrW::Set(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    VFormat(format, args);
    va_end(args);
}

char16_t* cStrW::Append(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    char16_t* const text = VAppend(format, args);
    va_end(args);
    return text;
}
