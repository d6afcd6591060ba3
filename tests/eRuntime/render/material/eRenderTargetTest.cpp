/*
 * Checks a render target's type and property records, its stored form, how it copies, and the
 * stamp that says which texture it was last filled for. The storage tests write a file in the
 * fixture's temporary folder and read it back into m_read, taking the bytes either from the
 * class's own Write or from WriteBlocks, which lays a block out by hand so that a test can choose
 * its version. The stamp test works on pool-made targets instead, and registers two of them with
 * the manager before it takes handles to them.
 */
#include "eRuntime/render/material/eRenderTarget.h"

#include "support/ConfigTestSupport.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "mAlgebra/mVec4.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so m_read starts as an untouched target, which
// the defaults test relies on. Within one test it keeps what earlier reads left in it.
class eRenderTargetTest : public testing::Test {
protected:
    // What m_read's Read returns for the file write(file) made; it must consume all of it.
    template <class Write>
    bool WriteThenRead(Write&& write)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("target.txr"), write,
                                         [&](cFile& file) { return m_read.Read(file, nullptr); });
    }

    // A render-target block of version around a texture block, with the option bytes given.
    void WriteBlocks(cFile& file, unsigned int version, const std::vector<bool>& options) const
    {
        // target stays open until the function returns, so the texture block, the option bytes and
        // the platform chunk all land inside it.
        cWriteBlock target(file, version);
        // The qualified call writes the base class's part alone. A plain Write would nest a whole
        // render-target block here.
        m_written.eTexture::Write(file);
        // The number of option bytes is not tied to version, so the caller has to pass as many as
        // that version holds: one for 1, two for 2, three for 3.
        for (const bool option : options) {
            target.Write(option);
        }
        eWriteEmptyPlatformChunk(file);
    }

    TemporaryDataFolder m_folder;
    eRenderTarget m_written {nullptr};
    eRenderTarget m_read {nullptr};
};

} // namespace

TEST_F(eRenderTargetTest, TypeRecordDefaultsAndProperties)
{
    const cType* const type = eRenderTarget::Type();
    EXPECT_EQ(cType::GetTypeFromId(13), type);
    EXPECT_STREQ(type->GetName(), "eRenderTarget");
    EXPECT_STREQ(type->GetFriendlyName(), "Render Target");
    EXPECT_EQ(type->GetParentType(), eTexture::Type());
    EXPECT_STREQ(type->GetDataDirectory(), "Textures");
    EXPECT_STREQ(type->GetFileExtension(), "txr");
    EXPECT_EQ(type->GetFlags(), 5u);
    EXPECT_NE(eRenderTarget::GetNewFunc(), nullptr);

    const eRenderTarget& fresh = m_read;
    EXPECT_EQ(fresh.GetFormat(), eTexture::kColor);
    EXPECT_EQ(fresh.GetWrapMode(), eTexture::kRepeatXY);
    EXPECT_EQ(fresh.GetFilterMode(), eTexture::kBilinear);
    EXPECT_EQ(fresh.GetWidth(), 0);
    EXPECT_FALSE(fresh.HasDepthBuffer() || fresh.UsesStencilBuffer() || fresh.HasAlphaWrites() || fresh.IsInUse());
    EXPECT_EQ(fresh.GetPlatformData(), nullptr);
    // Starts with a value that differs from the expected 0, 0, 1, 1, so a call that wrote nothing
    // would fail.
    mVec4 coords(9.0f);
    fresh.GetFullTexCoords(&coords);
    EXPECT_EQ(coords, mVec4(0.0f, 0.0f, 1.0f, 1.0f));

    const cPropertyGroup* const group = fresh.GetProperties();
    EXPECT_STREQ(group->GetName(), "General");
    EXPECT_EQ(group->GetParent(), cNamed::Properties());
    struct Record {
        const char* name;
        const char* description;
        bool withStencil; // applicable while "Use Stencil Buffer" is on
    };
    const Record records[] = {
        {"Format", "Image color/alpha format.", false},
        {"Wrap Mode", "Repeat / clamp.", true},
        {"Filter Mode", "Bilinear Sample / Point Sample.", true},
        {"Width", "Width in pixel ( set from image file ).", false},
        {"Height", "Height in pixels ( set from image file ).", false},
        {"Depth Buffer", "Create an equal-sized Z-buffer?", false},
        {"Use Stencil Buffer", "Use the stencil buffer render target", true},
        {"Enable Alpha Writes", "Enable alpha writes for render target", true},
    };
    // The group's list is walked in step with the table, so a missing or reordered record fails
    // inside the loop, and the null check after it shows that nothing follows the last row.
    const cPropertyDesc* desc = group->GetFirst();
    eRenderTarget stencil(nullptr);
    // With the stencil option on, the format, size and depth-buffer records stop applying. On the
    // fresh target all of the table's records apply.
    SetProperty(stencil, "Use Stencil Buffer", true);
    for (const Record& r : records) {
        ASSERT_NE(desc, nullptr) << r.name;
        EXPECT_STREQ(desc->GetName(), r.name);
        EXPECT_STREQ(desc->GetDescription(), r.description);
        EXPECT_TRUE(desc->IsApplicable(fresh)) << r.name;
        EXPECT_EQ(desc->IsApplicable(stencil), r.withStencil) << r.name;
        desc = desc->GetNext();
    }
    EXPECT_EQ(desc, nullptr);
    ASSERT_NE(Property(fresh, "Width").GetParams(), nullptr);
    EXPECT_EQ(Property(fresh, "Width").GetParams()->maximum, 2048.0);
}

