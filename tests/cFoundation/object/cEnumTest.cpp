/*
 * Checks a cEnumTable that maps the values of an enumeration to display names and optional
 * descriptions. The table is reached through an overload of cGetEnum chosen by the enumeration's
 * type; listing keeps declaration order, and lookup by value takes the first match.
 */
#include "cFoundation/object/cEnum.h"

#include "support/EnumTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class tOrigin : int { UpperLeft = 1, UpperCenter = 2, UpperRight = 3, Center = 5 };

// Declared beside the enumeration, where records of its type look for it.
const cEnum* cGetEnum(tOrigin)
{
    // A function-local static is built on the first call and kept, so each call returns the same
    // address.
    static const cEnumTable s_table("Sprite Origin", {
        {"Upper Left", tOrigin::UpperLeft},
        {"Upper Center", "Centred on the top edge.", tOrigin::UpperCenter},
        {"Upper Right", tOrigin::UpperRight},
        {"Center", tOrigin::Center},
        {"Middle", tOrigin::Center}, // a second name for a value
    });
    return &s_table;
}

} // namespace

TEST(cEnumTest, TableListsItsEntriesInDeclarationOrderAndIsBuiltOnce)
{
    // The argument only selects the overload and its value is ignored; here it is 0, which no
    // enumerator has.
    const cEnum* const table = cGetEnum(tOrigin {});
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(cGetEnum(tOrigin::Center), table);
    EXPECT_STREQ(table->GetName(), "Sprite Origin");
    const std::vector<EnumEntry> expected = {
        {"Upper Left", "<null>", 1},
        {"Upper Center", "Centred on the top edge.", 2},
        {"Upper Right", "<null>", 3},
        {"Center", "<null>", 5},
        {"Middle", "<null>", 5},
    };
    EXPECT_EQ(EntriesOf(table), expected);
}

TEST(cEnumTest, ValueNamesTheFirstEntryHoldingItElseQuestionMarks)
{
    const cEnum& table = *cGetEnum(tOrigin {});
    EXPECT_STREQ(table.GetEntryName(2), "Upper Center");
    EXPECT_STREQ(table.GetEntryName(5), "Center");
    // The value 4 lies in the gap between 3 and 5, so no entry holds it.
    EXPECT_STREQ(table.GetEntryName(4), "???");
    EXPECT_EQ(table.Find(4), nullptr);
    EXPECT_EQ(table.Find(1), table.GetFirst());
}
