/*
 * Tests the reflection and the refraction material side by side, since both have two texture
 * slots, a generator held in place and a blend choice that decides the blend mode and the pixel
 * program. The refraction material adds an index and Xbox settings, and a small settings type
 * defined here gives it something to store and copy. The fixture holds a source and a read target
 * of each kind in one pool. Stored forms come either from a material's own Write or, field by
 * field, from WriteBlocks, which can also give either block a wrong version.
 */
#include "eRuntime/render/material/eReflectionModelMtl.h"
#include "eRuntime/render/material/eRefractionModelMtl.h"

#include "render/material/MaterialTestSupport.h"
#include "render/material/ModelMtlKindsTestSupport.h"

#include "support/EnumTestSupport.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eMaterialPrograms.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Settings that store one word and choose no programs, owned by the material that holds them.
class tStoredSettings : public cReflected<tStoredSettings, eMaterialXboxSettings> {
public:
    // The id has to be free among the registered types, because stored settings are created again
    // from their type when a material is read.
    static constexpr cTypeInfo kTypeInfo {.name = "tStoredSettings", .friendlyName = "Stored Settings", .id = 297};

    explicit tStoredSettings(cBase* owner) : cReflected(owner) {}

    void Write(cFile& file) const override
    {
        // The block holds the single word and nothing else, so Read below must take exactly this
        // one value.
        WriteBlock(file, 1, [&](cWriteBlock& block) { block.Write(word); });
    }
    bool Read(cFile& file, cMemPool* pool) override
    {
        // Reads in the order Write used; returning true from the lambda reports that the fields
        // were taken.
        return ReadBlock(file, pool, 1, 1, [&](cReadBlock& block) {
            block.Read(word);
            return true;
        });
    }
    // These three do nothing, so the programs and blend modes seen in the tests come from the
    // material and not from its settings.
    void Apply(const eCamera*, const eWorld*) const override {}
    void CreateData(eModelMtl*) const override {}
    void Unapply() const override {}

    uint32_t word = 0;

private:
    // The cast is unchecked: source must be a tStoredSettings. Only the word is copied, so the
    // owner stays the one the new object was made with.
    void AssignCopy(const cBase* source) override { word = static_cast<const tStoredSettings*>(source)->word; }
};

// Holds a material to set up and one to read into for each kind. All four start with their
// defaults in every test.
class eReflectionModelMtlTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The casts give the braced list one element type, which the range-based loop needs to
        // deduce it. The materials are deleted here because m_pool, which they live in, is
        // destroyed with the fixture afterwards; a pointer set to null by a test is harmless.
        for (eMaterial* m : {static_cast<eMaterial*>(m_reflection), static_cast<eMaterial*>(m_refraction),
                 static_cast<eMaterial*>(m_readReflection), static_cast<eMaterial*>(m_readRefraction)}) {
            delete m;
        }
    }

    // A block of version around a model block of modelVersion, holding nothing after it but
    // what fields(block) writes.
    template <class Fields>
    static void WriteBlocks(cFile& file, const eModelMtl& material, unsigned int version, unsigned int modelVersion,
                            Fields&& fields)
    {
        // Opened first and closed last, so the model block and whatever fields writes end up
        // inside it.
        cWriteBlock block(file, version);
        // The inner version is given separately, so a test can spoil the model block while the
        // outer block stays valid, or the other way round.
        WriteModelBlock(file, material, modelVersion);
        // Runs while the outer block is still open, and passes it on so that the callable can
        // write straight into it.
        fields(block);
    }

    ModelMtlFiles m_files;
    // Declared before the materials because their initialisers allocate from it.
    cDynamicMemPool m_pool {"eReflectionModelMtlTest", 64 * 1024, 0};
    eReflectionModelMtl* m_reflection = eReflectionModelMtl::New(&m_pool, nullptr);
    eRefractionModelMtl* m_refraction = eRefractionModelMtl::New(&m_pool, nullptr);
    eReflectionModelMtl* m_readReflection = eReflectionModelMtl::New(&m_pool, nullptr);
    eRefractionModelMtl* m_readRefraction = eRefractionModelMtl::New(&m_pool, nullptr);
};

} // namespace

