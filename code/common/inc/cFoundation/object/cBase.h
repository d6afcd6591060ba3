#pragma once

// cBase: the root of every reflected class. Holds only its owner, the object that contains
// it (null for a root), whose chain SetDirty, IsEditable, IsOwnedBy and GetFirstOwner walk.
// Objects are made in a memory pool (cType::New, X::New or `new (pool, __FILE__,
// __LINE__) X`); deleting one gives its memory back to that pool and, last of all, tells
// the cBaseNotify observers. Derived classes register through cReflected and keep the
// order of the virtual operations below, appending their own after them.

#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/object/cType.h"

class cFile;
class cMemPool;
class cPropertyGroup;

class cBase : public cMemPoolAllocated {
public:
    using cVisitFunc = void (*)(cBase* referrer, cBase* object, void* context);

    explicit cBase(cBase* owner) : m_pOwner(owner) {}
    cBase(const cBase&) = delete;
    // Copies nothing: the owner stays.
    cBase& operator=(const cBase&) { return *this; }

    virtual const cType* GetType() const { return Type(); }
    // A new object of this type in pool, owned by owner, holding a copy of this one's
    // data; null for an abstract type or when the pool refuses.
    virtual cBase* Copy(cMemPool* pool, cBase* owner) const;
    // Marks the containing data object changed.
    virtual void SetDirty();
    virtual bool IsEditable() const;
    virtual void Write(cFile& file) const;
    virtual bool Read(cFile& file, cMemPool* pool);
    virtual void Reset(cMemPool* pool, bool full);
    // out holds a display name; the base writes the empty text. Nothing for null.
    virtual void GetName(char* out) const;
    virtual const cPropertyGroup* GetProperties() const { return Properties(); }
    // Tells the observers that the object is gone, after every derived destructor ran.
    virtual ~cBase();
    virtual void OnMemPoolReset(const cMemPool* pool, unsigned int flags);
    // Reports the objects this one references; the base reports itself to visit.
    virtual void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                 unsigned int flags);

    cBase* GetOwner() const { return m_pOwner; }
    void SetOwner(cBase* owner) { m_pOwner = owner; }

    // False for null; true for the object's type and its ancestors.
    bool IsA(const cType* type) const;
    bool IsExactlyA(const cType* type) const { return GetType() == type; }
    // True when b is met on the owner chain; the object itself does not count.
    bool IsOwnedBy(const cBase* b) const;
    // The nearest owner that IsA(type); null when none or type is null.
    cBase* GetFirstOwner(const cType* type) const;

    // Type id 1, the root: no parent, no factory.
    static const cType* Type();
    static const cPropertyGroup* Properties() { return nullptr; }
    static cType::cNewFunc GetNewFunc() { return nullptr; }

private:
    // Copies source's data into this object; source is always of this object's class.
    virtual void AssignCopy(const cBase* source) = 0;

    cBase* m_pOwner;

    static const cType* s_pType;
};
