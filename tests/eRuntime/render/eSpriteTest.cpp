/*
 * Checks what sprites answer and compute without drawing them: type, enumeration and property
 * records, texture corners in normalised and pixel form, the stored block with its versions, and
 * the static helpers that place a sprite in an area or about a pivot. The fixture registers one
 * texture and one material, and round trips write one sprite to a file in a temporary folder and
 * read it into another. Sizes depend on the global back-buffer height, so tests that change it
 * hold a guard object, and sprites that already exist are rescaled through OnResChange. The
 * placement tests at the end call static functions and need no fixture.
 */
#include "eRuntime/render/eSprite.h"

#include "render/material/MaterialTestSupport.h"

#include "support/DataFileTestSupport.h"
#include "support/EnumTestSupport.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/view/eRect.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets the back-buffer height for one test and puts the old one back.
class BufferHeight {
public:
    explicit BufferHeight(int height) : m_saved(eVideoPlatform::s_nBufferHeight)
    {
        // Only the static is written. OnResChange is not called here, so a test that expects
        // existing sprites to rescale has to call it after setting the height.
        eVideoPlatform::s_nBufferHeight = height;
    }
    ~BufferHeight() { eVideoPlatform::s_nBufferHeight = m_saved; }
    // A copy would put the height back a second time, at the end of its own scope, possibly in the
    // middle of a test.
    BufferHeight(const BufferHeight&) = delete;
    BufferHeight& operator=(const BufferHeight&) = delete;

private:
    int m_saved;
};

// A sprite whose material's first texture is 256 x 128 pixels; material and texture are
// live objects with GUIDs, so references to them read back.
class eSpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stored blocks hold the material as a reference, so both objects get their GUIDs and are
        // registered before any test reads a sprite.
        m_texture.SetGUID(cGUID {0x51u, 0x7E4u});
        // Width and height differ so that swapped axes show up: the corner (0.5, 0.25) is pixel
        // (128, 32) here, but would come out as (64, 64) with the sides exchanged.
        m_texture.SetSize(256, 128);
        ASSERT_TRUE(cManager::Add(&m_texture));
        m_material->SetGUID(cGUID {0x52u, 0x3A7u});
        ASSERT_TRUE(cManager::Add(m_material));
        m_material->SetTexture(0, &m_texture);
    }
    void TearDown() override
    {
        // The sprites go before the material they refer to, and the material before its texture.
        // Either pointer may be null by now, which delete accepts. The texture is a member of the
        // fixture, so it is only removed from the manager.
        delete m_read;
        delete m_sprite;
        cManager::Remove(m_material);
        delete m_material;
        cManager::Remove(&m_texture);
    }

    template <class Write, class Read>
    bool WriteThenRead(Write&& write, Read&& read)
    {
        // Every round trip uses this one file name, and the tests take the result as the answer of
        // the read callback.
        return WriteThenReadInOuterBlock(m_folder.Path("sprite.spr"), write, read);
    }
    bool ReadBack()
    {
        return WriteThenRead([&](cFile& file) { m_sprite->Write(file); },
                             [&](cFile& file) { return m_read->Read(file, nullptr); });
    }
    // The sprite block of version: orientation 1, size (64, 32), the material, corners c1
    // and c2, hotspot (4, 2).
    void WriteBlock(cFile& file, unsigned int version, const mVec2& c1, const mVec2& c2) const
    {
        cWriteBlock block(file, version);
        // The qualified call writes only the base class part, bypassing the sprite's own Write. It
        // is taken from m_sprite so that the bytes can match those of m_sprite->Write.
        m_sprite->cObject::Write(file);
        // The fixed-width type keeps the stored orientation at four bytes.
        block.Write(int32_t {1});
        mVec2(64.0f, 32.0f).Write(block);
        // The material comes before the corners; a version 3 reader needs its texture size to turn
        // pixel corners into normalised ones.
        cHandleT<eSpriteMtl>(m_material).Write(block);
        c1.Write(block);
        c2.Write(block);
        mVec2(4.0f, 2.0f).Write(block);
    }

    TemporaryDataFolder m_folder;
    // Declared ahead of the pointers below because members are initialised in this order and those
    // initialisers allocate from the pool. It also outlives them on destruction.
    cDynamicMemPool m_pool {"eSpriteTest", 64 * 1024, 0};
    tTestTexture m_texture {nullptr};
    eStandardSpriteMtl* m_material = eStandardSpriteMtl::New(&m_pool, nullptr);
    eSprite* m_sprite = eSprite::New(&m_pool, nullptr);
    eSprite* m_read = eSprite::New(&m_pool, nullptr);
};

} // namespace

