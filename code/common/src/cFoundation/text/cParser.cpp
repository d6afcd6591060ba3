/*
 * Reads a terminated text from front to back through one cursor, m_pCurrent. The reading methods
 * first pass over their skip set, then look for a pattern or a character of a set, and move the
 * cursor on when they find it. The text is not copied, so it must outlive the parser.
 */
#include "cFoundation/text/cParser.h"

#include "cFoundation/text/cString.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies [begin, end) into out (size characters): at most size - 1 of them, terminated.
void CopyBounded(char* out, int size, const char* begin, const char* end)
{
    if (out == nullptr) {
        return;
    }
    // One place is kept for the terminator: "abcdef" into size 4 gives "abc".
    const size_t length = size > 1 ? std::min(size_t(end - begin), size_t(size - 1)) : 0;
    std::memcpy(out, begin, length);
    out[length] = 0;
}

} // namespace

cParser::cParser(const char* text, bool ignoreCase)
    : m_bIgnoreCase(ignoreCase), m_pStart(text != nullptr ? text : ""), m_pCurrent(m_pStart)
{
}

char cParser::CharAfter(int i) const
{
    const char* p = m_pCurrent;
    // Stops at the terminator, so an i beyond the end gives 0.
    for (; i > 0 && *p != 0; --i) {
        ++p;
    }
    return *p;
}

bool cParser::MatchesAt(const char* p, const char* pattern) const
{
    if (!m_bIgnoreCase) {
        for (; *pattern != 0; ++p, ++pattern) {
            if (*p != *pattern) { // the terminator of p differs from every pattern character
                return false;
            }
        }
        return true;
    }
    for (; *pattern != 0; ++p, ++pattern) {
        if (*p == 0 || Fold(*p) != Fold(*pattern)) {
            return false;
        }
    }
    return true;
}

// Every position is tried as the pattern's start, so an end marker after a run of its own
// first character ("--->", "]]]>") is still found.
const char* cParser::Find(const char* p, const char* pattern) const
{
    // An empty pattern is left to strstr, which finds it at p even when p is at its end.
    if (!m_bIgnoreCase || *pattern == 0) {
        return std::strstr(p, pattern);
    }
    const char first = Fold(*pattern);
    for (; *p != 0; ++p) {
        if (Fold(*p) == first && MatchesAt(p, pattern)) {
            return p;
        }
    }
    return nullptr;
}

bool cParser::Next(const char* pattern, const char* skipSet, bool exact)
{
    // The skip stays in force when the match fails; with a null pattern the skip is all that
    // happens.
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
    const char* const found = Find(m_pCurrent, pattern);
    if (found == nullptr) {
        return false;
    }
    m_pCurrent = found + cStrLength(pattern);
    return true;
}

char cParser::NextAny(const char* set, const char* skipSet)
{
    Skip(skipSet);
    const char* const found = set != nullptr ? std::strpbrk(m_pCurrent, set) : nullptr;
    if (found == nullptr) {
        return 0;
    }
    m_pCurrent = found + 1;
    return *found;
}

bool cParser::Value(char* out, int size, const char* pattern, const char* skipSet)
{
    Skip(skipSet);
    const char* const stop = pattern != nullptr ? pattern : "";
    // An empty pattern stands at every character but not at the end.
    const char* const found = *m_pCurrent != 0 ? Find(m_pCurrent, stop) : nullptr;
    // Without a match the rest of the text is the value: out is filled although the result is
    // false. "red,blue" with "," gives "red" and leaves the cursor on 'b'.
    const char* const end = found != nullptr ? found : m_pCurrent + cStrLength(m_pCurrent);
    CopyBounded(out, size, m_pCurrent, end);
    m_pCurrent = found != nullptr ? found + cStrLength(stop) : end;
    return found != nullptr;
}

char cParser::ValueAny(char* out, int size, const char* stopSet, const char* skipSet)
{
    Skip(skipSet);
    const char* const end = m_pCurrent + std::strcspn(m_pCurrent, stopSet != nullptr ? stopSet : "");
    CopyBounded(out, size, m_pCurrent, end);
    // The cursor stays on the stop character, where Value moves past its pattern; the result is 0
    // at the end of the text.
    m_pCurrent = end;
    return *m_pCurrent;
}
