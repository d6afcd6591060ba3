/*
 * Instantiates the action's reflection and prints its fixed script text.
 */
#include "gcKernel/action/gcDoPlayerWarp.h"

#include "gcKernel/script/gcText.h"

template class cReflected<gcDoPlayerWarp, gcAction>;

void gcDoPlayerWarp::GetText(gcText& out) const
{
    out.Append("PlayerWarp( )");
}
