/*
 * Pins the display tables that cGetEnum returns for the three eTexture enumerations: their names,
 * their entries in listed order, and the fact that a table is found by the argument's type,
 * whatever its value.
 */
#include "eRuntime/render/material/eTexture.h"

#include "support/EnumTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(eTextureTest, EnumerationTablesInTheirOrder)
{
    const cEnum* const format = cGetEnum(eTexture::eFormat {});
    EXPECT_STREQ(format->GetName(), "Format");
    // The listed order is not the numeric order: Color (1) stands before Color & Alpha (0), so a
    // table sorted by value would fail here.
    EXPECT_EQ(EntriesOf(format), (std::vector<EnumEntry> {
        {"Color", "RGB", 1},
        {"Color & Alpha", "RGBA", 0},
        {"Alpha", "A", 2},
        {"Color & Alpha Uncompressed", "RGBAU", 3},
    }));

    const cEnum* const wrap = cGetEnum(eTexture::eWrapMode {});
    EXPECT_STREQ(wrap->GetName(), "Wrap Mode");
    EXPECT_EQ(EntriesOf(wrap), (std::vector<EnumEntry> {
        {"Repeat X & Y", "<null>", 0},
        {"Clamp X & Y", "<null>", 1},
        {"Clamp X, Repeat Y", "<null>", 2},
        {"Repeat X, Clamp Y", "<null>", 3},
    }));

    const cEnum* const filter = cGetEnum(eTexture::eFilterMode {});
    EXPECT_EQ(std::string(filter->GetName()), "Filter Mode "); // the trailing blank belongs to the name
    EXPECT_EQ(EntriesOf(filter), (std::vector<EnumEntry> {{"Bilinear", "<null>", 1}, {"Point", "<null>", 0}}));
}

TEST(eTextureTest, EachTableIsBuiltOnce)
{
    // Pointers are compared, so two equal copies of a table would not pass.
    EXPECT_EQ(cGetEnum(eTexture::eFormat {}), cGetEnum(eTexture::kAlpha));
    EXPECT_EQ(cGetEnum(eTexture::eWrapMode {}), cGetEnum(eTexture::kClampXY));
    EXPECT_EQ(cGetEnum(eTexture::eFilterMode {}), cGetEnum(eTexture::kBilinear));
}
