/*
 * Checks the parts of eTextureMap that need no device: defaults, stored form, image paths,
 * assignment and property records, and then how ePlatformTexture derives its sampler. The fixture
 * writes a map named grass into a temporary file and reads it into a second map. Blocks built by
 * hand give it versions and platform chunks that the normal writer would not produce. Target
 * platform, current platform and the table of platform writers are shared state, so the tests that
 * change them set them back.
 */
#include "eRuntime/render/material/eTextureMap.h"

#include "eRuntime/render/material/ePlatformTexture.h"
#include "eRuntime/system/eConfigBase.h"
#include "support/ConfigTestSupport.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/system/cSetPlatform.h"
#include "mAlgebra/mVec4.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A texture map named grass, with PNG as the configured image format.
class eTextureMapTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The configured format chooses the image folder, so the paths expected below (PNGs/...)
        // depend on this line. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(Property(m_config, "Image File Format").SetValue(m_config, int32_t {eConfigBase::kPNG}));
        m_map.SetName("grass");
    }

    // What read(file) returns for the file write(file) made; it must consume all of it.
    template <class Write, class Read>
    bool WriteThenRead(Write&& write, Read&& read)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("texture.txr"), write, read);
    }

    // Writes the texture map as if for platform (the file itself stays this platform's,
    // so that it opens here).
    void WriteFor(cFile& file, unsigned int platform) const
    {
        // The setter returns the old id, which is put back after the write. Otherwise later files
        // would be written for the wrong platform.
        const unsigned int previous = cFile::SetTargetPlatformId(platform);
        m_map.Write(file);
        cFile::SetTargetPlatformId(previous);
    }

    // A texture-map block of mapVersion around a texture block of textureVersion, both
    // with their fields, then the platform chunk of chunkVersion: empty, as this platform
    // writes it, for version 1; for another, two words that another writer stored.
    void WriteBlocks(cFile& file, unsigned int mapVersion, unsigned int textureVersion,
                     unsigned int chunkVersion = 1) const
    {
        // The blocks nest by scope: a block ends when its object is destroyed. The inner braces
        // close the texture block before the map's own fields are written.
        cWriteBlock map(file, mapVersion);
        {
            cWriteBlock texture(file, textureVersion);
            // The qualified call writes just the cObject part of m_map, which includes its name.
            // The texture fields follow by hand, so that the block can carry any version.
            m_map.cObject::Write(file);
            // The stored width of a field follows from the argument's type, hence the explicit
            // char and short. The sizes 64 and 32 are what an accepted read must return.
            texture.Write(char {0});
            texture.Write(char {1});
            texture.Write(char {0});
            texture.Write(short {64});
            texture.Write(short {32});
        }
        map.Write(false);
        // 16 differs from the default of 255, so finding it in the copy proves that the field was
        // read.
        map.Write(static_cast<unsigned char>(16));
        // Declared after the map's block and therefore destroyed first, which places the chunk
        // inside that block as its last content.
        cWriteBlock chunk(file, chunkVersion);
        // Versions other than 1 get two words, 8 bytes that a reader must skip. If it does not,
        // the check that the whole file was consumed fails.
        if (chunkVersion != 1) {
            chunk.Write(0x0BADF00Du);
            chunk.Write(0x0BADF00Du);
        }
    }

    // Members are destroyed in reverse order, so the map goes first, then the configuration it was
    // used with, and the folder last.
    TemporaryDataFolder m_folder;
    eConfigBase m_config {nullptr};
    eTextureMap m_map {nullptr};
};

} // namespace

