#pragma once

// gcTableColumnByte: a table column of cells one byte each, 0 to 255.

#include "gcKernel/script/data/gcTableColumnCells.h"

class gcTableColumnByte : public gcTableColumnInteger<gcTableColumnByte, uint8_t> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcTableColumnByte", .friendlyName = "TableColumnByte", .id = 578};
    static constexpr unsigned int kVersion = 1;

    using gcTableColumnInteger::gcTableColumnInteger;
};

extern template class cReflected<gcTableColumnByte, gcTableColumn>;
