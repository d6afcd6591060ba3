/*
 * Holds one object, or the owner a future object will get, in a single word. kOwnerBit tags the
 * owner form; while an object is held, the owner is read from that object instead.
 */
#include "cFoundation/object/cBasePtr.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

cBase* cBasePtr::GetOwner() const
{
    const cBase* const held = Held();
    return held != nullptr ? held->GetOwner() : reinterpret_cast<cBase*>(m_word & ~kOwnerBit);
}

cBasePtr& cBasePtr::operator=(cBase* object)
{
    if (object == Held()) {
        return *this;
    }
    Clear();
    if (object != nullptr) {
        m_word = reinterpret_cast<uintptr_t>(object);
    }
    return *this;
}

cBasePtr& cBasePtr::operator=(const cBasePtr& other)
{
    if (&other == this) {
        return *this;
    }
    Clear();
    if (const cBase* const source = other.Held()) {
        cBase* const owner = GetOwner();
        Hold(source->Copy(cMemPool::GetPoolFromPtr(this), owner), owner);
    }
    return *this;
}

void cBasePtr::Detach()
{
    if (const cBase* const held = Held()) {
        m_word = OwnerWord(held->GetOwner());
    }
}

void cBasePtr::Clear()
{
    cBase* const held = Held();
    // Detach must precede the delete: it reads the owner from the object, and it leaves this
    // pointer already empty while the destructor runs.
    Detach();
    delete held;
}

void cBasePtr::Write(cWriteBlock& block) const
{
    block.WriteBase(Held());
}

bool cBasePtr::Read(cReadBlock& block, const cType* required)
{
    cBase* const owner = GetOwner();
    cBase* object = Held();
    const bool ok = block.ReadBase(cMemPool::GetPoolFromPtr(this), owner, object, required);
    // Hold runs even after a failed read, so the word follows whatever ReadBase left in object.
    Hold(object, owner);
    return ok;
}
