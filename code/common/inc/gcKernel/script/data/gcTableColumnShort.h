/*
 * Binds the shared integer column code to a two-byte signed cell and adds only a type identity.
 */
#pragma once

// gcTableColumnShort: a table column of signed 16-bit cells.

#include "gcKernel/script/data/gcTableColumnCells.h"

// Values outside -32768 to 32767 wrap: setting 40000 stores -25536.
class gcTableColumnShort : public gcTableColumnInteger<gcTableColumnShort, int16_t> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcTableColumnShort", .friendlyName = "TableColumnShort", .id = 579};
    static constexpr unsigned int kVersion = 1;

    using gcTableColumnInteger::gcTableColumnInteger;
};

extern template class cReflected<gcTableColumnShort, gcTableColumn>;
