/*
 * Pins down the sprite materials: their type records, default state, property tables, stored bytes
 * and copying. Most tests change m_mtl and look at it directly, or write it to a file and read
 * that into m_read, which starts from the defaults. Field changes reach the device data and the
 * texture coordinate generator when CreateData runs, or through a property's change notice, a read
 * or a copy. Textures are locals of the tests, so the materials' slots are emptied before those
 * locals go.
 */
#include "eRuntime/render/eSpriteMtlSet.h"
#include "eRuntime/render/eStandardSpriteMtl.h"

#include "render/material/MaterialTestSupport.h"

#include "support/DataFileTestSupport.h"
#include "support/EnumTestSupport.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eMaterialPrograms.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "osGpu/osGpuTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Holds two default materials: m_mtl is mostly the source of a write and m_read its target. Both
// are allocated from m_pool, which is declared ahead of them because their initialisers use it.
class eSpriteMtlTest : public ::testing::Test {
protected:
    // The standard sprite material's block of version around a sprite block of
    // spriteVersion: flags 1, colour 0x80FF0000, no texture, type Normal, no generator and an
    // empty platform chunk.
    void WriteBlocks(cFile& file, unsigned int version, unsigned int spriteVersion) const
    {
        // Values belong to the block that is open when they are written. The inner braces end the
        // sprite block before the texture is written, so what follows lands in the outer block.
        cWriteBlock block(file, version);
        {
            cWriteBlock sprite(file, spriteVersion);
            // The qualified call writes the eMaterial part alone. A virtual call would write the
            // whole standard sprite material inside its own sprite block.
            m_mtl->eMaterial::Write(file);
            sprite.Write(1u);
            sprite.Write(0x80FF0000u);
        }
        block.Write(-1); // the texture: none
        // The braces fix the stored width at 32 bits, whatever the size of the enum's underlying
        // type.
        block.Write(int32_t {eStandardSpriteMtl::kNormal});
        block.WriteBase(nullptr);
        eWriteEmptyPlatformChunk(file);
    }

    // Writes one file with the first callback and reads it with the second. A refused read makes
    // the result false, which the tests of bad input rely on.
    template <class Write, class Read>
    bool WriteThenRead(Write&& write, Read&& read)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("sprite.mtl"), write, read);
    }
    // Carries source over to target by way of a file, leaving source as it was.
    bool ReadInto(eStandardSpriteMtl& target, const eStandardSpriteMtl& source)
    {
        return WriteThenRead([&](cFile& file) { source.Write(file); },
                             [&](cFile& file) { return target.Read(file, nullptr); });
    }

    // Runs before the members are destroyed, so the materials are deleted while their pool still
    // exists. Locals of the test body are already gone by now.
    void TearDown() override
    {
        delete m_read;
        delete m_mtl;
    }

    TemporaryDataFolder m_folder;
    // Materials make their device data in the pool that holds them.
    cDynamicMemPool m_pool {"eSpriteMtlTest", 64 * 1024, 0};
    eStandardSpriteMtl* m_mtl = eStandardSpriteMtl::New(&m_pool, nullptr);
    eStandardSpriteMtl* m_read = eStandardSpriteMtl::New(&m_pool, nullptr);
};

} // namespace

