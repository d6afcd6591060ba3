/*
 * Gives objects their default behaviour around two links, the type and the owner. Copy builds a
 * fresh object through the type and then assigns the content, while dirtiness, editability and the
 * owner searches follow m_pOwner upwards until it is null.
 */
#include "cFoundation/object/cBase.h"

#include "cFoundation/object/cBaseNotify.h"

// Type() may already have run from another file's static initialiser. The pointer is zero before
// any of them run, so the null test registers the type once and this line then stores the same
// pointer again.
const cType* cBase::s_pType = cBase::Type();

const cType* cBase::Type()
{
    if (s_pType == nullptr) {
        s_pType = cType::InitializeType("cBase", "Base", 1, nullptr, nullptr, nullptr, nullptr, 0);
    }
    return s_pType;
}

cBase::~cBase()
{
    // The derived parts are already destroyed here, so observers may rely on the address and the
    // base part but not on the full object.
    cBaseNotify::Notify(cBaseNotify::kBaseDeleted, this);
}

cBase* cBase::Copy(cMemPool* pool, cBase* owner) const
{
    const cType* const type = GetType();
    if (type == nullptr || type->IsAbstract()) {
        return nullptr;
    }
    cBase* const copy = type->New(pool, owner);
    if (copy != nullptr) {
        copy->AssignCopy(this);
    }
    return copy;
}

void cBase::SetDirty()
{
    if (m_pOwner != nullptr) {
        m_pOwner->SetDirty();
    }
}

bool cBase::IsEditable() const
{
    return m_pOwner != nullptr && m_pOwner->IsEditable();
}

// The base part of an object has no stored data.
void cBase::Write(cFile& /*file*/) const {}

bool cBase::Read(cFile& /*file*/, cMemPool* /*pool*/)
{
    return true;
}

void cBase::Reset(cMemPool* /*pool*/, bool /*full*/) {}

void cBase::GetName(char* out) const
{
    if (out != nullptr) {
        out[0] = '\0';
    }
}

void cBase::OnMemPoolReset(const cMemPool* /*pool*/, unsigned int /*flags*/) {}

void cBase::VisitReferences(unsigned int /*mask*/, cBase* referrer, cVisitFunc visit, void* context,
                            unsigned int /*flags*/)
{
    if (visit != nullptr) {
        visit(referrer, this, context);
    }
}

bool cBase::IsA(const cType* type) const
{
    const cType* const own = GetType();
    return own != nullptr && own->IsDerivedFrom(type);
}

bool cBase::IsOwnedBy(const cBase* b) const
{
    // The walk starts at the owner, so an object does not count as owned by itself; a null b gives
    // false.
    for (const cBase* owner = m_pOwner; b != nullptr && owner != nullptr; owner = owner->m_pOwner) {
        if (owner == b) {
            return true;
        }
    }
    return false;
}

cBase* cBase::GetFirstOwner(const cType* type) const
{
    for (cBase* owner = m_pOwner; type != nullptr && owner != nullptr; owner = owner->m_pOwner) {
        if (owner->IsA(type)) {
            return owner;
        }
    }
    return nullptr;
}
