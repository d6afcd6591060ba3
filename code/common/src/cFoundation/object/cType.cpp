/*
 * Keeps one record per type in a static table indexed by type id, so lookup by id needs no search.
 * Records point to their parent and join a ring of siblings, which forms the class tree that
 * IsDerivedFrom climbs. A parent has to be registered before its children, since registration
 * clears its child list and children copy its settings.
 */
#include "cFoundation/object/cType.h"

#include "cFoundation/system/cLog.h"

// Constant-initialised, so records are valid (all zero) before any library's registration
// runs, whatever the order of static initialisers.
constinit cType cType::s_types[cType::kNumTypes];

bool cType::IsRegistered(unsigned int id)
{
    // Id 0 is ruled out because an empty slot holds 0 too and would match.
    return id != 0 && id < kNumTypes && s_types[id].m_id == id;
}

const cType* cType::InitializeType(const char* name, const char* friendlyName, unsigned int id,
                                   const cType* parent, cNewFunc newFunc, const char* dataDirectory,
                                   const char* fileExtension, unsigned int flags)
{
    if (id == 0 || id >= kNumTypes) {
        cLogError_("cType: [%s] has type id [%u], outside 1 to %u.", name ? name : "", id, kNumTypes - 1);
        return nullptr;
    }
    cType& record = s_types[id];
    // A repeated registration returns the first record and ignores the new arguments, so the type
    // is not linked into the ring twice.
    if (record.m_id == id) {
        return &record;
    }
    record.m_name = name;
    record.m_friendlyName = friendlyName;
    record.m_id = id;
    record.m_newFunc = newFunc;
    record.m_pParent = parent;
    // Null or zero means inherit. The values are copied now, so a later SetFlag on the parent does
    // not reach children already registered.
    record.m_dataDirectory = dataDirectory != nullptr ? dataDirectory : (parent ? parent->m_dataDirectory : nullptr);
    record.m_fileExtension = fileExtension != nullptr ? fileExtension : (parent ? parent->m_fileExtension : nullptr);
    record.m_flags = flags != 0 ? flags : (parent ? parent->m_flags : 0);
    record.m_pFirstChild = nullptr;
    // The last of its parent's children, or a ring of one of its own.
    cType* alone = nullptr;
    SiblingRing::Append(parent != nullptr ? RecordOf(*parent).m_pFirstChild : alone, &record);
    return &record;
}

const cType* cType::GetTypeFromId(unsigned int id)
{
    return IsRegistered(id) ? &s_types[id] : nullptr;
}

void cType::SetFlag(int mask, bool on)
{
    const unsigned int bits = static_cast<unsigned int>(mask);
    m_flags = on ? (m_flags | bits) : (m_flags & ~bits);
}

bool cType::IsDerivedFrom(const cType* other) const
{
    // A type counts as derived from itself; a null other gives false.
    for (const cType* type = this; other != nullptr && type != nullptr; type = type->m_pParent) {
        if (type == other) {
            return true;
        }
    }
    return false;
}

cBase* cType::New(cMemPool* pool, cBase* owner) const
{
    if (m_newFunc == nullptr) {
        cLogError_("cType: [%s] is abstract and makes no objects.", m_name ? m_name : "");
        return nullptr;
    }
    return m_newFunc(pool, owner);
}
