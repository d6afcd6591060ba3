/*
 * Checks the reflection texture's type record, defaults and property list, its stored form in both
 * accepted versions, the refusal of others, and copying. The fixture registers one render target
 * by GUID so that a stored handle can find it again. Round trips go from m_written to m_read,
 * while WriteBlocks spells out a block by hand for a chosen version, so the layout is checked
 * apart from the class's own Write. Reads that expect a default to survive use a fresh texture.
 */
#include "eRuntime/render/light/eReflectionTexture.h"

#include "eRuntime/render/material/eRenderTarget.h"
#include "support/ConfigTestSupport.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A live render target that handles resolve to.
class eReflectionTextureTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_target = eRenderTarget::New(&m_pool, nullptr);
        // The GUID must be set before the target is added, because the manager finds it by that
        // GUID when a stored handle is resolved.
        m_target->SetGUID(cGUID(0x288, 1));
        ASSERT_TRUE(cManager::Add(m_target));
    }
    void TearDown() override { delete m_target; }

    // A reflection block of version around a virtual-texture block of version 1 (its
    // texture part and an empty render target reference): the plane, then the colour
    // from version 2 on.
    void WriteBlocks(cFile& file, unsigned int version, bool withColour) const
    {
        // The version is written as given, whatever the contents, so a caller must choose
        // withColour to match: false for a version 1 body, true for version 2.
        cWriteBlock outer(file, version);
        {
            // The braces close the inner block before the plane is written. If it stayed open, the
            // plane and the colour would be counted as part of the virtual texture.
            cWriteBlock inner(file, 1);
            m_written.eTexture::Write(file);
            cHandleT<eRenderTarget>().Write(inner);
        }
        mVec3(0.0f, -1.0f, 0.0f).Write(outer);
        outer.Write(2.5f);
        if (withColour) {
            outer.Write(0x11223344u);
        }
    }

    TemporaryDataFolder m_folder;
    cDynamicMemPool m_pool {"eReflectionTextureTest", 256 * 1024, 0};
    eRenderTarget* m_target = nullptr;
    eReflectionTexture m_written {nullptr};
    eReflectionTexture m_read {nullptr};
};

} // namespace

TEST_F(eReflectionTextureTest, TypeRecordDefaultsAndProperties)
{
    const cType* const type = eReflectionTexture::Type();
    EXPECT_EQ(cType::GetTypeFromId(288), type);
    EXPECT_STREQ(type->GetName(), "eReflectionTexture");
    EXPECT_STREQ(type->GetFriendlyName(), "Reflection Texture");
    EXPECT_EQ(type->GetParentType(), eVirtualTexture::Type());
    EXPECT_STREQ(type->GetDataDirectory(), "Textures");
    EXPECT_STREQ(type->GetFileExtension(), "txr");
    EXPECT_EQ(type->GetFlags(), 5u);
    EXPECT_NE(eReflectionTexture::GetNewFunc(), nullptr);

    EXPECT_TRUE(m_read.IsVirtual());
    EXPECT_EQ(m_read.GetPlaneNormal(), mVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m_read.GetPlaneOffset(), 0.0f);
    EXPECT_EQ(static_cast<uint32_t>(m_read.GetClearColor()), 0xFF000000u);

    const cPropertyGroup* const own = m_read.GetProperties();
    EXPECT_STREQ(own->GetName(), "General");
    EXPECT_EQ(own->GetParent(), eVirtualTexture::Properties());
    struct Expected {
        const char* name;
        const char* description;
    };
    const Expected expected[] = {{"Normal", "Surface normal of reflection"}, {"Offset", "Offset of plane"},
        {"Clear Color", "Color to clear the buffer"}};
    // Walks the linked list beside the expected rows. The ASSERT stops before a null record is
    // used, and the null check after the loop proves that no fourth property follows.
    const cPropertyDesc* record = own->GetFirst();
    for (const Expected& e : expected) {
        ASSERT_NE(record, nullptr) << e.name;
        EXPECT_STREQ(record->GetName(), e.name);
        EXPECT_STREQ(record->GetDescription(), e.description);
        record = record->GetNext();
    }
    EXPECT_EQ(record, nullptr);
}

