/*
 * Checks the order in which draw records are drawn, first pair by pair through Compare, then for
 * whole arrays through Sort. Each test describes records as Fields, and Make turns them into
 * eDrawInfo. Compare is pinned down by hand-written pairs and by a search for contradictions among
 * random records; after that it serves as the reference, since ExpectSortedAsCompared holds Sort's
 * result against a std::stable_sort that uses it. Sort works in place and needs working memory
 * from its caller, which Sorter owns and which has to be at least as large as the array.
 */
#include "eRuntime/render/eDrawInfoSort.h"

#include "eRuntime/render/material/eDrawInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// NaN compares false with every number, itself included, so a plain less-than on depths would not
// give a usable order.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Stand-ins for shaders, materials and geometries: the order compares only their addresses.
const char g_objects[8] = {};

template <class T>
const T* Object(int which)
{
    // Addresses within one array ascend with the index, so Object(1) sorts before Object(2)
    // whatever the type. The index must stay within 0 to 7, and the pointer must never be
    // dereferenced, as there is only a char behind it.
    return reinterpret_cast<const T*>(&g_objects[which]);
}

// The defaults let a case name just the fields it is about. Layer 2 keeps a record out of layer 0,
// where the insertion number decides. Designated initializers must follow the order of
// declaration, so moving a field here breaks the callers.
struct Fields {
    int viewport = 0;
    int layer = 2;
    uint16_t flags = 0;
    float depth = 0.0f;
    uint16_t insertion = 1;
    uint16_t group = 0;
    int shader = 0;
    int material = 0;
    int geom = 0;
    uint16_t subObject = 0;
};

eDrawInfo Make(const Fields& f)
{
    eDrawInfo record;
    // Assigns the whole flags field, so it comes before SetLayer: a layer kept among the flag bits
    // would otherwise be overwritten.
    record.sortFlags = f.flags;
    record.SetLayer(f.layer);
    record.sortGroup = f.group;
    record.subObject = f.subObject;
    // The cast keeps the low eight bits, so viewports from 0 to 255 stay distinct.
    record.viewport = uint8_t(f.viewport);
    record.opacity2 = 0;
    record.vertexShader = Object<eVertexShader>(f.shader);
    record.material = Object<eMaterial>(f.material);
    record.geom = Object<eGeom>(f.geom);
    record.camera = nullptr;
    record.opacity = 1.0f;
    record.insertion = f.insertion;
    record.depth = f.depth;
    return record;
}

int Sign(int value)
{
    // Reduces a result to -1, 0 or 1, so that two comparisons can be tested for agreement with ==.
    // For 7 this is 1 - 0 = 1, for -3 it is 0 - 1 = -1.
    return (value > 0) - (value < 0);
}

// Owns the working memory for up to capacity records. The scratch member holds plain pointers into
// the three vectors, so they must not be resized, and a copied Sorter would still point into the
// one it was copied from.
struct Sorter {
    explicit Sorter(int capacity)
        : entries(size_t(capacity)), swap(size_t(capacity)), records(size_t(capacity)),
          scratch{entries.data(), swap.data(), records.data(), capacity}
    {
    }
    std::vector<eDrawInfoSort::Entry> entries;
    std::vector<eDrawInfoSort::Entry> swap;
    std::vector<eDrawInfo> records;
    // Declared last because members are initialised in order of declaration: the vectors must have
    // their storage before their data() is taken.
    eDrawInfoSort::Scratch scratch;
};

// Sorts input and checks it against a stable sort by the comparison; the records'
// insertion and part numbers together must be unique, so that they tell every record apart.
void ExpectSortedAsCompared(std::vector<eDrawInfo> input)
{
    const int count = int(input.size());
    std::vector<eDrawInfo> expected = input;
    // A stable sort leaves records that compare equal in input order, so the expected array also
    // fixes where ties belong.
    std::stable_sort(expected.begin(), expected.end(), [](const eDrawInfo& a, const eDrawInfo& b) {
        return eDrawInfoSort::Compare(a, b) < 0;
    });
    Sorter sorter(count);
    // A failed ASSERT leaves this helper only; the calling test goes on with its next count.
    ASSERT_TRUE(eDrawInfoSort::Sort(input.data(), count, sorter.scratch));
    for (int i = 0; i < count; ++i) {
        // Insertion numbers have 16 bits and repeat beyond 65,536 records, which is why the part
        // number is compared as well.
        ASSERT_EQ(input[size_t(i)].insertion, expected[size_t(i)].insertion) << count << " records, at " << i;
        ASSERT_EQ(input[size_t(i)].subObject, expected[size_t(i)].subObject) << count << " records, at " << i;
    }
}

} // namespace

