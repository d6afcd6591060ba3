/*
 * Declares the pitch value's properties: the entity and node aimed from, and the entity aimed at.
 */
#include "gcKernel/value/gcValBestAimPitch.h"

template class cReflected<gcValBestAimPitch, gcValue>;

const cFields& gcValBestAimPitch::Fields()
{
    static const cFieldTable<3> s_fields("General", gcValue::Properties(), {
        FromEntityField(),
        FromNodeField(),
        ToEntityField(),
    });
    return s_fields;
}