// Stands outside the unnamed namespace because an explicit instantiation must appear in a
// namespace that encloses the template. It instantiates all members of the base class for
// tStoredSettings, including those no test calls.
template class cReflected<tStoredSettings, eMaterialXboxSettings>;

// Checks type ids, default values and the texts of the enumeration tables for both materials.
TEST_F(eReflectionModelMtlTest, TypeRecordsDefaultsAndTables)
{
    EXPECT_EQ(cType::GetTypeFromId(287), eReflectionModelMtl::Type());
    EXPECT_STREQ(eReflectionModelMtl::Type()->GetFriendlyName(), "Reflection Model Material");
    EXPECT_EQ(eReflectionModelMtl::Type()->GetParentType(), eModelMtl::Type());
    EXPECT_EQ(cType::GetTypeFromId(314), eRefractionModelMtl::Type());
    EXPECT_STREQ(eRefractionModelMtl::Type()->GetFriendlyName(), "Refraction Model Material");
    EXPECT_EQ(eRefractionModelMtl::Type()->GetParentType(), eModelMtl::Type());

    // The default is the second entry of the type table, value 1, and not the first. Tests that
    // store type 0 rely on this to notice a field that was not read.
    EXPECT_EQ(m_reflection->GetMaterialType(), eReflectionModelMtl::kTextureMatrixReflection);
    EXPECT_EQ(m_reflection->GetReflectionBlendMode(), eReflectionModelMtl::kNormalAdd);
    EXPECT_EQ(static_cast<uint32_t>(m_reflection->GetDiffuseColor2()), 0xFFFFFFFFu);
    EXPECT_EQ(m_refraction->GetMaterialType(), eRefractionModelMtl::kTextureMatrixRefraction);
    EXPECT_EQ(m_refraction->GetRefractionBlendMode(), eRefractionModelMtl::kNormalAdd);
    EXPECT_FLOAT_EQ(m_refraction->GetIndexOfRefraction(), 0.75f);
    EXPECT_EQ(m_refraction->GetXboxSettings(), nullptr);
    EXPECT_EQ(m_reflection->GetLayer(), eGeomMtl::kLayerNormal);

    struct Table {
        const cEnum* table;
        const char* name;
        std::vector<EnumEntry> entries;
    };
    // One list serves both materials, so their blend tables have to stay equal in text, order and
    // value; the same goes for the texture list below.
    const std::vector<EnumEntry> blends = {{"Normal / Add", "<null>", 0}, {"Normal / Transparent", "<null>", 1},
        {"Normal / Subtract", "<null>", 2}, {"Add / Add", "<null>", 3}};
    const std::vector<EnumEntry> textures = {{"Pass 1", "Texture that is applied to the first pass of the material", 0},
        {"Pass 2", "Texture that is applied to the second pass of the material", 1}};
    const Table tables[] = {
        {cGetEnum(eReflectionModelMtl::eMaterialType {}), "Type",
            {{"Reflection / Texture Matrix", "<null>", 0}, {"Texture Matrix / Reflection", "<null>", 1}}},
        {cGetEnum(eRefractionModelMtl::eMaterialType {}), "Type",
            {{"Refraction / Texture Matrix", "<null>", 0}, {"Texture Matrix / Refraction", "<null>", 1}}},
        {cGetEnum(eReflectionModelMtl::eReflectionBlendMode {}), "Blend Mode", blends},
        {cGetEnum(eRefractionModelMtl::eRefractionBlendMode {}), "Blend Mode", blends},
        {cGetEnum(eReflectionModelMtl::eTextures {}), "Textures", textures},
        {cGetEnum(eRefractionModelMtl::eTextures {}), "Textures", textures},
    };
    for (const Table& t : tables) {
        // The table names come in pairs, so the trace shows the first entry, which at least tells
        // the two "Type" tables apart.
        SCOPED_TRACE(t.entries.front().name);
        EXPECT_STREQ(t.table->GetName(), t.name);
        EXPECT_EQ(EntriesOf(t.table), t.entries);
    }
}