TEST_F(eRenderTargetTest, StoredFormRoundTripsWithThePcChunkLast)
{
    // The values set here differ from a new target's defaults, so m_read can match them only by
    // reading them. The stencil option stays off between two that are on, which would expose a
    // swap with either neighbour.
    m_written.SetName("mirror");
    m_written.SetWrapMode(eTexture::kClampXRepeatY);
    m_written.SetFilterMode(eTexture::kPoint);
    m_written.SetSize(128, 64);
    SetProperty(m_written, "Depth Buffer", true);
    SetProperty(m_written, "Enable Alpha Writes", true);
    EXPECT_TRUE(WriteThenRead([&](cFile& file) { m_written.Write(file); }));
    EXPECT_STREQ(m_read.GetName(), "mirror");
    EXPECT_EQ(m_read.GetWrapMode(), eTexture::kClampXRepeatY);
    EXPECT_EQ(m_read.GetFilterMode(), eTexture::kPoint);
    EXPECT_EQ(m_read.GetWidth(), 128);
    EXPECT_EQ(m_read.GetHeight(), 64);
    EXPECT_TRUE(m_read.HasDepthBuffer());
    EXPECT_FALSE(m_read.UsesStencilBuffer());
    EXPECT_TRUE(m_read.HasAlphaWrites());

    // Byte by byte: version 3, the texture block, three option bytes, the empty pc chunk.
    EXPECT_TRUE(WriteThenRead([&](cFile& file) { WriteBlocks(file, 3, {true, false, true}); }));
    const std::string path = m_folder.Path("target.txr");
    // Written without the outer block this time, so the file begins with the render-target block
    // and can be taken apart by hand.
    WriteDataFile(path, [&](cFile& file) { m_written.Write(file); });
    cFile in;
    ASSERT_TRUE(in.Open(path.c_str()));
    // The reads below must keep the stored order, because each one moves the same file position
    // forward.
    cReadBlock block(in, eRenderTarget::kVersion, false);
    EXPECT_EQ(block.GetVersion(), 3u);
    eRenderTarget texturePart(nullptr);
    // Reads the base part only, which leaves the file at the first option byte.
    EXPECT_TRUE(texturePart.eTexture::Read(in, nullptr));
    bool options[3] = {};
    block.Read(3, options);
    EXPECT_TRUE(options[0] && !options[1] && options[2]);
    {
        // The braces close the chunk before the enclosing block is asked how many bytes it has
        // left.
        const cReadBlock chunk(in, 1, false);
        EXPECT_EQ(chunk.GetVersion(), 1u);
        EXPECT_EQ(chunk.GetSize(), 0u);
    }
    EXPECT_EQ(block.GetBytesLeft(), 0u);
}

