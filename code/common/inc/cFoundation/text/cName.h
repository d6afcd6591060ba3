#pragma once

// cName: the short name of every named object, held in place in 24 bytes: at most 19
// characters zero-filled to 20 bytes, the length and a 16-bit checksum of the text,
// so that most unequal names are told apart by length and checksum alone. A value
// type; one thread at a time per name.

#include <cstdint>

class cInStream;
class cReadBlock;
class cWriteBlock;

class cName {
public:
    static constexpr int kTextSize = 20; // bytes of text, the zero fill included
    static constexpr int kMaxLength = kTextSize - 1; // characters
    static constexpr unsigned int kStoredSize = 4 + kTextSize + 2 + 2; // bytes, see Write

    cName() = default;
    // The text is taken literally (no formatting), cut to kMaxLength characters.
    explicit cName(const char* text);

    // Formats by printf rules (at most 39 characters) and keeps the first kMaxLength.
    // A null format gives the empty name.
    void Set(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Set(const cName& other) { *this = other; }

    const char* Get() const { return m_text; }
    int GetLength() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }

    // Exact, case included. Two empty names are equal.
    bool operator==(const cName& other) const;
    // A null or empty text equals exactly the empty name.
    bool operator==(const char* text) const;

    // Folds 'A' to 'Z' to lower case.
    void ToLower();

    // Stored form, 28 bytes: the 32-bit count 20, the 20 text bytes, the 16-bit length
    // and the 16-bit checksum.
    void Write(cWriteBlock& block) const;
    // Ignores the stored count; the length is clamped to 0 to kMaxLength and the
    // checksum rebuilt from the text, so a damaged name still keeps the invariant.
    void Read(cReadBlock& block);
    // Names go to bit streams as plain text (their users write Get()); this reads such
    // a text, keeping what fits a name.
    void Read(cInStream& stream);

private:
    // The first kMaxLength characters of text, taken literally.
    void SetText(const char* text);
    // Zeroes the bytes after the text and rebuilds the checksum from it.
    void PadAndBuildCRC();

    char m_text[kTextSize] = {};
    int16_t m_length = 0; // 0 to kMaxLength
    uint16_t m_checksum = 0; // see PadAndBuildCRC
};

static_assert(sizeof(cName) == 24, "cName is stored as it is laid out");
