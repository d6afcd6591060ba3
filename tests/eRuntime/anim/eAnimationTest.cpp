/*
 * Tests the animation type against its stored form: what reading accepts, what it refuses, and
 * which bytes writing gives back. A StoredAnimation describes the file by hand, ReadAnimation
 * loads it into an eAnimation, and WrittenBytes turns the loaded object back into a payload that
 * can be compared byte for byte. The walk from MakeWalkAnimation, five frames of 20 ticks over two
 * nodes, is the sound base that several tests load, alter or damage. The type records, the
 * property list and the rule for length and frame rate are checked as well.
 */
#include "eRuntime/anim/eAnimation.h"

#include "support/AnimationTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The file name is fixed, so a second call within one test overwrites the first file. Nothing may
// rely on an earlier walk.anm still being there.
bool ReadAnimation(const TemporaryDataFolder& folder, eAnimation& animation, const StoredAnimation& stored)
{
    return WriteThenReadInOuterBlock(folder.Path("walk.anm"), [&](cFile& file) { stored.Write(file); },
                                     [&](cFile& file) { return animation.Read(file, nullptr); });
}

// Goes through the same two helpers as WrittenBytes, so both results are bare payloads and can be
// compared directly.
Bytes StoredBytes(const TemporaryDataFolder& folder, const char* name, const StoredAnimation& stored)
{
    return PayloadOfSingleBlock(WriteDataFile(folder.Path(name), [&](cFile& file) { stored.Write(file); }));
}

Bytes WrittenBytes(const TemporaryDataFolder& folder, const char* name, const eAnimation& animation)
{
    return PayloadOfSingleBlock(WriteDataFile(folder.Path(name), [&](cFile& file) { animation.Write(file); }));
}

class eAnimationTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so files written by one test do not
    // reach the next through this member.
    TemporaryDataFolder m_folder;
};

} // namespace

TEST_F(eAnimationTest, TypeRecordsAndProperties)
{
    EXPECT_EQ(cType::GetTypeFromId(46), eAnimation::Type());
    EXPECT_STREQ(eAnimation::Type()->GetName(), "eAnimation");
    EXPECT_STREQ(eAnimation::Type()->GetFriendlyName(), "Animation");
    EXPECT_STREQ(eAnimation::Type()->GetDataDirectory(), "Animations");
    EXPECT_STREQ(eAnimation::Type()->GetFileExtension(), "anm");
    EXPECT_EQ(cType::GetTypeFromId(47), eAnimationGroup::Type());
    const eAnimationGroup group(nullptr);
    // The group has to agree with the type it manages on directory and extension; both strings
    // repeat the ones checked above.
    EXPECT_EQ(group.GetManagedType(), eAnimation::Type());
    EXPECT_STREQ(group.GetDataDirectory(), "Animations");
    EXPECT_STREQ(group.GetFileExtension(), "anm");

    const cPropertyGroup* const general = eAnimation::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), cNamed::Properties());
    // Names are gathered in list order, so moving or inserting a property fails here even while
    // lookups by name still work. The properties of cNamed belong to the parent group and are not
    // in this list.
    std::vector<std::string> names;
    for (const cPropertyDesc* desc = general->GetFirst(); desc != nullptr; desc = desc->GetNext()) {
        names.push_back(desc->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Length", "Frame Rate", "Looping", "Partial Body", "Has Scale Keys",
                                                 "Has Morph Targets", "Nodes Used"}));
    EXPECT_TRUE(general->FindProperty("Frame Rate")->IsReadOnly());
    EXPECT_EQ(general->FindProperty("Nodes Used")->GetParams()->maximum, 1000.0);

    eAnimation animation(nullptr);
    ASSERT_TRUE(ReadAnimation(m_folder, animation, MakeWalkAnimation()));
    // 600 ticks make a second, so the walk's 20 ticks per frame give 600 / 20 = 30. Its length
    // counts the gaps between frames, 20 * (5 - 1) = 80.
    int rate = 0;
    EXPECT_TRUE(general->FindProperty("Frame Rate")->GetValue(animation, rate));
    EXPECT_EQ(rate, 30);
    cTimeValue length;
    EXPECT_TRUE(general->FindProperty("Length")->GetValue(animation, length));
    EXPECT_EQ(length, 80);
}

