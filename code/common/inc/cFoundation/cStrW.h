#pragma once

// cStrW: a wide text (16-bit units, char16_t) held in place in a buffer of 256
// characters (at most 255 and the terminator), never on the heap; text that does not
// fit is cut. A value type that copies all 256 characters; one thread at a time per
// string. Formats follow the wide rules of cString.h: %s takes a wide text.

class cStrW {
public:
    static constexpr int kSize = 256; // characters, the terminator included

    cStrW() = default;
    // Formats by printf rules; a null format gives the empty text.
    explicit cStrW(const char16_t* format, ...);

    // Replaces the text by the formatted one; a null format gives the empty text.
    void Set(const char16_t* format, ...);
    // Formats after the current text and returns the text; a null format changes nothing.
    char16_t* Append(const char16_t* format, ...);

    char16_t* Get() { return m_text; }
    const char16_t* Get() const { return m_text; }
    operator char16_t*() { return m_text; }
    operator const char16_t*() const { return m_text; }

    int GetLength() const;
    bool IsEmpty() const { return m_text[0] == 0; }
    void ToLower();
    // Ends the text at index n, 0 <= n < kSize.
    void Truncate(int n);

    // Exact comparison, case included (cStrCompare). The text forms keep a comparison
    // with a literal from comparing pointers.
    bool operator==(const cStrW& other) const;
    bool operator==(const char16_t* text) const;
    bool operator<(const cStrW& other) const;
    bool operator<(const char16_t* text) const;

private:
    char16_t m_text[kSize] = {};
};
