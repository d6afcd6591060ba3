#include "cFoundation/io/cReadBlock.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/io/cFile.h"
#include "cFoundation/object/cGUID.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/io/cWriteBlock.h"

#include <algorithm>

namespace {

constexpr uint64_t kHeaderSize = 12; // start marker, end offset, version
constexpr uint64_t kEndMarkerSize = 4;

uint64_t RoundUpToWord(uint64_t offset)
{
    return (offset + 3) & ~uint64_t {3};
}

} // namespace

cReadBlock::cReadBlock(cFile& file, unsigned int /*acceptedVersion*/, bool /*flag*/)
    : m_file(file)
    , m_outerLimit(file.GetReadLimit())
{
    const uint64_t start = RoundUpToWord(m_file.GetCurrentPos());
    uint32_t header[3] = {}; // start marker (not checked), end offset, version
    if (start + kHeaderSize <= m_outerLimit) {
        m_file.SetCurrentPos(static_cast<unsigned int>(start));
        m_file.ReadElements(header, 3, sizeof(header[0]));
    }
    const uint64_t payloadStart = start + kHeaderSize;
    const uint64_t end = header[1];
    if (payloadStart <= end && end % 4 == 0 && end + kEndMarkerSize <= m_outerLimit) {
        m_endOffset = end;
        m_size = static_cast<unsigned int>(end - payloadStart);
        m_version = header[2];
        m_file.SetReadLimit(end);
        return;
    }
    cLogWarn_("cReadBlock: bad block at offset %llu of [%s].", static_cast<unsigned long long>(start),
        m_file.GetFilename());
    m_bad = true;
    m_endOffset = m_outerLimit;
    m_size = 0;
    m_version = kBadVersion;
    m_file.SetReadLimit(0);
}

cReadBlock::~cReadBlock()
{
    // Reads stop at the end offset, so a valid block's end marker is at or after the
    // position. A bad block's own end is unknown: it takes the rest of what encloses it.
    const uint64_t leave = m_bad ? m_outerLimit : RoundUpToWord(m_file.GetCurrentPos()) + kEndMarkerSize;
    m_file.SetCurrentPos(static_cast<unsigned int>(std::min(leave, m_outerLimit)));
    m_file.SetReadLimit(m_outerLimit);
}

unsigned int cReadBlock::GetBytesLeft() const
{
    const uint64_t position = m_file.GetCurrentPos();
    return m_bad || position >= m_endOffset ? 0 : static_cast<unsigned int>(m_endOffset - position);
}

void cReadBlock::Skip()
{
    m_file.SetCurrentPos(static_cast<unsigned int>(m_endOffset));
}

void cReadBlock::ReadElements(void* values, int count, int elementSize)
{
    if (count > 0) {
        m_file.ReadElements(values, static_cast<uint64_t>(count), elementSize);
    }
}

void cReadBlock::Read(char& value) { ReadElements(&value, 1, sizeof(value)); }
void cReadBlock::Read(unsigned char& value) { ReadElements(&value, 1, sizeof(value)); }
void cReadBlock::Read(short& value) { ReadElements(&value, 1, sizeof(value)); }
void cReadBlock::Read(unsigned short& value) { ReadElements(&value, 1, sizeof(value)); }
void cReadBlock::Read(char16_t& value) { ReadElements(&value, 1, sizeof(value)); }
void cReadBlock::Read(int& value) { ReadElements(&value, 1, sizeof(value)); }
void cReadBlock::Read(unsigned int& value) { ReadElements(&value, 1, sizeof(value)); }
void cReadBlock::Read(float& value) { ReadElements(&value, 1, sizeof(value)); }

void cReadBlock::Read(cGUID& guid)
{
    Read(guid.word0);
    Read(guid.word1);
}

void cReadBlock::Read(bool& value)
{
    unsigned char byte = 0;
    Read(byte);
    value = byte != 0;
}

void cReadBlock::Read(int count, char* values) { ReadElements(values, count, sizeof(*values)); }
void cReadBlock::Read(int count, unsigned char* values) { ReadElements(values, count, sizeof(*values)); }
void cReadBlock::Read(int count, short* values) { ReadElements(values, count, sizeof(*values)); }
void cReadBlock::Read(int count, unsigned short* values) { ReadElements(values, count, sizeof(*values)); }
void cReadBlock::Read(int count, char16_t* values) { ReadElements(values, count, sizeof(*values)); }
void cReadBlock::Read(int count, int* values) { ReadElements(values, count, sizeof(*values)); }
void cReadBlock::Read(int count, unsigned int* values) { ReadElements(values, count, sizeof(*values)); }
void cReadBlock::Read(int count, float* values) { ReadElements(values, count, sizeof(*values)); }

// Each byte goes through Read(bool&): a stored byte other than 0 or 1 must still give a
// valid bool.
void cReadBlock::Read(int count, bool* values)
{
    for (int i = 0; i < count; ++i) {
        Read(values[i]);
    }
}

void cReadBlock::ReadRaw(int size, void* data)
{
    ReadElements(data, size, 1);
}

void cReadBlock::SkipObjectData()
{
    cReadBlock data(m_file, 0, false);
    data.Skip();
}

bool cReadBlock::CreateBase(cMemPool* pool, cBase* owner, cBase*& object)
{
    unsigned int id = cWriteBlock::kNullTypeId;
    Read(id);
    if (id == cWriteBlock::kNullTypeId) {
        delete object;
        object = nullptr;
        return true;
    }
    const cType* const type = cType::GetTypeFromId(id);
    const bool creatable = type != nullptr && !type->IsAbstract();
    if (creatable && object != nullptr && object->GetType() == type) {
        return true;
    }
    delete object;
    object = creatable ? type->New(pool, owner) : nullptr;
    if (object != nullptr) {
        return true;
    }
    cLogWarn_("cReadBlock: embedded object of type id [%u] (%s) skipped in [%s].", id,
        type == nullptr ? "unknown" : creatable ? "not created" : "abstract", m_file.GetFilename());
    SkipObjectData();
    return false;
}

bool cReadBlock::ReadBase(cMemPool* pool, cBase* owner, cBase*& object)
{
    if (!CreateBase(pool, owner, object)) {
        return false;
    }
    return object == nullptr || object->Read(m_file, pool);
}

void cReadBlock::SkipBase()
{
    unsigned int id = cWriteBlock::kNullTypeId;
    Read(id);
    if (id != cWriteBlock::kNullTypeId) {
        SkipObjectData();
    }
}
