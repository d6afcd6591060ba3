#pragma once

// cBasePtr: the owning pointer to one sub-object. One word holds either the sub-object
// (bit 0 clear) or, while empty, the owner the next sub-object will belong to, with bit 0
// set (objects are at least 16-byte aligned). Deletes what it holds. One thread at a time,
// like its owner. cBasePtrT<T> is the same pointer typed for the class T it holds.

#include <cstdint>

class cBase;
class cMemPool;
class cReadBlock;
class cType;
class cWriteBlock;

class cBasePtr {
public:
    // Empty, remembering owner.
    explicit cBasePtr(cBase* owner) : m_word(OwnerWord(owner)) {}
    cBasePtr(const cBasePtr&) = delete;
    ~cBasePtr() { Clear(); }

    // The sub-object, null while empty.
    operator cBase*() const { return Held(); }
    bool operator==(const cBase* object) const { return Held() == object; }
    bool operator!=(const cBase* object) const { return Held() != object; }

    // The held sub-object's owner, else the remembered owner.
    cBase* GetOwner() const;

    // Nothing when object is held already; else deletes the held sub-object and takes
    // object (whose owner is left as it is); null leaves the pointer empty.
    cBasePtr& operator=(cBase* object);
    // Deletes the held sub-object and holds a copy of other's, made in the pool that holds
    // this pointer for the remembered owner.
    cBasePtr& operator=(const cBasePtr& other);

    // Forgets the held sub-object without deleting it.
    void Detach();

    // The sub-object as an embedded object (cWriteBlock::WriteBase), null when empty.
    void Write(cWriteBlock& block) const;
    // cReadBlock::ReadBase into the pool that holds this pointer for the remembered owner,
    // keeping the held sub-object when it has the stored type; false when that fails.
    // With required, a stored object of another class is refused (see CreateBase).
    bool Read(cReadBlock& block, const cType* required = nullptr);

protected:
    bool IsPtrOwner() const { return (m_word & kOwnerBit) != 0; }
    // Deletes the held sub-object; the pointer remembers its owner.
    void Clear();

private:
    static constexpr uintptr_t kOwnerBit = 1;

    static uintptr_t OwnerWord(const cBase* owner) { return reinterpret_cast<uintptr_t>(owner) | kOwnerBit; }
    cBase* Held() const { return IsPtrOwner() ? nullptr : reinterpret_cast<cBase*>(m_word); }
    void Hold(cBase* object, cBase* owner) { m_word = object != nullptr ? reinterpret_cast<uintptr_t>(object) : OwnerWord(owner); }

    uintptr_t m_word;
};

template <class T>
class cBasePtrT : public cBasePtr {
public:
    using cBasePtr::cBasePtr;

    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    // The base's conversion by name: for T = cBase the one above would call itself.
    T* Get() const { return static_cast<T*>(cBasePtr::operator cBase*()); }

    cBasePtrT& operator=(T* object)
    {
        cBasePtr::operator=(object);
        return *this;
    }
    cBasePtrT& operator=(const cBasePtrT& other)
    {
        cBasePtr::operator=(other);
        return *this;
    }
    // Only a T, or nothing, is taken from the file.
    bool Read(cReadBlock& block) { return cBasePtr::Read(block, T::Type()); }
};