TEST_F(eSpriteTest, TypeRecordsAndTheGroupAnswerForSprites)
{
    const cType* const sprite = eSprite::Type();
    EXPECT_EQ(cType::GetTypeFromId(61), sprite);
    EXPECT_STREQ(sprite->GetName(), "eSprite");
    EXPECT_STREQ(sprite->GetFriendlyName(), "Sprite");
    EXPECT_EQ(sprite->GetParentType(), cObject::Type());
    EXPECT_FALSE(sprite->IsAbstract());
    EXPECT_STREQ(sprite->GetDataDirectory(), "Sprites");
    EXPECT_STREQ(sprite->GetFileExtension(), "spr");
    EXPECT_EQ(sprite->GetFlags(), 5u);

    const cType* const group = eSpriteGroup::Type();
    EXPECT_EQ(cType::GetTypeFromId(62), group);
    EXPECT_STREQ(group->GetName(), "eSpriteGroup");
    EXPECT_EQ(group->GetParentType(), cGroup::Type());
    EXPECT_EQ(group->GetFlags(), 8u);
    // The group has no sprite in it: its directory and extension are expected to be those of the
    // type it manages.
    const eSpriteGroup holder(nullptr);
    EXPECT_EQ(holder.GetManagedType(), sprite);
    EXPECT_STREQ(holder.GetDataDirectory(), "Sprites");
    EXPECT_STREQ(holder.GetFileExtension(), "spr");
    // Compared with the sprite type instead of a literal, so the two must agree whichever answer
    // the type gives.
    EXPECT_EQ(holder.IsManagedTypeExternal(), sprite->IsExternal());
}

TEST_F(eSpriteTest, EnumerationTables)
{
    EXPECT_STREQ(cGetEnum(eSprite::eOrientation {})->GetName(), "Sprite Orientation");
    // The space after \xBA ends the escape. Without it the C of Clockwise, itself a hexadecimal
    // digit, would be read as part of the number.
    EXPECT_EQ(EntriesOf(cGetEnum(eSprite::eOrientation {})),
        (std::vector<EnumEntry> {{"Normal", "<null>", 0}, {"Rotate 90\xBA Clockwise", "<null>", 1},
            {"Rotate 90\xBA Counter-Clockwise", "<null>", 2}}));
    EXPECT_STREQ(cGetEnum(eSprite::eOrigin {})->GetName(), "Sprite Origin");
    // The table starts at 1. kNoOrigin, used in the placement test below, has no entry in it.
    EXPECT_EQ(EntriesOf(cGetEnum(eSprite::eOrigin {})),
        (std::vector<EnumEntry> {{"Upper Left", "<null>", 1}, {"Upper Center", "<null>", 2}, {"Upper Right", "<null>", 3},
            {"Mid Left", "<null>", 4}, {"Mid Center", "<null>", 5}, {"Mid Right", "<null>", 6},
            {"Lower Left", "<null>", 7}, {"Lower Center", "<null>", 8}, {"Lower Right", "<null>", 9}}));
}

