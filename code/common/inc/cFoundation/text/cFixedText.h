#pragma once

// cFixedText: the buffer of 256 characters that cStr (narrow) and cStrW (wide) hold
// their text in, with the operations both share. Text that does not fit is cut; the
// buffer is never on the heap and a copy copies all of it. One thread at a time.

#include "cFoundation/text/cString.h"

#include <cassert>
#include <cstdarg>

class cInStream;
class cOutStream;
class cReadBlock;
class cWriteBlock;

template <typename Char>
class cFixedText {
public:
    static constexpr int kSize = 256; // characters, the terminator included
    // Bytes of the stored form, as a cArray element.
    static constexpr unsigned int kStoredSize = kSize * sizeof(Char);

    Char* Get() { return m_text; }
    const Char* Get() const { return m_text; }
    operator Char*() { return m_text; }
    operator const Char*() const { return m_text; }

    int GetLength() const { return cStrLength(m_text); }
    bool IsEmpty() const { return m_text[0] == 0; }
    void ToLower() { cStrToLower(m_text); }
    // Ends the text at index n, 0 <= n < kSize.
    void Truncate(int n)
    {
        assert(n >= 0 && n < kSize && "cFixedText: truncation outside the buffer");
        m_text[n] = 0;
    }

    // Exact comparison, case included (cStrCompare). The text forms keep a comparison
    // with a literal from comparing pointers.
    bool operator==(const cFixedText& other) const { return cStrCompare(m_text, other.m_text, false) == 0; }
    bool operator==(const Char* text) const { return cStrCompare(m_text, text, false) == 0; }
    bool operator<(const cFixedText& other) const { return cStrCompare(m_text, other.m_text, false) < 0; }
    bool operator<(const Char* text) const { return cStrCompare(m_text, text, false) < 0; }

    // Stored form: the whole buffer, 256 characters of the character's width (256 bytes
    // narrow, 512 wide). Reading keeps the text terminated.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    // Streamed form: the stream's text form (a 16-bit length, then the characters);
    // reading keeps at most 255 characters.
    void Write(cOutStream& stream) const;
    void Read(cInStream& stream);

protected:
    cFixedText() = default;

    // The bodies of the derived classes' printf-style members: a null format gives
    // the empty text / changes nothing.
    void VFormat(const Char* format, va_list args) { cStrVFormat(m_text, kSize, format, args); }
    Char* VAppend(const Char* format, va_list args) { return cStrVAppend(m_text, kSize, format, args); }

    Char m_text[kSize] = {};
};

// Both widths are built once, in cFixedText.cpp.
extern template class cFixedText<char>;
extern template class cFixedText<char16_t>;
