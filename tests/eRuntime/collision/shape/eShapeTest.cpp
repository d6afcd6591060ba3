/*
 * Checks what the shape classes share: type registration, the values a new shape starts with, the
 * stored block format, failed reads and copying. Most tests write a shape or a hand-built block to
 * a file, read it back and compare the result with literals. One pair of helpers sets and checks
 * the four base fields, so a test can tell whether a read restored them, left them alone or let
 * foreign values in. Stored blocks nest, with the eShape block inside the block of the derived
 * class, and the failure tests break one level or the other. Derived values such as bounding
 * radius and thickness are compared with figures worked out from the sizes.
 */
#include "eRuntime/collision/shape/eShape.h"

#include "ShapeTestSupport.h"

#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eCompoundShape.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/collision/shape/eMultiSphereShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/collision/shape/eTriangleShape.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A shape with a name, indices and a turned, moved frame, so every base field is checked.
void SetBaseFields(eShape& shape)
{
    // Each value differs from what a new shape holds (empty name, index 0), so a field that a read
    // or copy leaves out shows up as a mismatch.
    shape.SetName(cName("wheel"));
    shape.SetSurfaceIndex(7);
    shape.SetNodeIndex(3);
    shape.SetLocalFrame(QuarterAboutX(mVec3(1, 2, 3)));
}

// Counterpart of SetBaseFields: the literals in the two must stay equal. The frame is compared
// exactly, without a tolerance, because storing or copying must not change a single component.
void ExpectBaseFields(const eShape& shape)
{
    EXPECT_TRUE(shape.GetName() == cName("wheel"));
    EXPECT_EQ(shape.GetSurfaceIndex(), 7u);
    EXPECT_EQ(shape.GetNodeIndex(), 3u);
    EXPECT_TRUE(shape.GetLocalFrame() == QuarterAboutX(mVec3(1, 2, 3)));
}

// Adds the embedded form to the file fixture: there the reader is not told the kind of shape and
// has to create the object itself. The caller owns what RoundTripEmbedded returns, and the tests
// hold it in a unique_ptr.
class eShapeTest : public ShapeFileFixture {
protected:
    // shape written as an embedded object, then read back into a fresh slot.
    cBase* RoundTripEmbedded(const cBase* shape)
    {
        // Starts as null, so a read that creates nothing gives null back to the caller.
        cBase* read = nullptr;
        const bool ok = WriteThenRead(
            [&](cFile& file) {
                // The embedded form lives inside a block, so a plain version 1 block is opened
                // around it here and matched by the same version on the reading side.
                cWriteBlock block(file, 1);
                block.WriteBase(shape);
            },
            [&](cFile& file) {
                cReadBlock block(file, 1, false);
                return block.ReadBase(&m_pool, nullptr, read);
            });
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one. A failed read is therefore reported here, and the
        // caller still gets the pointer.
        EXPECT_TRUE(ok);
        return read;
    }
};

TEST_F(eShapeTest, KindsRegisterUnderTheirFixedIdsAndNames)
{
    struct Case {
        const cType* type;
        unsigned int id;
        const char* friendlyName;
        bool hasFactory;
    };
    // Only the base has no factory. The ids follow no order that could be computed (725, 743 and
    // 475 lie outside the run from 551 to 558), so they are spelled out.
    const Case cases[] = {
        {eShape::Type(), 551, "Shape", false},
        {eSphereShape::Type(), 552, "SphereShape", true},
        {eBoxShape::Type(), 553, "BoxShape", true},
        {eCapsuleShape::Type(), 554, "CapsuleShape", true},
        {eCylinderShape::Type(), 555, "CylinderShape", true},
        {eConvexHullShape::Type(), 558, "ConvexHullShape", true},
        {eTriangleShape::Type(), 725, "TriangleShape", true},
        {eMeshShape::Type(), 556, "MeshShape", true},
        {eHeightmapShape::Type(), 743, "HeightmapShape", true},
        {eCompoundShape::Type(), 557, "CompoundShape", true},
        {eMultiSphereShape::Type(), 475, "MultiSphereShape", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.friendlyName);
        EXPECT_EQ(c.type->GetTypeId(), c.id);
        EXPECT_STREQ(c.type->GetFriendlyName(), c.friendlyName);
        EXPECT_EQ(!c.type->IsAbstract(), c.hasFactory);
        // Compares pointers: the lookup has to return the very type object that the class hands
        // out, not an equal one.
        EXPECT_EQ(cType::GetTypeFromId(c.id), c.type);
        // The table includes eShape, so a type must also count as derived from itself.
        EXPECT_TRUE(c.type->IsDerivedFrom(eShape::Type()));
    }
}

