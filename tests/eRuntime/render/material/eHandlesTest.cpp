/*
 * Checks the resource groups for materials, material sets, textures and fonts against a table of
 * expected records, then how a group decides that its objects are force-referenced, and how that
 * state is copied and stored. A small non-external type with its own group stands beside the real
 * ones, because the forcing rule differs for it. Groups come from the fixture's pool through New
 * or Copy and are deleted by the test that asked for them, or are plain temporaries.
 */
#include "eRuntime/render/material/eHandles.h"

#include "eRuntime/render/eFont.h"
#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/render/material/eMaterialSet.h"
#include "eRuntime/render/material/eTexture.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

namespace {

// A managed type that is not external, and its group: ids 693 and 698.
class tPlain : public cReflected<tPlain, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tPlain", .friendlyName = "Plain", .id = 693};
    explicit tPlain(cBase* owner) : cReflected(owner) {}
};

// The inherited constructors keep the access they have in the base, so tests can build this group
// directly with an owner and a force argument.
class tPlainGroup : public eResourceGroup<tPlainGroup, tPlain, 698, "tPlainGroup"> {
    using eResourceGroup::eResourceGroup;
};

class eHandlesTest : public ::testing::Test {
protected:
    cDynamicMemPool m_pool {"eHandlesTest", 1024 * 1024, 0};
};

// One expected row per group: the first four fields are compared with the type record, the last
// three with a group object made from it.
struct GroupRecord {
    const cType* type;
    const char* name;
    unsigned int id;
    const char* friendlyName;
    const cType* managed;
    const char* folder;
    const char* extension;
};

TEST_F(eHandlesTest, GroupRecordsNameTheirManagedType)
{
    const GroupRecord records[] = {
        {eMaterialGroup::Type(), "eMaterialGroup", 17, "MaterialGroup", eMaterial::Type(), "Materials", "mtl"},
        {eMaterialSetGroup::Type(), "eMaterialSetGroup", 40, "MaterialSetGroup", eMaterialSet::Type(), "MaterialSets",
            "ms"},
        {eTextureGroup::Type(), "eTextureGroup", 11, "TextureGroup", eTexture::Type(), "Textures", "txr"},
        {eFontGroup::Type(), "eFontGroup", 65, "FontGroup", eFont::Type(), "Fonts", "fnt"},
    };
    for (const GroupRecord& r : records) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(r.type, nullptr);
        EXPECT_EQ(cType::GetTypeFromId(r.id), r.type);
        EXPECT_STREQ(r.type->GetName(), r.name);
        EXPECT_STREQ(r.type->GetFriendlyName(), r.friendlyName);
        EXPECT_EQ(r.type->GetParentType(), cGroup::Type());
        EXPECT_EQ(r.type->GetFlags(), 8u);
        // The type record names no folder; the folder is asked of the group object below.
        EXPECT_EQ(r.type->GetDataDirectory(), nullptr);

        // Creation goes through the type record alone, so this also shows that the record's New
        // builds an object of that same type.
        cBase* const made = r.type->New(&m_pool, nullptr);
        ASSERT_NE(made, nullptr);
        const cGroup* const group = static_cast<const cGroup*>(made);
        EXPECT_EQ(group->GetType(), r.type);
        EXPECT_EQ(group->GetManagedType(), r.managed);
        EXPECT_STREQ(group->GetDataDirectory(), r.folder);
        EXPECT_STREQ(group->GetFileExtension(), r.extension);
        EXPECT_TRUE(group->IsManagedTypeExternal());
        EXPECT_FALSE(group->IsForceRefed()) << "New forces only the objects of a type that is not external";
        delete made;
    }
    EXPECT_TRUE(eMaterialGroup::IsManagedTypeExternalStatic());
    EXPECT_FALSE(tPlainGroup::IsManagedTypeExternalStatic());
}

TEST_F(eHandlesTest, ForceRefedFollowsTheArgumentOnlyForExternalTypes)
{
    EXPECT_FALSE(eMaterialGroup(nullptr, false).IsForceRefed());
    EXPECT_TRUE(eMaterialGroup(nullptr, true).IsForceRefed());
    // For a type that is not external the argument has no effect: false still gives a forced
    // group.
    EXPECT_TRUE(tPlainGroup(nullptr, false).IsForceRefed());
    EXPECT_TRUE(tPlainGroup(nullptr, true).IsForceRefed());

    tPlainGroup* const plain = tPlainGroup::New(&m_pool, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->IsForceRefed());
    delete plain;
    cBase* const made = eMaterialSetGroup::GetNewFunc()(&m_pool, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), eMaterialSetGroup::Type());
    delete made;
}

TEST_F(eHandlesTest, AssignCopyTakesTheGroupPart)
{
    eMaterialGroup forced(nullptr, true);
    eMaterialGroup* const copy = static_cast<eMaterialGroup*>(forced.Copy(&m_pool, nullptr));
    ASSERT_NE(copy, nullptr);
    // New leaves an external group unforced, so true here has to come from the source.
    EXPECT_TRUE(copy->IsForceRefed());
    delete copy;
}

// The group's own block of version 1 holds cGroup's; another version is skipped.
TEST_F(eHandlesTest, StoredFormIsOneBlockAroundTheGroups)
{
    TemporaryDataFolder folder;
    const std::string path = folder.Path("group.bin");
    WriteOuterBlock(path, [](cWriteBlock& outer) { eMaterialGroup(nullptr, true).Write(outer.GetFile()); });
    eMaterialGroup read(nullptr, false);
    // Getting the sentinel back as well as a true result shows that the read left the outer block
    // in step.
    EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { EXPECT_TRUE(read.Read(outer.GetFile(), &m_pool)); }),
              kOuterSentinel);

    WriteOuterBlock(path, [](cWriteBlock& outer) {
        cWriteBlock wrong(outer.GetFile(), 2);
        // The qualified call writes only the cGroup part, so the block around it is the one of
        // version 2 opened above.
        eMaterialGroup(nullptr, true).cGroup::Write(outer.GetFile());
    });
    LogCapture log;
    EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { EXPECT_FALSE(read.Read(outer.GetFile(), &m_pool)); }),
              kOuterSentinel);
}

} // namespace

// Explicit instantiation compiles every member of the template, including those no test calls. It
// has to stand outside the unnamed namespace, since the template is declared outside it.
template class cReflected<tPlain, cObject>;
template class cReflected<tPlainGroup, cGroup>;