TEST_F(eReflectionTextureTest, StoredFormRoundTripsAndVersionOneKeepsTheClearColour)
{
    m_written.SetName("pond");
    m_written.SetRenderTarget(m_target);
    // A unit normal, since 0.36 + 0.64 = 1, with two components away from the default, and a
    // negative offset to show that the sign is kept.
    m_written.SetPlane(mVec3(0.0f, 0.6f, 0.8f), -12.5f);
    m_written.SetClearColor(eColor(0x80204060u));
    ASSERT_TRUE(RoundTrip(m_folder, m_written, m_read));
    EXPECT_STREQ(m_read.GetName(), "pond");
    EXPECT_EQ(m_read.GetRenderTarget().Get(), m_target);
    EXPECT_EQ(m_read.GetPlaneNormal(), mVec3(0.0f, 0.6f, 0.8f));
    EXPECT_EQ(m_read.GetPlaneOffset(), -12.5f);
    EXPECT_EQ(static_cast<uint32_t>(m_read.GetClearColor()), 0x80204060u);

    // Built by hand: version 2 ends with the colour; version 1 has none.
    eReflectionTexture current(nullptr);
    EXPECT_TRUE(ReadBackFrom(m_folder, [&](cFile& file) { WriteBlocks(file, 2, true); }, current));
    EXPECT_EQ(current.GetPlaneNormal(), mVec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(current.GetPlaneOffset(), 2.5f);
    EXPECT_EQ(static_cast<uint32_t>(current.GetClearColor()), 0x11223344u);
    eReflectionTexture old(nullptr);
    // Needs a texture of its own: current already holds 0x11223344, which would hide whether the
    // default was kept.
    EXPECT_TRUE(ReadBackFrom(m_folder, [&](cFile& file) { WriteBlocks(file, 1, false); }, old));
    EXPECT_EQ(old.GetPlaneNormal(), mVec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(old.GetPlaneOffset(), 2.5f);
    EXPECT_EQ(static_cast<uint32_t>(old.GetClearColor()), 0xFF000000u) << "opaque black stays";
}

TEST_F(eReflectionTextureTest, OtherVersionsAreRefusedAndTheTextureKeepsItsState)
{
    struct Case {
        const char* what;
        unsigned int version;
        bool withColour;
    };
    // The bodies are those of versions 1 and 2, so the numbers 0 and 3 are what gets refused.
    const Case cases[] = {{"version 0", 0, false}, {"version 3", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eReflectionTexture read(nullptr);
        // The written block holds an empty target reference and the normal (0, -1, 0). Keeping
        // this target and the default normal therefore shows that nothing inside the refused block
        // was applied.
        read.SetRenderTarget(m_target);
        EXPECT_FALSE(ReadBackFrom(m_folder, [&](cFile& file) { WriteBlocks(file, c.version, c.withColour); }, read));
        EXPECT_EQ(read.GetRenderTarget().Get(), m_target);
        EXPECT_EQ(read.GetPlaneNormal(), mVec3(0.0f, 0.0f, 1.0f));
    }
}

TEST_F(eReflectionTextureTest, ACopyTakesTheTargetThePlaneAndTheColour)
{
    m_written.SetRenderTarget(m_target);
    m_written.SetPlane(mVec3(1.0f, 0.0f, 0.0f), 3.0f);
    m_written.SetClearColor(eColor(0xFF00FF00u));
    // The copy comes back as a base pointer, so the cast relies on Copy making an object of the
    // same kind, which the type check below confirms. The unique_ptr owns the copy and releases it
    // before the fixture's pool goes.
    const std::unique_ptr<eReflectionTexture> copy(
        static_cast<eReflectionTexture*>(m_written.cBase::Copy(&m_pool, nullptr)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetType(), eReflectionTexture::Type());
    EXPECT_EQ(copy->GetRenderTarget().Get(), m_target);
    EXPECT_EQ(copy->GetPlaneNormal(), mVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(copy->GetPlaneOffset(), 3.0f);
    EXPECT_EQ(static_cast<uint32_t>(copy->GetClearColor()), 0xFF00FF00u);
}
