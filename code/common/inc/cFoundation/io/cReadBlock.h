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

#include <cstdint>

class cBase;
class cFile;
class cGUID;
class cMemPool;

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

    // Embedded objects (cWriteBlock::WriteBase). CreateBase reads the type id and makes
    // object hold an object of that type without reading its data: none for the null id;
    // the object already held when it has that type; else a new one (pool, owner) in
    // place of the held one, which is deleted. A type that is unknown or has no factory
    // leaves null: its data, one block, is skipped, the held object deleted, and the
    // result is false (logged). False also when the pool refuses the new object.
    bool CreateBase(cMemPool* pool, cBase* owner, cBase*& object);
    // CreateBase, then the object's own Read; false when either fails. The null id gives
    // null and true.
    bool ReadBase(cMemPool* pool, cBase* owner, cBase*& object);
    // Steps over an embedded object of any type.
    void SkipBase();

private:
    void ReadElements(void* values, int count, int elementSize);
    // Steps over one block: the data of an embedded object.
    void SkipObjectData();

    cFile& m_file;
    uint64_t m_endOffset; // file offset of the end marker; the enclosing end for a bad block
    unsigned int m_size; // bytes of payload
    unsigned int m_version;
    uint64_t m_outerLimit; // the read limit of what encloses the block, restored on leaving
    bool m_bad = false;
};
