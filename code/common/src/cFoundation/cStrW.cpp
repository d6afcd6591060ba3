/*
 * Does for char16_t text what cStr does for char: formatting, appending, comparing and cutting
 * within kSize units, through the same overloaded text functions. Every size here counts char16_t
 * units, not bytes.
 */
#include "cFoundation/cStrW.h"

#include "cFoundation/cString.h"

#include <cassert>
#include <cstdarg>

cStrW::cStrW(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    cStrVFormat(m_text, kSize, format, args);
    va_end(args);
}

void cStrW::Set(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    cStrVFormat(m_text, kSize, format, args);
    va_end(args);
}

char16_t* cStrW::Append(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    cStrVAppend(m_text, kSize, format, args);
    va_end(args);
    // Points into this object, so the result must not be used after it is gone.
    return m_text;
}

int cStrW::GetLength() const
{
    return cStrLength(m_text);
}

void cStrW::ToLower()
{
    cStrToLower(m_text);
}

void cStrW::Truncate(int n)
{
    // n counts units from 0 to kSize - 1. Cutting "abcd" at 2 leaves "ab"; cutting it at 10 leaves
    // it whole, as the terminator at 4 comes first.
    assert(n >= 0 && n < kSize && "cStrW: truncation outside the buffer");
    m_text[n] = 0;
}

bool cStrW::operator==(const cStrW& other) const
{
    return cStrCompare(m_text, other.m_text, false) == 0;
}

bool cStrW::operator==(const char16_t* text) const
{
    return cStrCompare(m_text, text, false) == 0;
}

bool cStrW::operator<(const cStrW& other) const
{
    return cStrCompare(m_text, other.m_text, false) < 0;
}

bool cStrW::operator<(const char16_t* text) const
{
    return cStrCompare(m_text, text, false) < 0;
}
