#pragma once

// cParser: a forward character scanner over a zero-terminated text that it does not own.
// It moves over characters of sets, finds patterns and copies values into bounded
// buffers, and never moves past the terminator. Patterns compare exactly, or with 'A' to
// 'Z' folded to lower case when the parser ignores case. One thread at a time.

class cParser {
public:
    // text must stay alive and unchanged while the parser is used; null reads as "".
    cParser(const char* text, bool ignoreCase);

    // The character i places after the current one (i >= 0); 0 at or past the end.
    char operator[](int i) const { return i == 0 ? *m_pCurrent : CharAfter(i); }
    // Returns the current character and advances; 0 at the end, without moving.
    char operator++(int)
    {
        const char c = *m_pCurrent;
        m_pCurrent += c != 0 ? 1 : 0;
        return c;
    }
    // Advances and returns the new current character; 0 at the end.
    char operator++()
    {
        m_pCurrent += *m_pCurrent != 0 ? 1 : 0;
        return *m_pCurrent;
    }

    // c occurs in set; false for a null set, and the terminator never matches.
    static bool IsAny(char c, const char* set)
    {
        if (set == nullptr || c == 0) {
            return false;
        }
        for (; *set != 0; ++set) {
            if (*set == c) {
                return true;
            }
        }
        return false;
    }

    // Advances over the characters that occur in set (nothing for a null set).
    void Skip(const char* set)
    {
        while (IsAny(*m_pCurrent, set)) {
            ++m_pCurrent;
        }
    }
    // Skip(skipSet), then with exact: pattern must stand here (true: moves past it; false:
    // stays). Without exact: searches forward and moves past the first occurrence (stays
    // when there is none).
    bool Next(const char* pattern, const char* skipSet, bool exact);
    // Skip(skipSet), then moves past the first character ahead that occurs in set and
    // returns it; 0, without moving, when none follows.
    char NextAny(const char* set, const char* skipSet);
    // Skip(skipSet), then copies characters into out (size characters, at least 1) until
    // pattern stands at the position (moves past it: true) or the text ends (false). Keeps
    // at most size - 1 characters, reads and drops the rest, and always terminates out.
    bool Value(char* out, int size, const char* pattern, const char* skipSet);
    // Skip(skipSet), then copies characters until one of stopSet, which is not consumed
    // and is returned; 0 at the end. Bounded and terminated as Value.
    char ValueAny(char* out, int size, const char* stopSet, const char* skipSet);

    // The text from the current character on.
    const char* GetCurrent() const { return m_pCurrent; }

private:
    char CharAfter(int i) const;
    char Fold(char c) const { return m_bIgnoreCase && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
    // The pattern stands at p (compared as the parser compares).
    bool MatchesAt(const char* p, const char* pattern) const;
    // The first position from p on where pattern stands; null when none does.
    const char* Find(const char* p, const char* pattern) const;

    bool m_bIgnoreCase;
    const char* m_pStart;
    const char* m_pCurrent;
};