TEST_F(eAnimationTest, DefaultsEasesAndLengthRule)
{
    eAnimation animation(nullptr);
    EXPECT_TRUE(animation.IsLooping());
    EXPECT_FALSE(animation.IsPartialBody() || animation.HasScaleKeys() || animation.HasMorphTargets());
    EXPECT_EQ(animation.GetNumFrames(), 0);
    EXPECT_EQ(animation.GetNumNodesUsed(), 0);
    EXPECT_EQ(animation.GetLength(), 0);
    // With a frame length of 0 the rate has to come out as 0 instead of dividing by it.
    EXPECT_EQ(animation.GetFrameRate(), 0);

    EXPECT_EQ(eAnimation::easeInTime, 80);
    EXPECT_EQ(eAnimation::easeOutTime, 80);
    EXPECT_FLOAT_EQ(eAnimation::GetEaseInRate(), 0.01f);
    EXPECT_FLOAT_EQ(eAnimation::GetEaseOutRate(), 0.01f);

    // Length is frameLength * (frames - 1), and the rate is 600 / frameLength rounded to the
    // nearest whole number: 25 ticks and 3 frames give 50 and 24. A single frame has no gap and
    // gives 0; no frames also give 0, not -7 for 7 ticks. The rate ignores the frame count, so 600
    // / 7 = 85.7 still gives 86 there.
    struct Case {
        int frameLength;
        int frames;
        int length;
        int frameRate;
    };
    for (const Case& c : {Case {20, 5, 80, 30}, Case {25, 3, 50, 24}, Case {20, 1, 0, 30}, Case {0, 5, 0, 0},
                          Case {7, 0, 0, 86}}) {
        // Either order of setting gives the same length.
        eAnimation framesFirst(nullptr);
        framesFirst.SetNumFrames(c.frames);
        framesFirst.SetFrameLength(c.frameLength);
        eAnimation lengthFirst(nullptr);
        lengthFirst.SetFrameLength(c.frameLength);
        lengthFirst.SetNumFrames(c.frames);
        EXPECT_EQ(framesFirst.GetLength(), c.length) << c.frameLength << " x " << c.frames;
        EXPECT_EQ(lengthFirst.GetLength(), c.length) << c.frameLength << " x " << c.frames;
        EXPECT_EQ(framesFirst.GetFrameRate(), c.frameRate) << c.frameLength;
    }
}

// The payload of a one-node animation, field by field: the widths and order of the format.
TEST_F(eAnimationTest, StoredFormFieldByField)
{
    StoredAnimation stored;
    stored.frameLength = 20;
    stored.frames = 2;
    stored.positionScale = 0.5f;
    stored.hasMorphTargets = true;
    stored.nodeFlags = {eAnimation::kNode_OneRotationKey | eAnimation::kNode_NoScale};
    stored.rotationKeys = {{1, 2, 3, 4}};
    stored.positionKeys = {{5, 6, 7}, {8, 9, 10}};
    // The indices use the two keys in reverse, so a writer that put out a plain 0, 1 would be
    // noticed.
    stored.positionIndices = {1, 0};
    // Each entry is a start and a count into the morph lists. Frame 0 takes entry 0; frame 1 takes
    // none, and its start may then equal the list size of 1.
    stored.morphFrames = {{0, 1}, {1, 0}};
    stored.morphTargets = {31};
    // As a signed 16-bit number this is 0xF000, stored low byte first as 00 F0.
    stored.morphValues = {-4096};

    eAnimation animation(nullptr);
    ASSERT_TRUE(ReadAnimation(m_folder, animation, stored));
    const Bytes payload = WrittenBytes(m_folder, "one.anm", animation);
    // The object's own block comes first; its file holds the magic, the platform word and
    // the trailer besides.
    const size_t objectBlockSize =
        WriteDataFile(m_folder.Path("object.anm"), [](cFile& file) { eAnimation(nullptr).cObject::Write(file); })
            .size() - 12;
    // The tracks are packed without alignment: 1 flag byte, 8 rotation bytes and 12 position bytes
    // make 21, so the index counts after them start at an odd offset. The two hexadecimal words
    // are the bit patterns of 0.5 and 1.0. The second 20 is the length, 20 * (2 - 1).
    Bytes expected = Concat({
        Words({20, 20}), // frame length, length
        Bytes {2, 0, 1, 0, 1, 0, 0, 1}, // frames, nodes used, looping, partial, scale keys, morph targets
        Words({1, 2, 0, 0x3F000000u, 0x3F800000u}), // key counts R, P, S; position and scale scales
        Bytes {0x09, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0}, // flags, keys
        Words({0, 2}), Bytes {1, 0, 0, 0}, Words({0}), // index tables
        Bytes {0, 0, 1, 0, 1, 0, 0, 0}, // morph frames
        Words({1}), Bytes {31}, Words({1}), Bytes {0x00, 0xF0}, // morph targets and values
    });
    // Blocks are filled with zeros to whole words. The fields here add up to 92 bytes, already a
    // multiple of 4, so nothing is added unless the sample data changes.
    expected.resize((expected.size() + 3) / 4 * 4, 0);
    // Stops the test before the iterator below could be moved past the end of a short payload.
    ASSERT_GT(payload.size(), objectBlockSize);
    EXPECT_EQ(Bytes(payload.begin() + long(objectBlockSize), payload.end()), expected);

    // Without morph targets there is no morph-frame table, but both counted lists remain.
    stored.hasMorphTargets = false;
    stored.morphFrames.clear();
    ASSERT_TRUE(ReadAnimation(m_folder, animation, stored));
    const Bytes plain = WrittenBytes(m_folder, "plain.anm", animation);
    // Two entries of two 16-bit numbers make 8 bytes. The fields shrink from 92 to 84, both whole
    // words, so padding cannot blur the difference.
    EXPECT_EQ(plain.size() + 8, payload.size()) << "the two morph frames";
}

