#include "gcKernel/script/data/gcTableColumn.h"

template class cReflected<gcTableColumn, cBase>;

void gcTableColumn::Get(int /*row*/, gcStringRef& out) const
{
    out.Empty();
}

void gcTableColumn::Get(int /*row*/, char16_t* out, int length) const
{
    if (length > 0) {
        out[0] = u'\0';
    }
}