TEST_F(eSpriteTest, PropertyRecords)
{
    const cPropertyGroup* const general = eSprite::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), cNamed::Properties());
    struct Record {
        const char* name;
        cPropertyKind kind;
        const char* description;
        double minimum;
        double maximum;
    };
    const Record records[] = {
        {"Sprite Size", cPropertyKind_Vec2, "Size of the sprite, in pixels", 0, 1024},
        {"UV1", cPropertyKind_Vec2, "upper left texture coordinate", 0, 1024},
        {"UV2", cPropertyKind_Vec2, "lower right texture coordinate", 0, 1024},
        {"Hotspot Offset", cPropertyKind_Vec2, "Offset from lower left of sprite", -512, 512},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.name);
        const cPropertyDesc* const desc = general->FindProperty(r.name);
        // An ASSERT, since the lines below dereference the record and a null would end the whole
        // run instead of this test.
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->GetKind(), r.kind);
        EXPECT_STREQ(desc->GetDescription(), r.description);
        ASSERT_NE(desc->GetParams(), nullptr);
        EXPECT_EQ(desc->GetParams()->minimum, r.minimum);
        EXPECT_EQ(desc->GetParams()->maximum, r.maximum);
    }
    const cPropertyDesc* const orientation = general->FindProperty("Orientation");
    ASSERT_NE(orientation, nullptr);
    EXPECT_EQ(orientation->GetKind(), cPropertyKind_Enum);
    EXPECT_STREQ(orientation->GetDescription(), "Sprite rotation");
    EXPECT_EQ(orientation->GetEnum(), cGetEnum(eSprite::eOrientation {}));
    const cPropertyDesc* const material = general->FindProperty("Material");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetKind(), cPropertyKind_Material);
    EXPECT_EQ(material->GetParams()->acceptedType, eSpriteMtl::Type());

    // The corners are edited in texture pixels.
    m_sprite->SetMaterial(m_material);
    // The edit passes through the pixel setter, which divides by the texture size: 128 / 256 = 0.5
    // and 32 / 128 = 0.25. It needs the material set above, since without a texture the edit would
    // be ignored.
    EXPECT_TRUE(general->FindProperty("UV2")->SetValue(*m_sprite, mVec2(128.0f, 32.0f)));
    EXPECT_EQ(m_sprite->GetNormalizedTexCoord2(), mVec2(0.5f, 0.25f));
}

TEST_F(eSpriteTest, TextureCornersInPixelsFollowTheTexture)
{
    m_sprite->SetMaterial(m_material);
    m_sprite->SetNormalizedTexCoords(mVec2(0.25f, 0.5f), mVec2(0.7f, 0.3f));
    mVec2 textureSize;
    EXPECT_TRUE(m_sprite->GetTextureSize(&textureSize));
    EXPECT_EQ(textureSize, mVec2(256.0f, 128.0f));
    EXPECT_EQ(m_sprite->GetTexCoord1(), mVec2(64.0f, 64.0f));
    // Pixel corners read back as whole numbers, so reading one and setting it again can move it:
    // 179 / 256 is about 0.699, not the 0.7 set above.
    EXPECT_EQ(m_sprite->GetTexCoord2(), mVec2(179.0f, 38.0f)) << "179.2 and 38.4 rounded";
    m_sprite->SetTexCoord1(mVec2(64.0f, 64.0f));
    m_sprite->SetTexCoord2(mVec2(128.0f, 32.0f));
    EXPECT_EQ(m_sprite->GetNormalizedTexCoord1(), mVec2(0.25f, 0.5f));
    EXPECT_EQ(m_sprite->GetNormalizedTexCoord2(), mVec2(0.5f, 0.25f));

    // Without a texture the corners are the normalised values and edits are ignored.
    m_material->SetTexture(0, {});
    EXPECT_FALSE(m_sprite->GetTextureSize(&textureSize));
    // The variable still held (256, 128) from the call above, so this shows that a failed query
    // writes zero and does not leave the output alone.
    EXPECT_EQ(textureSize, mVec2(0.0f, 0.0f));
    EXPECT_EQ(m_sprite->GetTexCoord1(), mVec2(0.25f, 0.5f));
    m_sprite->SetTexCoord1(mVec2(10.0f, 10.0f));
    EXPECT_EQ(m_sprite->GetNormalizedTexCoord1(), mVec2(0.25f, 0.5f));
    // A sprite with no material at all answers like one whose material has no texture.
    m_sprite->SetMaterial({});
    EXPECT_FALSE(m_sprite->GetTextureSize(&textureSize));
}

