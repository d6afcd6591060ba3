/*
 * Exercises the one-pass model material and the per-pixel specular settings it can own, from type
 * and property records to storage, copying and visiting. The fixture keeps two materials in one
 * pool: m_mtl is set up and written, m_read is read into. WriteBlocks lays the stored form out by
 * hand, so it serves both as the expected bytes for Write and as odd input for Read. After a test
 * changes the type it calls CreateData, or notifies through the property record, before it looks
 * at the programs or the generator.
 */
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/render/material/ePerPixelSpecularModelMtl.h"

#include "render/material/MaterialTestSupport.h"

#include "support/DataFileTestSupport.h"
#include "support/EnumTestSupport.h"

#include "eRuntime/render/device/eMaterialPrograms.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Owns the pool, the temporary folder, the log capture and both materials for one test. gtest
// builds a new fixture for each test, so the materials start out with their defaults.
class eOnePassModelMtlTest : public ::testing::Test {
protected:
    // The one-pass block of version around a model block (white, no emissive colour) with
    // no texture, type, generator (null for none) and the settings chunk of chunkVersion
    // holding settings (null for none).
    void WriteBlocks(cFile& file, unsigned int version, int32_t type, const eTexCoordGen* generator,
                     unsigned int chunkVersion, const cBase* settings) const
    {
        // The outer block stays open for the whole function, so everything below is nested in it.
        // Locals are destroyed in reverse order, so the settings chunk ends before this block
        // does.
        cWriteBlock block(file, version);
        // The qualified call bypasses virtual dispatch and writes the base part alone; a plain
        // Write would put a complete one-pass block here. The base values come from m_mtl, so a
        // name set on it reaches the material that reads the file.
        m_mtl->eModelMtl::Write(file);
        block.Write(-1);
        block.Write(type);
        block.WriteBase(generator);
        // The chunk carries a version of its own, so a test can make the settings old while the
        // outer block stays current.
        cWriteBlock chunk(file, chunkVersion);
        chunk.WriteBase(settings);
    }

    // Passes on the result of the pair, which lets a test check for a refused read as well as a
    // good one. Each call uses the same file name, so calls have to follow one another.
    template <class Write, class Read>
    bool WriteThenRead(Write&& write, Read&& read)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("onepass.mtl"), write, read);
    }
    // Round trip from one material to another. The source is const and the target gets the
    // fixture's pool for what it has to create while reading.
    bool ReadBack(eOnePassModelMtl& target, const eOnePassModelMtl& source)
    {
        return WriteThenRead([&](cFile& file) { source.Write(file); },
                             [&](cFile& file) { return target.Read(file, &m_pool); });
    }

    void TearDown() override
    {
        // The materials live in m_pool, so they must go before the fixture's members are
        // destroyed. Deleting null does nothing, which lets a test delete m_mtl early as long as
        // it sets the pointer to null.
        delete m_read;
        delete m_mtl;
    }

    TemporaryDataFolder m_folder;
    LogCapture m_log;
    // Must stay declared above the two materials: members are initialised in order of declaration,
    // and both initialisers below allocate from this pool.
    cDynamicMemPool m_pool {"eOnePassModelMtlTest", 256 * 1024, 0};
    eOnePassModelMtl* m_mtl = eOnePassModelMtl::New(&m_pool, nullptr);
    eOnePassModelMtl* m_read = eOnePassModelMtl::New(&m_pool, nullptr);
};

} // namespace