TEST_F(eAnimationTest, WriterMatchesTheStoredFormAndCopiesKeepEverything)
{
    StoredAnimation walk = MakeWalkAnimation();
    walk.hasMorphTargets = true;
    // The counts 1, 2, 0, 0 and 1 add up to the four morph entries below. The empty frames keep
    // start 3, where the last frame's entry lies.
    walk.morphFrames = {{0, 1}, {1, 2}, {3, 0}, {3, 0}, {3, 1}};
    walk.morphTargets = {0, 0, 5, 5};
    walk.morphValues = {StoredAnimation::MorphValue(0.5f), StoredAnimation::MorphValue(1.0f),
                        StoredAnimation::MorphValue(0.25f), StoredAnimation::MorphValue(0.75f)};
    // Six entries are needed: five for the node keyed per frame and one for the node with a single
    // key.
    walk.rotationIndices = {0, 1, 2, 3, 4, 5};
    const Bytes stored = StoredBytes(m_folder, "stored.anm", walk);

    eAnimation animation(nullptr);
    ASSERT_TRUE(ReadAnimation(m_folder, animation, walk));
    EXPECT_EQ(animation.GetNumFrames(), 5);
    EXPECT_EQ(animation.GetNumNodesUsed(), 2);
    EXPECT_EQ(animation.GetLength(), 80);
    EXPECT_TRUE(animation.HasScaleKeys() && animation.HasMorphTargets());
    EXPECT_EQ(WrittenBytes(m_folder, "written.anm", animation), stored);

    eAnimation copy(nullptr);
    copy = animation;
    // Comparing the written bytes covers all stored fields at once, so a field that is added to
    // the writer but forgotten in the assignment shows up here when its value differs from the
    // default.
    EXPECT_EQ(WrittenBytes(m_folder, "copy.anm", copy), stored);
}

TEST_F(eAnimationTest, OtherVersionsAreSkipped)
{
    eAnimation animation(nullptr);
    ASSERT_TRUE(ReadAnimation(m_folder, animation, MakeWalkAnimation()));
    // The versions on either side of the accepted one. The refusal must leave the loaded walk
    // alone, which the frame count after the loop confirms.
    for (const unsigned int version : {2u, 4u}) {
        StoredAnimation other;
        other.version = version;
        LogCapture log;
        EXPECT_FALSE(ReadAnimation(m_folder, animation, other)) << version; // and ends where the block does
    }
    EXPECT_EQ(animation.GetNumFrames(), 5);
}

