/*
 * Keeps the option rules in force by pointer, not by copy; setting null brings back the default
 * object.
 */
#include "gcKernel/settings/gcOptionRules.h"

namespace {

const gcOptionRules s_storeOnly;
const gcOptionRules* s_pRules = &s_storeOnly;

} // namespace

const gcOptionRules& gcOptionRules::Get()
{
    return *s_pRules;
}

void gcOptionRules::Set(const gcOptionRules* rules)
{
    s_pRules = rules != nullptr ? rules : &s_storeOnly;
}