// Pins the identity of both types and the state of a material on which nothing has been set yet.
TEST_F(eOnePassModelMtlTest, TypeRecordsAndDefaults)
{
    const cType* const type = eOnePassModelMtl::Type();
    // Comparing pointers shows that the id leads to this very type record, not just to one with
    // equal names.
    EXPECT_EQ(cType::GetTypeFromId(27), type);
    EXPECT_STREQ(type->GetName(), "eOnePassModelMtl");
    EXPECT_STREQ(type->GetFriendlyName(), "One Pass Model Material");
    EXPECT_EQ(type->GetParentType(), eModelMtl::Type());
    EXPECT_FALSE(type->IsAbstract());
    EXPECT_STREQ(type->GetDataDirectory(), "Materials");
    EXPECT_STREQ(type->GetFileExtension(), "mtl");
    EXPECT_EQ(type->GetFlags(), 5u);
    const cType* const specular = ePerPixelSpecularModelMtl::Type();
    EXPECT_EQ(cType::GetTypeFromId(487), specular);
    EXPECT_STREQ(specular->GetName(), "ePerPixelSpecularModelMtl");
    EXPECT_STREQ(specular->GetFriendlyName(), "Per Pixel Specular");
    EXPECT_EQ(specular->GetParentType(), eMaterialXboxSettings::Type());
    EXPECT_FALSE(specular->IsAbstract());

    EXPECT_EQ(m_mtl->GetMaterialType(), eOnePassModelMtl::kNormal);
    EXPECT_EQ(m_mtl->GetTexCoordGen(), nullptr);
    EXPECT_EQ(m_mtl->GetXboxSettings(), nullptr);
    // The cast compares the packed colour as a whole, so all four components are checked at once:
    // each byte is 0xFF.
    EXPECT_EQ(static_cast<uint32_t>(m_mtl->GetDiffuseColor()), 0xFFFFFFFFu);
    EXPECT_EQ(m_mtl->GetLayer(), eGeomMtl::kLayerNormal);
    ASSERT_NE(m_mtl->GetMaterialData(), nullptr);
}