TEST_F(eRenderTargetTest, OlderBlocksLeaveTheirMissingOptionsOffAndOtherVersionsAreRefused)
{
    // A row holds the version, the bytes stored after the texture block, whether the read
    // succeeds, and the options expected afterwards. Version 2 with two true bytes gives depth and
    // stencil on and alpha off. The rows for versions 4 and 0 store true bytes too, yet expect all
    // options off, since a refused read must not apply them.
    struct Case {
        unsigned int version;
        std::vector<bool> options;
        bool read;
        bool depth, stencil, alpha;
    };
    for (const Case& c : {Case {1, {true}, true, true, false, false}, Case {2, {true, true}, true, true, true, false},
                          Case {3, {false, true, true}, true, false, true, true},
                          Case {4, {true, true, true, true}, false, false, false, false},
                          Case {0, {true, true, true}, false, false, false, false}}) {
        SCOPED_TRACE(c.version);
        // Without this reset the version 4 row would still see the stencil and alpha options that
        // the version 3 row turned on.
        m_read = eRenderTarget(nullptr);
        EXPECT_EQ(WriteThenRead([&](cFile& file) { WriteBlocks(file, c.version, c.options); }), c.read);
        EXPECT_EQ(m_read.HasDepthBuffer(), c.depth);
        EXPECT_EQ(m_read.UsesStencilBuffer(), c.stencil);
        EXPECT_EQ(m_read.HasAlphaWrites(), c.alpha);
    }
}

TEST_F(eRenderTargetTest, TheFillStampHoldsForOneTextureInOneFrame)
{
    cDynamicMemPool pool("eRenderTargetTest", 1024 * 1024, 0);
    eRenderTarget* const target = eRenderTarget::New(&pool, nullptr);
    eRenderTarget* const texture = eRenderTarget::New(&pool, nullptr);
    eRenderTarget* const other = eRenderTarget::New(&pool, nullptr);
    texture->SetGUID(cGUID(0x614, 1));
    other->SetGUID(cGUID(0x614, 2));
    ASSERT_TRUE(cManager::Add(texture));
    ASSERT_TRUE(cManager::Add(other));
    const cHandleT<eTexture> mine(texture);
    const cHandleT<eTexture> theirs(other);

    // A new target was filled in no frame, not even for no texture.
    EXPECT_GE(eRenderTarget::GetMagicNum(), 1u);
    EXPECT_TRUE(target->IsRenderTargetStale(cHandleT<eTexture>()));
    EXPECT_TRUE(target->IsRenderTargetStale(mine));
    // A target is clean only for the texture it was stamped with, and only in the frame of the
    // stamp. So theirs is stale at once, and mine becomes stale when Flip moves the number on.
    target->ForceClean(mine);
    EXPECT_FALSE(target->IsRenderTargetStale(mine));
    EXPECT_TRUE(target->IsRenderTargetStale(theirs));
    // The number is shared by the whole class and may have moved before this test, so only the
    // step of 1 is checked.
    const uint32_t frame = eRenderTarget::GetMagicNum();
    eRenderTarget::Flip();
    EXPECT_EQ(eRenderTarget::GetMagicNum(), frame + 1);
    EXPECT_TRUE(target->IsRenderTargetStale(mine));

    // The texture it was filled for is a reference the target reports.
    std::vector<cBase*> visited;
    // The new stamp replaces the one for mine, which is why texture is absent from the visited
    // list.
    target->ForceClean(theirs);
    target->VisitReferences(0x0200, nullptr, &CollectReference, &visited, 0);
    EXPECT_EQ(visited, (std::vector<cBase*> {target, other}));
    // These objects live in pool, so they have to go before it leaves scope.
    delete other;
    delete texture;
    delete target;
}

TEST_F(eRenderTargetTest, ACopyTakesTheSettingsButNotTheFillStamp)
{
    m_written.SetSize(32, 16);
    m_written.SetFormat(eTexture::kAlpha);
    SetProperty(m_written, "Use Stencil Buffer", true);
    m_written.ForceClean(cHandleT<eTexture>());
    m_read = m_written;
    EXPECT_EQ(m_read.GetWidth(), 32);
    EXPECT_EQ(m_read.GetFormat(), eTexture::kAlpha);
    EXPECT_TRUE(m_read.UsesStencilBuffer());
    // The source is still clean in this same frame, so the copy is stale because the assignment
    // left the stamp behind, not because the frame changed.
    EXPECT_FALSE(m_written.IsRenderTargetStale(cHandleT<eTexture>()));
    EXPECT_TRUE(m_read.IsRenderTargetStale(cHandleT<eTexture>()));
    // Without a device neither has a record to share.
    EXPECT_EQ(m_read.GetPlatformData(), nullptr);
}