// The ids are looked up in the direction a reader needs, from number to type. Files name the class
// of an embedded object by such a number, so an id must keep its meaning.
TEST_F(eSpriteMtlTest, TypeRecords)
{
    struct Record {
        const cType* type;
        unsigned int id;
        const char* name;
        const char* friendlyName;
        const cType* parent;
        bool isAbstract;
        const char* folder;
        const char* extension;
        unsigned int flags;
    };
    const Record records[] = {
        {eSpriteMtl::Type(), 63, "eSpriteMtl", "Sprite Material", eMaterial::Type(), true, "Materials", "mtl", 5},
        {eStandardSpriteMtl::Type(), 66, "eStandardSpriteMtl", "Standard Sprite Material", eSpriteMtl::Type(), false,
            "Materials", "mtl", 5},
        {eSpriteMtlSet::Type(), 41, "eSpriteMtlSet", "Sprite Material Set", eMaterialSet::Type(), false,
            "MaterialSets", "ms", 5},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(cType::GetTypeFromId(r.id), r.type);
        EXPECT_STREQ(r.type->GetName(), r.name);
        EXPECT_STREQ(r.type->GetFriendlyName(), r.friendlyName);
        EXPECT_EQ(r.type->GetParentType(), r.parent);
        EXPECT_EQ(r.type->IsAbstract(), r.isAbstract);
        EXPECT_STREQ(r.type->GetDataDirectory(), r.folder);
        EXPECT_STREQ(r.type->GetFileExtension(), r.extension);
        EXPECT_EQ(r.type->GetFlags(), r.flags);
    }
}

// The default flags 24 are 8 + 16, no depth write and no depth test, hence both are false in the
// data. The data is there straight after New, without a call to CreateData, and the comparison is
// already Less although the test is off.
TEST_F(eSpriteMtlTest, DefaultsDrawOverEverythingWithTheSpritePrograms)
{
    EXPECT_EQ(m_mtl->GetSpriteFlags(), 24u);
    EXPECT_EQ(static_cast<uint32_t>(m_mtl->GetDiffuseColor()), 0xFFFFFFFFu);
    EXPECT_EQ(m_mtl->GetMaterialType(), eStandardSpriteMtl::kNormal);
    EXPECT_EQ(m_mtl->GetTexCoordGen(), nullptr);
    EXPECT_EQ(m_mtl->GetBlendMode(), eMaterial::kBlendNone);
    EXPECT_EQ(m_mtl->GetTexture(0).Get(), nullptr);
    EXPECT_EQ(m_mtl->GetTexture(1).Get(), nullptr);
    EXPECT_EQ(m_mtl->GetVertexShader(), &g_SpriteVS);
    EXPECT_EQ(m_mtl->GetPixelShader(), &g_SpritePS);
    const eMaterialData* const data = m_mtl->GetMaterialData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->depthTest);
    EXPECT_FALSE(data->depthWrite);
    EXPECT_FALSE(data->alphaTest);
    EXPECT_EQ(data->depthFunc, osGpuComparison::Less);
}

TEST_F(eSpriteMtlTest, FlagsReachTheRenderStateAndDepthComparesLess)
{
    // Passing false clears both bits at once, 24 to 0, and the next call brings the flags to 1.
    // The data is fetched after CreateData so that the rebuilt state is what gets checked.
    m_mtl->SetSpriteFlag(eSpriteMtl::kNoZWrite | eSpriteMtl::kNoZTest, false);
    m_mtl->SetSpriteFlag(eSpriteMtl::kAlphaTest, true);
    m_mtl->CreateData();
    const eMaterialData* const data = m_mtl->GetMaterialData();
    EXPECT_TRUE(data->depthTest);
    EXPECT_TRUE(data->depthWrite);
    EXPECT_TRUE(data->alphaTest);
    EXPECT_EQ(data->depthFunc, osGpuComparison::Less) << "a sprite at equal depth stays hidden";
}

TEST_F(eSpriteMtlTest, FlagsSetAndTestAnyOfTheirBits)
{
    // Clearing 16 from the default 24 leaves 8. Asking for 9 (8 + 1) is true because one of its
    // bits is set; asking for 17 (16 + 1) is false because neither is. The second material clears
    // the other bit and keeps 16.
    m_mtl->SetSpriteFlag(eSpriteMtl::kNoZTest, false);
    EXPECT_EQ(m_mtl->GetSpriteFlags(), 8u);
    EXPECT_TRUE(m_mtl->GetSpriteFlag(9));
    EXPECT_FALSE(m_mtl->GetSpriteFlag(17));
    m_read->SetSpriteFlag(8, false);
    EXPECT_EQ(m_read->GetSpriteFlags(), 16u);
}

