#pragma once

// cArray<T>: a growable array of values, one pointer wide, whose storage lies in the memory
// pool that holds the array object itself (on the system heap for an array outside every
// pool). The 32-bit word just before the first element is the header word: the count in
// bits 0-29 and, in bits 30-31, the 4-byte words of padding between the start of the block
// and the header word. There is no spare capacity: every change of size replaces the
// storage, so pointers to elements die with it. One thread at a time.

#include "cFoundation/io/cFile.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

// The storage of every cArray instance, written once. The layout follows the element
// alignment A:
//   A <= 4:      block = header word, elements; allocated at alignment A.
//   A = 8 or 16: n × size + A bytes at alignment 4; the elements start at the first
//                A-aligned address past the block's first word, the header word just
//                before them, and bits 30-31 count the padding words before the header.
//   A > 16:      n × size + A bytes at alignment A; the elements start A bytes into the
//                block. Two bits cannot count that padding, so they stay 0 and the block
//                start follows from A alone.
class cArrayStorage {
public:
    static constexpr uint32_t kCountMask = 0x3FFFFFFFu;
    static constexpr int kPadShift = 30;
    static constexpr int kMaxCount = int(kCountMask); // elements

    // The elements of a fresh block for `count` (1..kMaxCount) elements of `elementSize`
    // bytes, header word set, elements not constructed. The block comes from the pool whose
    // memory holds `owner`, or from the system heap when no pool does. Null, logged, when
    // the count or the block's size does not fit, or when there is no room.
    static void* Allocate(const void* owner, int count, size_t elementSize, size_t alignment);
    // Gives the block of `data` (made by Allocate with the same alignment) back to the pool
    // that holds it, or to the system heap. Nothing for null.
    static void Release(void* data, size_t alignment);

    static int GetCount(const void* data) { return data != nullptr ? int(HeaderOf(data) & kCountMask) : 0; }
    static uint32_t HeaderOf(const void* data) { return static_cast<const uint32_t*>(data)[-1]; }
};

// Element types that store themselves in blocks (cName, cTimeValue, nested arrays and the
// like); the others go through cReadBlock's and cWriteBlock's own overloads.
template <class T>
concept cHasBlockForm = requires(T& value, const T& constant, cReadBlock& in, cWriteBlock& out) {
    value.Read(in);
    constant.Write(out);
};

template <class T>
class cArray {
public:
    static constexpr int kMaxSize = cArrayStorage::kMaxCount; // elements
    // Bytes an empty array takes as an element of another: its count.
    static constexpr unsigned int kStoredSize = 4;

    cArray() = default;
    // The copy's storage is taken in the pool that holds the copy.
    cArray(const cArray& other) { *this = other; }
    ~cArray() { Clear(); }

    // Equal counts: element by element in place, nothing allocated. Otherwise the old
    // storage goes first, then storage for the source's count is taken in this array's pool.
    cArray& operator=(const cArray& other);

    int GetSize() const { return cArrayStorage::GetCount(m_pData); }
    // No bounds check: 0 <= index < GetSize().
    T& operator[](int index) { return m_pData[index]; }
    const T& operator[](int index) const { return m_pData[index]; }

    // Keeps the first min(n, count) elements and gives new ones `fill` (which may be one of
    // this array's elements); n <= 0 leaves no storage. Nothing when n is the count, and
    // nothing (logged) when the storage cannot be had.
    void SetSize(int n, const T& fill);
    // Keeps the order of the others. An index outside the array is refused (logged).
    void RemoveAt(int index);
    // Destroys the elements and releases the storage.
    void Clear();

    // The count as a 32-bit word, then each element in its block form.
    void Write(cWriteBlock& block) const;
    // Mirrors Write. A count that the rest of the block cannot hold (each element takes at
    // least MinStoredSize bytes) is refused before anything is
    // allocated: false, logged, and the array left empty.
    bool Read(cReadBlock& block);

protected:
    // Storage for n elements with its header word, elements not constructed; null for n < 1.
    T* Allocate(int n) const;

private:
    // Bytes an element takes at least: the kStoredSize it declares, which an element that
    // stores itself must, else its width.
    static constexpr unsigned int MinStoredSize()
    {
        if constexpr (requires { T::kStoredSize; }) {
            return T::kStoredSize;
        } else {
            static_assert(!cHasBlockForm<T>, "an element that stores itself declares its kStoredSize");
            return unsigned(sizeof(T));
        }
    }
    static constexpr unsigned int kMinStoredSize = MinStoredSize();

