/*
 * Instantiates the cReflected base of gcTableColumnShort over gcTableColumn.
 */
#include "gcKernel/script/data/gcTableColumnShort.h"

template class cReflected<gcTableColumnShort, gcTableColumn>;