// Runs several types through one material, so each case also tests the change from the type before
// it.
TEST_F(eOnePassModelMtlTest, TheTypeChoosesTheProgramsAndTheGenerator)
{
    struct Case {
        eOnePassModelMtl::eMaterialType type;
        const eVertexShader* colour;
        const eVertexShader* lit;
        bool generator;
    };
    // The order matters. The generator is absent, made, dropped and made again; the repeated
    // kTextureMatrix case at the end shows that a generator can come back after kSpheremap removed
    // it.
    const Case cases[] = {
        {eOnePassModelMtl::kNormal, &g_OnePassColorVS, &g_OnePassLitVS, false},
        {eOnePassModelMtl::kTextureMatrix, &g_OnePassColorVS, &g_OnePassLitVS, true},
        {eOnePassModelMtl::kSpheremap, &g_OnePassSphereColorVS, &g_OnePassSphereLitVS, false},
        {eOnePassModelMtl::kTextureMatrix, &g_OnePassColorVS, &g_OnePassLitVS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_mtl->SetMaterialType(c.type);
        // Setting the type is followed by CreateData before anything is checked, since this call
        // brings the programs and the generator in line with the type.
        m_mtl->CreateData();
        EXPECT_EQ(m_mtl->GetVertexShader(), c.colour);
        EXPECT_EQ(m_mtl->GetVertexShaderNoColor(), c.lit);
        EXPECT_EQ(m_mtl->GetPixelShader(), &g_OnePassPS);
        // Compares presence with expectation in both directions, so a generator left over from the
        // previous case fails just as a missing one does.
        EXPECT_EQ(m_mtl->GetTexCoordGen() != nullptr, c.generator);
        if (c.generator) {
            EXPECT_TRUE(m_mtl->GetTexCoordGen()->IsIdentity()) << "a new generator has its defaults";
            EXPECT_EQ(m_mtl->GetTexCoordGen()->GetOwner(), m_mtl);
            // The generator has to come from the pool the material itself was allocated in,
            // although the test passes no pool to CreateData.
            EXPECT_EQ(cMemPool::GetPoolFromPtr(m_mtl->GetTexCoordGen()), &m_pool);
        }
    }
}

TEST_F(eOnePassModelMtlTest, EnumerationTables)
{
    // The value-initialised enum argument only selects the overload by its type.
    EXPECT_STREQ(cGetEnum(eOnePassModelMtl::eMaterialType {})->GetName(), "Type");
    // The lists are compared whole, so an added, missing or reordered entry fails, as does a
    // changed text or number.
    EXPECT_EQ(EntriesOf(cGetEnum(eOnePassModelMtl::eMaterialType {})),
        (std::vector<EnumEntry> {{"Normal", "Texture is applied normally", 0},
            {"Texture Matrix", "Texture coordinates are modified by an animated texture matrix", 1},
            {"Spheremap", "Texture is applied as a sphere map", 2}}));
    EXPECT_STREQ(cGetEnum(eOnePassModelMtl::eTextures {})->GetName(), "Textures");
    EXPECT_EQ(EntriesOf(cGetEnum(eOnePassModelMtl::eTextures {})),
        (std::vector<EnumEntry> {{"Diffuse", "Diffuse Texture that is applied to the material", 0}}));
}

// Checks the chain of property groups, the order of their records, and how editing the type
// through its record makes and drops the generator.
TEST_F(eOnePassModelMtlTest, PropertyGroupsAndTheGeneratorRecord)
{
    // Properties gives the last group of the chain, and GetParent leads from there towards the
    // base: Xbox settings, texture coordinates, general, then the groups of eGeomMtl.
    const cPropertyGroup* const xbox = eOnePassModelMtl::Properties();
    EXPECT_STREQ(xbox->GetName(), "Xbox Only Settings");
    const cPropertyGroup* const texcoords = xbox->GetParent();
    EXPECT_STREQ(texcoords->GetName(), "Texture coordinates");
    const cPropertyGroup* const general = texcoords->GetParent();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), eGeomMtl::Properties());

    struct Record {
        const cPropertyGroup* group;
        const char* name;
        cPropertyKind kind;
    };
    // Listed from the general group down to the Xbox group, the reverse of the parent links, and
    // in stored order within each group.
    const Record records[] = {
        {general, "Flags", cPropertyKind_Bool},
        {general, "Cull Flags", cPropertyKind_Bool},
        {general, "Blend Mode", cPropertyKind_Enum},
        {general, "Diffuse Color", cPropertyKind_Color},
        {general, "Emissive Color", cPropertyKind_Color},
        {general, "Textures", ePropertyKind_Texture},
        {texcoords, "Type", cPropertyKind_Enum},
        {texcoords, "Texcoords", cPropertyKind_SubObject},
        {xbox, "Xbox Settings", cPropertyKind_SubObject},
    };
    const cPropertyDesc* desc = general->GetFirst();
    for (const Record& r : records) {
        SCOPED_TRACE(r.name);
        // A null desc means the previous group has run out, so the walk moves to the group of the
        // current record. After "Textures", the sixth record, this happens and "Type" is taken
        // from the head of texcoords. An extra record in general would leave desc non-null and
        // fail the name check instead.
        if (desc == nullptr) {
            desc = r.group->GetFirst();
        }
        // Stops the test here, because the checks below dereference desc.
        ASSERT_NE(desc, nullptr);
        EXPECT_STREQ(desc->GetName(), r.name) << "in order";
        EXPECT_EQ(desc->GetKind(), r.kind);
        desc = desc->GetNext();
    }
    EXPECT_EQ(general->FindProperty("Textures")->GetEnum(), cGetEnum(eOnePassModelMtl::eTextures {}));
    EXPECT_STREQ(texcoords->FindProperty("Texcoords")->GetDescription(), "Method of generating texture coordinates");
    EXPECT_STREQ(texcoords->FindProperty("Type")->GetDescription(), "Selects the mode of applying texture coordinates");

    const cPropertyDesc* const type = texcoords->FindProperty("Type");
    const cPropertyDesc* const generator = texcoords->FindProperty("Texcoords");
    // The generator record applies only while the material has a generator, and a new material has
    // none.
    EXPECT_FALSE(generator->IsApplicable(*m_mtl));
    EXPECT_TRUE(type->SetValue(*m_mtl, int32_t {eOnePassModelMtl::kTextureMatrix}));
    // An edit takes two steps: SetValue stores the new type and NotifyChanged lets the material
    // react to it. The generator is checked only after the second step.
    type->NotifyChanged(*m_mtl);
    EXPECT_NE(m_mtl->GetTexCoordGen(), nullptr) << "the edit made the generator";
    EXPECT_TRUE(generator->IsApplicable(*m_mtl));
    // Goes on from kTextureMatrix, so this edit has a generator to drop.
    EXPECT_TRUE(type->SetValue(*m_mtl, int32_t {eOnePassModelMtl::kSpheremap}));
    type->NotifyChanged(*m_mtl);
    EXPECT_EQ(m_mtl->GetTexCoordGen(), nullptr);
    EXPECT_FALSE(generator->IsApplicable(*m_mtl));
}

