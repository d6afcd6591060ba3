// The block forms of the math types (field order and widths, byte for byte, and the
// read that mirrors each write) and the stream forms of vectors, frames and filters.

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mCapsule.h"
#include "mAlgebra/mCylinder.h"
#include "mAlgebra/mFilter.h"
#include "mAlgebra/mFrustum.h"
#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mQuat.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"
#include "mAlgebra/mVec2.h"
#include "mAlgebra/mVec3.h"
#include "mAlgebra/mVec4.h"
#include "mAlgebra/mWaveGen.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cWriteBlock.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The block words of the floats first, first + 1, ...: the form of a value built from
// consecutive numbers in the order its fields are stored.
Bytes CountingFloats(int count, float first = 1.0f)
{
    Bytes bytes;
    for (int i = 0; i < count; ++i) {
        // Stores the exact bits of the float. Small whole numbers have no rounding, so payloads
        // can be compared byte for byte.
        AppendWord(bytes, std::bit_cast<uint32_t>(first + static_cast<float>(i)));
    }
    return bytes;
}

// Continues the same count over x, y and z: Counting3(4) is (4,5,6). Chained calls therefore give
// a value whose fields, in stored order, match CountingFloats.
mVec3 Counting3(float first)
{
    return mVec3(first, first + 1.0f, first + 2.0f);
}

mVec4 Counting4(float first)
{
    return mVec4(first, first + 1.0f, first + 2.0f, first + 3.0f);
}

// One type's block form: the value written, the payload it must give, and a copy that
// is read back from that payload and written again.
struct StoredFormCase {
    std::string name;
    Bytes expected;
    // The three functions run in this order. readCopy and writeCopy work on one shared object,
    // which holds garbage until readCopy has filled it.
    std::function<void(cWriteBlock&)> writeOriginal;
    std::function<void(cReadBlock&)> readCopy;
    std::function<void(cWriteBlock&)> writeCopy;
};

// Hides the type behind plain functions, so that unrelated types fit in one table. T needs only
// Write, Read and a copy; no comparison operator is used.
template <typename T>
StoredFormCase Case(std::string name, const T& value, Bytes expected)
{
    auto copy = std::make_shared<T>(value);
    // Garbage, so that a field the read leaves alone shows in the second payload.
    std::memset(static_cast<void*>(copy.get()), 0xA5, sizeof(T));
    // The value is captured by copy because the argument may be a temporary that is gone when the
    // functions run. The shared pointer keeps the copy alive and lets the reader and the second
    // writer see the same object.
    return {std::move(name), std::move(expected), [value](cWriteBlock& block) { value.Write(block); },
            [copy](cReadBlock& block) { copy->Read(block); }, [copy](cWriteBlock& block) { copy->Write(block); }};
}

mFrustum CountingFrustum()
{
    mFrustum frustum;
    for (int i = 0; i < mFrustum::mFrustumPlane_Count; ++i) {
        // Each plane takes four numbers, normal then d: plane 0 holds 1 to 4, plane 1 holds 5 to
        // 8. The table's 24 floats thus fit exactly six planes.
        const float first = 1.0f + 4.0f * static_cast<float>(i);
        frustum[i].Set(Counting3(first), first + 3.0f);
    }
    return frustum;
}