TEST_F(eTextureMapTest, TypeRecordsAndDefaults)
{
    const cType* const texture = eTexture::Type();
    EXPECT_STREQ(texture->GetName(), "eTexture");
    EXPECT_EQ(texture->GetTypeId(), 10u);
    EXPECT_STREQ(texture->GetDataDirectory(), "Textures");
    EXPECT_STREQ(texture->GetFileExtension(), "txr");
    EXPECT_EQ(texture->GetFlags(), 5u);
    EXPECT_EQ(eTexture::GetNewFunc(), nullptr);
    const cType* const map = eTextureMap::Type();
    EXPECT_EQ(map->GetTypeId(), 12u);
    EXPECT_EQ(map->GetParentType(), texture);
    EXPECT_STREQ(map->GetFileExtension(), "txr");
    EXPECT_EQ(map->GetFlags(), 5u);

    const eTextureMap fresh(nullptr);
    EXPECT_EQ(fresh.GetFormat(), eTexture::kColor);
    EXPECT_EQ(fresh.GetWrapMode(), eTexture::kRepeatXY);
    EXPECT_EQ(fresh.GetFilterMode(), eTexture::kBilinear);
    EXPECT_EQ(fresh.GetStateFlags(), 0);
    EXPECT_TRUE(fresh.GetMipMaps());
    EXPECT_EQ(fresh.GetAlphaShades(), 255);
    // Filled with 9 beforehand, so a component that GetFullTexCoords left unwritten would show.
    mVec4 coords(9.0f);
    fresh.GetFullTexCoords(&coords);
    EXPECT_EQ(coords, mVec4(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(eTextureMapTest, StoredFormRoundTripsAndEndsWithThePlatformChunk)
{
    // Each setting is moved away from its default, so a field lost in writing or reading cannot
    // pass unnoticed as the copy's initial value.
    m_map.SetFormat(eTexture::kAlpha);
    m_map.SetWrapMode(eTexture::kClampXRepeatY);
    m_map.SetFilterMode(eTexture::kPoint);
    m_map.SetSize(128, 64);
    m_map.SetStateFlag(eTexture::kState_Virtual, true);
    ASSERT_TRUE(Property(m_map, "MipMaps").SetValue(m_map, false));
    ASSERT_TRUE(Property(m_map, "Alpha Shades").SetValue(m_map, uint8_t {7}));

    eTextureMap copy(nullptr);
    EXPECT_TRUE(WriteThenRead([&](cFile& file) { m_map.Write(file); },
                              [&](cFile& file) { return copy.Read(file, nullptr); }));
    EXPECT_STREQ(copy.GetName(), "grass");
    EXPECT_EQ(copy.GetFormat(), eTexture::kAlpha);
    EXPECT_EQ(copy.GetWrapMode(), eTexture::kClampXRepeatY);
    EXPECT_EQ(copy.GetFilterMode(), eTexture::kPoint);
    EXPECT_EQ(copy.GetWidth(), 128);
    EXPECT_EQ(copy.GetHeight(), 64);
    EXPECT_FALSE(copy.GetMipMaps());
    EXPECT_EQ(copy.GetAlphaShades(), 7);
    // The state flags are not stored.
    EXPECT_EQ(copy.GetStateFlags(), 0);
}

TEST_F(eTextureMapTest, ThePcChunkIsAnEmptyBlockOfVersionOneThatEndsTheMapsBlock)
{
    EXPECT_TRUE(WriteThenRead([&](cFile& file) { m_map.Write(file); },
                              [&](cFile& file) {
                                  // Walks through the stored map by hand, in the order in which it
                                  // is written: the texture block, the mipmap flag, the alpha
                                  // shades, then the platform chunk.
                                  cReadBlock map(file, eTextureMap::kVersion, false);
                                  eTextureMap texturePart(nullptr);
                                  // The qualified call reads the nested texture block alone; a
                                  // plain Read would expect the whole map.
                                  EXPECT_TRUE(texturePart.eTexture::Read(file, nullptr));
                                  bool mipMaps = false;
                                  unsigned char alphaShades = 0;
                                  map.Read(mipMaps);
                                  map.Read(alphaShades);
                                  {
                                      // The braces close the chunk before the outer block is asked
                                      // for the bytes it has left.
                                      const cReadBlock chunk(file, 1, false);
                                      EXPECT_EQ(chunk.GetVersion(), 1u);
                                      EXPECT_EQ(chunk.GetSize(), 0u);
                                  }
                                  // Nothing may follow the chunk: data added after it would leave
                                  // bytes here.
                                  EXPECT_EQ(map.GetBytesLeft(), 0u);
                                  return true;
                              }));
}

TEST_F(eTextureMapTest, APlatformWithoutAWriterLeavesItsChunkOutAndLogs)
{
    const LogCapture log;
    eTextureMap copy(nullptr);
    // Platform 3 has no writer, so the map's block ends without a chunk. Reading must still
    // succeed, which makes the chunk optional.
    EXPECT_TRUE(WriteThenRead([&](cFile& file) { WriteFor(file, 3); },
                              [&](cFile& file) { return copy.Read(file, nullptr); }));
    ASSERT_FALSE(log.Messages().empty());
    EXPECT_NE(log.Messages().front().find("eTextureMap: platform 3 has no writer"), std::string::npos);
    EXPECT_STREQ(copy.GetName(), "grass");
}

TEST_F(eTextureMapTest, TheWriterTableRefusesSlotsOutsideItsPlatformsAndWritesThroughAFilledSlot)
{
    // -1 and 12 lie just beyond the two ends of the table, so a bound that is off by one would be
    // caught here.
    EXPECT_FALSE(eTextureMap::SetPlatformWrite(-1, nullptr));
    EXPECT_FALSE(eTextureMap::SetPlatformWrite(12, nullptr));
    // Static, so that the lambda can count without capturing anything.
    static int s_calls = 0;
    ASSERT_TRUE(eTextureMap::SetPlatformWrite(7, [](const eTextureMap* /*map*/, cFile& file) {
        ++s_calls;
        eWriteEmptyPlatformChunk(file);
    }));
    eTextureMap copy(nullptr);
    EXPECT_TRUE(WriteThenRead([&](cFile& file) { WriteFor(file, 7); },
                              [&](cFile& file) { return copy.Read(file, nullptr); }));
    // The table outlives the test; the slot is emptied so that later writes for platform 7 do not
    // run this lambda.
    eTextureMap::SetPlatformWrite(7, nullptr);
    EXPECT_EQ(s_calls, 1);
}

TEST_F(eTextureMapTest, BlocksOfOtherVersionsAreSkipped)
{
    struct Case {
        unsigned int mapVersion;
        unsigned int textureVersion;
        bool accepted;
    };
    // Versions must match exactly: with map version 3, both the older texture version 1 and the
    // newer 3 are refused, and so is map version 2 around a good texture block.
    for (const Case& c : {Case {3, 2, true}, Case {3, 1, false}, Case {3, 3, false}, Case {2, 2, false}}) {
        eTextureMap copy(nullptr);
        EXPECT_EQ(WriteThenRead([&](cFile& file) { WriteBlocks(file, c.mapVersion, c.textureVersion); },
                                [&](cFile& file) { return copy.Read(file, nullptr); }),
                  c.accepted)
            << c.mapVersion << "/" << c.textureVersion;
        if (c.accepted) {
            EXPECT_EQ(copy.GetWidth(), 64);
            EXPECT_EQ(copy.GetHeight(), 32);
            EXPECT_EQ(copy.GetAlphaShades(), 16);
        }
    }
}

// This platform reads nothing from the chunk: one of version 0, or of a newer writer, is
// stepped over with what it holds, and the read ends where the map's block does.
TEST_F(eTextureMapTest, APlatformChunkIsSteppedOverWithItsContent)
{
    // Both versions carry the two extra words, so one lies below and one above the chunk version
    // that this platform writes.
    for (const unsigned int chunkVersion : {0u, 2u}) {
        SCOPED_TRACE(chunkVersion);
        eTextureMap copy(nullptr);
        EXPECT_TRUE(WriteThenRead([&](cFile& file) { WriteBlocks(file, eTextureMap::kVersion, 2, chunkVersion); },
                                  [&](cFile& file) { return copy.Read(file, nullptr); }));
        EXPECT_EQ(copy.GetAlphaShades(), 16);
    }
}

TEST_F(eTextureMapTest, ImagePathsPutTheLanguageFolderBeforeThePlatformFolder)
{
    // Platform 12 and language 12 each add no folder. Platform 7 adds x360, and a real language
    // puts its short name in front of that, after the format's folder.
    EXPECT_STREQ(m_map.GetRelativeFilename(12, static_cast<cLanguage::cLanguages>(12)).Get(), "PNGs/grass.png");
    EXPECT_STREQ(m_map.GetRelativeFilename(7, static_cast<cLanguage::cLanguages>(12)).Get(), "PNGs/x360/grass.png");
    const std::string language = cLanguage::GetLanguageShortName(cLanguage::kItalian);
    EXPECT_EQ(m_map.GetRelativeFilename(7, cLanguage::kItalian).Get(), "PNGs/" + language + "/x360/grass.png");
    EXPECT_EQ(std::string(m_map.GetFilename().Get()), std::string(cFile::GetDataDirectory()) + "/PNGs/grass.png");

    // The extension stays png whatever the configured format is.
    ASSERT_TRUE(Property(m_config, "Image File Format").SetValue(m_config, int32_t {eConfigBase::kTGA}));
    // The format changes just the folder, which gives TGAs/grass.png.
    EXPECT_STREQ(m_map.GetRelativeFilename(12, static_cast<cLanguage::cLanguages>(12)).Get(), "TGAs/grass.png");
}

TEST_F(eTextureMapTest, TheImageIsTheOneExternalDependencyInTheObjectsFolders)
{
    cFilename dependency;
    EXPECT_EQ(m_map.GetNumExternalDependencies(), 1);
    m_map.GetExternalDependency(0, &dependency);
    EXPECT_STREQ(dependency.Get(), "PNGs/grass.png");

    const unsigned int previous = cGetCurrentPlatform();
    // With both switches forced, the path takes its folders from the current platform, here ps3
    // for 6, and from the current text language.
    cSetCurrentPlatform(6);
    m_map.ForcePlatformSpecific(true);
    m_map.ForceLanguageSpecificDependency(true);
    m_map.GetExternalDependency(0, &dependency);
    // Put back before the comparison, so that a failure here does not change the platform for
    // other tests.
    cSetCurrentPlatform(previous);
    const std::string language =
        cLanguage::GetLanguageShortName(cLanguage::GetCurrentLanguage(cLanguage::kText));
    EXPECT_EQ(dependency.Get(), "PNGs/" + language + "/ps3/grass.png");

    // The path is built from the object's name, so without a name there is no dependency to report
    // and the file name is empty.
    eTextureMap unnamed(nullptr);
    EXPECT_EQ(unnamed.GetNumExternalDependencies(), 0);
    EXPECT_STREQ(unnamed.GetFilename().Get(), "");
}

TEST_F(eTextureMapTest, SettingTheFileNameNamesTheObjectAfterTheImage)
{
    // Folder and extension are dropped: C:/art/rock.png becomes rock. The Name property takes a
    // path as well and shortens it in the same way.
    m_map.SetFilename(cFilename("C:/art/rock.png"));
    EXPECT_STREQ(m_map.GetName(), "rock");
    Property(m_map, "Name").SetValue(m_map, cFilename("PNGs/moss.png"));
    EXPECT_STREQ(m_map.GetName(), "moss");
}

TEST_F(eTextureMapTest, AssignmentCopiesSettingsAndStateButNeverTheDeviceData)
{
    m_map.SetWrapMode(eTexture::kClampXY);
    m_map.SetSize(32, 256);
    // Assignment carries the state flag over, in contrast to the stored form, which drops it.
    m_map.SetStateFlag(eTexture::kState_Virtual, true);
    ASSERT_TRUE(Property(m_map, "Alpha Shades").SetValue(m_map, uint8_t {9}));
    eTextureMap copy(nullptr);
    copy = m_map;
    EXPECT_STREQ(copy.GetName(), "grass");
    EXPECT_EQ(copy.GetWrapMode(), eTexture::kClampXY);
    EXPECT_EQ(copy.GetWidth(), 32);
    EXPECT_EQ(copy.GetHeight(), 256);
    EXPECT_TRUE(copy.IsVirtual());
    EXPECT_EQ(copy.GetAlphaShades(), 9);
}

TEST_F(eTextureMapTest, PropertyRecordsInTheirOrder)
{
    const cPropertyGroup* const group = m_map.GetProperties();
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->GetName(), "General");
    // The names are gathered by walking the linked list, so the comparison covers their order as
    // well as their presence.
    std::vector<std::string> names;
    for (const cPropertyDesc* desc = group->GetFirst(); desc != nullptr; desc = desc->GetNext()) {
        names.emplace_back(desc->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Name", "Format", "Wrap Mode", "Filter Mode", "Width", "Height",
                                                "MipMaps", "Alpha Shades"}));
    EXPECT_EQ(Property(m_map, "Format").GetEnum(), cGetEnum(eTexture::eFormat {}));
    // Width is not applicable even on a fresh map. Alpha Shades depends on the format: applicable
    // for colour, no longer once the format is alpha.
    EXPECT_FALSE(Property(m_map, "Width").IsApplicable(m_map));
    EXPECT_TRUE(Property(m_map, "Alpha Shades").IsApplicable(m_map));
    m_map.SetFormat(eTexture::kAlpha);
    EXPECT_FALSE(Property(m_map, "Alpha Shades").IsApplicable(m_map));
}

TEST(ePlatformTextureTest, TheSamplerFollowsWrapModeFilterAndMipMaps)
{
    struct Case {
        eTexture::eWrapMode mode;
        eTexture::eFilterMode filter;
        bool mipMaps;
        uint32_t addressU;
        uint32_t addressV;
        uint32_t filterValue;
    };
    constexpr uint32_t kWrap = ePlatformTexture::kAddressWrap;
    constexpr uint32_t kClamp = ePlatformTexture::kAddressClamp;
    // U and V follow the wrap mode independently, so the mixed modes reveal swapped axes. In the
    // last column bilinear accounts for 20 and mipmaps add 1: bilinear with mipmaps is 21, point
    // with them 1, point without them 0.
    const Case cases[] = {
        {eTexture::kRepeatXY, eTexture::kBilinear, true, kWrap, kWrap, 21},
        {eTexture::kClampXY, eTexture::kBilinear, false, kClamp, kClamp, 20},
        {eTexture::kClampXRepeatY, eTexture::kBilinear, false, kClamp, kWrap, 20},
        {eTexture::kRepeatXClampY, eTexture::kPoint, true, kWrap, kClamp, 1},
        {eTexture::kRepeatXY, eTexture::kPoint, false, kWrap, kWrap, 0},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no setting from the previous one can hide a value that
        // SetSampler failed to set.
        ePlatformTexture texture;
        texture.SetSampler(c.mode, c.filter, c.mipMaps);
        EXPECT_EQ(texture.GetAddressU(), c.addressU) << c.mode;
        EXPECT_EQ(texture.GetAddressV(), c.addressV) << c.mode;
        EXPECT_EQ(texture.GetFilter(), c.filterValue) << c.mode << " " << c.filter;
    }
}