TEST(eDrawInfoSortTest, PairsOrderAsTheQueueDraws)
{
    struct Case {
        const char* what;
        Fields first; // draws first
        Fields second;
    };
    // Many pairs set a later key against the expected order, so that they fail if the keys are
    // weighed in the wrong sequence. In the first, viewport 0 has layer 6 and viewport 1 layer 0:
    // comparing layers first would turn the pair round.
    const Case cases[] = {
        {"viewport before all else", {.viewport = 0, .layer = 6}, {.viewport = 1, .layer = 0}},
        {"PreScene keeps the order of adding over flags",
         {.layer = 0, .flags = 32, .insertion = 1},
         {.layer = 0, .flags = 4, .insertion = 2}},
        {"PreScene keeps the order of adding over depth and state",
         {.layer = 0, .flags = 128, .depth = 1.0f, .insertion = 1, .material = 5},
         {.layer = 0, .flags = 128, .depth = 9.0f, .insertion = 2, .material = 1}},
        {"PreScene before Under whatever the order of adding",
         {.layer = 0, .insertion = 9},
         {.layer = 1, .insertion = 1}},
        {"layers ascending", {.layer = 2, .flags = 32}, {.layer = 3, .flags = 0}},
        {"depth-sorted: farther first whatever the material",
         {.flags = 128, .depth = 9.0f, .material = 7},
         {.flags = 128, .depth = 1.0f, .material = 0}},
        {"depth-sorted: depth before the other flag bits",
         {.flags = 128 | 32, .depth = 9.0f},
         {.flags = 128 | 4, .depth = 1.0f}},
        {"depth-sorted: equal depths go on to the flags",
         {.flags = 128 | 4, .depth = 3.0f},
         {.flags = 128 | 16, .depth = 3.0f}},
        {"depth-sorted: -0 equals 0", {.flags = 128, .depth = -0.0f}, {.flags = 128 | 4, .depth = 0.0f}},
        {"only one depth-sorted: the flags decide", {.flags = 4, .depth = 1.0f}, {.flags = 128, .depth = 9.0f}},
        {"only one depth-sorted, larger flags without it",
         {.flags = 128, .depth = 1.0f},
         {.flags = 256, .depth = 9.0f}},
        {"alpha-tested before not alpha-tested", {.flags = 0}, {.flags = 4}},
        {"opaque before translucent", {.flags = 4}, {.flags = 4 | 16}},
        {"texture slot", {.flags = 4, .group = 1, .shader = 7}, {.flags = 4, .group = 2, .shader = 0}},
        {"depth-sorted equal depths: texture slot", {.flags = 128, .depth = 2.0f, .group = 300}, {.flags = 128, .depth = 2.0f, .group = 301}},
        {"vertex shader", {.shader = 1, .material = 7}, {.shader = 2, .material = 0}},
        {"material", {.material = 1, .geom = 7}, {.material = 2, .geom = 0}},
        {"geometry", {.geom = 1, .subObject = 9}, {.geom = 2, .subObject = 0}},
        {"sub-object", {.subObject = 1}, {.subObject = 2}},
        {"flag bits above the layer after the layer's own flags", {.flags = 256 | 128 | 4}, {.flags = 1 << 12}},
    };
    for (const Case& c : cases) {
        const eDrawInfo first = Make(c.first);
        const eDrawInfo second = Make(c.second);
        // Both directions are checked, since a comparison that answered "less" either way round
        // would pass one of them.
        EXPECT_LT(eDrawInfoSort::Compare(first, second), 0) << c.what;
        EXPECT_GT(eDrawInfoSort::Compare(second, first), 0) << c.what;
    }
    // The two records differ in flags and material but share insertion number 3, so in layer 0
    // they have to be equal.
    const eDrawInfo same = Make({.layer = 0, .flags = 4, .insertion = 3, .material = 1});
    EXPECT_EQ(eDrawInfoSort::Compare(same, Make({.layer = 0, .flags = 32, .insertion = 3, .material = 5})), 0)
        << "PreScene compares nothing but the order of adding";
    EXPECT_EQ(eDrawInfoSort::Compare(Make({.insertion = 1}), Make({.insertion = 2})), 0)
        << "outside PreScene the order of adding is no key";
}

