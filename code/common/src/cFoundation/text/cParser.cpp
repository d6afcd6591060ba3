#include "cFoundation/text/cParser.h"

#include "cFoundation/text/cString.h"

namespace {

// Appends to a bounded buffer: keeps at most size - 1 characters, drops the rest.
class cBoundedOut {
public:
    cBoundedOut(char* out, int size) : m_pOut(out), m_pLast(out + (size > 0 ? size - 1 : 0)) {}
    ~cBoundedOut()
    {
        if (m_pOut != nullptr) {
            *m_pOut = 0;
        }
    }
    void Put(char c)
    {
        if (m_pOut < m_pLast) {
            *m_pOut++ = c;
        }
    }

private:
    char* m_pOut;
    char* m_pLast; // where the terminator goes at the latest
};

} // namespace

cParser::cParser(const char* text, bool ignoreCase)
    : m_bIgnoreCase(ignoreCase), m_pStart(text != nullptr ? text : ""), m_pCurrent(m_pStart)
{
}

char cParser::CharAfter(int i) const
{
    const char* p = m_pCurrent;
    for (; i > 0 && *p != 0; --i) {
        ++p;
    }
    return *p;
}

char cParser::operator++()
{
    if (*m_pCurrent != 0) {
        ++m_pCurrent;
    }
    return *m_pCurrent;
}

char cParser::Fold(char c) const
{
    return m_bIgnoreCase && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool cParser::MatchesAt(const char* p, const char* pattern) const
{
    for (; *pattern != 0; ++p, ++pattern) {
        if (*p == 0 || Fold(*p) != Fold(*pattern)) {
            return false;
        }
    }
    return true;
}

bool cParser::Next(const char* pattern, const char* skipSet, bool exact)
{
    Skip(skipSet);
    if (pattern == nullptr) {
        return false;
    }
    if (exact) {
        if (!MatchesAt(m_pCurrent, pattern)) {
            return false;
        }
        m_pCurrent += cStrLength(pattern);
        return true;
    }
    if (*pattern == 0) {
        return true;
    }
    // Every position is tried as the pattern's start, so an end marker after a run of its
    // own first character ("--->", "]]]>") is still found.
    for (const char* p = m_pCurrent; *p != 0; ++p) {
        if (MatchesAt(p, pattern)) {
            m_pCurrent = p + cStrLength(pattern);
            return true;
        }
    }
    return false;
}

char cParser::NextAny(const char* set, const char* skipSet)
{
    Skip(skipSet);
    for (const char* p = m_pCurrent; *p != 0; ++p) {
        if (IsAny(*p, set)) {
            m_pCurrent = p + 1;
            return *p;
        }
    }
    return 0;
}

bool cParser::Value(char* out, int size, const char* pattern, const char* skipSet)
{
    Skip(skipSet);
    cBoundedOut value(out, size);
    const char* const stop = pattern != nullptr ? pattern : "";
    while (*m_pCurrent != 0) {
        if (MatchesAt(m_pCurrent, stop)) {
            m_pCurrent += cStrLength(stop);
            return true;
        }
        value.Put(*m_pCurrent++);
    }
    return false;
}

char cParser::ValueAny(char* out, int size, const char* stopSet, const char* skipSet)
{
    Skip(skipSet);
    cBoundedOut value(out, size);
    while (*m_pCurrent != 0 && !IsAny(*m_pCurrent, stopSet)) {
        value.Put(*m_pCurrent++);
    }
    return *m_pCurrent;
}