// Runs the four choices through the same two materials in turn, so each one must also undo what
// the previous one set.
TEST_F(eReflectionModelMtlTest, TheBlendChoiceSelectsBlendModeAndPixelProgram)
{
    struct Case {
        // Kept as a plain integer because each material has its own enum for the choice; the loop
        // casts it to each of them.
        int32_t choice;
        eMaterial::eBlendMode mode;
        const ePixelShader* reflection;
        const ePixelShader* refraction;
    };
    // Choices 0 and 3 share the add program and differ only in the blend mode. Choices 0 to 2
    // share the blend mode and differ only in the program, so both results have to be checked.
    const Case cases[] = {
        {0, eMaterial::kBlendNone, &g_ReflectionAddPS, &g_RefractionAddPS},
        {1, eMaterial::kBlendNone, &g_ReflectionTransparentPS, &g_RefractionTransparentPS},
        {2, eMaterial::kBlendNone, &g_ReflectionSubtractPS, &g_RefractionSubtractPS},
        {3, eMaterial::kBlendAdd, &g_ReflectionAddPS, &g_RefractionAddPS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        m_reflection->SetReflectionBlendMode(static_cast<eReflectionModelMtl::eReflectionBlendMode>(c.choice));
        m_reflection->CreateData();
        EXPECT_EQ(m_reflection->GetBlendMode(), c.mode);
        EXPECT_EQ(m_reflection->GetPixelShader(), c.reflection);
        // The vertex programs are the same for every choice, hence the constants here instead of a
        // column in the table.
        EXPECT_EQ(m_reflection->GetVertexShader(), &g_ReflectionColorVS);
        EXPECT_EQ(m_reflection->GetVertexShaderNoColor(), &g_ReflectionLitVS);
        m_refraction->SetRefractionBlendMode(static_cast<eRefractionModelMtl::eRefractionBlendMode>(c.choice));
        m_refraction->CreateData();
        EXPECT_EQ(m_refraction->GetBlendMode(), c.mode);
        EXPECT_EQ(m_refraction->GetPixelShader(), c.refraction);
        EXPECT_EQ(m_refraction->GetVertexShader(), &g_RefractionColorVS);
        EXPECT_EQ(m_refraction->GetVertexShaderNoColor(), &g_RefractionLitVS);
    }
}

// Checks the groups of both materials and their records, then reads and edits single properties
// through them.
TEST_F(eReflectionModelMtlTest, PropertyGroups)
{
    struct Group {
        const cPropertyGroup* group;
        const char* name;
        std::vector<const char*> records;
    };
    // The refraction material ends its chain with a third group for the Xbox settings, so its
    // other groups lie one GetParent further up than those of the reflection material.
    const cPropertyGroup* const refraction = eRefractionModelMtl::Properties();
    const Group groups[] = {
        {eReflectionModelMtl::Properties(), "Texture coordinates", {"Type", "Texcoords"}},
        {eReflectionModelMtl::Properties()->GetParent(), "General",
            {"Flags", "Cull Flags", "Textures", "Blend Mode Pass 1", "Diffuse Color 1", "Diffuse Color 2",
                "Emissive Color"}},
        {refraction, "Xbox Only Settings", {"Xbox Settings"}},
        {refraction->GetParent(), "Texture coordinates", {"Type", "Texcoords"}},
        {refraction->GetParent()->GetParent(), "General",
            {"Flags", "Cull Flags", "Textures", "Blend Mode Pass 1", "Diffuse Color 1", "Diffuse Color 2",
                "Emissive Color", "Index of Refraction"}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        EXPECT_STREQ(g.group->GetName(), g.name);
        std::vector<std::string> names;
        // Gathers the whole group up to the null at its end, so a record too many is caught as
        // well as one too few.
        for (const cPropertyDesc* d = g.group->GetFirst(); d != nullptr; d = d->GetNext()) {
            names.push_back(d->GetName());
        }
        // Both sides are strings because comparing const char pointers would compare addresses and
        // not text.
        EXPECT_EQ(names, std::vector<std::string>(g.records.begin(), g.records.end()));
    }
    EXPECT_EQ(refraction->GetParent()->GetParent()->GetParent(), eGeomMtl::Properties());
    // The search starts in the Xbox group although the record sits in "General", two groups up, so
    // FindProperty has to follow the parent links.
    const cPropertyDesc* const index = refraction->FindProperty("Index of Refraction");
    ASSERT_NE(index->GetParams(), nullptr);
    EXPECT_EQ(index->GetParams()->maximum, 16.0);
    EXPECT_EQ(index->GetParams()->precision, 2);
    const cPropertyDesc* const texcoords = refraction->FindProperty("Texcoords");
    EXPECT_EQ(texcoords->GetKind(), ePropertyKind_TexCoordGen);
    EXPECT_STREQ(texcoords->GetDescription(), "Method of generating texture coordiates");
    const eTexCoordGen* generator = nullptr;
    // The record hands out the address of the material's own generator, so an editor works on the
    // original and not on a copy.
    ASSERT_TRUE(texcoords->GetValue(*m_refraction, generator));
    EXPECT_EQ(generator, &m_refraction->GetTexCoordGen());

    const cPropertyDesc* const blend = eReflectionModelMtl::Properties()->FindProperty("Blend Mode Pass 1");
    // Choice 3 is "Add / Add". The blend mode is checked only after NotifyChanged, which makes the
    // material act on the stored choice.
    ASSERT_TRUE(blend->SetValue(*m_reflection, int32_t {3}));
    blend->NotifyChanged(*m_reflection);
    EXPECT_EQ(m_reflection->GetBlendMode(), eMaterial::kBlendAdd);
}

// Sends each kind through a file into a second material, using values that differ from the
// defaults.
TEST_F(eReflectionModelMtlTest, WriteThenReadKeepsEveryField)
{
    m_reflection->SetMaterialType(eReflectionModelMtl::kReflectionTextureMatrix);
    m_reflection->SetReflectionBlendMode(eReflectionModelMtl::kNormalSubtract);
    m_reflection->SetDiffuseColor2(eColor(0x80402010u));
    m_reflection->GetTexCoordGen().GetWaveGen(eTexCoordGen::kOffsetU).Set(mWaveGen::mWaveFunction_Saw, 0.5f, 2, 0, 3);
    ASSERT_TRUE(m_files.ReadInto(*m_readReflection, *m_reflection, &m_pool));
    EXPECT_EQ(m_readReflection->GetMaterialType(), eReflectionModelMtl::kReflectionTextureMatrix);
    EXPECT_EQ(m_readReflection->GetReflectionBlendMode(), eReflectionModelMtl::kNormalSubtract);
    EXPECT_EQ(static_cast<uint32_t>(m_readReflection->GetDiffuseColor2()), 0x80402010u);
    EXPECT_EQ(m_readReflection->GetTexCoordGen().GetWaveGen(eTexCoordGen::kOffsetU),
        mWaveGen(mWaveGen::mWaveFunction_Saw, 0.5f, 2, 0, 3));
    // Nothing here calls CreateData on the material that was read, so the read has to end by
    // choosing the program that fits the blend choice.
    EXPECT_EQ(m_readReflection->GetPixelShader(), &g_ReflectionSubtractPS);

    // The range of the record binds editing only.
    m_refraction->SetIndexOfRefraction(20.0f);
    m_refraction->SetDiffuseColor2(eColor(0x01020304u));
    m_refraction->SetRefractionBlendMode(eRefractionModelMtl::kAddAdd);
    m_refraction->GetTexCoordGen().GetWaveGen(eTexCoordGen::kRotate).Set(mWaveGen::mWaveFunction_Sin, 0, 1, 0.25f, 2);
    // Made with m_refraction as owner and handed over below; the test does not delete it.
    tStoredSettings* const settings = tStoredSettings::New(&m_pool, m_refraction);
    settings->word = 0xC0FFEEu;
    m_refraction->SetXboxSettings(settings);
    ASSERT_TRUE(m_files.ReadInto(*m_readRefraction, *m_refraction, &m_pool));
    // An exact comparison: the value must come back unchanged and not be cut to the record's
    // maximum of 16.
    EXPECT_EQ(m_readRefraction->GetIndexOfRefraction(), 20.0f);
    EXPECT_EQ(static_cast<uint32_t>(m_readRefraction->GetDiffuseColor2()), 0x01020304u);
    EXPECT_EQ(m_readRefraction->GetRefractionBlendMode(), eRefractionModelMtl::kAddAdd);
    EXPECT_EQ(m_readRefraction->GetBlendMode(), eMaterial::kBlendAdd);
    EXPECT_EQ(m_readRefraction->GetTexCoordGen().GetWaveGen(eTexCoordGen::kRotate),
        mWaveGen(mWaveGen::mWaveFunction_Sin, 0, 1, 0.25f, 2));
    const auto* const read = static_cast<const tStoredSettings*>(m_readRefraction->GetXboxSettings());
    ASSERT_NE(read, nullptr);
    // The file has to carry the type of the settings, since the material that reads starts without
    // any and must create the right kind. The word is only meaningful if this holds.
    EXPECT_EQ(read->GetType(), tStoredSettings::Type());
    EXPECT_EQ(read->word, 0xC0FFEEu);
}

// Writes the fields by hand in their stored order and checks where each one lands. A round trip
// alone would not notice Write and Read changing their order together.
TEST_F(eReflectionModelMtlTest, StoredFieldOrder)
{
    // Slots, the generator in place, type, blend choice, (index,) second colour, chunk.
    const auto fields = [&](const eTexCoordGen& generator, bool refraction) {
        // The returned lambda outlives this call, so refraction is captured by value. The
        // generator can be captured by reference because it belongs to a fixture material that
        // lives until TearDown.
        return [&generator, refraction](cWriteBlock& block) {
            block.Write(-1);
            block.Write(-1);
            // The generator writes itself into the file behind the open block, so its data lies
            // between the slots and the type.
            generator.Write(block.GetFile());
            // Type 0 and blend choice 2 both differ from the defaults, which shows that they were
            // read and in this order; swapped, the type would be 2 and the choice 0.
            block.Write(0);
            block.Write(2);
            // Only the refraction material has the index, and it lies between the blend choice and
            // the second colour. Written for the reflection material, it would be taken for the
            // colour.
            if (refraction) {
                block.Write(1.5f);
            }
            block.Write(0xAABBCCDDu);
            // Opened and closed at once, which leaves an empty chunk at the end of the outer
            // block.
            const cWriteBlock chunk(block.GetFile(), 1);
        };
    };
    // The reflection material is stored as version 2 and the refraction material as version 3,
    // both around a model block of version 1.
    ASSERT_TRUE(m_files.ReadWritten(*m_readReflection,
        [&](cFile& file) { WriteBlocks(file, *m_reflection, 2, 1, fields(m_reflection->GetTexCoordGen(), false)); },
        &m_pool));
    EXPECT_EQ(m_readReflection->GetMaterialType(), eReflectionModelMtl::kReflectionTextureMatrix);
    EXPECT_EQ(m_readReflection->GetReflectionBlendMode(), eReflectionModelMtl::kNormalSubtract);
    EXPECT_EQ(static_cast<uint32_t>(m_readReflection->GetDiffuseColor2()), 0xAABBCCDDu);
    ASSERT_TRUE(m_files.ReadWritten(*m_readRefraction,
        [&](cFile& file) { WriteBlocks(file, *m_refraction, 3, 1, fields(m_refraction->GetTexCoordGen(), true)); },
        &m_pool));
    EXPECT_EQ(m_readRefraction->GetIndexOfRefraction(), 1.5f);
    EXPECT_EQ(static_cast<uint32_t>(m_readRefraction->GetDiffuseColor2()), 0xAABBCCDDu);
    EXPECT_EQ(m_readRefraction->GetXboxSettings(), nullptr) << "a settings chunk of version 1 is skipped";
}

// A wrong version in either the outer block or the model block makes the read fail.
TEST_F(eReflectionModelMtlTest, OtherVersionsAreSkipped)
{
    const LogCapture log;
    // No fields follow the model block, since each case is to be refused because of a version.
    const auto none = [](cWriteBlock&) {};
    struct Case {
        eModelMtl* target;
        unsigned int version;
        unsigned int modelVersion;
    };
    // For each material the outer version is tried one below and one above the valid one, 2 for
    // reflection and 3 for refraction. The third case keeps the outer version right and changes
    // only the model block's.
    const Case cases[] = {
        {m_readReflection, 1, 1}, {m_readReflection, 3, 1}, {m_readReflection, 2, 2},
        {m_readRefraction, 2, 1}, {m_readRefraction, 4, 1}, {m_readRefraction, 3, 0},
    };
    for (const Case& c : cases) {
        // Puts both versions into one number, so outer version 3 with model version 0 shows as 30.
        // The six cases give six different numbers.
        SCOPED_TRACE(c.version * 10 + c.modelVersion);
        // The target also supplies the model block, so its content matches the material that reads
        // it and only the versions are off.
        EXPECT_FALSE(m_files.ReadWritten(*c.target,
            [&](cFile& file) { WriteBlocks(file, *c.target, c.version, c.modelVersion, none); }, &m_pool));
    }
}

// Copies through cBase and checks that the copy stands on its own, first for the refraction
// material and then for the reflection material.
TEST_F(eReflectionModelMtlTest, ACopyOwnsCopiesOfItsOwn)
{
    tStoredSettings* const settings = tStoredSettings::New(&m_pool, m_refraction);
    settings->word = 7;
    m_refraction->SetXboxSettings(settings);
    m_refraction->SetIndexOfRefraction(1.33f);
    m_refraction->GetTexCoordGen().SetMode(eTexCoordGen::kFrameAnimation);
    auto* const copy = static_cast<eRefractionModelMtl*>(m_refraction->cBase::Copy(&m_pool, nullptr));
    ASSERT_NE(copy, nullptr);
    // Deleted before the checks, so they look at the copy while the source and its settings are
    // gone. The pointer is cleared for TearDown, which would otherwise delete it twice.
    delete m_refraction;
    m_refraction = nullptr;

    const auto* const copied = static_cast<const tStoredSettings*>(copy->GetXboxSettings());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->word, 7u);
    // The settings of the copy belong to the copy, although the originals were made with
    // m_refraction as owner. The generator held in place follows the same rule below.
    EXPECT_EQ(copied->GetOwner(), copy);
    EXPECT_EQ(copy->GetIndexOfRefraction(), 1.33f);
    EXPECT_EQ(copy->GetTexCoordGen().GetMode(), eTexCoordGen::kFrameAnimation);
    EXPECT_EQ(copy->GetTexCoordGen().GetOwner(), copy);
    // Only its presence can be checked, as the source is gone. The reflection half keeps its
    // source alive and can compare the two pointers.
    EXPECT_NE(copy->GetMaterialData(), nullptr);
    // The copies are not among the fixture's members, so each is deleted here, while the pool
    // still exists.
    delete copy;

    m_reflection->SetDiffuseColor2(eColor(0x12345678u));
    auto* const reflection = static_cast<eReflectionModelMtl*>(m_reflection->cBase::Copy(&m_pool, nullptr));
    ASSERT_NE(reflection, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(reflection->GetDiffuseColor2()), 0x12345678u);
    EXPECT_NE(reflection->GetMaterialData(), m_reflection->GetMaterialData());
    delete reflection;
}
