#include "gcKernel/entity/gcEntityTemplate.h"

#include "gcKernel/entity/gcEntity.h"

template class cReflected<gcEntityTemplate, cObject>;

gcEntityTemplate::gcEntityTemplate(cBase* owner) : cReflected(owner) {}
void gcEntityTemplate::Write(cFile& file) const { cObject::Write(file); }
bool gcEntityTemplate::Read(cFile& file, cMemPool* pool) { return cObject::Read(file, pool); }
void gcEntityTemplate::Reset(cMemPool* pool, bool full) { cObject::Reset(pool, full); }
void gcEntityTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                       unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
}
const cPropertyGroup* gcEntityTemplate::Properties() { return cObject::Properties(); }
void gcEntityTemplate::SetFlag(int bits, bool on)
{
    m_nFlags = static_cast<uint8_t>(on ? (m_nFlags | bits) : (m_nFlags & ~bits));
}
int gcEntityTemplate::BuildControllerList(char**) const { return m_controllers.GetSize(); }
int gcEntityTemplate::FindConstantsIndex(const cHandleT<gcEnumeration>&) const { return -1; }
int gcEntityTemplate::FindVariablesIndex(const cHandleT<gcEnumeration>&) const { return -1; }
int gcEntityTemplate::FindTimeSinceSetIndex(const cHandleT<gcEnumeration>&) const { return -1; }
bool gcEntityTemplate::HasCategory(const gcEnumEntryRef&) const { return false; }
gcEntity* gcEntityTemplate::CreateDynamicInstance(const cGUID&, int, int) { return nullptr; }
void gcEntityTemplate::CalcInstanceSize() {}
const cEnum* cGetEnum(gcEntityTemplate::gcFlags) { return nullptr; }
const cEnum* cGetEnum(gcEntityTemplate::gcNetworkReplication) { return nullptr; }
