/*
 * Keeps an array of pointers to objects it owns: replacing, removing or shrinking deletes them,
 * and copying the array clones each one. Slots may be null, and growth fills new ones with null.
 * Growth can fail, so methods check the resulting size before relying on it. Clones and objects
 * read from a block are placed in a pool chosen by PoolFor and given the array's owner.
 */
#include "cFoundation/container/cBaseArray.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/io/cFile.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <algorithm>

namespace {

constexpr unsigned int kMinStoredElementSize = 4; // bytes: the type id of an embedded object

} // namespace

cBaseArray::cBaseArray(const cBaseArray& other) : m_pOwner(other.m_pOwner)
{
    *this = other;
}

cBaseArray& cBaseArray::operator=(const cBaseArray& other)
{
    // Without this test RemoveAll would delete the very elements about to be copied.
    if (this == &other) {
        return *this;
    }
    RemoveAll();
    const int count = other.GetSize();
    m_elements.SetSize(count, nullptr);
    // Bounded by the size actually reached, so a failed growth does not write past the storage.
    for (int i = 0; i < GetSize(); ++i) {
        const cBase* const source = other.Get(i);
        m_elements[i] = source != nullptr ? source->Copy(PoolFor(source), m_pOwner) : nullptr;
    }
    return *this;
}

void cBaseArray::Set(int index, cBase* object)
{
    cBase*& slot = m_elements[index];
    // Storing the object already held must do nothing; otherwise it would be deleted and its dead
    // pointer stored again.
    if (slot == object) {
        return;
    }
    delete slot;
    slot = object;
    if (object != nullptr) {
        object->SetOwner(m_pOwner);
    }
}

void cBaseArray::Add(cBase* object)
{
    const int count = GetSize();
    SetSize(count + 1);
    // If the array could not grow, the object is neither stored nor deleted and stays with the
    // caller.
    if (GetSize() == count + 1) {
        Set(count, object);
    }
}

void cBaseArray::InsertAt(int index, cBase* object)
{
    const int count = GetSize();
    m_elements.SetSize(count + 1, nullptr);
    if (GetSize() != count + 1) {
        return;
    }
    // Out-of-range positions are accepted: a negative index inserts at the front, one past the end
    // appends.
    const int at = std::clamp(index, 0, count);
    // Moves from the back so no pointer is overwritten before it is copied: with 3 elements and at
    // = 1, slot 2 goes to 3, then 1 to 2.
    for (int i = count; i > at; --i) {
        m_elements[i] = m_elements[i - 1];
    }
    m_elements[at] = object;
}

void cBaseArray::RemoveAt(int index)
{
    const int count = GetSize();
    if (index < 0 || index >= count) {
        cLogError_("cBaseArray: no element [%i] to remove; the array holds [%i].", index, count);
        return;
    }
    delete m_elements[index];
    m_elements.RemoveAt(index);
}

void cBaseArray::RemoveAll()
{
    for (int i = 0; i < GetSize(); ++i) {
        delete m_elements[i];
    }
    m_elements.Clear();
}

cBase* cBaseArray::Take(int index)
{
    // Ownership passes to the caller. The slot stays behind as null, so the size and the other
    // indices do not change.
    cBase* const object = m_elements[index];
    m_elements[index] = nullptr;
    return object;
}

void cBaseArray::SetSize(int n)
{
    n = std::max(n, 0);
    const int count = GetSize();
    if (n == count) {
        return;
    }
    if (n < count) {
        for (int i = n; i < count; ++i) {
            delete m_elements[i];
            m_elements[i] = nullptr;
        }
    }
    m_elements.SetSize(n, nullptr);
}

int cBaseArray::Find(const cBase* object) const
{
    // Null slots are not searchable: a null argument gives -1 even when the array holds nulls.
    if (object == nullptr) {
        return -1;
    }
    for (int i = 0; i < GetSize(); ++i) {
        if (m_elements[i] == object) {
            return i;
        }
    }
    return -1;
}

void cBaseArray::Reset(cMemPool* pool)
{
    for (int i = 0; i < GetSize(); ++i) {
        if (m_elements[i] != nullptr) {
            m_elements[i]->Reset(pool, true);
        }
    }
}

void cBaseArray::Write(cWriteBlock& block) const
{
    const int count = GetSize();
    block.Write(count);
    for (int i = 0; i < count; ++i) {
        block.WriteBase(m_elements[i]);
    }
}

bool cBaseArray::Read(cReadBlock& block, const cType* required)
{
    unsigned int count = 0;
    block.Read(count);
    const unsigned int bytesLeft = block.GetBytesLeft();
    // Checked before allocating, so a damaged count cannot demand huge storage: 40 bytes left
    // allow at most 10 elements.
    if (count > bytesLeft / kMinStoredElementSize) {
        cLogError_("cBaseArray: count [%u] does not fit the [%u] bytes left in its block of [%s].", count, bytesLeft,
                   block.GetFile().GetFilename());
        RemoveAll();
        return false;
    }
    SetSize(static_cast<int>(count));
    if (GetSize() != static_cast<int>(count)) {
        return false;
    }
    cMemPool* const pool = PoolFor(nullptr);
    bool allRead = true;
    for (int i = 0; i < GetSize(); ++i) {
        // ReadBase stands left of && so that it runs for every slot; a failed element does not
        // keep the later ones from being read.
        allRead = block.ReadBase(pool, m_pOwner, m_elements[i], required) && allRead;
    }
    return allRead;
}

cMemPool* cBaseArray::PoolFor(const cBase* source) const
{
    // The array's own pool wins; the source's pool serves only an array outside any pool. Read
    // passes no source and may get null.
    if (cMemPool* const own = cMemPool::GetPoolFromPtr(this)) {
        return own;
    }
    return source != nullptr ? cMemPool::GetPoolFromPtr(source) : nullptr;
}
