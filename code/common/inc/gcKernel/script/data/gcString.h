#pragma once

// gcString: one wide-character text of a string table, with the sub-handle that names it in
// its table (a random odd tag above the slot it was made for; 0 until it has one). Owned by
// its table; read with it on the loader thread, then main thread only.

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"

class gcString : public cReflected<gcString, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcString", .friendlyName = "String", .id = 135};
    static constexpr unsigned int kVersion = 4;
    static constexpr unsigned int kOldestVersion = 3; // one byte a character
    static constexpr int kNameSize = 80; // characters GetName writes at most, terminator included

    explicit gcString(cBase* owner) : cReflected(owner) {}

    // The text; the empty text when there is none. Never null.
    const char16_t* Get() const { return m_Text.Get(); }
    // A null or empty text leaves no storage. The sub-handle stays.
    void Set(const char16_t* text) { m_Text.Set(text); }
    cSubHandleT<gcString> GetHandle() const { return m_SubHandle; }

    // out (kNameSize characters): the text narrowed, cut to fit.
    void GetName(char* out) const override;

    static const cFields& Fields();

private:
    friend class gcStringTable; // gives the sub-handles

    // The text as the block stores it: the number of characters with the terminator (0 for no
    // text), then the characters, 16 bits each; blocks before version 4 hold a byte each,
    // which widens to the characters 0 to 255. A stored text must end in its terminator.
    class gcChars {
    public:
        gcChars() = default;
        gcChars(const gcChars&) = default;
        gcChars& operator=(const gcChars&) = default;

        const char16_t* Get() const { return m_chars.GetSize() > 0 ? &m_chars[0] : u""; }
        void Set(const char16_t* text);

        void Write(cWriteBlock& block) const { m_chars.Write(block); }
        // False (logged, the text emptied) for a count the block cannot hold or a text
        // without its terminator.
        bool Read(cReadBlock& block);

    private:
        cArray<char16_t> m_chars; // the text and its terminator, or nothing
    };

    gcChars m_Text;
    cSubHandleT<gcString> m_SubHandle;
};

extern template class cReflected<gcString, cBase>;
