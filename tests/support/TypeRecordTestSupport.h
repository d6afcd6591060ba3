#pragma once

// What a registered class's type record says, checked row by row: its id, friendly name and
// parent, that it can be made, and its data folder (none given: not checked).

#include "cFoundation/object/cType.h"

#include <gtest/gtest.h>

#include <initializer_list>

struct tTypeRecord {
    const cType* type;
    unsigned int id;
    const char* friendly;
    const char* parent;
    const char* folder;
};

inline void ExpectTypeRecords(std::initializer_list<tTypeRecord> rows)
{
    for (const tTypeRecord& row : rows) {
        EXPECT_EQ(row.type->GetTypeId(), row.id) << row.friendly;
        EXPECT_STREQ(row.type->GetFriendlyName(), row.friendly);
        EXPECT_STREQ(row.type->GetParentType()->GetName(), row.parent);
        EXPECT_FALSE(row.type->IsAbstract()) << row.friendly;
        if (row.folder != nullptr) {
            EXPECT_STREQ(row.type->GetDataDirectory(), row.folder) << row.friendly;
        }
    }
}
