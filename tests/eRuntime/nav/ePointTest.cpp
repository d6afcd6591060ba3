/*
 * Checks a point object's type record, its default frame and colour, and its stored form. A point
 * with a turned frame and a changed colour is written, read back and compared, then its bytes are
 * examined directly, and an older block is offered to a fresh point, which must refuse it.
 */
#include "eRuntime/nav/ePoint.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

TEST(ePointTest, TypeDefaultsAndStoredForm)
{
    EXPECT_EQ(cType::GetTypeFromId(67), ePoint::Type());
    EXPECT_STREQ(ePoint::Type()->GetDataDirectory(), "Points");
    EXPECT_STREQ(ePoint::Type()->GetFileExtension(), "pnt");
    EXPECT_EQ(cType::GetTypeFromId(68), ePointGroup::Type());

    ePoint point(nullptr);
    EXPECT_TRUE(point.GetFrame().ApproxEqual(mOCS::Identity(), 0.0f));
    EXPECT_EQ(uint32_t(point.GetDisplayColor()), 0xFF4000u);
    const cPropertyDesc* const color = point.GetProperties()->FindProperty("Display Color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetKind(), cPropertyKind_Color);
    // The colour is set through the property record, so the later checks also show that an edit
    // there reaches the stored form.
    EXPECT_TRUE(color->SetValue(point, eColor(0x80112233u)));

    mBasis turned;
    turned.SetHPR(30.0f, -10.0f, 5.0f);
    point.SetFrame(mOCS(mVec3(1.5f, -2.0f, 300.25f), turned));

    const TemporaryDataFolder folder;
    ePoint read(nullptr);
    // The point is written twice: once bare, to look at the bytes, and once inside an outer block,
    // to be read back.
    const Bytes file = WriteDataFile(folder.Path("point.pnt"), [&](cFile& out) { point.Write(out); });
    ASSERT_TRUE(WriteThenReadInOuterBlock(folder.Path("wrapped.pnt"), [&](cFile& out) { point.Write(out); },
                                          [&](cFile& in) { return read.Read(in, nullptr); }));
    EXPECT_TRUE(read.GetFrame().ApproxEqual(point.GetFrame(), 0.0f));
    EXPECT_EQ(uint32_t(read.GetDisplayColor()), 0x80112233u);
    // Position, three rows, colour after the object's block.
    const Bytes payload = PayloadOfSingleBlock(file);
    // Position and three rows are 12 floats, 48 bytes, and the colour adds 4; the object's own
    // block in front makes the payload longer still.
    ASSERT_GE(payload.size(), 52u);
    const Bytes tail(payload.end() - 4, payload.end());
    EXPECT_EQ(tail, Words({0x80112233u}));

    // Version 1 is skipped and leaves the point as it was.
    ePoint kept(nullptr);
    LogCapture log;
    EXPECT_FALSE(WriteThenReadInOuterBlock(folder.Path("old.pnt"),
        [&](cFile& out) {
            // The old block holds a frame other than the identity, so a reader that took it in
            // spite of the version would change the point.
            cWriteBlock block(out, 1);
            point.cObject::Write(out);
            point.GetFrame().Write(block);
        },
        [&](cFile& in) { return kept.Read(in, nullptr); }));
    EXPECT_TRUE(kept.GetFrame().ApproxEqual(mOCS::Identity(), 0.0f));

    ePoint copy(nullptr);
    copy = read;
    EXPECT_TRUE(copy.GetFrame().ApproxEqual(point.GetFrame(), 0.0f));
}
