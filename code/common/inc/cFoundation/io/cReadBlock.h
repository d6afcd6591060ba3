#pragma once

// cReadBlock: the scope of one versioned block being read from a cFile opened for
// reading (the layout is cWriteBlock's). The reader looks at GetVersion(): for a version
// it does not accept it calls Skip() and returns false; otherwise it reads the fields in
// the order they were written. Leaving the block steps over its end marker.
//
// Every read stays inside the block: a read that runs past the block's end gets zero for
// what is missing and leaves the position at the end. A block whose frame does not fit
// the enclosing block (or the file) is bad: it reports kBadVersion and size 0, reads
// nothing, and leaving it moves to the end of the enclosing block, so no reader goes
// outside the data. Blocks nest as scopes; used by the thread that owns the file.

#include "cFoundation/io/cFile.h"
#include "cFoundation/system/cGUID.h"

#include <cstdint>
#include <cstring>

class cBase;
class cMemPool;
class cType;

class cReadBlock {
public:
    // The version of a bad block; no class writes it.
    static constexpr unsigned int kBadVersion = 0xFFFFFFFFu;

    // Opens the block at the file's position. acceptedVersion and flag are for the
    // caller: the block checks neither.
    cReadBlock(cFile& file, unsigned int acceptedVersion, bool flag);
    ~cReadBlock();
    cReadBlock(const cReadBlock&) = delete;
    cReadBlock& operator=(const cReadBlock&) = delete;

    cFile& GetFile() const { return m_file; }
    unsigned int GetVersion() const { return m_version; }
    // Bytes between the version word and the end marker.
    unsigned int GetSize() const { return m_size; }
    // Bytes between the read position and the end marker (0 for a bad block): the most a
    // reader can still take, so counts read from the block can be checked against it.
    unsigned int GetBytesLeft() const;

    // Moves to the block's end, so that leaving the block lands after it.
    void Skip();

    // One byte each; a bool is true when its byte is not 0.
    void Read(char& value);
    void Read(unsigned char& value);
    void Read(bool& value);
    // Two bytes.
    void Read(short& value);
    void Read(unsigned short& value);
    void Read(char16_t& value);
    // Four bytes.
    void Read(int& value);
    void Read(unsigned int& value);
    void Read(float& value);
    void Read(cGUID& guid);

    // count elements in the widths above; nothing for a count below 1.
    void Read(int count, char* values);
    void Read(int count, unsigned char* values);
    void Read(int count, bool* values);
    void Read(int count, short* values);
    void Read(int count, unsigned short* values);
    void Read(int count, char16_t* values);
    void Read(int count, int* values);
    void Read(int count, unsigned int* values);
    void Read(int count, float* values);

    // size bytes as they are; nothing for a size below 1.
    void ReadRaw(int size, void* data);

    // A signed 32-bit count of what follows, each taking at least elementSize bytes: true,
    // with it in *outCount, when it lies in 0 to maxCount and the rest of the block can
    // hold that many; else false, logged for className as a count of what, with *outCount 0.
    bool ReadCount(unsigned int elementSize, int maxCount, const char* className, const char* what, int* outCount);

    // Embedded objects (cWriteBlock::WriteBase). CreateBase reads the type id and makes
    // object hold an object of that type without reading its data: none for the null id;
    // the object already held when it has that type; else a new one (pool, owner) in
    // place of the held one, which is deleted. A type that is unknown or has no factory
    // leaves null: its data, one block, is skipped, the held object deleted, and the
    // result is false (logged). False also when the pool refuses the new object. With
    // required, a stored type not derived from it is treated as unknown: the holder of a
    // typed pointer never gets an object of another class.
    bool CreateBase(cMemPool* pool, cBase* owner, cBase*& object, const cType* required = nullptr);
    // CreateBase, then the object's own Read; false when either fails. The null id gives
    // null and true.
    bool ReadBase(cMemPool* pool, cBase* owner, cBase*& object, const cType* required = nullptr);
    // Steps over an embedded object of any type.
    void SkipBase();

private:
    static constexpr uint64_t kHeaderSize = 12; // start marker, end offset, version
    static constexpr uint64_t kEndMarkerSize = 4;

    static uint64_t RoundUpToWord(uint64_t offset) { return (offset + 3) & ~uint64_t {3}; }

    template <typename T>
    void ReadValues(T* values, int count);
    // The frame at start does not fit: the block reads nothing and takes the rest of what
    // encloses it.
    void SetBad(uint64_t start);
    // Steps over one block: the data of an embedded object.
    void SkipObjectData();