    static void ReadElement(cReadBlock& block, T& value);
    static void WriteElement(cWriteBlock& block, const T& value);
    // Destroys the elements of `data` and releases its block.
    static void Destroy(T* data);

    T* m_pData = nullptr; // first element; null while empty
};

template <class T>
cArray<T>& cArray<T>::operator=(const cArray& other)
{
    if (this == &other) {
        return *this;
    }
    const int count = other.GetSize();
    if (count == GetSize()) {
        for (int i = 0; i < count; ++i) {
            m_pData[i] = other.m_pData[i];
        }
        return *this;
    }
    Clear();
    if (T* const fresh = Allocate(count)) {
        for (int i = 0; i < count; ++i) {
            new (fresh + i) T(other.m_pData[i]);
        }
        m_pData = fresh;
    }
    return *this;
}

template <class T>
void cArray<T>::SetSize(int n, const T& fill)
{
    const int count = GetSize();
    n = std::max(n, 0);
    if (n == count) {
        return;
    }
    T* const fresh = Allocate(n);
    if (n > 0 && fresh == nullptr) {
        return;
    }
    const int kept = std::min(n, count);
    for (int i = 0; i < kept; ++i) {
        new (fresh + i) T(m_pData[i]);
    }
    for (int i = kept; i < n; ++i) {
        new (fresh + i) T(fill);
    }
    Destroy(m_pData);
    m_pData = fresh;
}

template <class T>
void cArray<T>::RemoveAt(int index)
{
    const int count = GetSize();
    if (index < 0 || index >= count) {
        cLogError_("cArray: no element [%i] to remove; the array holds [%i].", index, count);
        return;
    }
    T* const fresh = Allocate(count - 1);
    if (count > 1 && fresh == nullptr) {
        return;
    }
    for (int i = 0, to = 0; i < count; ++i) {
        if (i != index) {
            new (fresh + to++) T(m_pData[i]);
        }
    }
    Destroy(m_pData);
    m_pData = fresh;
}

template <class T>
void cArray<T>::Clear()
{
    Destroy(m_pData);
    m_pData = nullptr;
}

template <class T>
void cArray<T>::Write(cWriteBlock& block) const
{
    const int count = GetSize();
    block.Write(count);
    for (int i = 0; i < count; ++i) {
        WriteElement(block, m_pData[i]);
    }
}

template <class T>
bool cArray<T>::Read(cReadBlock& block)
{
    unsigned int count = 0;
    block.Read(count);
    const unsigned int bytesLeft = block.GetBytesLeft();
    if (count > bytesLeft / kMinStoredSize) {
        cLogError_("cArray: count [%u] does not fit the [%u] bytes left in its block of [%s].", count, bytesLeft,
                   block.GetFile().GetFilename());
        Clear();
        return false;
    }
    SetSize(int(count), T());
    if (GetSize() != int(count)) {
        Clear();
        return false;
    }
    for (int i = 0; i < int(count); ++i) {
        ReadElement(block, m_pData[i]);
    }
    return true;
}

template <class T>
T* cArray<T>::Allocate(int n) const
{
    return n < 1 ? nullptr : static_cast<T*>(cArrayStorage::Allocate(this, n, sizeof(T), alignof(T)));
}

template <class T>
void cArray<T>::ReadElement(cReadBlock& block, T& value)
{
    if constexpr (cHasBlockForm<T>) {
        value.Read(block);
    } else {
        block.Read(value);
    }
}

template <class T>
void cArray<T>::WriteElement(cWriteBlock& block, const T& value)
{
    if constexpr (cHasBlockForm<T>) {
        value.Write(block);
    } else {
        block.Write(value);
    }
}

template <class T>
void cArray<T>::Destroy(T* data)
{
    const int count = cArrayStorage::GetCount(data);
    for (int i = 0; i < count; ++i) {
        data[i].~T();
    }
    cArrayStorage::Release(data, alignof(T));
}
