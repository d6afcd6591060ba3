/*
 * Checks a bump-offset map from the outside: its type record and defaults, the image names it
 * gives, what survives a write and read, the properties it lists and its per-platform writer
 * table. Each test starts from a map named "cobbles" with the image format set to PNG, and the
 * stored-form tests write into the fixture's folder. The writer table and the target platform id
 * are static, so the test that changes them puts them back itself.
 */
#include "eRuntime/render/material/eBumpOffsetMap.h"

#include "eRuntime/render/material/eTextureMap.h"
#include "eRuntime/system/eConfigBase.h"
#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Members are built as folder, config, map and destroyed in reverse, so the map goes before the
// other two.
class eBumpOffsetMapTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The expected image paths depend on this format; if setting it fails, the test body does
        // not run.
        ASSERT_TRUE(Property(m_config, "Image File Format").SetValue(m_config, int32_t {eConfigBase::kPNG}));
        m_map.SetName("cobbles");
    }

    TemporaryDataFolder m_folder;
    eConfigBase m_config {nullptr};
    eBumpOffsetMap m_map {nullptr};
};

} // namespace

TEST_F(eBumpOffsetMapTest, TypeRecordAndDefaults)
{
    const cType* const type = eBumpOffsetMap::Type();
    EXPECT_EQ(type->GetTypeId(), 483u);
    EXPECT_STREQ(type->GetFriendlyName(), "Bump Offset Map");
    EXPECT_EQ(type->GetParentType(), eTexture::Type());
    EXPECT_STREQ(type->GetDataDirectory(), "Textures");
    const eBumpOffsetMap fresh(nullptr);
    EXPECT_EQ(fresh.GetFormat(), eTexture::kColor);
    EXPECT_EQ(fresh.GetFilterMode(), eTexture::kBilinear);
    EXPECT_TRUE(fresh.GetMipMaps());
    EXPECT_FLOAT_EQ(fresh.GetBumpHeight(), 0.1f);
}

TEST_F(eBumpOffsetMapTest, TheExtensionIsTheConfiguredFormatsName)
{
    eTextureMap texture(nullptr);
    texture.SetName("cobbles");
    // The bump-offset map ends in the format's name, "PNG", where the texture map has "png". With
    // 12 the image lies directly in PNGs; with 2 an xbox folder comes between.
    EXPECT_STREQ(m_map.GetRelativeFilename(12, static_cast<cLanguage::cLanguages>(12)).Get(), "PNGs/cobbles.PNG");
    EXPECT_STREQ(texture.GetRelativeFilename(12, static_cast<cLanguage::cLanguages>(12)).Get(), "PNGs/cobbles.png");
    EXPECT_STREQ(m_map.GetRelativeFilename(2, static_cast<cLanguage::cLanguages>(12)).Get(), "PNGs/xbox/cobbles.PNG");
    cFilename dependency;
    EXPECT_EQ(m_map.GetNumExternalDependencies(), 1);
    m_map.GetExternalDependency(0, &dependency);
    EXPECT_STREQ(dependency.Get(), "PNGs/cobbles.PNG");
    // Only the stem becomes the name: the folder "art" and the extension "tga" are dropped.
    m_map.SetFilename(cFilename("art/stones.tga"));
    EXPECT_STREQ(m_map.GetName(), "stones");
}

TEST_F(eBumpOffsetMapTest, StoredFormRoundTripsAndOtherVersionsAreSkipped)
{
    m_map.SetWrapMode(eTexture::kRepeatXClampY);
    // 2.5 and false differ from the defaults 0.1 and true, so a read that left the copy untouched
    // would fail.
    ASSERT_TRUE(Property(m_map, "Bump Height").SetValue(m_map, 2.5f));
    ASSERT_TRUE(Property(m_map, "MipMaps").SetValue(m_map, false));
    eBumpOffsetMap copy(nullptr);
    EXPECT_TRUE(RoundTrip(m_folder, m_map, copy));
    EXPECT_STREQ(copy.GetName(), "cobbles");
    EXPECT_EQ(copy.GetWrapMode(), eTexture::kRepeatXClampY);
    EXPECT_FLOAT_EQ(copy.GetBumpHeight(), 2.5f);
    EXPECT_FALSE(copy.GetMipMaps());

    // A texture map's block is of version 3, which a bump-offset map does not read.
    eTextureMap texture(nullptr);
    EXPECT_FALSE(RoundTrip(m_folder, texture, copy));

    eBumpOffsetMap assigned(nullptr);
    assigned = m_map;
    EXPECT_FLOAT_EQ(assigned.GetBumpHeight(), 2.5f);
    EXPECT_EQ(assigned.GetWrapMode(), eTexture::kRepeatXClampY);
}

TEST_F(eBumpOffsetMapTest, RecordsHaveNoFormat)
{
    std::vector<std::string> names;
    for (const cPropertyDesc* desc = m_map.GetProperties()->GetFirst(); desc != nullptr; desc = desc->GetNext()) {
        names.emplace_back(desc->GetName());
    }
    // Comparing whole lists pins the order and the count too, so an added "Format" record would
    // fail here.
    EXPECT_EQ(names, (std::vector<std::string> {"Name", "Bump Height", "Wrap Mode", "Filter Mode", "Width", "Height",
                                                "MipMaps"}));
}

// The map's own table takes the writer: a map written for that platform goes through it,
// and the texture maps' table keeps its slot empty.
TEST_F(eBumpOffsetMapTest, SetPlatformWriteFillsTheMapsOwnSlot)
{
    EXPECT_FALSE(eBumpOffsetMap::SetPlatformWrite(12, nullptr));
    // Static because the lambda captures nothing and could not reach an ordinary local.
    static int s_calls = 0;
    ASSERT_TRUE(eBumpOffsetMap::SetPlatformWrite(7, [](const eBumpOffsetMap* /*map*/, cFile& file) {
        ++s_calls;
        eWriteEmptyPlatformChunk(file);
    }));
    eBumpOffsetMap copy(nullptr);
    EXPECT_TRUE(ReadBackFrom(m_folder, [&](cFile& file) {
        // The id is shared by all files, so the previous one is restored as soon as the map is
        // written.
        const unsigned int previous = cFile::SetTargetPlatformId(7);
        m_map.Write(file);
        cFile::SetTargetPlatformId(previous);
    }, copy));
    EXPECT_EQ(eTextureMap::s_platformWrite.Get(7), nullptr);
    // The slot outlives this test; left filled, later writes for platform 7 would still call the
    // lambda.
    eBumpOffsetMap::SetPlatformWrite(7, nullptr);
    EXPECT_EQ(s_calls, 1);
}
