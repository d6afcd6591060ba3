/*
 * Keeps the objects of one managed type in a ring and controls their life from creation to
 * cleaning. New and copied objects pass through AddObject, which links them and enters them in
 * cManager's table; removal goes through DeleteObject. Cleaning needs an order: clear the visit
 * marks, visit the references, then call Clean, which drops what was not reached. Saved groups
 * hold references to objects rather than a plain dump of the ring.
 */
#include "cFoundation/object/cGroup.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

template class cReflected<cGroup, cBase>;

cGroup::cCleanNotify cGroup::s_CleanNotify = nullptr;

cGroup::cGroup(cBase* owner, bool forceRefed) : cReflected(owner), m_bForceRefed(forceRefed) {}

cGroup::~cGroup()
{
    RemoveAll();
}

cGroup& cGroup::operator=(const cGroup& source)
{
    m_bForceRefed = source.m_bForceRefed;
    m_pFirst = source.m_pFirst;
    return *this;
}

// The object is linked and owned before the table is asked, so on false it is still in the ring
// and the caller must delete it.
bool cGroup::AddObject(cObject* o, const cGUID& guid, bool platformSpecific, bool forceRef)
{
    cObject::GroupRing::Append(m_pFirst, o);
    o->SetGUID(guid);
    o->SetOwner(this);
    if (platformSpecific) {
        o->ForcePlatformSpecific(true);
    }
    if (forceRef || m_bForceRefed) {
        o->ForceRef(true);
    }
    return cManager::Add(o);
}

cObject* cGroup::CreateObject(const cType* type, const cGUID& guid, cMemPool* pool, bool platformSpecific,
                              bool forceRef)
{
    cBase* const made = type->New(pool, this);
    if (made == nullptr) {
        return nullptr;
    }
    cObject* const o = static_cast<cObject*>(made);
    if (!AddObject(o, guid, platformSpecific, forceRef)) {
        DeleteObject(o);
        return nullptr;
    }
    return o;
}

cObject* cGroup::CopyObject(const cObject* source, const cGUID& guid, cMemPool* pool)
{
    cBase* const made = source->GetType()->New(pool, this);
    if (made == nullptr) {
        return nullptr;
    }
    cObject* const o = static_cast<cObject*>(made);
    if (!AddObject(o, guid, source->IsPlatformSpecific(), source->IsRefForced())) {
        DeleteObject(o);
        return nullptr;
    }
    // Content is assigned after the table has accepted the copy, so a refused one is dropped
    // before any of it is copied.
    o->AssignCopy(source);
    return o;
}

cObject* cGroup::FindObject(const cGUID& guid) const
{
    for (cObject* o = m_pFirst; o != nullptr; o = GetNext(o)) {
        if (o->GetGUID() == guid) {
            return o;
        }
    }
    return nullptr;
}

cObject* cGroup::GetNext(const cObject* o) const
{
    // The last object links back to the first, which is turned into null to end loops: in a ring
    // A, B, C, the next of C is A, so the result is null.
    return o->m_pGroupNext != m_pFirst ? o->m_pGroupNext : nullptr;
}

void cGroup::RemoveAll()
{
    // This ends because deletion takes the object off the ring through OnObjectDeleted, moving
    // m_pFirst on; without that the same object would be deleted twice.
    while (m_pFirst != nullptr) {
        DeleteObject(m_pFirst);
    }
}

void cGroup::DeleteObject(cObject* o)
{
    // The context lives until after the delete, so it also covers the destructors of the object's
    // parts.
    const cMemBlockAllocation context(o, true);
    delete o;
}

void cGroup::OnObjectDeleted(cObject* o)
{
    cObject::GroupRing::Remove(m_pFirst, o);
}

void cGroup::ClearVisitedReferences(unsigned int mask)
{
    for (cObject* o = m_pFirst; o != nullptr; o = GetNext(o)) {
        // The mask is cut down to the visit marks, so stray bits in it cannot clear other flags.
        o->m_flags &= static_cast<uint16_t>(~(mask & cObject::kFlag_VisitMarks));
    }
}