    cFile& m_file;
    uint64_t m_endOffset; // file offset of the end marker; the enclosing end for a bad block
    unsigned int m_size; // bytes of payload
    unsigned int m_version;
    uint64_t m_outerLimit; // the read limit of what encloses the block, restored on leaving
    bool m_bad = false;
};

// The fields and the frame are read in line, straight from the file's bytes; only a bad
// frame and the embedded objects leave it.
inline cReadBlock::cReadBlock(cFile& file, unsigned int /*acceptedVersion*/, bool /*flag*/)
    : m_file(file)
    , m_outerLimit(file.GetReadLimit())
{
    const uint64_t start = RoundUpToWord(m_file.GetCurrentPos());
    // The start marker, the end offset and the version; the marker is not checked.
    if (const uint8_t* const header = m_file.TakeAt(start, kHeaderSize)) {
        uint32_t end = 0;
        std::memcpy(&end, header + 4, sizeof(end));
        if (start + kHeaderSize <= end && end % 4 == 0 && end + kEndMarkerSize <= m_outerLimit) {
            m_endOffset = end;
            m_size = static_cast<unsigned int>(end - (start + kHeaderSize));
            std::memcpy(&m_version, header + 8, sizeof(m_version));
            m_file.SetReadLimit(end);
            return;
        }
    }
    SetBad(start);
}

inline cReadBlock::~cReadBlock()
{
    // Reads stop at the end offset, so a valid block's end marker is at or after the
    // position. A bad block's own end is unknown: it takes the rest of what encloses it.
    const uint64_t leave = m_bad ? m_outerLimit : RoundUpToWord(m_file.GetCurrentPos()) + kEndMarkerSize;
    m_file.SetCurrentPos(static_cast<unsigned int>(leave < m_outerLimit ? leave : m_outerLimit));
    m_file.SetReadLimit(m_outerLimit);
}

inline void cReadBlock::Skip()
{
    m_file.SetCurrentPos(static_cast<unsigned int>(m_endOffset));
}

template <typename T>
inline void cReadBlock::ReadValues(T* values, int count)
{
    if (count > 0) {
        m_file.ReadBytes(values, static_cast<uint64_t>(count) * sizeof(T));
    }
}

inline void cReadBlock::Read(char& value) { m_file.ReadBytes(&value, sizeof(value)); }
inline void cReadBlock::Read(unsigned char& value) { m_file.ReadBytes(&value, sizeof(value)); }
inline void cReadBlock::Read(short& value) { m_file.ReadBytes(&value, sizeof(value)); }
inline void cReadBlock::Read(unsigned short& value) { m_file.ReadBytes(&value, sizeof(value)); }
inline void cReadBlock::Read(char16_t& value) { m_file.ReadBytes(&value, sizeof(value)); }
inline void cReadBlock::Read(int& value) { m_file.ReadBytes(&value, sizeof(value)); }
inline void cReadBlock::Read(unsigned int& value) { m_file.ReadBytes(&value, sizeof(value)); }
inline void cReadBlock::Read(float& value) { m_file.ReadBytes(&value, sizeof(value)); }

inline void cReadBlock::Read(bool& value)
{
    unsigned char byte = 0;
    Read(byte);
    value = byte != 0;
}

inline void cReadBlock::Read(cGUID& guid)
{
    Read(guid.word0);
    Read(guid.word1);
}

inline void cReadBlock::Read(int count, char* values) { ReadValues(values, count); }
inline void cReadBlock::Read(int count, unsigned char* values) { ReadValues(values, count); }
inline void cReadBlock::Read(int count, short* values) { ReadValues(values, count); }
inline void cReadBlock::Read(int count, unsigned short* values) { ReadValues(values, count); }
inline void cReadBlock::Read(int count, char16_t* values) { ReadValues(values, count); }
inline void cReadBlock::Read(int count, int* values) { ReadValues(values, count); }
inline void cReadBlock::Read(int count, unsigned int* values) { ReadValues(values, count); }
inline void cReadBlock::Read(int count, float* values) { ReadValues(values, count); }

// Each byte goes through Read(bool&): a stored byte other than 0 or 1 must still give a
// valid bool.
inline void cReadBlock::Read(int count, bool* values)
{
    for (int i = 0; i < count; ++i) {
        Read(values[i]);
    }
}

inline void cReadBlock::ReadRaw(int size, void* data)
{
    ReadValues(static_cast<unsigned char*>(data), size);
}