TEST_F(eSpriteMtlTest, EnumerationTables)
{
    struct Table {
        const cEnum* table;
        const char* name;
        std::vector<EnumEntry> entries;
    };
    // The empty enum value passed to cGetEnum matters for its type, which picks the table. Entries
    // are compared in order, with their texts and values; the flag table names 1, 8 and 16 and
    // nothing between.
    const Table tables[] = {
        {cGetEnum(eSpriteMtl::eSpriteMtlFlags {}), "Sprite Flags",
            {{"Alpha Test", "Sprite will not be drawn where alpha is 0.", 1},
                {"No Z-Write", "Sprite be rendered without writing to the depth buffer.", 8},
                {"No Z-Test", "Sprite be rendered regardless of depth buffer checks.", 16}}},
        {cGetEnum(eStandardSpriteMtl::eMaterialType {}), "Type",
            {{"Normal", "Texture is applied normally", 0},
                {"Texture Matrix", "Texture coordinates are modified by an animated texture matrix", 1}}},
        {cGetEnum(eStandardSpriteMtl::eTextures {}), "Textures",
            {{"Diffuse", "Diffuse Texture that is applied to the material", 0}}},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        EXPECT_STREQ(t.table->GetName(), t.name);
        EXPECT_EQ(EntriesOf(t.table), t.entries);
    }
}

TEST_F(eSpriteMtlTest, PropertyRecordsEditTheFieldsAndRebuildTheData)
{
    const cPropertyGroup* const texcoords = eStandardSpriteMtl::Properties();
    EXPECT_STREQ(texcoords->GetName(), "Texture coordinates");
    // The groups form a chain from the most derived inwards: texture coordinates, then general,
    // then the group of eSpriteMtl. The last is the very group of eMaterial, so eSpriteMtl adds
    // none and its colour and flags are found in the general group.
    const cPropertyGroup* const general = texcoords->GetParent();
    ASSERT_NE(general, nullptr);
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), eSpriteMtl::Properties());
    EXPECT_EQ(eSpriteMtl::Properties(), eMaterial::Properties());

    struct Record {
        const cPropertyGroup* group;
        const char* name;
        cPropertyKind kind;
        const char* description;
        const cEnum* table;
    };
    // Flags is a Bool that still has a table: each table entry is its own switch, addressed by the
    // flag's value. For the Enum records the table lists the values to choose from.
    const Record records[] = {
        {general, "Blend Mode", cPropertyKind_Enum, "Selects the operation to use for final blending.",
            cGetEnum(eMaterial::eBlendMode {})},
        {general, "Diffuse Color", cPropertyKind_Color, "Diffuse color of the material", nullptr},
        {general, "Flags", cPropertyKind_Bool, "", cGetEnum(eSpriteMtl::eSpriteMtlFlags {})},
        {texcoords, "Type", cPropertyKind_Enum, "Selects the mode of applying texture coordinates",
            cGetEnum(eStandardSpriteMtl::eMaterialType {})},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.name);
        const cPropertyDesc* const desc = r.group->FindProperty(r.name);
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->GetKind(), r.kind);
        EXPECT_STREQ(desc->GetDescription(), r.description);
        EXPECT_EQ(desc->GetEnum(), r.table);
    }

    const cPropertyDesc* const type = texcoords->FindProperty("Type");
    EXPECT_TRUE(type->SetValue(*m_mtl, int32_t {eStandardSpriteMtl::kTextureMatrix}));
    // SetValue is followed by NotifyChanged, as an editor would do it, and the results are checked
    // after both. Switching to the matrix type makes a generator and leaves no vertex shader;
    // switching back drops the generator and brings g_SpriteVS back.
    type->NotifyChanged(*m_mtl);
    EXPECT_NE(m_mtl->GetTexCoordGen(), nullptr) << "the edit rebuilt the data and made the generator";
    EXPECT_EQ(m_mtl->GetVertexShader(), nullptr);
    EXPECT_TRUE(type->SetValue(*m_mtl, int32_t {eStandardSpriteMtl::kNormal}));
    type->NotifyChanged(*m_mtl);
    EXPECT_EQ(m_mtl->GetTexCoordGen(), nullptr);
    EXPECT_EQ(m_mtl->GetVertexShader(), &g_SpriteVS);

    const cPropertyGroup* const setGroup = eSpriteMtlSet::Properties();
    EXPECT_STREQ(setGroup->GetName(), "General");
    const cPropertyDesc* const materials = setGroup->FindProperty("Materials");
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(materials->GetKind(), cPropertyKind_Material);
    EXPECT_STREQ(materials->GetDescription(), "List of model materials for this set.");
    EXPECT_TRUE(materials->IsList());
    EXPECT_EQ(materials->GetListParams().count, 500u);
    ASSERT_NE(materials->GetParams(), nullptr);
    // The accepted type is the abstract eSpriteMtl, not one concrete class, so the list is open to
    // the classes derived from it.
    EXPECT_EQ(materials->GetParams()->acceptedType, eSpriteMtl::Type());
}