TEST_F(eSpriteTest, StoredFormIsExactAndSizesFollowTheOutputHeight)
{
    const BufferHeight height(720); // authored at 720 lines
    m_sprite->SetOrientation(eSprite::kRotateClockwise);
    m_sprite->SetSize(mVec2(64.0f, 32.0f));
    m_sprite->SetMaterial(m_material);
    m_sprite->SetNormalizedTexCoords(mVec2(0.25f, 0.5f), mVec2(0.75f, 1.0f));
    m_sprite->SetHotspot(mVec2(4.0f, 2.0f));
    const Bytes written = WriteDataFile(m_folder.Path("written.spr"), [&](cFile& file) { m_sprite->Write(file); });
    const Bytes expected = WriteDataFile(m_folder.Path("expected.spr"), [&](cFile& file) {
        WriteBlock(file, 4, mVec2(0.25f, 0.5f), mVec2(0.75f, 1.0f));
    });
    // Comparing bytes pins the order and width of the fields. A round trip alone would miss a
    // change made in the same way to both Write and Read.
    EXPECT_EQ(written, expected);

    ASSERT_TRUE(WriteThenRead([&](cFile& file) { m_sprite->Write(file); },
                              [&](cFile& file) {
                                  // The height changes between writing and reading, so the read
                                  // must scale by 1080 / 720 = 1.5: size (64, 32) becomes (96, 48)
                                  // and hotspot (4, 2) becomes (6, 3). The stored values stay as
                                  // they were. The guard above still puts back the height from
                                  // before the test.
                                  eVideoPlatform::s_nBufferHeight = 1080;
                                  return m_read->Read(file, nullptr);
                              }));
    EXPECT_EQ(m_read->GetOrientation(), eSprite::kRotateClockwise);
    EXPECT_EQ(m_read->GetMaterial().Get(), m_material);
    EXPECT_EQ(m_read->GetNormalizedTexCoord1(), mVec2(0.25f, 0.5f));
    EXPECT_EQ(m_read->GetNormalizedTexCoord2(), mVec2(0.75f, 1.0f));
    EXPECT_EQ(m_read->GetStoredSize(), mVec2(64.0f, 32.0f));
    EXPECT_EQ(m_read->GetStoredHotspot(), mVec2(4.0f, 2.0f));
    EXPECT_EQ(m_read->GetSize(), mVec2(96.0f, 48.0f));
    EXPECT_EQ(m_read->GetHotspot(), mVec2(6.0f, 3.0f));

    // Saved on the 1080-line screen, it stores what it read, not its scaled sizes; a size
    // edited there is stored brought back to 720 lines.
    eSprite* const again = eSprite::New(&m_pool, nullptr);
    // Called twice: first with the sizes as m_read got them from the file, then after an edit.
    const auto readAgain = [&] {
        return WriteThenRead([&](cFile& file) { m_read->Write(file); },
                             [&](cFile& file) { return again->Read(file, nullptr); });
    };
    ASSERT_TRUE(readAgain());
    EXPECT_EQ(again->GetStoredSize(), mVec2(64.0f, 32.0f));
    EXPECT_EQ(again->GetStoredHotspot(), mVec2(4.0f, 2.0f));
    // Writing brings the edit back by 720 / 1080: 120 becomes 80 and 48 becomes 32. Reading it at
    // 1080 lines gives (120, 48) again.
    m_read->SetSize(mVec2(120.0f, 48.0f));
    ASSERT_TRUE(readAgain());
    EXPECT_EQ(again->GetStoredSize(), mVec2(80.0f, 32.0f));
    EXPECT_EQ(again->GetSize(), mVec2(120.0f, 48.0f));
    delete again;

    eVideoPlatform::s_nBufferHeight = 720;
    // Existing sprites recompute their sizes here. m_read starts from the size it was read with,
    // so the result is (64, 32) and not the (80, 32) that its edited size was written as.
    eVideoPlatform::OnResChange();
    EXPECT_EQ(m_read->GetSize(), mVec2(64.0f, 32.0f));
    EXPECT_EQ(m_read->GetHotspot(), mVec2(4.0f, 2.0f));
}

TEST_F(eSpriteTest, VersionThreeCornersAreTexturePixels)
{
    const BufferHeight height(720);
    // The reader divides the corners by the size of the texture found through the block's own
    // material, as m_read had none before: (64, 64) becomes (0.25, 0.5) and (128, 32) becomes
    // (0.5, 0.25).
    ASSERT_TRUE(WriteThenRead(
        [&](cFile& file) { WriteBlock(file, 3, mVec2(64.0f, 64.0f), mVec2(128.0f, 32.0f)); },
        [&](cFile& file) { return m_read->Read(file, nullptr); }));
    EXPECT_EQ(m_read->GetNormalizedTexCoord1(), mVec2(0.25f, 0.5f));
    EXPECT_EQ(m_read->GetNormalizedTexCoord2(), mVec2(0.5f, 0.25f));
    EXPECT_EQ(m_read->GetSize(), mVec2(64.0f, 32.0f));
}