// The byte comparison pins the layout and the round trip pins the values. Both are needed, because
// a field misplaced in the same way by Write and Read would survive a round trip.
TEST_F(eOnePassModelMtlTest, StoredFormIsExactAndRoundTrips)
{
    const Bytes written = WriteDataFile(m_folder.Path("written.mtl"), [&](cFile& file) { m_mtl->Write(file); });
    // The stored form of an untouched material: version 5, type 0, no generator, and a version-2
    // chunk without settings.
    const Bytes expected = WriteDataFile(m_folder.Path("expected.mtl"),
        [&](cFile& file) { WriteBlocks(file, 5, eOnePassModelMtl::kNormal, nullptr, 2, nullptr); });
    EXPECT_EQ(written, expected);

    m_mtl->SetMaterialType(eOnePassModelMtl::kTextureMatrix);
    // The values differ from the defaults, so a field that Read left out would show; the default
    // diffuse colour, for one, is 0xFFFFFFFF.
    m_mtl->SetDiffuseColor(eColor(0x80FF4020u));
    m_mtl->SetEmissiveColor(eColor(0x00102030u));
    m_mtl->SetBlendMode(eMaterial::kBlendAdd);
    // Must come before the next statement: GetTexCoordGen returns null until CreateData has acted
    // on kTextureMatrix.
    m_mtl->CreateData();
    m_mtl->GetTexCoordGen()->GetWaveGen(eTexCoordGen::kOffsetU) =
        mWaveGen(mWaveGen::mWaveFunction_Sin, 0.5f, 0.25f, 0.0f, 2.0f);
    // The settings are made with m_mtl as their owner and handed over to it; the test does not
    // delete them.
    m_mtl->SetXboxSettings(ePerPixelSpecularModelMtl::New(&m_pool, m_mtl));
    ASSERT_TRUE(ReadBack(*m_read, *m_mtl));
    EXPECT_EQ(m_read->GetMaterialType(), eOnePassModelMtl::kTextureMatrix);
    EXPECT_EQ(static_cast<uint32_t>(m_read->GetDiffuseColor()), 0x80FF4020u);
    EXPECT_EQ(static_cast<uint32_t>(m_read->GetEmissiveColor()), 0x00102030u);
    EXPECT_EQ(m_read->GetBlendMode(), eMaterial::kBlendAdd);
    ASSERT_NE(m_read->GetTexCoordGen(), nullptr);
    EXPECT_TRUE(m_read->GetTexCoordGen()->GetWaveGen(eTexCoordGen::kOffsetU) ==
                m_mtl->GetTexCoordGen()->GetWaveGen(eTexCoordGen::kOffsetU));
    ASSERT_NE(m_read->GetXboxSettings(), nullptr);
    EXPECT_EQ(m_read->GetXboxSettings()->GetType(), ePerPixelSpecularModelMtl::Type());
    // Ownership is not carried over from the source: the settings that were read belong to the
    // material that read them.
    EXPECT_EQ(m_read->GetXboxSettings()->GetOwner(), m_read);
    // The test does not call CreateData on m_read, so Read itself has to have picked the programs.
    EXPECT_EQ(m_read->GetVertexShaderNoColor(), &g_OnePassLitVS) << "not stored: chosen again";
    EXPECT_FALSE(m_log.Contains("identity")) << "the generator moves the texture";
}

// Tries the versions on either side of the current 5. The read reports failure and leaves the
// material as it was.
TEST_F(eOnePassModelMtlTest, OtherVersionsAreSkipped)
{
    for (const unsigned int version : {4u, 6u}) {
        SCOPED_TRACE(version);
        // The file holds kSpheremap while m_read starts as kNormal, so taking the type from a
        // refused block would show in the next check.
        EXPECT_FALSE(WriteThenRead(
            [&](cFile& file) { WriteBlocks(file, version, eOnePassModelMtl::kSpheremap, nullptr, 2, nullptr); },
            [&](cFile& file) { return m_read->Read(file, &m_pool); }));
        EXPECT_EQ(m_read->GetMaterialType(), eOnePassModelMtl::kNormal);
    }
}

// The stored type asks for a generator but the file holds none; Read still succeeds and fills the
// gap.
TEST_F(eOnePassModelMtlTest, ATextureMatrixWithoutAStoredGeneratorGetsAnIdentityOneAndAWarning)
{
    // The name is set on the written material, yet the warning comes from the one that reads. It
    // travels in the base block that WriteBlocks takes from m_mtl.
    m_mtl->SetName("Glass");
    ASSERT_TRUE(WriteThenRead(
        [&](cFile& file) { WriteBlocks(file, 5, eOnePassModelMtl::kTextureMatrix, nullptr, 2, nullptr); },
        [&](cFile& file) { return m_read->Read(file, &m_pool); }));
    ASSERT_NE(m_read->GetTexCoordGen(), nullptr);
    EXPECT_TRUE(m_log.Contains("Performance warning: OnePassModelMtl [Glass] uses texcoord gen that is identity!"));
}

