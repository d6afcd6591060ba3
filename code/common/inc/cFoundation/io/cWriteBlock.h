#pragma once

// cWriteBlock: the scope of one versioned block being written into a created cFile.
// The block starts on a multiple of 4 with the marker 0xBBBBBBBB, the file offset of its
// end marker (filled in when it closes) and its version; then come the fields written
// through it and any nested blocks; it closes with zero bytes up to a multiple of 4 and
// the end marker 0xBEBEBEBE. Values wider than a byte are little-endian, byte-reversed
// when the file is (cFile::IsEndianSwapped). Nested blocks close innermost first.
// Used by the thread that owns the file.

#include "cFoundation/io/cFile.h"
#include "cFoundation/system/cGUID.h"

#include <cstdint>

class cBase;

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
    void PadToWord();

    cFile& m_file;
    unsigned int m_endOffsetAt; // file offset of the end-offset word
    bool m_open = true;
};

// The fields and the frame are written in line, straight into the file's buffer; only the
// embedded objects leave it.
inline cWriteBlock::cWriteBlock(cFile& file, unsigned int version)
    : m_file(file)
{
    PadToWord();
    m_endOffsetAt = m_file.GetCurrentPos() + 4;
    const uint32_t header[3] = {kStartMarker, 0, version}; // the end offset is known at End
    m_file.WriteValues(header, 3);
}

inline void cWriteBlock::End()
{
    if (!m_open) {
        return;
    }
    m_open = false;
    PadToWord();
    m_file.PatchWord(m_endOffsetAt, m_file.GetCurrentPos());
    Write(static_cast<unsigned int>(kEndMarker));
}

inline void cWriteBlock::PadToWord()
{
    static constexpr unsigned char kZeros[4] = {};
    const unsigned int misalignment = m_file.GetCurrentPos() % 4;
    if (misalignment != 0) {
        m_file.WriteBytes(kZeros, 4 - misalignment);
    }
}

inline void cWriteBlock::Write(char value) { m_file.WriteValue(value); }
inline void cWriteBlock::Write(unsigned char value) { m_file.WriteValue(value); }
inline void cWriteBlock::Write(bool value) { Write(static_cast<unsigned char>(value ? 1 : 0)); }
inline void cWriteBlock::Write(short value) { m_file.WriteValue(value); }
inline void cWriteBlock::Write(unsigned short value) { m_file.WriteValue(value); }
inline void cWriteBlock::Write(char16_t value) { m_file.WriteValue(value); }
inline void cWriteBlock::Write(int value) { m_file.WriteValue(value); }
inline void cWriteBlock::Write(unsigned int value) { m_file.WriteValue(value); }
inline void cWriteBlock::Write(float value) { m_file.WriteValue(value); }

inline void cWriteBlock::Write(const cGUID& guid)
{
    Write(guid.word0);
    Write(guid.word1);
}

inline void cWriteBlock::Write(int count, const char* values) { m_file.WriteValues(values, count); }
inline void cWriteBlock::Write(int count, const unsigned char* values) { m_file.WriteValues(values, count); }
inline void cWriteBlock::Write(int count, const bool* values) { m_file.WriteValues(values, count); }
inline void cWriteBlock::Write(int count, const short* values) { m_file.WriteValues(values, count); }
inline void cWriteBlock::Write(int count, const unsigned short* values) { m_file.WriteValues(values, count); }
inline void cWriteBlock::Write(int count, const char16_t* values) { m_file.WriteValues(values, count); }
inline void cWriteBlock::Write(int count, const int* values) { m_file.WriteValues(values, count); }
inline void cWriteBlock::Write(int count, const unsigned int* values) { m_file.WriteValues(values, count); }
inline void cWriteBlock::Write(int count, const float* values) { m_file.WriteValues(values, count); }

inline void cWriteBlock::WriteRaw(int size, const void* data)
{
    m_file.WriteValues(static_cast<const unsigned char*>(data), size);
}