// Each row numbers the fields in the order they must be stored, so a swapped pair shows as numbers
// out of sequence, and an extra field, such as the fourth float of an mVec3, as a longer payload.
// The mWaveGen rows put one integer word for the function before the four floats; the value 99
// must come through unchanged, not be replaced by a known function.
std::vector<StoredFormCase> StoredFormCases()
{
    const mBasis basis(Counting3(1.0f), Counting3(4.0f), Counting3(7.0f));
    return {
        Case("mVec2", mVec2(1.0f, 2.0f), CountingFloats(2)),
        Case("mVec3 without its pad", Counting3(1.0f), CountingFloats(3)),
        Case("mVec4", Counting4(1.0f), CountingFloats(4)),
        Case("mBasis row by row", basis, CountingFloats(9)),
        Case("mOCS origin first",
             mOCS(Counting3(1.0f), mBasis(Counting3(4.0f), Counting3(7.0f), Counting3(10.0f))), CountingFloats(12)),
        Case("mMatrix4 row by row", mMatrix4(Counting4(1.0f), Counting4(5.0f), Counting4(9.0f), Counting4(13.0f)),
             CountingFloats(16)),
        Case("mBox", mBox(Counting3(1.0f), Counting3(4.0f)), CountingFloats(6)),
        Case("mPlane normal then d", mPlane(Counting3(1.0f), 4.0f), CountingFloats(4)),
        Case("mSphere centre then radius", mSphere(Counting3(1.0f), 4.0f), CountingFloats(4)),
        Case("mCapsule", mCapsule(Counting3(1.0f), Counting3(4.0f), 7.0f), CountingFloats(7)),
        Case("mCylinder", mCylinder(Counting3(1.0f), Counting3(4.0f), 7.0f), CountingFloats(7)),
        Case("mRay", mRay(Counting3(1.0f), Counting3(4.0f), 7.0f), CountingFloats(7)),
        Case("mFrustum", CountingFrustum(), CountingFloats(24)),
        Case("mWaveGen", mWaveGen(mWaveGen::mWaveFunction_Saw, 1.0f, 2.0f, 3.0f, 4.0f),
             Concat({Words({5}), CountingFloats(4)})),
        Case("mWaveGen keeps a function outside the list",
             mWaveGen(static_cast<mWaveGen::mWaveFunction>(99), 1.0f, 2.0f, 3.0f, 4.0f),
             Concat({Words({99}), CountingFloats(4)})),
    };
}

class mStoredFormTest : public ::testing::Test {
protected:
    // Writes a file with one block, lets the callback fill it, and returns the block's contents.
    // The file stays in the folder under the given name, and the tests read it again from there.
    Bytes WritePayload(const std::string& name, const std::function<void(cWriteBlock&)>& write) const
    {
        return PayloadOfSingleBlock(WriteDataFile(m_folder.Path(name), [&](cFile& file) {
            cWriteBlock block(file, 1);
            write(block);
        }));
    }

    TemporaryDataFolder m_folder;
};

TEST_F(mStoredFormTest, EachTypeStoresItsFieldsInOrderAndReadsThemBack)
{
    for (const StoredFormCase& c : StoredFormCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WritePayload("original.dat", c.writeOriginal), c.expected);
        // Reads the file just written, not the expected bytes. Any bytes left over would mean that
        // Read takes less than Write stores.
        ReadFirstBlock(m_folder.Path("original.dat"), [&](cReadBlock& block) {
            c.readCopy(block);
            EXPECT_EQ(block.GetBytesLeft(), 0u);
        });
        // Writing the copy out again compares all its stored fields at once. A field that Read
        // skipped would still hold the 0xA5 filling.
        EXPECT_EQ(WritePayload("copy.dat", c.writeCopy), c.expected);
    }
}

TEST_F(mStoredFormTest, VectorReadPastTheBlockTakesZerosAndClearsThePad)
{
    // Two floats only, so the third component is read beyond the end of the block and must become
    // 0 instead of keeping its old bits.
    WritePayload("short.dat", [](cWriteBlock& block) {
        block.Write(7.0f);
        block.Write(8.0f);
    });
    mVec3 v;
    std::memset(static_cast<void*>(&v), 0xA5, sizeof v);
    ReadFirstBlock(m_folder.Path("short.dat"), [&](cReadBlock& block) { v.Read(block); });
    EXPECT_EQ(v, mVec3(7.0f, 8.0f, 0.0f));
    // Checked by its bits, apart from the comparison above, which also tells 0.0 from -0.0.
    EXPECT_EQ(std::bit_cast<uint32_t>(v.pad), 0u);
}

// A stream over a zeroed buffer, written and then read from the start.
class mStreamFormTest : public ::testing::Test {
protected:
    // Each call makes a new stream at the start of the shared buffer. A test finishes writing
    // before it asks for a Reader.
    cOutStream Writer() { return cOutStream(m_buffer, sizeof m_buffer, false); }
    cInStream Reader() const { return cInStream(m_buffer, sizeof m_buffer); }

    uint8_t m_buffer[256] = {};
};