// Depth decides between depth-sorted records, flags between the others; with bit 256 on
// some and NaN depths on others that alone admits cycles, which a sort may not meet. The
// order must stay transitive, with equivalence transitive too.
TEST(eDrawInfoSortTest, OrderIsStrictWeakWithNaNAndMixedFlags)
{
    // The cycle of the flags-or-depth rule: a before b by depth, b before c and c before a by flags.
    const eDrawInfo a = Make({.flags = 128, .depth = 1.0f});
    // Under that rule b at depth 5 is farther than a at 1 and goes first; a's flags 128 are below
    // c's 256; c's 256 are below b's 384, which leads back to b.
    const eDrawInfo b = Make({.flags = 256 | 128, .depth = 5.0f});
    const eDrawInfo c = Make({.flags = 256});
    const int ab = Sign(eDrawInfoSort::Compare(a, b));
    const int bc = Sign(eDrawInfoSort::Compare(b, c));
    const int ca = Sign(eDrawInfoSort::Compare(c, a));
    // Three equal signs mean that the relation runs round in one direction, or that all three
    // records count as equal.
    EXPECT_FALSE(ab == bc && bc == ca) << "a, b and c order in a cycle";

    // The fixed seed gives the same records on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const uint16_t flags[] = {0, 4, 128, 128 | 4, 256, 256 | 128, 256 | 4};
    const float depths[] = {kNaN, -kNaN, 1.0f, 2.0f, -0.0f, 0.0f, std::numeric_limits<float>::infinity()};
    std::vector<eDrawInfo> records;
    // Few values per field make equal and nearly equal records common among the 60. The triple
    // loop below visits 60 x 60 x 60 = 216,000 combinations, so its cost grows with the cube of
    // this count.
    for (int i = 0; i < 60; ++i) {
        records.push_back(Make({.viewport = int(random() % 2),
                                .layer = int(random() % 3),
                                .flags = flags[random() % std::size(flags)],
                                .depth = depths[random() % std::size(depths)],
                                .insertion = uint16_t(random() % 3),
                                .group = uint16_t(random() % 2),
                                .material = int(random() % 2)}));
    }
    for (const eDrawInfo& x : records) {
        // A record must equal itself even when its depth is NaN.
        EXPECT_EQ(eDrawInfoSort::Compare(x, x), 0);
        for (const eDrawInfo& y : records) {
            const int xy = Sign(eDrawInfoSort::Compare(x, y));
            ASSERT_EQ(xy, -Sign(eDrawInfoSort::Compare(y, x)));
            for (const eDrawInfo& z : records) {
                const int yz = Sign(eDrawInfoSort::Compare(y, z));
                // Covers both demands at once: with signs of -1 or 1 it tests that the order
                // carries over from x through y to z, with 0 that equivalence does.
                if (xy == yz) {
                    ASSERT_EQ(Sign(eDrawInfoSort::Compare(x, z)), xy) << "not transitive";
                }
            }
        }
    }
}

TEST(eDrawInfoSortTest, NaNDepthsSortTogetherBeforeEveryDepth)
{
    std::vector<eDrawInfo> records = {
        Make({.flags = 128, .depth = 5.0f, .insertion = 1}),
        Make({.flags = 128, .depth = kNaN, .insertion = 2}),
        Make({.flags = 128, .depth = std::numeric_limits<float>::infinity(), .insertion = 3}),
        Make({.flags = 128, .depth = -kNaN, .insertion = 4}),
        Make({.flags = 128, .depth = -1.0f, .insertion = 5}),
    };
    // Room for 8 with 5 records: the capacity is an upper limit and need not match the count.
    Sorter sorter(8);
    ASSERT_TRUE(eDrawInfoSort::Sort(records.data(), int(records.size()), sorter.scratch));
    std::vector<int> order;
    for (const eDrawInfo& record : records) {
        order.push_back(record.insertion);
    }
    // The two NaNs tie whatever their sign and keep their input order, 2 then 4; the rest go from
    // far to near: infinity, 5, -1.
    EXPECT_EQ(order, (std::vector<int>{2, 4, 3, 1, 5}));
}

