#pragma once

// cStr: a narrow text held in place in a buffer of 256 characters (at most 255 and the
// terminator), never on the heap; text that does not fit is cut. A value type that
// copies all 256 bytes; one thread at a time per string.

class cStr {
public:
    static constexpr int kSize = 256; // characters, the terminator included

    cStr() = default;
    // Formats by printf rules; a null format gives the empty text.
    explicit cStr(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Replaces the text by the formatted one; a null format gives the empty text.
    void Set(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Formats after the current text and returns the text; a null format changes nothing.
    char* Append(const char* format, ...) __attribute__((format(printf, 2, 3)));

    char* Get() { return m_text; }
    const char* Get() const { return m_text; }
    operator char*() { return m_text; }
    operator const char*() const { return m_text; }

    int GetLength() const;
    bool IsEmpty() const { return m_text[0] == '\0'; }
    void ToLower();
    // Ends the text at index n, 0 <= n < kSize.
    void Truncate(int n);

    // Exact comparison, case included (cStrCompare). The text forms keep a comparison
    // with a literal from comparing pointers.
    bool operator==(const cStr& other) const;
    bool operator==(const char* text) const;
    bool operator<(const cStr& other) const;
    bool operator<(const char* text) const;

private:
    char m_text[kSize] = {};
};
