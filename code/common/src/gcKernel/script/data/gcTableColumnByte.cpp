/*
 * Instantiates the cReflected base of gcTableColumnByte over gcTableColumn.
 */
#include "gcKernel/script/data/gcTableColumnByte.h"

template class cReflected<gcTableColumnByte, gcTableColumn>;
