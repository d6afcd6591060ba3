#include "cFoundation/platform/cConfigWii.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

template class cReflected<cConfigWii, cConfigGC>;

void cConfigWii::Write(cFile& file) const
{
    cWriteBlock block(file, kVersion);
    cConfigGC::Write(file);
}

bool cConfigWii::Read(cFile& file, cMemPool* pool)
{
    cReadBlock block(file, kVersion, false);
    if (block.GetVersion() != kVersion || !cConfigGC::Read(file, pool)) {
        block.Skip();
        return false;
    }
    return true;
}

void cConfigWii::AssignCopy(const cBase* source)
{
    if (source->IsA(Type())) {
        *this = *static_cast<const cConfigWii*>(source);
    }
}