TEST_F(eSpriteTest, OtherVersionsAreSkippedAndKeepTheFields)
{
    // The versions just below and just above the two that are read, 3 and 4. The block holds
    // values unlike the defaults checked below, so a field taken from it would show. Both passes
    // read into the same sprite.
    for (const unsigned int version : {2u, 5u}) {
        SCOPED_TRACE(version);
        LogCapture log;
        EXPECT_FALSE(WriteThenRead([&](cFile& file) { WriteBlock(file, version, mVec2(0, 0), mVec2(1, 1)); },
                                   [&](cFile& file) { return m_read->Read(file, nullptr); }));
        EXPECT_EQ(m_read->GetOrientation(), eSprite::kNormal);
        EXPECT_EQ(m_read->GetSize(), mVec2(32.0f, 32.0f));
        EXPECT_EQ(m_read->GetMaterial().Get(), nullptr);
    }
}

TEST_F(eSpriteTest, ACopyKeepsItsOwnResolutionHandler)
{
    const BufferHeight height(720);
    // Reading from a block gives the source a stored size and hotspot, from which the copy must
    // later rescale.
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { WriteBlock(file, 4, mVec2(0, 0), mVec2(1, 1)); },
                              [&](cFile& file) { return m_sprite->Read(file, nullptr); }));
    eSprite* const copy = eSprite::New(&m_pool, nullptr);
    *copy = *m_sprite;
    EXPECT_EQ(copy->GetMaterial().Get(), m_material);
    EXPECT_EQ(copy->GetStoredSize(), mVec2(64.0f, 32.0f));
    // The source goes before the height changes, so the copy can rescale only through a handler of
    // its own.
    delete m_sprite;
    // Keeps TearDown from deleting the sprite a second time.
    m_sprite = nullptr;
    eVideoPlatform::s_nBufferHeight = 1440;
    eVideoPlatform::OnResChange(); // the deleted sprite's handler left the list
    // Twice the 720 lines the block was read at, so (64, 32) doubles, as does the hotspot (4, 2).
    EXPECT_EQ(copy->GetSize(), mVec2(128.0f, 64.0f));
    EXPECT_EQ(copy->GetHotspot(), mVec2(8.0f, 4.0f));
    delete copy;
}

TEST_F(eSpriteTest, RadiusIsHalfTheDiagonal)
{
    // The diagonal is the root of 36 + 64, which is 10.
    m_sprite->SetSize(mVec2(6.0f, 8.0f));
    EXPECT_FLOAT_EQ(m_sprite->GetRadius(), 5.0f);
}