TEST_F(eSpriteMtlTest, StoredFormIsExactAndRoundTrips)
{
    // Brings the flags from 24 to 1 and the colour to 0x80FF0000, the values WriteBlocks writes by
    // hand.
    m_mtl->SetSpriteFlag(eSpriteMtl::kNoZWrite | eSpriteMtl::kNoZTest, false);
    m_mtl->SetSpriteFlag(eSpriteMtl::kAlphaTest, true);
    m_mtl->SetDiffuseColor(eColor(0x80FF0000u));
    const Bytes written = WriteDataFile(m_folder.Path("written.mtl"), [&](cFile& file) { m_mtl->Write(file); });
    // The eMaterial part comes from m_mtl in both files and so agrees by itself. What the
    // comparison checks is the layout around it: both block versions, the order and width of the
    // fields, and the closing platform chunk.
    const Bytes expected =
        WriteDataFile(m_folder.Path("expected.mtl"), [&](cFile& file) { WriteBlocks(file, 2, 2); });
    EXPECT_EQ(written, expected);

    // The matrix type makes CreateData build a generator, so this round trip also carries an
    // embedded object, which the byte comparison above did not have.
    m_mtl->SetMaterialType(eStandardSpriteMtl::kTextureMatrix);
    m_mtl->SetBlendMode(eMaterial::kBlendAdd);
    m_mtl->CreateData();
    ASSERT_TRUE(ReadInto(*m_read, *m_mtl));
    // m_read began with flags 24, a white colour and type Normal, so these values can only have
    // come from the file.
    EXPECT_EQ(m_read->GetSpriteFlags(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(m_read->GetDiffuseColor()), 0x80FF0000u);
    EXPECT_EQ(m_read->GetBlendMode(), eMaterial::kBlendAdd);
    EXPECT_EQ(m_read->GetMaterialType(), eStandardSpriteMtl::kTextureMatrix);
    ASSERT_NE(m_read->GetTexCoordGen(), nullptr);
    EXPECT_EQ(m_read->GetMaterialData()->srcBlend, m_mtl->GetMaterialData()->srcBlend) << "data rebuilt after the read";
    EXPECT_TRUE(m_read->GetMaterialData()->alphaTest);
}

TEST_F(eSpriteMtlTest, TheSecondTextureIsNotStored)
{
    tTestTexture second {nullptr};
    ASSERT_TRUE(cManager::Add(&second));
    const Bytes without = WriteDataFile(m_folder.Path("without.mtl"), [&](cFile& file) { m_mtl->Write(file); });
    m_mtl->SetTexture(1, &second);
    EXPECT_EQ(WriteDataFile(m_folder.Path("with.mtl"), [&](cFile& file) { m_mtl->Write(file); }), without);
    // The slot is emptied while the texture still exists; TearDown deletes the material after this
    // local is gone.
    m_mtl->SetTexture(1, {});
}

TEST_F(eSpriteMtlTest, OtherVersionsAreSkippedAndKeepTheFields)
{
    struct Case {
        const char* what;
        unsigned int version;
        unsigned int spriteVersion;
    };
    // The versions on either side of 2 are tried for each block, so nothing but an exact match is
    // accepted. A refused sprite block also fails the outer block around it, even when that one
    // has the right version.
    const Case cases[] = {{"version 1", 1, 2}, {"version 3", 3, 2}, {"sprite version 1", 2, 1}, {"sprite version 3", 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(WriteThenRead([&](cFile& file) { WriteBlocks(file, c.version, c.spriteVersion); },
                                   [&](cFile& file) { return m_read->Read(file, nullptr); }));
        // The file holds flags 1 and colour 0x80FF0000, so a field taken from a refused block
        // would show here. It also means that the next case again starts from the defaults.
        EXPECT_EQ(m_read->GetSpriteFlags(), 24u);
        EXPECT_EQ(static_cast<uint32_t>(m_read->GetDiffuseColor()), 0xFFFFFFFFu);
    }
}

TEST_F(eSpriteMtlTest, CopyOwnsItsGeneratorAndDeviceData)
{
    m_mtl->SetMaterialType(eStandardSpriteMtl::kTextureMatrix);
    m_mtl->SetSpriteFlag(eSpriteMtl::kNoZTest, false);
    m_mtl->SetDiffuseColor(eColor(0xFF00FF00u));
    m_mtl->CreateData();
    ASSERT_NE(m_mtl->GetTexCoordGen(), nullptr);

    eStandardSpriteMtl* const copy = eStandardSpriteMtl::New(&m_pool, nullptr);
    *copy = *m_mtl;
    // The default 24 without 16. The copied flags reach the copy's own data as well, where the
    // depth test is now on.
    EXPECT_EQ(copy->GetSpriteFlags(), 8u);
    EXPECT_EQ(static_cast<uint32_t>(copy->GetDiffuseColor()), 0xFF00FF00u);
    EXPECT_EQ(copy->GetMaterialType(), eStandardSpriteMtl::kTextureMatrix);
    ASSERT_NE(copy->GetTexCoordGen(), nullptr);
    // Both pointers have to differ from the source's. Each material deletes what it holds, so a
    // shared generator would be gone from the source once the copy is deleted, and deleted again
    // in TearDown.
    EXPECT_NE(copy->GetTexCoordGen(), m_mtl->GetTexCoordGen());
    EXPECT_EQ(copy->GetTexCoordGen()->GetMode(), m_mtl->GetTexCoordGen()->GetMode());
    ASSERT_NE(copy->GetMaterialData(), nullptr);
    EXPECT_NE(copy->GetMaterialData(), m_mtl->GetMaterialData());
    EXPECT_TRUE(copy->GetMaterialData()->depthTest);
    delete copy;
    EXPECT_NE(m_mtl->GetTexCoordGen(), nullptr) << "the source keeps its own";

    // A fresh material has type Normal and no generator. Assigning it over one that has a
    // generator must remove that generator, not leave it behind.
    const eStandardSpriteMtl* const plain = eStandardSpriteMtl::New(&m_pool, nullptr);
    *m_mtl = *plain;
    delete plain;
    EXPECT_EQ(m_mtl->GetTexCoordGen(), nullptr) << "copying a material without one drops it";
}

// A reference names its object by GUID: a live texture with one reads back as itself; a
// texture without one (all zero, no GUID) is written as a reference nothing can find, so
// it reads back empty and the rest of the material still reads.
TEST_F(eSpriteMtlTest, TheDiffuseTextureReadsBackByItsGuid)
{
    struct Case {
        const char* what;
        cGUID guid;
        bool found;
    };
    // The first GUID is set and can be looked up through cManager. The second stays zero, and even
    // though its texture is registered and alive the reference finds nothing; the read still
    // counts as a success.
    const Case cases[] = {{"with a GUID", cGUID {0x1234u, 0x5678u}, true}, {"without a GUID", cGUID {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tTestTexture texture {nullptr};
        texture.SetGUID(c.guid);
        ASSERT_TRUE(cManager::Add(&texture));
        m_mtl->SetTexture(0, &texture);
        EXPECT_TRUE(ReadInto(*m_read, *m_mtl));
        EXPECT_EQ(m_read->GetTexture(0).Get(), c.found ? &texture : nullptr);
        // Both materials let go before the texture is unregistered and destroyed at the end of the
        // pass, so the second case begins with empty slots.
        m_mtl->SetTexture(0, {});
        m_read->SetTexture(0, {});
        cManager::Remove(&texture);
    }
}

// A block whose generator does not read (an embedded object of another class, or of no
// class) fails: the texture and the type before it are read, the generator is refused.
TEST_F(eSpriteMtlTest, AFailedGeneratorReadFailsTheBlockAndLeavesNoGenerator)
{
    tTestTexture kept {nullptr};
    kept.SetGUID(cGUID {0x4444u, 0x1u});
    tTestTexture stored {nullptr};
    stored.SetGUID(cGUID {0x4444u, 0x2u});
    ASSERT_TRUE(cManager::Add(&kept));
    ASSERT_TRUE(cManager::Add(&stored));
    // The reader is given a texture, a type and a generator that all differ from what the file
    // will hold. That way the checks can tell a field that was read from one left alone.
    m_read->SetTexture(0, &kept);
    m_read->SetMaterialType(eStandardSpriteMtl::kTextureMatrix);
    m_read->CreateData();
    const eTexCoordGen* const generator = m_read->GetTexCoordGen();
    ASSERT_NE(generator, nullptr);
    m_mtl->SetTexture(0, &stored);

    struct Case {
        const char* what;
        const cBase* embedded;
        unsigned int typeId; // written in place of the embedded object when embedded is null
    };
    // The first case embeds a texture where a generator belongs, a known class of the wrong kind.
    // The second writes an id for which no class is found.
    const Case cases[] = {{"another class", &stored, 0}, {"an unknown class", nullptr, 749}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(WriteThenRead(
            [&](cFile& file) {
                cWriteBlock block(file, 2);
                // The qualified call writes just the part up to eSpriteMtl. The rest is written by
                // hand in the order of the real block: texture, type, generator, platform chunk.
                m_mtl->eSpriteMtl::Write(file);
                m_mtl->GetTexture(0).Write(block);
                block.Write(int32_t {eStandardSpriteMtl::kNormal});
                if (c.embedded != nullptr) {
                    block.WriteBase(c.embedded);
                } else {
                    // Imitates the form of an embedded object: the id of its type, then a block
                    // with its data. The block is closed at once and stays empty.
                    block.Write(c.typeId);
                    cWriteBlock data(file, 1);
                }
                eWriteEmptyPlatformChunk(file);
            },
            [&](cFile& file) { return m_read->Read(file, nullptr); }));
        // The texture and the type stand before the generator in the block: they were read.
        EXPECT_EQ(m_read->GetTexture(0).Get(), &stored);
        // The file says Normal while the reader was set to the matrix type, so this shows that the
        // field was taken over. A failed read therefore does not roll back what came before the
        // failure. The second case starts from the state the first one left.
        EXPECT_EQ(m_read->GetMaterialType(), eStandardSpriteMtl::kNormal);
        EXPECT_EQ(m_read->GetTexCoordGen(), nullptr) << "the refused object leaves none";
    }
    // Both slots are emptied before the two textures are unregistered and leave scope, as TearDown
    // deletes the materials later than that.
    m_mtl->SetTexture(0, {});
    m_read->SetTexture(0, {});
    cManager::Remove(&stored);
    cManager::Remove(&kept);
}

TEST_F(eSpriteMtlTest, TextureAndGeneratorRecords)
{
    const cPropertyGroup* const texcoords = eStandardSpriteMtl::Properties();
    const cPropertyDesc* const textures = texcoords->GetParent()->FindProperty("Textures");
    ASSERT_NE(textures, nullptr);
    EXPECT_EQ(textures->GetKind(), ePropertyKind_Texture);
    EXPECT_STREQ(textures->GetDescription(), "Textures used by this material.");
    EXPECT_EQ(textures->GetEnum(), cGetEnum(eStandardSpriteMtl::eTextures {}));
    EXPECT_EQ(textures->GetParams()->acceptedType, eTexture::Type());

    tTestTexture texture {nullptr};
    ASSERT_TRUE(cManager::Add(&texture));
    // The last argument picks the element by the value its table gives it; kDiffuse is slot 0.
    EXPECT_TRUE(textures->SetValue(*m_mtl, cHandleT<eTexture>(&texture), eStandardSpriteMtl::kDiffuse));
    EXPECT_EQ(m_mtl->GetTexture(0).Get(), &texture);
    cHandleT<eTexture> read;
    EXPECT_TRUE(textures->GetValue(*m_mtl, read, 0));
    EXPECT_EQ(read.Get(), &texture);
    {
        // Only the slots the table names are elements; the second slot is not one.
        LogCapture log;
        // Slot 1 exists on the material but has no entry in the table, so the property refuses it
        // and the slot stays empty. The values 2 and -1 have no entry either.
        EXPECT_FALSE(textures->SetValue(*m_mtl, cHandleT<eTexture>(&texture), 1));
        EXPECT_FALSE(textures->GetValue(*m_mtl, read, 2));
        EXPECT_FALSE(textures->SetValue(*m_mtl, cHandleT<eTexture>(&texture), -1));
        EXPECT_EQ(m_mtl->GetTexture(1).Get(), nullptr);
        const cPropertyDesc* const flags = texcoords->GetParent()->FindProperty("Flags");
        bool on = false;
        EXPECT_FALSE(flags->GetValue(*m_mtl, on, 2)) << "2 is no flag of the table";
        // For flags the element is the bit's value, not its position: 16 is named in the table and
        // is on by default.
        EXPECT_TRUE(flags->GetValue(*m_mtl, on, eSpriteMtl::kNoZTest));
        EXPECT_TRUE(on);
    }
    m_mtl->SetTexture(0, {});
    cManager::Remove(&texture);

    const cPropertyDesc* const generator = texcoords->FindProperty("Texcoords");
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->GetKind(), cPropertyKind_SubObject);
    EXPECT_STREQ(generator->GetDescription(), "Method of generating texture coordinates");
    EXPECT_TRUE(generator->IsReadOnly());
    EXPECT_EQ(generator->GetParams()->acceptedType, eTexCoordGen::Type());
    // Starts out non-null, so the null seen below must have been stored by GetValue.
    cBase* held = m_mtl;
    // With type Normal the property does not apply, yet reading it succeeds and gives null. Once
    // CreateData has made a generator for the matrix type, it applies and hands out the material's
    // own object, not a copy.
    EXPECT_FALSE(generator->IsApplicable(*m_mtl));
    EXPECT_TRUE(generator->GetValue(*m_mtl, held));
    EXPECT_EQ(held, nullptr);
    m_mtl->SetMaterialType(eStandardSpriteMtl::kTextureMatrix);
    m_mtl->CreateData();
    EXPECT_TRUE(generator->IsApplicable(*m_mtl));
    EXPECT_TRUE(generator->GetValue(*m_mtl, held));
    EXPECT_EQ(held, m_mtl->GetTexCoordGen());
}