// The value expected after sending with the given number of fraction bits: scaled by a power of
// two, rounded to the nearest whole number and scaled back. With 2 bits, 0.85 becomes 3.4, then 3,
// then 0.75.
float RoundedTo(float value, int fracBits)
{
    const float scale = std::ldexp(1.0f, fracBits);
    return std::round(value * scale) / scale;
}

TEST_F(mStreamFormTest, QuantisedVectorRoundsAndNeverTakesTheZeroOneShortcut)
{
    cOutStream out = Writer();
    mVec3(0.0f, 1.0f, -2.7f).Write(out, 8, 4, true);
    // Offsets count bits. Each component takes 8 + 4 = 12 of them, including the 0 and the 1,
    // which other float writes can send in 2.
    EXPECT_EQ(out.GetCurrentOffset(), 3 * 12);

    cInStream in = Reader();
    mVec3 v(9.0f);
    // Read must clear the pad itself, as it is not part of the stream.
    v.pad = 5.0f;
    v.Read(in, 8, 4, true);
    // -2.7 * 16 is -43.2, which rounds to -43.
    EXPECT_EQ(v, mVec3(0.0f, 1.0f, -43.0f / 16.0f));
    EXPECT_EQ(v.pad, 0.0f);
    EXPECT_EQ(in.GetCurrentOffset(), 3 * 12);
}

TEST_F(mStreamFormTest, RawVectorIsTwelveBytesFromTheNextByte)
{
    const mVec3 sent(1.1f, -2.2f, 3.3e7f);
    cOutStream out = Writer();
    // The flag leaves the stream partway through the first byte. The raw form must skip to the
    // next byte, so the floats begin at bit 8 and can be compared with memcmp.
    out.Write(true);
    sent.Write(out, 8, 4, false);
    EXPECT_EQ(out.GetCurrentOffset(), 8 + 12 * 8);
    EXPECT_EQ(std::memcmp(m_buffer + 1, &sent.x, 12), 0);

    cInStream in = Reader();
    bool flag = false;
    in.Read(flag);
    mVec3 v(0.0f);
    v.Read(in, 8, 4, false);
    EXPECT_EQ(v, sent);
    EXPECT_EQ(in.GetCurrentOffset(), 8 + 12 * 8);
}

// Angles and coordinates that are not round binary fractions, so that quantising changes them and
// the raw form has to keep all their bits.
mOCS SampleFrame()
{
    mOCS frame;
    frame.basis.SetHPR(30.0f, 10.0f, 5.0f);
    frame.origin.Set(123.456f, -987.654f, 3.14159f);
    return frame;
}

TEST_F(mStreamFormTest, QuantisedFrameRoundsOriginAndBasisWithTheirOwnBits)
{
    const mOCS sent = SampleFrame();
    cOutStream out = Writer();
    sent.Write(out, 14, 11, 9, 2, true);
    // Three origin components of 14 + 11 bits and nine basis components of 9 + 2, 174 bits in all.
    // Swapping the two pairs of widths would change this sum.
    EXPECT_EQ(out.GetCurrentOffset(), 3 * 25 + 9 * 11);

    cInStream in = Reader();
    mOCS got = mOCS::Identity();
    got.Read(in, 14, 11, 9, 2, true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got.origin[i], RoundedTo(sent.origin[i], 11)) << "origin " << i;
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(got.basis[i][j], RoundedTo(sent.basis[i][j], 2)) << "basis " << i << ", " << j;
        }
    }
}

TEST_F(mStreamFormTest, RawFrameIsExactAndFortyEightBytesAfterAlignment)
{
    const mOCS sent = SampleFrame();
    cOutStream out = Writer();
    out.Write(true);
    sent.Write(out, 14, 11, 9, 2, false);
    // Twelve floats make 48 bytes, after the byte that holds the flag. The bit widths passed in
    // have no effect when the last argument is false.
    EXPECT_EQ(out.GetCurrentOffset(), 8 + 48 * 8);
    EXPECT_EQ(std::memcmp(m_buffer + 1, &sent.origin.x, 12), 0) << "origin first";

    cInStream in = Reader();
    bool flag = false;
    in.Read(flag);
    mOCS got = mOCS::Identity();
    got.Read(in, 14, 11, 9, 2, false);
    EXPECT_EQ(got, sent);
}