// The settings chunk is judged by its own version, and an old one does not make the whole read
// fail.
TEST_F(eOnePassModelMtlTest, AnOldSettingsChunkIsSkippedAndKeepsTheSettings)
{
    ePerPixelSpecularModelMtl* const settings = ePerPixelSpecularModelMtl::New(&m_pool, m_read);
    m_read->SetXboxSettings(settings);
    // Lives on the stack without an owner and is only written. The old chunk thus holds real
    // settings, which would replace the existing ones if it were read.
    ePerPixelSpecularModelMtl stored {nullptr};
    ASSERT_TRUE(WriteThenRead(
        [&](cFile& file) { WriteBlocks(file, 5, eOnePassModelMtl::kNormal, nullptr, 1, &stored); },
        [&](cFile& file) { return m_read->Read(file, &m_pool); }));
    // The same address means the object was left in place, not replaced by an equal one.
    EXPECT_EQ(m_read->GetXboxSettings(), settings);

    // The same material read again with a current chunk that holds null: this time the null counts
    // and clears the settings. The settings pointer is not used after this.
    ASSERT_TRUE(WriteThenRead(
        [&](cFile& file) { WriteBlocks(file, 5, eOnePassModelMtl::kNormal, nullptr, 2, nullptr); },
        [&](cFile& file) { return m_read->Read(file, &m_pool); }));
    EXPECT_EQ(m_read->GetXboxSettings(), nullptr) << "a version-2 chunk replaces them";
}

// A copy that shared the generator and the settings with its source would free them a
// second time when both are destroyed.
TEST_F(eOnePassModelMtlTest, ACopyOwnsCopiesOfTheGeneratorAndTheSettings)
{
    m_mtl->SetMaterialType(eOnePassModelMtl::kTextureMatrix);
    m_mtl->CreateData();
    m_mtl->GetTexCoordGen()->GetWaveGen(eTexCoordGen::kRotate) =
        mWaveGen(mWaveGen::mWaveFunction_Sin, 0.0f, 1.0f, 0.0f, 1.0f);
    m_mtl->SetXboxSettings(ePerPixelSpecularModelMtl::New(&m_pool, m_mtl));
    m_mtl->SetDiffuseColor(eColor(0x11223344u));

    // A second pool makes it visible where the copy allocates. With one shared pool, the pool
    // checks below would also pass for objects taken from the source's pool. The copy has to be
    // deleted before this pool leaves scope.
    cDynamicMemPool copyPool {"eOnePassModelMtlTest copies", 64 * 1024, 0};
    eOnePassModelMtl* const copy = eOnePassModelMtl::New(&copyPool, nullptr);
    ASSERT_NE(copy, nullptr);
    *copy = *m_mtl;
    ASSERT_NE(copy->GetTexCoordGen(), nullptr);
    ASSERT_NE(copy->GetXboxSettings(), nullptr);
    EXPECT_NE(copy->GetTexCoordGen(), m_mtl->GetTexCoordGen());
    EXPECT_NE(copy->GetXboxSettings(), m_mtl->GetXboxSettings());
    // The owner must be the copy; carrying over the source's pointer would leave it dangling once
    // m_mtl is deleted below.
    EXPECT_EQ(copy->GetTexCoordGen()->GetOwner(), copy);
    EXPECT_EQ(copy->GetXboxSettings()->GetOwner(), copy);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(copy->GetTexCoordGen()), &copyPool);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(copy->GetXboxSettings()), &copyPool);
    EXPECT_EQ(static_cast<uint32_t>(copy->GetDiffuseColor()), 0x11223344u);

    // The source goes first, so what follows depends on objects the copy holds itself. The pointer
    // is then cleared because TearDown deletes it again.
    delete m_mtl;
    m_mtl = nullptr;
    EXPECT_TRUE(copy->GetTexCoordGen()->GetWaveGen(eTexCoordGen::kRotate) ==
                mWaveGen(mWaveGen::mWaveFunction_Sin, 0.0f, 1.0f, 0.0f, 1.0f))
        << "the copy outlives its source";
    EXPECT_EQ(copy->GetXboxSettings()->GetType(), ePerPixelSpecularModelMtl::Type());

    // Assigning a source without them frees the copy's own.
    *copy = *m_read;
    // m_read was not touched in this test, so it still has the default type without generator or
    // settings.
    EXPECT_EQ(copy->GetTexCoordGen(), nullptr);
    EXPECT_EQ(copy->GetXboxSettings(), nullptr);
    delete copy;
}

