/*
 * Guards reads inside a size-limited block of a file and rebuilds the objects embedded in it. An
 * object is stored as a type id followed by a block of its own, so one that cannot be made is
 * skipped without knowing its class. A bad block reports no bytes left, and ReadCount then refuses
 * counts that need any.
 */
#include "cFoundation/io/cReadBlock.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/io/cFile.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/io/cWriteBlock.h"

void cReadBlock::SetBad(uint64_t start)
{
    cLogWarn_("cReadBlock: bad block at offset %llu of [%s].", static_cast<unsigned long long>(start),
        m_file.GetFilename());
    m_bad = true;
    m_endOffset = m_outerLimit;
    m_size = 0;
    m_version = kBadVersion;
    m_file.SetReadLimit(0);
}

unsigned int cReadBlock::GetBytesLeft() const
{
    const uint64_t position = m_file.GetCurrentPos();
    // A position past the end gives 0 instead of a wrapped difference.
    return m_bad || position >= m_endOffset ? 0 : static_cast<unsigned int>(m_endOffset - position);
}

bool cReadBlock::ReadCount(unsigned int elementSize, int maxCount, const char* className, const char* what,
                           int* outCount)
{
    int count = 0;
    Read(count);
    const unsigned int bytesLeft = GetBytesLeft();
    // The sign is tested before the cast, and the product is taken in 64 bits: 0x40000000 elements
    // of 4 bytes would wrap to 0 in 32.
    const bool fits = count >= 0 && count <= maxCount && uint64_t(count) * elementSize <= bytesLeft;
    if (!fits) {
        cLogError_("%s: a count of [%i] %s does not fit (at most [%i]; [%u] bytes left in [%s]).", className, count,
                   what, maxCount, bytesLeft, m_file.GetFilename());
    }
    *outCount = fits ? count : 0;
    return fits;
}

void cReadBlock::SkipObjectData()
{
    cReadBlock data(m_file, 0, false);
    data.Skip();
}

// On true with an object, the file stands at its data, which the caller must read next; true with
// null means none was stored. On false the object is null and its data skipped.
bool cReadBlock::CreateBase(cMemPool* pool, cBase* owner, cBase*& object, const cType* required)
{
    unsigned int id = cWriteBlock::kNullTypeId;
    Read(id);
    if (id == cWriteBlock::kNullTypeId) {
        delete object;
        object = nullptr;
        return true;
    }
    const cType* const type = cType::GetTypeFromId(id);
    const bool wanted = type != nullptr && (required == nullptr || type->IsDerivedFrom(required));
    const bool creatable = wanted && !type->IsAbstract();
    if (creatable && object != nullptr && object->GetType() == type) {
        return true;
    }
    delete object;
    object = creatable ? type->New(pool, owner) : nullptr;
    if (object != nullptr) {
        return true;
    }
    cLogWarn_("cReadBlock: embedded object of type id [%u] (%s) skipped in [%s].", id,
        type == nullptr ? "unknown" : !wanted ? "of another class" : creatable ? "not created" : "abstract",
        m_file.GetFilename());
    SkipObjectData();
    return false;
}

bool cReadBlock::ReadBase(cMemPool* pool, cBase* owner, cBase*& object, const cType* required)
{
    if (!CreateBase(pool, owner, object, required)) {
        return false;
    }
    return object == nullptr || object->Read(m_file, pool);
}

void cReadBlock::SkipBase()
{
    unsigned int id = cWriteBlock::kNullTypeId;
    Read(id);
    // The null id has no data block behind it.
    if (id != cWriteBlock::kNullTypeId) {
        SkipObjectData();
    }
}