TEST_F(eShapeTest, ANewShapeIsEmpty)
{
    const eSphereShape sphere(nullptr);
    EXPECT_TRUE(sphere.GetName() == cName(""));
    EXPECT_EQ(sphere.GetSurfaceIndex(), 0u);
    EXPECT_EQ(sphere.GetNodeIndex(), 0u);
    // A radius that has not been computed reads as -1, which no real radius can be, so it stays
    // distinct from a shape of size 0.
    EXPECT_EQ(sphere.GetBoundingRadius(), -1.0f);
}

// The box's block around the shape block, byte for byte: every field at its width.
TEST_F(eShapeTest, TheBoxBlockHoldsTheShapeBlockThenTheHalfExtents)
{
    eBoxShape box(nullptr);
    // Two letters leave most of the name's 20 character places empty, so the zero padding is
    // compared as well.
    box.SetName(cName("AB"));
    // Four different bytes, so a swapped byte order or a narrower field cannot go unnoticed.
    box.SetSurfaceIndex(0x11223344u);
    box.SetNodeIndex(5);
    box.SetLocalFrame(Frame(mVec3(1, 2, 3)));
    box.SetHalfExtents(mVec3(0.5f, 1.5f, 2.5f));
    const Bytes file = WriteDataFile(m_folder.Path("box.bin"), [&](cFile& f) { box.Write(f); });

    // Gives the bit pattern of a float, so floats and integers can go through the same Words
    // helper. memcpy does this without breaking the aliasing rules.
    const auto floatWord = [](float value) {
        uint32_t word = 0;
        std::memcpy(&word, &value, sizeof(word));
        return word;
    };
    // The name takes 28 bytes: a word holding 20, 20 characters padded with zeros (2 + 18), a
    // two-byte length and a two-byte checksum. The checksum is added below as two zero bytes that
    // only hold its place.
    Bytes name = Words({20});
    name.insert(name.end(), {'A', 'B'});
    name.resize(name.size() + 18, 0);
    name.insert(name.end(), {2, 0}); // length
    // After the 28 bytes of the name come two indices (8), the origin (12) and a 3 by 3 rotation
    // (36), which makes 84 bytes. Frame(...) only moves, so the rotation is the identity.
    const Bytes shapeFields = Concat({name, Bytes(2), Words({0x11223344u, 5}),
        Words({floatWord(1), floatWord(2), floatWord(3)}),
        Words({floatWord(1), 0, 0, 0, floatWord(1), 0, 0, 0, floatWord(1)})});
    const Bytes payload = PayloadOfSingleBlock(file);
    // A header of 12, 84 bytes of fields, an end marker of 4 and three floats of 12 give 112. This
    // must be an ASSERT, since the ranges below would run outside a shorter payload.
    ASSERT_EQ(payload.size(), 12 + shapeFields.size() + 4 + 12);
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 4), Words({cWriteBlock::kStartMarker}));
    // The version is the third word of the header. The word between marker and version is not
    // compared.
    EXPECT_EQ(Bytes(payload.begin() + 8, payload.begin() + 12), Words({eShape::kVersion}));
    // The name's checksum is the name's own business: compare around it.
    EXPECT_EQ(Bytes(payload.begin() + 12, payload.begin() + 12 + 26), Bytes(name.begin(), name.begin() + 26));
    // Resumes at byte 40 of the payload, after the header (12) and the whole name with its
    // checksum (28), and runs to byte 96, where the end marker starts.
    EXPECT_EQ(Bytes(payload.begin() + 12 + 28, payload.begin() + 12 + shapeFields.size()),
        Bytes(shapeFields.begin() + 28, shapeFields.end()));
    EXPECT_EQ(Bytes(payload.begin() + 12 + shapeFields.size(), payload.begin() + 16 + shapeFields.size()),
        Words({cWriteBlock::kEndMarker}));
    // The half extents come after the inner end marker: the shape block is closed before the box
    // writes its own fields.
    EXPECT_EQ(Bytes(payload.end() - 12, payload.end()), Words({floatWord(0.5f), floatWord(1.5f), floatWord(2.5f)}));
}