void cGroup::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                             unsigned int flags)
{
    if (visit != nullptr) {
        visit(referrer, this, context);
    }
    // With bit 0 set, membership of such a group does not count as a reference. Otherwise the
    // group would reach its own objects and Clean would find nothing to drop.
    if ((flags & 1u) != 0 && IsManagedTypeExternal() && !m_bForceRefed) {
        return;
    }
    for (cObject* o = m_pFirst; o != nullptr; o = GetNext(o)) {
        cObject::VisitReferenced(o, mask, this, visit, context, flags);
    }
}

bool cGroup::Clean(unsigned int mask, bool checkOnly)
{
    if (!IsManagedTypeExternal() || m_bForceRefed) {
        return true;
    }
    cObject* next = nullptr;
    for (cObject* o = m_pFirst; o != nullptr; o = next) {
        // Taken before o may be deleted, as its link is gone afterwards.
        next = GetNext(o);
        if (!checkOnly) {
            // Marks named in mask are wiped before the test below, so they cannot keep the object;
            // a mask of 0 lets the marks stand as the last visit left them.
            o->m_flags &= static_cast<uint16_t>(~(mask & cObject::kFlag_VisitMarks));
        }
        if (o->WasReferenceVisited(cObject::kFlag_VisitMarks)) {
            continue;
        }
        // A refusal ends the whole pass, and objects deleted earlier in it stay deleted.
        if (s_CleanNotify != nullptr && !s_CleanNotify(o)) {
            return false;
        }
        if (!checkOnly) {
            DeleteObject(o);
        }
    }
    return true;
}

void cGroup::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        for (cObject* o = m_pFirst; o != nullptr; o = GetNext(o)) {
            if (o->IsRefForced()) {
                block.Write(static_cast<unsigned char>(1));
                // The handle is a temporary outside any pool, so the group is passed as holder for
                // the comparison of pools. Two forced objects are stored as 1, reference, 1,
                // reference, 0.
                cHandle(o).Write(block, this);
            }
        }
        block.Write(static_cast<unsigned char>(0));
    });
}

bool cGroup::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        ReadReferences(block, pool, cObject::kFlag_RefForced);
        return true;
    });
}

// Every stored reference is read, also those that do not resolve, so the block stays in step.
void cGroup::ReadReferences(cReadBlock& block, cMemPool* pool, uint16_t flag)
{
    unsigned char more = 0;
    block.Read(more);
    while (more != 0) {
        cHandle handle;
        handle.Read(block, pool);
        if (cObject* const object = handle.Get()) {
            object->SetFlag(flag, true);
        }
        block.Read(more);
    }
}

void cGroup::WriteLocalized(cFile& file, unsigned int mask) const
{
    constexpr uint16_t kLocalized = cObject::kFlag_LanguageSpecific | cObject::kFlag_LanguageSpecificDependency;
    cWriteBlock block(file, kLocalizedVersion);
    for (cObject* o = m_pFirst; o != nullptr; o = GetNext(o)) {
        // The marks must equal mask exactly: an object with an extra mark is left out as well as
        // one with a mark missing.
        if (o->HasFlag(kLocalized) && (o->m_flags & cObject::kFlag_VisitMarks) == mask) {
            block.Write(static_cast<unsigned char>(1));
            cHandle(o).Write(block, this);
        }
    }
    block.Write(static_cast<unsigned char>(0));
}

bool cGroup::ReadLocalized(cFile& file, cMemPool* pool)
{
    cReadBlock block(file, kLocalizedVersion, false);
    if (block.GetVersion() != kLocalizedVersion) {
        // Skipping moves the file past the unread block, and false tells the caller to stop asking
        // for more groups.
        block.Skip();
        return false;
    }
    ReadReferences(block, pool, cObject::kFlag_LanguageSpecific);
    return true;
}

// The callback is shared by all groups; the previous one is returned so that a caller can put it
// back.
cGroup::cCleanNotify cGroup::SetCleanNotify(cCleanNotify notify)
{
    const cCleanNotify previous = s_CleanNotify;
    s_CleanNotify = notify;
    return previous;
}
