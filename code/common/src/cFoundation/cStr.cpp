/*
 * Formats, extends, compares and cuts text in a buffer of kSize characters, passing m_text and its
 * size to the shared text functions. The comparisons all pass the same flag, so equality and
 * ordering follow one rule.
 */
#include "cFoundation/cStr.h"

#include "cFoundation/cString.h"

#include <cassert>
#include <cstdarg>

cStr::cStr(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    cStrVFormat(m_text, kSize, format, args);
    va_end(args);
}

void cStr::Set(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    cStrVFormat(m_text, kSize, format, args);
    va_end(args);
}

char* cStr::Append(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    cStrVAppend(m_text, kSize, format, args);
    va_end(args);
    // The object's own buffer, not a copy: later changes show through it.
    return m_text;
}

int cStr::GetLength() const
{
    return cStrLength(m_text);
}

void cStr::ToLower()
{
    cStrToLower(m_text);
}

void cStr::Truncate(int n)
{
    // The last valid n is kSize - 1, the final slot. An n beyond the current length changes
    // nothing visible, since the earlier terminator still ends the text.
    assert(n >= 0 && n < kSize && "cStr: truncation outside the buffer");
    m_text[n] = '\0';
}

bool cStr::operator==(const cStr& other) const
{
    return cStrCompare(m_text, other.m_text, false) == 0;
}

bool cStr::operator==(const char* text) const
{
    return cStrCompare(m_text, text, false) == 0;
}

bool cStr::operator<(const cStr& other) const
{
    return cStrCompare(m_text, other.m_text, false) < 0;
}

bool cStr::operator<(const char* text) const
{
    return cStrCompare(m_text, text, false) < 0;
}
