#include "gcKernel/entity/gcEntitySoundConfig.h"

template class cReflected<gcEntitySoundConfig, cBase>;

void gcEntitySoundConfig::GetName(char* out) const { cBase::GetName(out); }
void gcEntitySoundConfig::Write(cFile& file) const { cBase::Write(file); }
bool gcEntitySoundConfig::Read(cFile& file, cMemPool* pool) { return cBase::Read(file, pool); }
void gcEntitySoundConfig::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                          unsigned int flags)
{
    cBase::VisitReferences(mask, referrer, visit, context, flags);
}
const cPropertyGroup* gcEntitySoundConfig::Properties() { return cBase::Properties(); }
void gcEntitySoundConfig::SetFlags(int bits, bool on)
{
    m_nFlags = static_cast<uint16_t>(on ? (m_nFlags | bits) : (m_nFlags & ~bits));
}
const cEnum* cGetEnum(gcEntitySoundConfig::gcFlags) { return nullptr; }
