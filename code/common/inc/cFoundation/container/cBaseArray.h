#pragma once

// cBaseArray: an array of owned reflected objects. Its storage is a cArray of pointers, so
// it lies in the memory pool that holds the array; the array owns its elements: removing
// or replacing one, or destroying the array, deletes it. Elements stored through Set or
// Add, and copies made by assignment or reading, get the array's owner as their owner.
// cBaseArrayT<T> is the typed face for one reflected class. One thread at a time.

#include "cFoundation/container/cArray.h"

class cBase;
class cMemPool;
class cReadBlock;
class cType;
class cWriteBlock;

class cBaseArray {
public:
    explicit cBaseArray(cBase* owner) : m_pOwner(owner) {}
    // Empty, with the source's owner, then a copy of each element (see operator=).
    cBaseArray(const cBaseArray& other);
    ~cBaseArray() { RemoveAll(); }

    // Deletes the elements, then holds a copy of each of the source's (its Copy into the pool
    // that holds this array, owned by this array's owner); null stays null.
    cBaseArray& operator=(const cBaseArray& other);

    int GetSize() const { return m_elements.GetSize(); }
    // No bounds check: 0 <= index < GetSize().
    const cBase* Get(int index) const { return m_elements[index]; }
    cBase* Get(int index) { return m_elements[index]; }
    cBase* GetOwner() const { return m_pOwner; }

    // Nothing when the slot already holds object; otherwise the old element is deleted and
    // object, when not null, becomes owned by the array's owner.
    void Set(int index, cBase* object);
    void Add(cBase* object);
    // object stands at index, clamped to 0..GetSize(), the others keep their order around
    // it; its owner is not changed.
    void InsertAt(int index, cBase* object);
    // Deletes the element and closes the gap. An index outside the array is refused (logged).
    void RemoveAt(int index);
    void RemoveAll();
    // The element at index, left null in its slot and no longer owned by the array: for a
    // caller that replaces or keeps it through a function of its own. No bounds check.
    cBase* Take(int index);
    // Keeps the first min(n, GetSize()) elements, deletes those beyond n, new slots are null.
    void SetSize(int n);

    // The first slot holding object; -1 when absent or object is null.
    int Find(const cBase* object) const;

    // Reset(pool, true) of every element.
    void Reset(cMemPool* pool);

    // The count as a 32-bit word, then each element as an embedded object (WriteBase).
    void Write(cWriteBlock& block) const;
    // Mirrors Write: an element of the same type is kept and read again, another is
    // replaced by a new object of the stored type in the pool that holds the array. A count
    // that the rest of the block cannot hold (each element takes at least its type id) is
    // refused before anything is allocated. False, logged, when the count is refused or an
    // element could not be read; the elements after a bad one are still read. With
    // required, an element of a type not derived from it is refused (left null, logged):
    // the holder of a typed array never gets an object of another class.
    bool Read(cReadBlock& block, const cType* required = nullptr);

private:
    // The pool new elements are made in: the one holding the array, else (an array outside
    // every pool) the one holding the element they copy.
    cMemPool* PoolFor(const cBase* source) const;

    cArray<cBase*> m_elements;
    cBase* m_pOwner;
};

template <class T>
class cBaseArrayT : public cBaseArray {
public:
    using cBaseArray::cBaseArray;

    const T* Get(int index) const { return static_cast<const T*>(cBaseArray::Get(index)); }
    T* Get(int index) { return static_cast<T*>(cBaseArray::Get(index)); }
    const T* operator[](int index) const { return Get(index); }
    T* operator[](int index) { return Get(index); }
    T* Take(int index) { return static_cast<T*>(cBaseArray::Take(index)); }
    // Only elements of T or a class derived from it are taken.
    bool Read(cReadBlock& block) { return cBaseArray::Read(block, T::Type()); }
};