// Visiting has to reach the objects the material owns, the generator before the settings.
TEST_F(eOnePassModelMtlTest, VisitsTheGeneratorAndTheSettings)
{
    m_mtl->SetMaterialType(eOnePassModelMtl::kTextureMatrix);
    m_mtl->CreateData();
    m_mtl->SetXboxSettings(ePerPixelSpecularModelMtl::New(&m_pool, m_mtl));
    std::vector<const cBase*> visited;
    // The callback captures nothing, so the vector it fills travels through the context pointer
    // and is cast back inside.
    m_mtl->VisitReferences(1, nullptr,
        [](cBase* /*referrer*/, cBase* object, void* context) {
            static_cast<std::vector<const cBase*>*>(context)->push_back(object);
        },
        &visited, 0);
    const std::vector<const cBase*> owned = {m_mtl->GetTexCoordGen(), m_mtl->GetXboxSettings()};
    // Guards the iterator arithmetic below, which needs at least two elements.
    ASSERT_GE(visited.size(), 2u);
    // Only the last two visits are compared; whatever is visited before them is left open here.
    EXPECT_EQ(std::vector<const cBase*>(visited.end() - 2, visited.end()), owned);
}

// Covers the settings without a material around them: validity, visiting, stored form and property
// texts.
TEST(ePerPixelSpecularModelMtl, StoresBothHandlesAndIsValidOnlyWithBoth)
{
    TemporaryDataFolder folder;
    ePerPixelSpecularModelMtl settings {nullptr};
    EXPECT_FALSE(settings.IsValid());
    tTestTexture ramp {nullptr};
    // The texture is registered for the time of the test, so it has to be removed again before
    // ramp goes out of scope.
    ASSERT_TRUE(cManager::Add(&ramp));
    settings.SetSpecularRamp(&ramp);
    EXPECT_FALSE(settings.IsValid()) << "the mask-and-bump map is missing";
    // The settings name their textures without holding them: their visit reaches only
    // themselves, so a material's dependencies are its own textures.
    std::vector<const cBase*> visited;
    settings.VisitReferences(1, nullptr,
        [](cBase* /*referrer*/, cBase* object, void* context) {
            static_cast<std::vector<const cBase*>*>(context)->push_back(object);
        },
        &visited, 0);
    EXPECT_EQ(visited, (std::vector<const cBase*> {&settings}));
    ePerPixelSpecularModelMtl read {nullptr};
    const std::string path = folder.Path("settings.bin");
    ASSERT_TRUE(WriteThenReadInOuterBlock(path, [&](cFile& file) { settings.Write(file); },
                                          [&](cFile& file) { return read.Read(file, nullptr); }));
    // The ramp alone was set before writing, so the settings read back still lack one of the two
    // textures.
    EXPECT_FALSE(read.IsValid());
    ePerPixelSpecularModelMtl empty {nullptr};
    const Bytes expected = WriteDataFile(folder.Path("expected.bin"), [&](cFile& file) {
        cWriteBlock block(file, 1);
        // Writes only the base block, as the qualified call bypasses the override. The two -1
        // values after it are the empty handles.
        empty.eMaterialXboxSettings::Write(file);
        block.Write(-1);
        block.Write(-1);
    });
    EXPECT_EQ(WriteDataFile(folder.Path("written.bin"), [&](cFile& file) { empty.Write(file); }), expected);
    // Both handles are cleared before the texture is removed. This matters most for settings,
    // which is declared before ramp and therefore outlives it.
    settings.SetSpecularRamp({});
    read.SetSpecularRamp({});
    cManager::Remove(&ramp);

    const cPropertyGroup* const group = ePerPixelSpecularModelMtl::Properties();
    EXPECT_STREQ(group->GetName(), "Per Pixel Specular");
    EXPECT_STREQ(group->FindProperty("Mask and Bump Map")->GetDescription(), "Bump and alpha Mask");
    // The record accepts only a bump offset map for this texture.
    EXPECT_EQ(group->FindProperty("Mask and Bump Map")->GetParams()->acceptedType, eBumpOffsetMap::Type());
    EXPECT_STREQ(group->FindProperty("Specular Ramp")->GetDescription(), "Specular Ramp");
}