// Counts and indices that do not fit the tracks are refused with a log line, and leave the
// animation as it was: sampling reads only inside the arrays.
TEST_F(eAnimationTest, UnsoundTracksAreRefused)
{
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so a case can work only
        // on the argument it is given.
        void (*damage)(StoredAnimation&);
        // Part of the expected log line. It ties each case to one check, so a refusal for another
        // reason still fails the test.
        const char* logged;
    };
    using A = eAnimation;
    // The large numbers also aim at 32-bit overflow. A frame length of 0x20000000 times 4 gaps is
    // 2^31, one past the largest signed int. 0x10000000 rotation keys of 8 bytes, or 1 << 30
    // indices of 2 bytes, reach the same 2^31, so a byte size computed in a signed int would turn
    // negative and could slip past a simple upper bound.
    const Case cases[] = {
        {"negative frame length", [](StoredAnimation& s) { s.frameLength = -20; s.length = -80; },
         "negative frame length"},
        {"length beyond the frames", [](StoredAnimation& s) { s.length = 100; }, "length other than"},
        {"frames beyond the tick range", [](StoredAnimation& s) { s.frameLength = 0x20000000; s.length = 0; },
         "length other than"},
        {"length without a frame length", [](StoredAnimation& s) { s.frameLength = 0; s.length = 80; },
         "length other than"},
        {"negative node count", [](StoredAnimation& s) { s.nodesUsed = -1; }, "count beyond the block"},
        {"more nodes than flags", [](StoredAnimation& s) { s.nodesUsed = 30000; }, "count beyond the block"},
        {"key count beyond the block", [](StoredAnimation& s) { s.rotationCount = 0x10000000; },
         "count beyond the block"},
        {"negative key count", [](StoredAnimation& s) { s.rotationCount = -1; }, "count beyond the block"},
        {"index count beyond the block", [](StoredAnimation& s) { s.rotationIndexCount = 1 << 30; },
         "count beyond the block"},
        {"too few rotation keys", [](StoredAnimation& s) { s.rotationKeys.pop_back(); }, "rotation entries"},
        {"too few position keys", [](StoredAnimation& s) { s.positionKeys.resize(3); }, "position entries"},
        {"too few scale keys", [](StoredAnimation& s) { s.scaleKeys.pop_back(); }, "scale entries"},
        {"a node taking scale keys no one wrote",
         [](StoredAnimation& s) { s.nodeFlags[1] = A::kNode_OneRotationKey | A::kNode_OnePositionKey; },
         "scale entries"},
        {"too few rotation indices", [](StoredAnimation& s) { s.rotationIndices = {0, 1, 2, 3, 4}; },
         "rotation entries"},
        {"an index past the keys", [](StoredAnimation& s) { s.positionIndices = {0, 1, 2, 3, 4, 6}; },
         "position entries"},
        {"per-frame tracks without frames", [](StoredAnimation& s) { s.frames = 0; s.frameLength = 0; },
         "without frames"},
        {"morph target 32",
         [](StoredAnimation& s) {
             s.hasMorphTargets = true;
             s.morphFrames.assign(5, {0, 1});
             // One past the highest number accepted: the field-by-field test loads target 31.
             s.morphTargets = {32};
             s.morphValues = {1};
         },
         "morph target"},
        {"morph frame past the entries",
         [](StoredAnimation& s) {
             s.hasMorphTargets = true;
             // The last frame starts at 1 and takes 1, reaching 2 where there is a single entry.
             // The frames before it end at 1 and fit.
             s.morphFrames = {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}};
             s.morphTargets = {3};
             s.morphValues = {1};
         },
         "morph frame"},
        {"morph entries without values",
         [](StoredAnimation& s) {
             s.hasMorphTargets = true;
             s.morphFrames.assign(5, {0, 1});
             // The value list stays empty, so a frame's range has to fit the values as well as the
             // targets.
             s.morphTargets = {3};
         },
         "morph frame"},
        {"morph value count beyond the block", [](StoredAnimation& s) { s.morphValueCount = 5000; },
         "count beyond the block"},
    };
    for (const Case& c : cases) {
        eAnimation animation(nullptr);
        ASSERT_TRUE(ReadAnimation(m_folder, animation, MakeWalkAnimation()));
        // Taken after a good load, so that a refused read has real tracks to spoil; the comparison
        // at the end covers the whole stored state.
        const Bytes before = WrittenBytes(m_folder, "before.anm", animation);
        StoredAnimation damaged = MakeWalkAnimation();
        // An explicit table naming the six position keys in order. It is set before the damage so
        // that a case can replace it or cut the keys it points to.
        damaged.positionIndices = {0, 1, 2, 3, 4, 5};
        c.damage(damaged);
        LogCapture log;
        EXPECT_FALSE(ReadAnimation(m_folder, animation, damaged)) << c.name;
        EXPECT_TRUE(log.Contains("eAnimation: [")) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name << ": " << (log.Messages().empty() ? "" : log.Messages()[0]);
        EXPECT_EQ(WrittenBytes(m_folder, "after.anm", animation), before) << c.name;
    }
}

// What the track layout lets a file leave out is not refused: shared keys, one-key tracks,
// and partial-body nodes that carry nothing.
TEST_F(eAnimationTest, LayoutsThatConsumeLessLoad)
{
    StoredAnimation shared = MakeWalkAnimation();
    // Two keys serve six entries: the five frames of the first node share key 0, and the second
    // node takes key 1.
    shared.positionKeys = {shared.positionKeys[0], shared.positionKeys[5]};
    shared.positionIndices = {0, 0, 0, 0, 0, 1};
    StoredAnimation partial = MakeWalkAnimation();
    partial.partialBody = true;
    // The extra node goes in front and brings no keys. If it were counted as consuming any, the
    // walk's key lists would be too short for the two nodes behind it.
    partial.nodeFlags.insert(partial.nodeFlags.begin(), eAnimation::kNode_NotPartial);
    StoredAnimation still;
    // One key for rotation and one for position, with no scale track, is all this node consumes,
    // whatever the frame count.
    still.nodeFlags = {eAnimation::kNode_OneRotationKey | eAnimation::kNode_OnePositionKey | eAnimation::kNode_NoScale};
    still.rotationKeys = {StoredAnimation::RotationZ(0.0f)};
    still.positionKeys = {{0, 0, 0}};
    for (const StoredAnimation& stored : {shared, partial, still}) {
        eAnimation animation(nullptr);
        EXPECT_TRUE(ReadAnimation(m_folder, animation, stored));
    }
}