TEST(eSpriteScreenTest, AnchorsPlaceTheBoxInTheArea)
{
    struct Case {
        eSprite::eOrigin origin;
        mVec2 expected;
    };
    // Left 10, bottom 20, width 200, height 100, with y growing upwards.
    const eRect area(10.0f, 20.0f, 200.0f, 100.0f);
    const mVec2 size(40.0f, 20.0f);
    const mVec2 offset(1.0f, 2.0f);
    // The result is the lower left corner of the box, with the offset added last. For the upper
    // right, x = 10 + 200 - 40 + 1 = 171 and y = 20 + 100 - 20 + 2 = 102; centring halves the free
    // space, x = 10 + 160 / 2 + 1 = 91. An origin outside the nine anchors gives the offset alone,
    // ignoring the area.
    const Case cases[] = {
        {eSprite::kNoOrigin, {1, 2}},
        {eSprite::kUpperLeft, {11, 102}},
        {eSprite::kUpperCenter, {91, 102}},
        {eSprite::kUpperRight, {171, 102}},
        {eSprite::kMidLeft, {11, 62}},
        {eSprite::kMidCenter, {91, 62}},
        {eSprite::kMidRight, {171, 62}},
        {eSprite::kLowerLeft, {11, 22}},
        {eSprite::kLowerCenter, {91, 22}},
        {eSprite::kLowerRight, {171, 22}},
        {static_cast<eSprite::eOrigin>(10), {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        mVec2 out;
        eSprite::GetScreenPos(nullptr, c.origin, offset, size, &out, &area);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(eSpriteScreenTest, WithoutAnAreaTheVirtualScreenOrTheCameraVolumeIsUsed)
{
    // The guard covers the height only, so the width is saved and put back by hand. The checks in
    // between are EXPECTs, which do not leave the test early.
    const int savedWidth = eVideoPlatform::s_nBufferWidth;
    const BufferHeight height(480);
    eVideoPlatform::s_nBufferWidth = 640;
    mVec2 out;
    eSprite::GetScreenPos(nullptr, eSprite::kLowerLeft, mVec2(1.0f, 2.0f), mVec2(10.0f, 10.0f), &out, nullptr);
    // The screen is centred on zero, from -320 to 320 and -240 to 240, so the lower left plus the
    // offset is (-320 + 1, -240 + 2). The upper right below subtracts the box: 320 - 100 = 220 and
    // 240 - 50 = 190.
    EXPECT_EQ(out, mVec2(-319.0f, -238.0f));
    eSprite::GetScreenPos(nullptr, eSprite::kUpperRight, mVec2(0.0f, 0.0f), mVec2(100.0f, 50.0f), &out, nullptr);
    EXPECT_EQ(out, mVec2(220.0f, 190.0f));
    eVideoPlatform::s_nBufferWidth = savedWidth;

    eCamera camera;
    camera.SetOrtho(400.0f);
    float width = 0.0f;
    float volumeHeight = 0.0f;
    // The expected corner comes from the volume the camera itself reports, so the test does not
    // assume how 400 is shared between width and height.
    camera.GetOrthoVolumeSize(&width, &volumeHeight);
    eSprite::GetScreenPos(&camera, eSprite::kLowerLeft, mVec2(0.0f, 0.0f), mVec2(10.0f, 10.0f), &out, nullptr);
    EXPECT_FLOAT_EQ(out.x, -width * 0.5f);
    EXPECT_FLOAT_EQ(out.y, -volumeHeight * 0.5f);
}

TEST(eSpriteScreenTest, PivotTransformTurnsAndScalesAboutThePivot)
{
    const mVec2 position(10.0f, 20.0f);
    const mVec2 size(40.0f, 20.0f);
    mOCS out;
    eSprite::CalcPivotTransform(position, size, 0.0f, 2.0f, nullptr, &out);
    // The box centre, (10 + 40 / 2, 20 + 20 / 2), goes into x and z, with y left at zero. The
    // scale of 2 appears in the basis and does not move the centre.
    EXPECT_EQ(out.origin, mVec3(30.0f, 0.0f, 30.0f));
    EXPECT_TRUE(out.basis.ApproxEqual(mBasis(mVec3(2, 0, 0), mVec3(0, 2, 0), mVec3(0, 0, 2)), 1e-6f));

    // The pivot, measured from the centre, stays where it is; the centre turns about it.
    const mVec2 pivot(10.0f, 0.0f);
    // The centre is at (30, 30), so a pivot 10 to its right lies at (40, 0, 30) in the world.
    eSprite::CalcPivotTransform(position, size, 90.0f, 1.0f, &pivot, &out);
    mVec3 pivotOut;
    pivotOut.Xform(mVec3(10.0f, 0.0f, 0.0f), out);
    EXPECT_TRUE(pivotOut.ApproxEqual(mVec3(40.0f, 0.0f, 30.0f), 1e-4f));
    mVec3 centreOut;
    centreOut.Xform(mVec3(0.0f, 0.0f, 0.0f), out);
    centreOut -= mVec3(40.0f, 0.0f, 30.0f);
    // Only the distance to the pivot is checked, so the test holds for either direction of turn.
    EXPECT_NEAR(centreOut.Length(), 10.0f, 1e-4f);
    mOCS plain;
    eSprite::CalcPivotTransform(position, size, 90.0f, 1.0f, nullptr, &plain);
    // A pivot changes where the sprite ends up, not how it is turned: the basis matches that of
    // the same turn without one.
    EXPECT_TRUE(plain.basis.ApproxEqual(out.basis, 1e-6f));
}
