/*
 * Raises the break flag on the current stack data when evaluated, or requests a break from the
 * compiler; without stack data, evaluation still returns 1.
 */
#include "gcKernel/action/gcDoBreak.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcText.h"

template class cReflected<gcDoBreak, gcAction>;

float gcDoBreak::Evaluate() const
{
    if (gcEventStackData* const data = gcEvent::GetCurStackData()) {
        data->flags |= gcEventStackData::kFlag_Break;
    }
    return 1.0f;
}

bool gcDoBreak::Compile(gcCompiler& compiler) const
{
    compiler.Break();
    return true;
}

void gcDoBreak::GetText(gcText& out) const
{
    out.Append("break");
}
