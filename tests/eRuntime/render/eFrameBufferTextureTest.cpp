/*
 * Covers what the framebuffer texture and its virtual-texture base do without a device: type and
 * property records, the stored form and its versions, copying and the visiting of references. The
 * fixture registers a render target and a texture map so that references to them resolve, writes
 * from m_written and reads into m_read. WriteBlocks builds the nested blocks by hand for version
 * numbers the class itself would not write.
 */
#include "eRuntime/render/eFrameBufferTexture.h"

#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eTextureMap.h"
#include "support/ConfigTestSupport.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Callback for VisitReferences. The context must point to a vector of cBase pointers; objects are
// appended in visiting order, so callers clear the vector between visits.
void Collect(cBase* /*referrer*/, cBase* object, void* context)
{
    static_cast<std::vector<cBase*>*>(context)->push_back(object);
}

// A sized render target and a texture map, both live (handles to them resolve).
class eFrameBufferTextureTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_target = eRenderTarget::New(&m_pool, nullptr);
        m_map = eTextureMap::New(&m_pool, nullptr);
        m_target->SetGUID(cGUID(0x618, 1));
        m_map->SetGUID(cGUID(0x618, 2));
        // Unequal sides, so swapped width and height would show.
        m_target->SetSize(128, 32);
        ASSERT_TRUE(cManager::Add(m_target));
        ASSERT_TRUE(cManager::Add(m_map));
    }
    void TearDown() override
    {
        delete m_map;
        delete m_target;
    }

    // A framebuffer-texture block of version around a virtual-texture block of
    // virtualVersion (its texture part and an empty render target reference), and the
    // option byte.
    void WriteBlocks(cFile& file, unsigned int version, unsigned int virtualVersion) const
    {
        // Opened first and closed last: the inner block and the option byte both lie within it.
        cWriteBlock outer(file, version);
        {
            // The braces close this block before the option byte is written, so that the byte
            // belongs to the outer block.
            cWriteBlock inner(file, virtualVersion);
            // The qualified call writes only the eTexture part; an ordinary virtual call would
            // write the whole framebuffer texture.
            m_written.eTexture::Write(file);
            cHandleT<eRenderTarget>().Write(inner);
        }
        // False is the opposite of the default, so a test can see whether the byte was read.
        outer.Write(false);
    }

    TemporaryDataFolder m_folder;
    cDynamicMemPool m_pool {"eFrameBufferTextureTest", 1024 * 1024, 0};
    eRenderTarget* m_target = nullptr;
    eTextureMap* m_map = nullptr;
    eFrameBufferTexture m_written {nullptr};
    eFrameBufferTexture m_read {nullptr};
};

} // namespace

TEST_F(eFrameBufferTextureTest, TypeRecordsDefaultsAndProperties)
{
    const cType* const base = eVirtualTexture::Type();
    EXPECT_EQ(cType::GetTypeFromId(309), base);
    EXPECT_STREQ(base->GetName(), "eVirtualTexture");
    EXPECT_STREQ(base->GetFriendlyName(), "Virtual Texture");
    EXPECT_EQ(base->GetParentType(), eTexture::Type());
    // The base has no creation function, so its record cannot make objects; only the derived class
    // can be created by type.
    EXPECT_EQ(eVirtualTexture::GetNewFunc(), nullptr);

    const cType* const type = eFrameBufferTexture::Type();
    EXPECT_EQ(cType::GetTypeFromId(313), type);
    EXPECT_STREQ(type->GetName(), "eFrameBufferTexture");
    EXPECT_STREQ(type->GetFriendlyName(), "FrameBuffer Texture");
    EXPECT_EQ(type->GetParentType(), base);
    EXPECT_STREQ(type->GetDataDirectory(), "Textures");
    EXPECT_STREQ(type->GetFileExtension(), "txr");
    EXPECT_EQ(type->GetFlags(), 5u);
    EXPECT_NE(eFrameBufferTexture::GetNewFunc(), nullptr);

    EXPECT_TRUE(m_read.IsVirtual());
    EXPECT_TRUE(m_read.ClearsAlphaChannel());
    EXPECT_EQ(m_read.GetRenderTarget(), cHandle());

    const cPropertyGroup* const own = m_read.GetProperties();
    EXPECT_STREQ(own->GetName(), "General");
    // The property groups chain from this class to eVirtualTexture and from there straight to
    // cNamed. The group of eTexture is left out, although eTexture is the parent type.
    EXPECT_EQ(own->GetParent(), eVirtualTexture::Properties());
    ASSERT_NE(own->GetFirst(), nullptr);
    EXPECT_STREQ(own->GetFirst()->GetName(), "Clear Alpha Channel");
    EXPECT_STREQ(own->GetFirst()->GetDescription(), "Ignore Alpha Channel");
    // No second entry: the option is the only property the class adds to its base.
    EXPECT_EQ(own->GetFirst()->GetNext(), nullptr);

    const cPropertyGroup* const general = eVirtualTexture::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), cNamed::Properties());
    const cPropertyDesc* const target = general->GetFirst();
    ASSERT_NE(target, nullptr);
    EXPECT_STREQ(target->GetName(), "Render target");
    EXPECT_STREQ(target->GetDescription(), "Render target to use for effect");
    ASSERT_NE(target->GetParams(), nullptr);
    EXPECT_EQ(target->GetParams()->acceptedType, eRenderTarget::Type());
    EXPECT_EQ(target->GetNext(), nullptr);
}