TEST_F(mStreamFormTest, FilterConstantsComeBackAsSent)
{
    mFilter::LowPass4Const sent;
    // Write sends the state that follows from this pole, and Read must restore both the pole and
    // the five coefficients. Equal end offsets below mean that whatever follows in the stream is
    // still read from the right place.
    sent.Reset(0.5f);
    cOutStream out = Writer();
    sent.Write(out);

    cInStream in = Reader();
    mFilter::LowPass4Const got;
    got.Read(in);
    EXPECT_EQ(got.GetPole(), 0.5f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(got.GetCoefficient(i), sent.GetCoefficient(i)) << i;
    }
    EXPECT_EQ(in.GetCurrentOffset(), out.GetCurrentOffset());
}

TEST_F(mStreamFormTest, ValueFilterSendsNewestFirstWithTheZeroOneShortcut)
{
    mFilter::LowPass4Value sent;
    // Reset fills all four samples, so after two estimates they are 0.25, 0, 1, 1 from newest to
    // oldest.
    sent.Reset(1.0f);
    sent.AddEstimate(0.0f);
    sent.AddEstimate(0.25f);
    cOutStream out = Writer();
    sent.Write(out);
    // 0.25 takes a flag bit and 32 bits of float; the 0 and the two 1s take 2 bits each. The total
    // would be the same in any order, which is why the first value is read separately below.
    EXPECT_EQ(out.GetCurrentOffset(), 33 + 2 + 2 + 2);
    cInStream peek = Reader();
    float newest = 0.0f;
    peek.Read(newest, true);
    EXPECT_EQ(newest, 0.25f);

    cInStream in = Reader();
    mFilter::LowPass4Value got;
    // 7 is none of the sent samples, so one that Read fails to replace is noticed.
    got.Reset(7.0f);
    got.Read(in);
    for (int age = 0; age < 4; ++age) {
        EXPECT_EQ(got.GetSample(age), sent.GetSample(age)) << age;
    }
}

TEST_F(mStreamFormTest, VectorFilterRestoresAllFourSamples)
{
    mFilter::LowPass4Vec3 sent;
    // Three estimates follow, so this value remains as the oldest sample and all four differ. Any
    // mix-up in their order would show.
    sent.Reset(mVec3(1.0f, 0.0f, -3.5f));
    sent.AddEstimate(mVec3(2.25f, 1e-3f, 7.0f));
    sent.AddEstimate(mVec3(-4.0f, 5.5f, 0.125f));
    sent.AddEstimate(mVec3(0.0f, 1.0f, 1e6f));
    cOutStream out = Writer();
    sent.Write(out);

    cInStream in = Reader();
    mFilter::LowPass4Vec3 got;
    got.Reset(mVec3(9.0f));
    got.Read(in);
    for (int age = 0; age < 4; ++age) {
        EXPECT_EQ(got.GetSample(age), sent.GetSample(age)) << age;
        EXPECT_EQ(std::bit_cast<uint32_t>(got.GetSample(age).pad), 0u) << age;
    }
    EXPECT_EQ(in.GetCurrentOffset(), out.GetCurrentOffset());
}

TEST_F(mStreamFormTest, QuaternionFilterRestoresAllFourSamples)
{
    mFilter::LowPass4Quat sent;
    sent.Reset(mQuat::Identity());
    sent.AddEstimate(mQuat(0.5f, -0.5f, 0.5f, 0.5f));
    sent.AddEstimate(mQuat(0.0f, 0.6f, 0.0f, 0.8f));
    cOutStream out = Writer();
    sent.Write(out);

    cInStream in = Reader();
    mFilter::LowPass4Quat got;
    got.Reset(mQuat(0.1f, 0.2f, 0.3f, 0.4f));
    got.Read(in);
    for (int age = 0; age < 4; ++age) {
        const mQuat& g = got.GetSample(age);
        const mQuat& s = sent.GetSample(age);
        // Compared component by component, so a quaternion that comes back with all signs flipped
        // fails, although it stands for the same rotation.
        EXPECT_TRUE(g.x == s.x && g.y == s.y && g.z == s.z && g.w == s.w) << age;
    }
    EXPECT_EQ(in.GetCurrentOffset(), out.GetCurrentOffset());
}

} // namespace
