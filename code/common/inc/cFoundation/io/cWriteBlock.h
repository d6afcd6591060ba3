#pragma once

// cWriteBlock: the scope of one versioned block being written into a created cFile.
// The block starts on a multiple of 4 with the marker 0xBBBBBBBB, the file offset of its
// end marker (filled in when it closes) and its version; then come the fields written
// through it and any nested blocks; it closes with zero bytes up to a multiple of 4 and
// the end marker 0xBEBEBEBE. Values wider than a byte are little-endian, byte-reversed
// when the file is (cFile::IsEndianSwapped). Nested blocks close innermost first.
// Used by the thread that owns the file.

#include <cstdint>

class cBase;
class cFile;
class cGUID;

class cWriteBlock {
public:
    static constexpr uint32_t kStartMarker = 0xBBBBBBBBu;
    static constexpr uint32_t kEndMarker = 0xBEBEBEBEu;
    static constexpr uint32_t kNullTypeId = 0xFFFFFFFFu; // an embedded null object

    cWriteBlock(cFile& file, unsigned int version);
    ~cWriteBlock() { End(); }
    cWriteBlock(const cWriteBlock&) = delete;
    cWriteBlock& operator=(const cWriteBlock&) = delete;

    // Closes the block; later calls do nothing.
    void End();

    cFile& GetFile() const { return m_file; }

    // One byte each; a bool as 0 or 1.
    void Write(char value);
    void Write(unsigned char value);
    void Write(bool value);
    // Two bytes.
    void Write(short value);
    void Write(unsigned short value);
    void Write(char16_t value);
    // Four bytes; a float as its IEEE-754 bit pattern.
    void Write(int value);
    void Write(unsigned int value);
    void Write(float value);
    // Its two words, first word first.
    void Write(const cGUID& guid);

    // count elements back to back in the widths above, no count in front; nothing for a
    // count below 1.
    void Write(int count, const char* values);
    void Write(int count, const unsigned char* values);
    void Write(int count, const bool* values);
    void Write(int count, const short* values);
    void Write(int count, const unsigned short* values);
    void Write(int count, const char16_t* values);
    void Write(int count, const int* values);
    void Write(int count, const unsigned int* values);
    void Write(int count, const float* values);

    // size bytes as they are, never reversed; nothing for a size below 1.
    void WriteRaw(int size, const void* data);

    // The embedded form of object, which may be null. An object whose class is not
    // registered is written as null (logged): no reader could tell what it is.
    void WriteBase(const cBase* object);

private:
    void WriteElements(const void* values, int count, int elementSize);
    void PadToWord();

    cFile& m_file;
    unsigned int m_endOffsetAt; // file offset of the end-offset word
    bool m_open = true;
};