// The sort gives the comparison's order, and records the order leaves equal keep the
// order they had (their insertion numbers, unique here, tell them apart).
TEST(eDrawInfoSortTest, SortMatchesTheComparisonAndKeepsTies)
{
    std::mt19937 random(99);
    const uint16_t flags[] = {0, 4, 8, 4 | 16, 4 | 32, 128, 128 | 16, 256, 256 | 128, 1 << 12};
    const float depths[] = {kNaN, 0.0f, -0.0f, 1.0f, 2.5f, 1e30f, -3.0f};
    // Starts with the empty array, the single record and the pair, where there is little or
    // nothing to order, before the larger counts.
    for (int count : {0, 1, 2, 9, 700, 4000}) {
        std::vector<eDrawInfo> input;
        for (int i = 0; i < count; ++i) {
            // The texture slot takes the values 0, 496 and 992, so telling them apart needs more
            // than its low byte. Insertion numbers run from 1 to at most 4,000 and stay unique.
            input.push_back(Make({.viewport = int(random() % 3),
                                  .layer = int(random() % 7),
                                  .flags = flags[random() % std::size(flags)],
                                  .depth = depths[random() % std::size(depths)],
                                  .insertion = uint16_t(i + 1),
                                  .group = uint16_t(random() % 3 * 0x1F0),
                                  .shader = int(random() % 2),
                                  .material = int(random() % 3),
                                  .geom = int(random() % 2),
                                  .subObject = uint16_t(random() % 2)}));
        }
        // Layer 0 keeps the order of adding by its key alone: shuffle, so that the sort has
        // to restore it.
        std::shuffle(input.begin(), input.end(), random);
        ExpectSortedAsCompared(input);
    }
}

// Keys that differ in every bit, from the viewport's byte at the top to the low bits of
// depth and group, so that every digit of the sort has to order them: a few thousand, and
// more than the sort takes in one piece, where the top digit splits them into large parts
// (two viewports) and many small ones (the rest).
TEST(eDrawInfoSortTest, KeysDifferingInEveryBitSortAsTheComparisonSays)
{
    std::mt19937 random(7);
    // The range spans both signs, so the order must also hold across zero and among negative
    // depths.
    std::uniform_real_distribution<float> depth(-1e6f, 1e6f);
    const uint16_t flags[] = {0, 4, 32, 128, 128 | 8, 256 | 128, 0xF000 | 128, 0xA000 | 64};
    for (int count : {20000, 150000}) {
        std::vector<eDrawInfo> input;
        for (int i = 0; i < count; ++i) {
            // Nine in ten records fall in viewport 0 or 1, the others anywhere from 0 to 255.
            // Layers start at 1 because layer 0 would order by insertion number alone and pass
            // over the other keys. That number wraps: record 65,536 gets insertion 0 and part 1.
            input.push_back(Make({.viewport = int(random() % 10 != 0 ? random() % 2 : random() % 256),
                                  .layer = int(1 + random() % 6),
                                  .flags = flags[random() % std::size(flags)],
                                  .depth = depth(random),
                                  .insertion = uint16_t(i),
                                  .group = uint16_t(random()),
                                  .material = int(random() % 4),
                                  .subObject = uint16_t(i >> 16)}));
        }
        ExpectSortedAsCompared(input);
    }
}

TEST(eDrawInfoSortTest, MoreRecordsThanTheWorkingMemoryAreRefused)
{
    // The part numbers 2 and 1 are out of order, so a sort would swap the records; finding
    // insertion 1 still in front shows that the refusal left the array as it was.
    std::vector<eDrawInfo> records = {Make({.insertion = 1, .subObject = 2}), Make({.insertion = 2, .subObject = 1})};
    Sorter sorter(1);
    EXPECT_FALSE(eDrawInfoSort::Sort(records.data(), 2, sorter.scratch));
    EXPECT_EQ(records[0].insertion, 1);
    EXPECT_EQ(records[1].insertion, 2);
}