TEST_F(eFrameBufferTextureTest, StoredFormRoundTripsAndTakesTheTargetsSize)
{
    m_written.SetName("haze");
    m_written.SetWrapMode(eTexture::kClampXY);
    m_written.SetRenderTarget(m_target);
    // Every value set here is meant to differ from a fresh object, so that a field lost on the way
    // shows in m_read.
    SetProperty(m_written, "Clear Alpha Channel", false);
    EXPECT_TRUE(RoundTrip(m_folder, m_written, m_read));
    EXPECT_STREQ(m_read.GetName(), "haze");
    EXPECT_EQ(m_read.GetWrapMode(), eTexture::kClampXY);
    EXPECT_FALSE(m_read.ClearsAlphaChannel());
    EXPECT_EQ(m_read.GetRenderTarget().Get(), m_target);
    // The test sets no size on m_written; 128 and 32 are those of m_target.
    EXPECT_EQ(m_read.GetWidth(), 128);
    EXPECT_EQ(m_read.GetHeight(), 32);
    EXPECT_TRUE(m_read.IsVirtual());

    // Byte by byte: version 2 around version 1, the option byte last.
    EXPECT_TRUE(ReadBackFrom(m_folder, [&](cFile& file) { WriteBlocks(file, 2, 1); }, m_read));
    // The byte written by WriteBlocks is false, as before, but the reference is now empty: m_read
    // must drop the target it held from the first read.
    EXPECT_FALSE(m_read.ClearsAlphaChannel());
    EXPECT_EQ(m_read.GetRenderTarget(), cHandle());
}

TEST_F(eFrameBufferTextureTest, OtherVersionsAreRefusedAndTheTextureKeepsItsState)
{
    struct Case {
        unsigned int version, virtualVersion;
    };
    // Version 2 around version 1 is the accepted pair. Each case changes one of the two numbers,
    // to a lower or a higher one.
    for (const Case c : {Case {1, 1}, Case {3, 1}, Case {2, 0}, Case {2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.version << " around " << c.virtualVersion);
        // A new object for each case, so nothing carries over from the previous read.
        eFrameBufferTexture read(nullptr);
        read.SetRenderTarget(m_target);
        // Differs from the target's 128 by 32, so a size taken over during the failed read would
        // be noticed.
        read.SetSize(7, 9);
        EXPECT_FALSE(ReadBackFrom(m_folder, [&](cFile& file) { WriteBlocks(file, c.version, c.virtualVersion); }, read));
        // The file holds false and an empty reference, so true here and m_target below mean that
        // neither was taken over.
        EXPECT_TRUE(read.ClearsAlphaChannel());
        EXPECT_EQ(read.GetRenderTarget().Get(), m_target);
        EXPECT_EQ(read.GetWidth(), 7);
    }
}

TEST_F(eFrameBufferTextureTest, AReferenceToAnotherClassIsNeverTakenForTheRenderTarget)
{
    // Going through an untyped handle gets a texture map into a handle declared for render
    // targets, as a file with a wrong reference could.
    m_written.SetRenderTarget(cHandleT<eRenderTarget>(cHandle(m_map)));
    // A size other than 0, so that the width check below would catch it being taken from the map.
    m_map->SetSize(64, 64);
    EXPECT_TRUE(RoundTrip(m_folder, m_written, m_read));
    // The handle yields null for an object of another class, rather than a pointer cast to the
    // wrong type.
    EXPECT_EQ(m_read.GetRenderTarget().Get(), nullptr);
    EXPECT_EQ(m_read.GetWidth(), 0) << "no size from a texture map";
    // Must simply return when no render target resolves. No device is opened here, so there is
    // nothing it could draw with.
    m_read.Apply(0, nullptr, nullptr);
}

TEST_F(eFrameBufferTextureTest, ACopyTakesTheTextureTheTargetAndTheOption)
{
    m_written.SetRenderTarget(m_target);
    // Set after the target and unlike its 128 by 32: the copy has to take the size of the source,
    // not of the render target.
    m_written.SetSize(16, 8);
    SetProperty(m_written, "Clear Alpha Channel", false);
    // The object copy without a factory: a new object of the class, assigned from the source.
    auto* const copy = static_cast<eFrameBufferTexture*>(m_written.cBase::Copy(&m_pool, nullptr));
    ASSERT_NE(copy, nullptr);
    // Confirms the class that the static_cast above takes for granted.
    EXPECT_EQ(copy->GetType(), eFrameBufferTexture::Type());
    EXPECT_EQ(copy->GetRenderTarget().Get(), m_target);
    EXPECT_EQ(copy->GetWidth(), 16);
    EXPECT_EQ(copy->GetHeight(), 8);
    EXPECT_FALSE(copy->ClearsAlphaChannel());
    EXPECT_TRUE(copy->IsVirtual());
    delete copy;
}

TEST_F(eFrameBufferTextureTest, VisitsItselfThenItsRenderTarget)
{
    std::vector<cBase*> visited;
    m_written.VisitReferences(0x0200, nullptr, &Collect, &visited, 0);
    // With no target set, the empty reference is left out rather than reported as a null object.
    EXPECT_EQ(visited, (std::vector<cBase*> {&m_written}));
    visited.clear();
    m_written.SetRenderTarget(m_target);
    m_written.VisitReferences(0x0200, nullptr, &Collect, &visited, 0);
    // The order matters: the texture first, then what it refers to.
    EXPECT_EQ(visited, (std::vector<cBase*> {&m_written, m_target}));
}