// Each kind read back through the embedded form: the stored type makes the object, its
// base fields and own fields come back, and the derived values are recomputed.
TEST_F(eShapeTest, EveryKindReadsBackEmbeddedWithItsDerivedValues)
{
    struct Case {
        const char* name;
        // The object is made in the given pool and handed to the caller, who wraps it in a
        // unique_ptr.
        std::function<cBase*(cMemPool*)> make;
        // Runs after the exact type has been compared, and casts to the concrete class without a
        // check of its own.
        std::function<void(const eShape&)> check;
    };
    const Case cases[] = {
        {"sphere",
            [](cMemPool* pool) {
                eSphereShape* shape = eSphereShape::New(pool, nullptr);
                shape->SetRadius(2.0f);
                return shape;
            },
            [](const eShape& read) {
                EXPECT_EQ(static_cast<const eSphereShape&>(read).GetRadius(), 2.0f);
                // Thickness is 0.49 times the smallest full width, here the diameter: 0.49 * 4 =
                // 1.96.
                EXPECT_NEAR(read.GetThickness(), 0.49f * 4.0f, kShapeTolerance);
            }},
        {"box",
            [](cMemPool* pool) {
                eBoxShape* shape = eBoxShape::New(pool, nullptr);
                shape->SetHalfExtents(mVec3(1, 2, 3));
                return shape;
            },
            [](const eShape& read) {
                EXPECT_TRUE(VecNear(static_cast<const eBoxShape&>(read).GetHalfExtents(), mVec3(1, 2, 3)));
                // The distance to a corner, the root of 1 + 4 + 9. The thickness below follows the
                // shortest side, 2 * 1, and not the longest.
                EXPECT_NEAR(read.GetBoundingRadius(), std::sqrt(14.0f), kShapeTolerance);
                EXPECT_NEAR(read.GetThickness(), 0.49f * 2.0f, kShapeTolerance);
            }},
        {"capsule",
            [](cMemPool* pool) {
                eCapsuleShape* shape = eCapsuleShape::New(pool, nullptr);
                shape->SetSize(0.5f, 2.0f);
                return shape;
            },
            [](const eShape& read) {
                const auto& capsule = static_cast<const eCapsuleShape&>(read);
                EXPECT_EQ(capsule.GetRadius(), 0.5f);
                EXPECT_EQ(capsule.GetHalfHeight(), 2.0f);
                // Half height plus the round cap: 2 + 0.5.
                EXPECT_EQ(read.GetBoundingRadius(), 2.5f);
                EXPECT_NEAR(read.GetThickness(), 0.49f * 1.0f, kShapeTolerance);
            }},
        {"cylinder",
            [](cMemPool* pool) {
                eCylinderShape* shape = eCylinderShape::New(pool, nullptr);
                shape->SetSize(3.0f, 4.0f);
                return shape;
            },
            [](const eShape& read) {
                const auto& cylinder = static_cast<const eCylinderShape&>(read);
                EXPECT_EQ(cylinder.GetRadius(), 3.0f);
                EXPECT_EQ(cylinder.GetHalfHeight(), 4.0f);
                // The hull is not set by the test, so the read has to build it again from radius
                // and height. ASSERT guards the dereferences below.
                ASSERT_NE(cylinder.GetHull(), nullptr);
                EXPECT_EQ(read.GetBoundingRadius(), cylinder.GetHull()->GetBoundingRadius()) << "the prism's";
                // The rim lies at the root of 3² + 4² = 5 from the centre. The diameter 6 is less
                // than the height 8, so it gives the thickness.
                EXPECT_NEAR(read.GetBoundingRadius(), 5.0f, 1e-3f);
                EXPECT_NEAR(read.GetThickness(), 0.49f * 6.0f, kShapeTolerance);
            }},
        {"convex hull",
            [](cMemPool* pool) {
                eConvexHullShape* shape = eConvexHullShape::New(pool, nullptr);
                shape->MakeCylinder(1.0f, 2.0f);
                return shape;
            },
            [](const eShape& read) {
                const auto& hull = static_cast<const eConvexHullShape&>(read);
                // The hull cylinder is a prism with ten sides: 2 * 10 vertices, and 10 side faces
                // plus 2 ends.
                EXPECT_EQ(hull.GetVertexCount(), 20);
                EXPECT_EQ(hull.GetFaceCount(), 12);
                EXPECT_NEAR(read.GetBoundingRadius(), std::sqrt(5.0f), 1e-3f);
                // The width between opposite sides of a regular decagon with corner radius 1 is 2
                // * cos(18°) = 1.902, a little under the diameter 2 and well under the height 4.
                EXPECT_NEAR(read.GetThickness(), 0.49f * 1.902f, kShapeTolerance);
            }},
        {"triangle", [](cMemPool* pool) { return eTriangleShape::New(pool, nullptr); },
            [](const eShape& read) {
                // No vertices were set, and reading does not make up a size: both values stay as
                // in an empty shape.
                EXPECT_EQ(read.GetBoundingRadius(), -1.0f);
                EXPECT_EQ(read.GetThickness(), 0.0f);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<cBase> written(c.make(&m_pool));
        SetBaseFields(static_cast<eShape&>(*written));
        std::unique_ptr<cBase> read(RoundTripEmbedded(written.get()));
        ASSERT_NE(read, nullptr);
        // An exact match, because a derived or sibling type would also carry correct base fields
        // and pass the check that follows.
        EXPECT_TRUE(read->IsExactlyA(written->GetType()));
        ExpectBaseFields(static_cast<const eShape&>(*read));
        c.check(static_cast<const eShape&>(*read));
    }
}

TEST_F(eShapeTest, AnEmbeddedNullReadsBackAsNoShape)
{
    // The helper also expects the read to succeed, so a stored null is a valid value and not an
    // error.
    EXPECT_EQ(RoundTripEmbedded(nullptr), nullptr);
}

// A sphere block of version 2 is stepped over whole: the next block still reads.
TEST_F(eShapeTest, AnotherVersionIsSkippedAndTheNextBlockReads)
{
    eSphereShape next(nullptr);
    next.SetRadius(4.0f);
    eSphereShape sphere(nullptr);
    sphere.SetRadius(1.0f);
    LogCapture log;
    // Starts with the opposite of the expected result, so the check fails if the reader does not
    // set it.
    bool firstRead = true;
    const bool secondRead = WriteThenRead(
        [&](cFile& file) {
            {
                // The inner scope closes this block before next is written; otherwise the second
                // sphere would end up nested inside it.
                cWriteBlock future(file, 2);
                future.Write(1.0f);
                future.Write(2.0f);
            }
            next.Write(file);
        },
        [&](cFile& file) {
            // Refusing the version is not enough: the file must also stand at the start of the
            // following block, or the second read would begin in the middle of this one.
            firstRead = sphere.Read(file, &m_pool);
            eSphereShape second(nullptr);
            const bool ok = second.Read(file, &m_pool);
            EXPECT_EQ(second.GetRadius(), 4.0f);
            return ok;
        });
    EXPECT_FALSE(firstRead);
    EXPECT_TRUE(secondRead);
    EXPECT_EQ(sphere.GetRadius(), 1.0f);
    EXPECT_TRUE(log.Contains("eSphereShape"));
}

// Blocks cut short, in the shape block or in the class's own fields: the read fails with
// a log line and the shape keeps everything it held.
TEST_F(eShapeTest, AShortBlockFailsAndLeavesTheShapeAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(cFile&)> write;
    };
    const Case cases[] = {
        {"no shape fields",
            [](cFile& file) {
                cWriteBlock capsule(file, 1);
                cWriteBlock shape(file, 1);
                // The shape block ends after the word that opens a name, so its characters are
                // already missing.
                shape.Write(20u);
            }},
        {"no own fields",
            [](cFile& file) {
                eCapsuleShape other(nullptr);
                other.SetName(cName("other"));
                cWriteBlock capsule(file, 1);
                // The qualified call bypasses virtual dispatch and writes only the shape block. A
                // plain Write would put a complete capsule here.
                static_cast<const eShape&>(other).eShape::Write(file);
                // One float where a capsule needs two. The shape block before it is complete, so
                // this failure comes after the name "other" could be read.
                capsule.Write(0.25f);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eCapsuleShape capsule(nullptr);
        SetBaseFields(capsule);
        capsule.SetSize(0.5f, 2.0f);
        LogCapture log;
        EXPECT_FALSE(WriteThenRead(c.write, [&](cFile& file) { return capsule.Read(file, &m_pool); }));
        EXPECT_FALSE(log.Messages().empty());
        ExpectBaseFields(capsule);
        EXPECT_EQ(capsule.GetRadius(), 0.5f);
        EXPECT_EQ(capsule.GetHalfHeight(), 2.0f);
    }
}

// Each kind whose own part fails after its shape block has read: the shape block's fields
// get back what they held.
TEST_F(eShapeTest, EveryKindPutsItsShapeFieldsBackWhenItsOwnPartFails)
{
    struct Case {
        const cType* type;
        std::function<void(cWriteBlock&)> ownPart;
        // Version of the outer block. The mesh case passes its own constant, since a refused
        // version would end the read before the shape block and leave this rule untested.
        unsigned int version = 1;
    };
    const auto nothing = [](cWriteBlock& /*block*/) {};
    // The own parts fail in different ways: the sphere's is absent, the box gets one float of
    // three, the capsule and the cylinder one of two, and the compound a leading 1048576 with
    // nothing behind it.
    const Case cases[] = {
        {eSphereShape::Type(), nothing},
        {eBoxShape::Type(), [](cWriteBlock& block) { block.Write(1.0f); }},
        {eCapsuleShape::Type(), [](cWriteBlock& block) { block.Write(1.0f); }},
        {eCylinderShape::Type(), [](cWriteBlock& block) { block.Write(1.0f); }},
        {eMultiSphereShape::Type(), [](cWriteBlock& block) { block.Write(1.0f); }},
        {eConvexHullShape::Type(), [](cWriteBlock& block) { block.Write(0); }},
        {eMeshShape::Type(), nothing, eMeshShape::kVersion},
        {eCompoundShape::Type(), [](cWriteBlock& block) { block.Write(1 << 20); }},
        {eHeightmapShape::Type(), [](cWriteBlock& block) {
             block.Write(3);
             block.Write(3, std::vector<float>(3, 0.0f).data());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type->GetName());
        std::unique_ptr<cBase> shape(c.type->New(&m_pool, nullptr));
        ASSERT_NE(shape, nullptr);
        SetBaseFields(static_cast<eShape&>(*shape));
        LogCapture log;
        EXPECT_FALSE(WriteThenRead(
            [&](cFile& file) {
                eSphereShape other(nullptr);
                // Name, surface index 1 and the default node index 0 all differ from what
                // SetBaseFields stored, so a field that is not put back is seen.
                other.SetName(cName("other"));
                other.SetSurfaceIndex(1);
                // Opened before the shape block, so that block nests inside it as in a real file.
                // The own part follows at the outer level.
                cWriteBlock block(file, c.version);
                static_cast<const eShape&>(other).eShape::Write(file);
                c.ownPart(block);
            },
            [&](cFile& file) { return shape->Read(file, &m_pool); }));
        EXPECT_FALSE(log.Messages().empty());
        ExpectBaseFields(static_cast<const eShape&>(*shape));
    }
}

TEST_F(eShapeTest, CopiesTakeEveryField)
{
    eBoxShape box(nullptr);
    SetBaseFields(box);
    box.SetHalfExtents(mVec3(1, 2, 3));
    // Runs before the copy, so the derived values compared at the end are the ones the source held
    // when it was copied.
    box.ComputeMinAxis();
    std::unique_ptr<cBase> copy(box.Copy(&m_pool, nullptr));
    ASSERT_NE(copy, nullptr);
    const auto& copied = static_cast<const eBoxShape&>(*copy);
    ExpectBaseFields(copied);
    EXPECT_TRUE(VecNear(copied.GetHalfExtents(), mVec3(1, 2, 3)));
    // Compared with the source and not with a literal: the copy must agree exactly, whatever
    // formula produced the value.
    EXPECT_EQ(copied.GetBoundingRadius(), box.GetBoundingRadius());
    EXPECT_EQ(copied.GetThickness(), box.GetThickness());
}

} // namespace
