/*
 * Declares the heading value's properties: the entity and node aimed from, and the entity aimed
 * at.
 */
#include "gcKernel/value/gcValBestAimHeading.h"

template class cReflected<gcValBestAimHeading, gcValue>;

const cFields& gcValBestAimHeading::Fields()
{
    static const cFieldTable<3> s_fields("General", gcValue::Properties(), {
        FromEntityField(),
        FromNodeField(),
        ToEntityField(),
    });
    return s_fields;
}
