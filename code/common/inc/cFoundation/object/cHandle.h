#pragma once

// cHandle: the 32-bit in-memory reference to a data object, (tag << 16) | slot of the
// object table cManager; 0 is the empty handle. The tag, odd and random, makes a handle to a
// destroyed object fail to resolve once another object takes its slot. Any thread may copy
// and resolve a handle; resolving reads the table without its lock.
//
// Small value types that share this header:
// - cHandleT<T>: a cHandle typed for the class T it refers to.
// - cSubHandleT<T>: the 32-bit reference to an element of a container object, (tag << 16)
//   | index in the container, the tag odd and below 0x8000; 0 names no element. The
//   container decides whether a sub-handle still names one of its elements.
// - cHandlePairT<T, S>: a container's handle followed by one element's sub-handle.

#include "cFoundation/system/cRandom.h"

#include <cstdint>

class cFactory;
class cFile;
class cInStream;
class cMemPool;
class cObject;
class cOutStream;
class cType;
class cReadBlock;
class cWriteBlock;

class cHandle {
public:
    static constexpr unsigned int kReferenceVersion = 1; // of the stored reference form
    // Bytes a stored handle takes at least: the 32-bit marker of one that does not resolve.
    static constexpr unsigned int kStoredSize = 4;

    cHandle() = default;
    // The object's own handle; empty for null.
    cHandle(const cObject* object);

    // The object in the handle's slot while it still carries this handle; null for the
    // empty handle, a slot outside the table, an empty slot or a stale handle.
    cObject* Get() const;
    // The object, when it is of type or a type derived from it; null otherwise.
    cObject* GetIfA(const cType* type) const;
    operator cObject*() const { return Get(); }
    // The object in the slot without the tag test, for handles known to be live; null for
    // the empty handle and slots outside the table.
    cObject* operator->() const;

    bool operator==(const cHandle& other) const { return m_value == other.m_value; }
    bool operator!=(const cHandle& other) const { return m_value != other.m_value; }
    bool operator<(const cHandle& other) const { return m_value < other.m_value; }
    bool operator>(const cHandle& other) const { return m_value > other.m_value; }

    // The slot, the low 16 bits (live handles: 0 to cManager::kMaxObjects - 1).
    int GetIndex() const { return static_cast<int>(m_value & 0xFFFFu); }
    void Empty() { m_value = 0; }

    // "<none>" when the handle does not resolve, "( Unnamed )" for an object without a
    // name, else the object's name (valid while the object lives).
    const char* GetName() const;

    // The key of the object (cObjectKey), 0 when the handle does not resolve.
    void Write(cOutStream& stream) const;
    // Reads a key; the handle of the live object with that key when it is loaded, else empty.
    void Read(cInStream& stream);

    // The stored reference form: -1 when the handle does not resolve, else the object's type
    // id (16 bits), kReferenceVersion (16 bits), GUID, block size, the name unless the file
    // is packed, and the embedded byte, followed by the object's own data when it is
    // stored here.
    void Write(cWriteBlock& block) const;
    // Empties the handle and reads a reference into the pool that holds the handle.
    bool Read(cReadBlock& block);
    // Read as the handle held by holder would read: into the pool that holds holder. For a
    // handle read aside and taken by holder only once its whole block has read.
    bool ReadHeldBy(cReadBlock& block, const void* holder);
    // Reads a reference into a throw-away handle with pool, consuming the same bytes.
    static void SkipRead(cReadBlock& block, cMemPool* pool);

protected:
    // Reads a reference for an object in pool; false when the block holds no usable one
    // (the handle is then empty: unknown type, no such object). Always consumes the whole
    // reference, embedded data included.
    bool Read(cReadBlock& block, cMemPool* pool);
    // Write for a handle held by holder: the object's data is stored here only when it is
    // in holder's pool (or external).
    void Write(cWriteBlock& block, const void* holder) const;

private:
    friend class cManager;
    friend class cGroup; // reads and writes references for the objects it holds
    explicit cHandle(uint32_t value) : m_value(value) {}

    // Reading a reference is two steps: its fields, then the object they name.
    struct cStoredReference; // a reference as it stands in a block
    // False for the marker of a handle that did not resolve.
    static bool ReadReference(cReadBlock& block, cStoredReference* out);
    // Found in factory (without one, among the live objects), else made; null when the
    // reference gives no object.
    static cObject* ResolveReference(cFile& file, const cStoredReference& reference, cFactory* factory);
    // Loaded when the object's data is stored (here or in its own file), else a
    // load-failed placeholder that keeps the reference for the next save; null when
    // neither can be had.
    static cObject* MakeReferencedObject(cFile& file, const cStoredReference& reference, cFactory* factory);

    uint32_t m_value = 0;
};

template <class T>
class cHandleT : public cHandle {
public:
    cHandleT() = default;
    cHandleT(const T* object) : cHandle(object) {}
    explicit cHandleT(const cHandle& handle) : cHandle(handle) {}

    // Null also when the object is not a T: handles are read from files, which may name an
    // object of any class.
    T* Get() const { return static_cast<T*>(GetIfA(T::Type())); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
};

template <class T>
class cSubHandleT {
public:
    static constexpr uint32_t kTagMask = 0x7FFEu; // of a random number; bit 0 is then set

    constexpr cSubHandleT() = default;
    constexpr explicit cSubHandleT(uint32_t value) : m_value(value) {}

    // A new sub-handle for the element at index (0 to 65535), with a fresh odd tag from
    // cIRand.
    static cSubHandleT Generate(int index);

    // The element's index in its container, the low 16 bits.
    int GetIndex() const { return static_cast<int>(m_value & 0xFFFFu); }
    bool IsEmpty() const { return m_value == 0; }
    void Empty() { m_value = 0; }
    uint32_t GetValue() const { return m_value; }

    bool operator==(const cSubHandleT& other) const { return m_value == other.m_value; }
    bool operator!=(const cSubHandleT& other) const { return m_value != other.m_value; }

private:
    uint32_t m_value = 0;
};

template <class T>
cSubHandleT<T> cSubHandleT<T>::Generate(int index)
{
    const uint32_t tag = (cIRand() & kTagMask) | 1u;
    return cSubHandleT((tag << 16) | (static_cast<uint32_t>(index) & 0xFFFFu));
}

template <class T, class S>
class cHandlePairT {
public:
    cHandlePairT() = default;
    cHandlePairT(const cHandleT<T>& container, S element) : handle(container), sub(element) {}

    // The container while its handle resolves, else null.
    T* Get() const { return handle.Get(); }
    void Empty()
    {
        handle.Empty();
        sub.Empty();
    }

    bool operator==(const cHandlePairT& other) const { return handle == other.handle && sub == other.sub; }
    bool operator!=(const cHandlePairT& other) const { return !(*this == other); }

    cHandleT<T> handle;
    S sub;
};
