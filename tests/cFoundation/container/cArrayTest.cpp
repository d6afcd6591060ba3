/*
 * Tests cArray down to its memory layout: one pointer to the elements, with a 4-byte header just
 * before them that holds the count and the way back to the allocated block. ProbeAllocator records
 * the requests and frees, InPool places an array inside the probe's buffer so that its storage
 * comes from there too, and StorageOf and HeaderOf read the raw bytes for comparison. The fixture
 * then checks after each test that no block is left. The block tests write arrays to a temporary
 * file and read them back, with true counts and with false ones.
 */
#include "cFoundation/container/cArray.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Works only for a power of two, whose lower bits form the mask: RoundUp(4100, 16) is 4115 with
// its low four bits cleared, 4112.
uintptr_t RoundUp(uintptr_t address, uintptr_t alignment)
{
    return (address + alignment - 1) & ~(alignment - 1);
}

// An allocator over one buffer that records every call and starts each block a chosen
// number of bytes past a 16-byte boundary (as far as the requested alignment allows), so
// tests see exactly what arrays ask for, where their elements land and what they give back.
// The front of the buffer holds the test's array objects, which puts them in the pool.
class ProbeAllocator : public cMemAllocator {
public:
    // One Malloc call as the array made it, with the address it got back.
    struct Request {
        unsigned int size;
        int align;
        int line;
        const void* block;
    };

    ProbeAllocator()
        : cMemAllocator("Probe", kFlag_Quiet)
        , m_buffer(static_cast<uint8_t*>(std::aligned_alloc(kSuppliedAlignment, kRangeSize)))
    {
        // The budget passed is kBudget, while the buffer is kSizeScale times as large;
        // GetSizeScale reports that same factor, so the two must change together.
        AllocPoolMemory(kBudget, m_buffer);
    }

    ~ProbeAllocator() override
    {
        // The pool memory is given up first, while the buffer it lies in still exists.
        FreePoolMemory();
        std::free(m_buffer);
    }

    void SetSkew(uintptr_t bytes) { m_skew = bytes; }

    // Hands out offsets from the front of the buffer and never takes them back, so all the InPool
    // objects of one test together must fit in 4096 bytes.
    void* TakeObjectRoom(size_t size, size_t align)
    {
        const uintptr_t at = RoundUp(m_nextObject, align);
        m_nextObject = at + size;
        EXPECT_LE(m_nextObject, kObjectAreaSize) << "object area full";
        return m_buffer + at;
    }

    unsigned int GetUsedSize() const override { return 0; }

    void* Malloc(unsigned int size, int align, const char*, int line) override
    {
        const uintptr_t base = reinterpret_cast<uintptr_t>(m_buffer);
        // With the next free byte at address 4110 and a skew of 4, the start goes to 4112, then to
        // 4116. That stands for an alignment of 4, but an alignment of 32 moves it on to 4128.
        // Alignments below 4 are treated as 4.
        const uintptr_t at = RoundUp(RoundUp(base + m_nextBlock, 16) + m_skew, uintptr_t(std::max(align, 4)));
        if (at + size > base + kRangeSize) {
            ADD_FAILURE() << "probe range full";
            return nullptr;
        }
        // The offset only grows and freed room is not reused, so within a test an address stands
        // for a single request.
        m_nextBlock = at + size - base;
        void* const block = reinterpret_cast<void*>(at);
        m_requests.push_back({size, align, line, block});
        m_live.insert(block);
        return block;
    }

    void Free(void* p) override
    {
        // erase returns 0 for a pointer from elsewhere and for a second free of the same block, so
        // both fail the test.
        EXPECT_EQ(m_live.erase(p), 1u) << "freed " << p << ", which it did not hand out";
        m_freed.push_back(p);
    }

    const std::vector<Request>& Requests() const { return m_requests; }
    const std::vector<const void*>& Freed() const { return m_freed; }
    size_t LiveBlocks() const { return m_live.size(); }
    // Clears the two logs but not m_live, so blocks from before the call can still be freed and
    // still count as left behind.
    void ForgetCalls()
    {
        m_requests.clear();
        m_freed.clear();
    }

private:
    static constexpr unsigned int kBudget = 1u << 19;                 // bytes
    static constexpr size_t kRangeSize = size_t(kBudget) * kSizeScale; // bytes
    static constexpr uintptr_t kObjectAreaSize = 4096;                  // bytes

    float GetSizeScale() const override { return float(kSizeScale); }

    uint8_t* m_buffer;
    uintptr_t m_skew = 0;
    uintptr_t m_nextObject = 0;
    // Blocks start behind the object area, so they cannot overlap the test's array objects.
    uintptr_t m_nextBlock = kObjectAreaSize;
    std::vector<Request> m_requests;
    std::vector<const void*> m_freed;
    std::set<const void*> m_live;
};

// An object of the test living inside the probe's pool.
template <class T>
class InPool {
public:
    explicit InPool(ProbeAllocator& probe) : m_p(new (probe.TakeObjectRoom(sizeof(T), alignof(T))) T) {}
    // Runs the destructor only: the array gives its storage back to the probe, while the room of
    // the object itself stays taken.
    ~InPool() { m_p->~T(); }
    InPool(const InPool&) = delete;
    InPool& operator=(const InPool&) = delete;
    T& operator*() const { return *m_p; }
    T* operator->() const { return m_p; }

private:
    T* m_p;
};

class cArrayTest : public testing::Test {
protected:
    // Runs once the locals of the test body are gone, so their arrays have already had the chance
    // to free their storage.
    void TearDown() override { EXPECT_EQ(m_probe.LiveBlocks(), 0u) << "array storage left in the pool"; }

    ProbeAllocator m_probe;
    // Declared after m_probe, whose address it takes, and so destroyed before it.
    cMemPool m_pool{&m_probe, "Probe"};
};

// Copies the array's single pointer out of its bytes; it is null for an empty array.
template <class T>
const void* StorageOf(const cArray<T>& array)
{
    static_assert(sizeof(cArray<T>) == sizeof(void*), "an array is one pointer");
    const void* data = nullptr;
    std::memcpy(&data, &array, sizeof(data));
    return data;
}

// Needs an array with elements, since an empty one has no storage to step back from. The low 30
// bits are the count, the top two the padding in 4-byte steps.
template <class T>
uint32_t HeaderOf(const cArray<T>& array)
{
    uint32_t header = 0;
    std::memcpy(&header, static_cast<const uint8_t*>(StorageOf(array)) - 4, sizeof(header));
    return header;
}

std::vector<int> Values(const cArray<int>& array)
{
    std::vector<int> values;
    for (int i = 0; i < array.GetSize(); ++i) {
        values.push_back(array[i]);
    }
    return values;
}

// Grows by one element at a time, and each step replaces the storage: three values cost three
// requests. Tests that count calls therefore clear the logs afterwards or allow for these.
void Fill(cArray<int>& array, std::initializer_list<int> values)
{
    array.SetSize(0, 0);
    for (const int value : values) {
        array.SetSize(array.GetSize() + 1, value);
    }
}

TEST_F(cArrayTest, EmptyArrayHoldsNoStorageAndSizeZeroReleasesIt)
{
    InPool<cArray<int>> array(m_probe);
    EXPECT_EQ(array->GetSize(), 0);
    EXPECT_EQ(StorageOf(*array), nullptr);
    array->SetSize(0, 7);
    EXPECT_TRUE(m_probe.Requests().empty());

    array->SetSize(3, 7);
    ASSERT_EQ(m_probe.Requests().size(), 1u);
    array->SetSize(0, 7);
    EXPECT_EQ(array->GetSize(), 0);
    EXPECT_EQ(StorageOf(*array), nullptr);
    // Going back to zero frees the block without asking for a new one.
    EXPECT_EQ(m_probe.Requests().size(), 1u);
    EXPECT_EQ(m_probe.Freed(), std::vector<const void*>{m_probe.Requests()[0].block});

    array->SetSize(2, 1);
    // A negative size acts like zero and releases the storage.
    array->SetSize(-4, 1);
    EXPECT_EQ(StorageOf(*array), nullptr);
}

TEST_F(cArrayTest, SetSizeKeepsTheFirstElementsAndFillsTheRest)
{
    struct Case {
        std::vector<int> before;
        int size;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{}, 3, {9, 9, 9}},
        {{1, 2}, 4, {1, 2, 9, 9}},
        {{1, 2, 3, 4}, 2, {1, 2}},
        {{1, 2, 3}, 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        InPool<cArray<int>> array(m_probe);
        for (const int value : c.before) {
            array->SetSize(array->GetSize() + 1, value);
        }
        // Drops the calls made while building the array, so that request 0 is the resize under
        // test.
        m_probe.ForgetCalls();
        array->SetSize(c.size, 9);
        EXPECT_EQ(Values(*array), c.after);
        // The header equals the bare count because ints need no padding, which leaves the top two
        // bits zero.
        EXPECT_EQ(HeaderOf(*array), uint32_t(c.size));
        const bool unchanged = c.size == int(c.before.size());
        EXPECT_EQ(m_probe.Requests().size(), unchanged ? 0u : 1u) << "size " << c.size;
        if (!unchanged) {
            const ProbeAllocator::Request& request = m_probe.Requests()[0];
            // Four ints take 16 bytes and the header 4, so 20 are requested.
            EXPECT_EQ(request.size, c.size * sizeof(int) + 4);
            EXPECT_EQ(request.align, 4);
            // The line passed to Malloc is pinned too: 229 for elements aligned to 4 or less, 237
            // for those above, as in the ExpectLayout calls. An edit to the array that changes the
            // number it passes fails here.
            EXPECT_EQ(request.line, 229);
            EXPECT_EQ(static_cast<const uint8_t*>(request.block) + 4, StorageOf(*array));
        }
    }
}

TEST_F(cArrayTest, FillMayBeAnElementOfTheSameArray)
{
    InPool<cArray<std::string>> array(m_probe);
    array->SetSize(1, std::string(64, 'a')); // longer than any in-place string buffer
    // The fill refers to an element in the storage this call replaces, so its value must be taken
    // before the old elements are destroyed.
    array->SetSize(3, (*array)[0]);
    ASSERT_EQ(array->GetSize(), 3);
    EXPECT_EQ((*array)[2], std::string(64, 'a'));
    array->Clear();
}

// Blocks start 0, 4, 8 and 12 bytes past a 16-byte boundary, which gives every amount of
// padding the header can count.
template <class T>
void ExpectLayout(ProbeAllocator& probe, int blockAlign, int line)
{
    constexpr uintptr_t kAlign = alignof(T);
    // Room asked for in front of the elements: the 4 header bytes, or a whole alignment if that is
    // more. Three chars ask for 3 + 4 = 7 bytes, three doubles for 24 + 8 = 32.
    constexpr uintptr_t kLead = kAlign < 4 ? 4 : kAlign;
    for (const uintptr_t skew : {0u, 4u, 8u, 12u}) {
        SCOPED_TRACE(testing::Message() << "alignment " << kAlign << ", block " << skew << " past 16");
        probe.SetSkew(skew);
        probe.ForgetCalls();
        InPool<cArray<T>> array(probe);
        array->SetSize(3, T{});
        ASSERT_EQ(probe.Requests().size(), 1u);
        const ProbeAllocator::Request request = probe.Requests()[0];
        const uintptr_t block = reinterpret_cast<uintptr_t>(request.block);
        const uintptr_t data = reinterpret_cast<uintptr_t>(StorageOf(*array));
        const uint32_t header = HeaderOf(*array);

        EXPECT_EQ(request.size, 3 * sizeof(T) + kLead);
        EXPECT_EQ(request.align, blockAlign);
        EXPECT_EQ(request.line, line);
        EXPECT_EQ(data % kAlign, 0u);
        EXPECT_EQ(header & 0x3FFFFFFFu, 3u);
        // The elements must end inside the block even after they were moved up to their alignment.
        EXPECT_LE(data + 3 * sizeof(T), block + request.size);
        // Two bits count at most three steps, 12 bytes, which is enough up to an alignment of 16.
        // A Vec4 block starting 4 past a 16-byte boundary has its elements 12 bytes in: 4 of
        // header and 8 of padding, so the top bits are 2. Above 16 the block itself is requested
        // aligned, the elements start exactly one alignment in and the bits stay 0.
        if (kAlign <= 16) {
            EXPECT_EQ(data - 4 - 4 * (header >> 30), block) << "the top bits lead back to the block";
        } else {
            EXPECT_EQ(header >> 30, 0u);
            EXPECT_EQ(data - kAlign, block);
        }
        // Writing every element before Clear shows that they do not overlap the header, which
        // Clear needs to find the block.
        for (int i = 0; i < 3; ++i) {
            (*array)[i] = T{};
        }
        array->Clear();
        EXPECT_EQ(probe.Freed(), std::vector<const void*>{request.block});
    }
}

struct alignas(16) Vec4 {
    float v[4];
};
// With Line, this lies above the limit of 16: the block is requested at the element's own
// alignment, so the skew is rounded away.
struct alignas(32) Wide {
    double v[4];
};
struct alignas(64) Line {
    char bytes[64];
};

TEST_F(cArrayTest, ElementsLandAlignedForEveryAlignmentAndTheBlockIsFoundAgain)
{
    ExpectLayout<char>(m_probe, 1, 229);
    ExpectLayout<short>(m_probe, 2, 229);
    ExpectLayout<float>(m_probe, 4, 229);
    ExpectLayout<double>(m_probe, 4, 237);
    ExpectLayout<void*>(m_probe, 4, 237);
    ExpectLayout<Vec4>(m_probe, 4, 237);
    ExpectLayout<Wide>(m_probe, 32, 237);
    ExpectLayout<Line>(m_probe, 64, 237);
}

TEST_F(cArrayTest, EqualCountsAssignInPlaceOthersReplaceTheStorage)
{
    InPool<cArray<int>> source(m_probe);
    InPool<cArray<int>> same(m_probe);
    InPool<cArray<int>> shorter(m_probe);
    Fill(*source, {1, 2, 3});
    Fill(*same, {7, 7, 7});
    Fill(*shorter, {8, 8});
    const void* const sameStorage = StorageOf(*same);
    m_probe.ForgetCalls();

    *same = *source;
    EXPECT_EQ(Values(*same), (std::vector<int>{1, 2, 3}));
    // Equal counts keep the storage, so pointers to the elements stay valid across the assignment.
    EXPECT_EQ(StorageOf(*same), sameStorage);
    EXPECT_TRUE(m_probe.Requests().empty());
    EXPECT_TRUE(m_probe.Freed().empty());

    // Taken before the assignment, which replaces the storage. Ints have no padding, so the block
    // starts right at the header.
    const void* const oldBlock = static_cast<const uint8_t*>(StorageOf(*shorter)) - 4;
    *shorter = *source;
    EXPECT_EQ(Values(*shorter), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m_probe.Freed(), std::vector<const void*>{oldBlock});
    ASSERT_EQ(m_probe.Requests().size(), 1u);
    EXPECT_NE(StorageOf(*shorter), StorageOf(*source));

    cArray<int> empty;
    *shorter = empty;
    EXPECT_EQ(StorageOf(*shorter), nullptr);
}

TEST_F(cArrayTest, StorageComesFromThePoolThatHoldsTheArray)
{
    cArray<int> outside; // on the stack: no pool holds it
    Fill(outside, {4, 5, 6});
    EXPECT_EQ(cMemPool::GetPoolFromPtr(StorageOf(outside)), nullptr);

    InPool<cArray<int>> inside(m_probe);
    *inside = outside;
    // The address of the array assigned to decides the pool; that the source lies outside has no
    // effect.
    EXPECT_EQ(cMemPool::GetPoolFromPtr(StorageOf(*inside)), &m_pool);
    // Only the copy's storage reaches the probe, none of the three steps that filled the outside
    // array.
    EXPECT_EQ(m_probe.Requests().size(), 1u);

    struct Holder : cMemPoolAllocated {
        cArray<Vec4> vectors;
    };
    cStaticMemPool pool("Arrays", 4096, 0);
    Holder* const holder = new (&pool, __FILE__, __LINE__) Holder;
    ASSERT_NE(holder, nullptr);
    // The array is a member of an object in this pool, so its storage must come from the same
    // pool, again aligned to 16 for Vec4.
    holder->vectors.SetSize(5, Vec4{{1, 2, 3, 4}});
    EXPECT_EQ(cMemPool::GetPoolFromPtr(StorageOf(holder->vectors)), &pool);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(StorageOf(holder->vectors)) % 16, 0u);
    delete holder;
    EXPECT_EQ(pool.GetAllocator()->GetUsedSize(), 0u);
}

TEST_F(cArrayTest, RemoveAtKeepsTheOrderOfTheOthers)
{
    struct Case {
        std::vector<int> before;
        int index;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, 0, {2, 3, 4}},
        {{1, 2, 3, 4}, 2, {1, 2, 4}},
        {{1, 2, 3, 4}, 3, {1, 2, 3}},
        {{5}, 0, {}},
    };
    for (const Case& c : cases) {
        InPool<cArray<int>> array(m_probe);
        for (const int value : c.before) {
            array->SetSize(array->GetSize() + 1, value);
        }
        array->RemoveAt(c.index);
        EXPECT_EQ(Values(*array), c.after) << "index " << c.index;
        // Removing the last element left releases the storage, as a size of zero does.
        EXPECT_EQ(StorageOf(*array) == nullptr, c.after.empty());
    }
}

TEST_F(cArrayTest, RemoveAtOutsideTheArrayIsRefused)
{
    const LogCapture log;
    InPool<cArray<int>> array(m_probe);
    Fill(*array, {1, 2});
    // The nearest indices outside two elements, one on each side; each must log one message and
    // change nothing.
    for (const int index : {-1, 2}) {
        array->RemoveAt(index);
    }
    EXPECT_EQ(Values(*array), (std::vector<int>{1, 2}));
    EXPECT_EQ(log.Messages().size(), 2u);
}

// Counts live objects, so every copy the array makes is seen to be destroyed again.
struct Tracked {
    static inline int s_live = 0;
    Tracked() { ++s_live; }
    // Declaring the copy constructor leaves the type without a move constructor, so moves are
    // counted as copies.
    Tracked(const Tracked& other) : value(other.value) { ++s_live; }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --s_live; }
    int value = 0;
};

TEST_F(cArrayTest, EveryElementMadeIsDestroyedOnce)
{
    {
        InPool<cArray<Tracked>> array(m_probe);
        InPool<cArray<Tracked>> other(m_probe);
        array->SetSize(4, Tracked());
        // The temporary passed as the fill is gone by the end of its statement, so only the four
        // elements count.
        EXPECT_EQ(Tracked::s_live, 4);
        array->RemoveAt(1);
        array->SetSize(2, Tracked());
        *other = *array;
        *other = *array;
        // RemoveAt leaves 3 and SetSize 2; the first assignment adds 2 in the other array, and the
        // second copies over them without making more.
        EXPECT_EQ(Tracked::s_live, 4);
        other->SetSize(0, Tracked());
        EXPECT_EQ(Tracked::s_live, 2);
    }
    EXPECT_EQ(Tracked::s_live, 0);
}

TEST_F(cArrayTest, NestedArraysCopyDeeplyIntoTheirOwnPool)
{
    InPool<cArray<cArray<int>>> outer(m_probe);
    cArray<int> row;
    Fill(row, {1, 2, 3});
    // The row lies on the stack, but its copies lie in the outer array's storage and so draw their
    // own storage from the probe's pool.
    outer->SetSize(2, row);
    outer->SetSize(3, row); // copies the inner arrays over to the new storage

    InPool<cArray<cArray<int>>> copy(m_probe);
    *copy = *outer;
    (*copy)[1][0] = 99;
    EXPECT_EQ(Values((*outer)[1]), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Values((*copy)[1]), (std::vector<int>{99, 2, 3}));
    for (int i = 0; i < 3; ++i) {
        // Shared inner storage would let a write through one outer array show in the other, and
        // would be freed twice.
        EXPECT_NE(StorageOf((*copy)[i]), StorageOf((*outer)[i]));
        EXPECT_EQ(cMemPool::GetPoolFromPtr(StorageOf((*copy)[i])), &m_pool);
    }
}

class cArrayBlockTest : public cArrayTest {
protected:
    // Reads an array of T from a block holding a count of kStored + extra, then kStored
    // default elements in their stored form: whether the read took it (logged when not).
    template <class T>
    bool ReadCountedDefaults(int extra)
    {
        constexpr int kStored = 3;
        WriteDataFile(m_path, [&](cFile& file) {
            cWriteBlock block(file, 1);
            // The stored count claims more elements than follow when extra is above zero.
            block.Write(uint32_t(kStored + extra));
            for (int i = 0; i < kStored; ++i) {
                T().Write(block);
            }
        });
        InPool<cArray<T>> array(m_probe);
        const LogCapture log;
        bool read = false;
        ReadFirstBlock(m_path, [&](cReadBlock& block) { read = array->Read(block); });
        // A message must appear exactly when the read is refused.
        EXPECT_EQ(log.Messages().empty(), read);
        return read;
    }

    // Must stay before m_path, whose initializer asks it for the path.
    TemporaryDataFolder m_folder;
    const std::string m_path = m_folder.Path("array.dat");
};

TEST_F(cArrayBlockTest, BlockFormIsTheCountThenEachElement)
{
    cArray<int> numbers;
    Fill(numbers, {10, -20, 30});
    cArray<cArray<int>> rows;
    rows.SetSize(2, numbers);
    // Makes the rows differ in length, so a reader that took one length for both would fail.
    rows[1].RemoveAt(0);
    cArray<cName> names;
    names.SetSize(2, cName("torch"));
    const Bytes bytes = WriteDataFile(m_path, [&](cFile& file) {
        cWriteBlock block(file, 1);
        numbers.Write(block);
        rows.Write(block);
        names.Write(block);
    });
    const Bytes payload = PayloadOfSingleBlock(bytes);
    ASSERT_GE(payload.size(), 16u);
    // Four words: the count 3, then the elements, with -20 in its 32-bit two's complement form.
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 16), Words({3, 10, uint32_t(-20), 30}));

    InPool<cArray<int>> readNumbers(m_probe);
    InPool<cArray<cArray<int>>> readRows(m_probe);
    InPool<cArray<cName>> readNames(m_probe);
    // Starts with more elements than the file holds, so the read must replace the old content and
    // size.
    Fill(*readNumbers, {5, 5, 5, 5, 5});
    ReadFirstBlock(m_path, [&](cReadBlock& block) {
        EXPECT_TRUE(readNumbers->Read(block));
        EXPECT_TRUE(readRows->Read(block));
        EXPECT_TRUE(readNames->Read(block));
        // Three arrays share the block, so zero bytes left means each Read took just what its
        // Write put there.
        EXPECT_EQ(block.GetBytesLeft(), 0u);
    });
    EXPECT_EQ(Values(*readNumbers), (std::vector<int>{10, -20, 30}));
    ASSERT_EQ(readRows->GetSize(), 2);
    EXPECT_EQ(Values((*readRows)[1]), (std::vector<int>{-20, 30}));
    ASSERT_EQ(readNames->GetSize(), 2);
    EXPECT_TRUE((*readNames)[1] == "torch");
}

// A count is checked against what is left of its block before anything is allocated.
TEST_F(cArrayBlockTest, CountsTheBlockCannotHoldAreRefused)
{
    struct Case {
        uint32_t count;
        int stored; // ints that follow the count
        bool accepted;
    };
    // Four ints fill 16 bytes; a count of 5 would need 20. 0x7FFFFFFF ints need 0x1FFFFFFFC bytes,
    // more than 32 bits hold, so a check must not rely on a 32-bit product.
    const Case cases[] = {
        {4, 4, true},
        {5, 4, false},
        {0x3FFFFFFF, 4, false},
        {0x7FFFFFFF, 4, false},
        {0xFFFFFFFF, 0, false}, // -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count);
        WriteDataFile(m_path, [&](cFile& file) {
            cWriteBlock block(file, 1);
            block.Write(c.count);
            const std::vector<int> values(size_t(c.stored), 6);
            block.Write(c.stored, values.data());
        });
        InPool<cArray<int>> array(m_probe);
        // Gives the array old content, so that a refused read is seen to leave it empty and not
        // unchanged.
        Fill(*array, {1, 2});
        m_probe.ForgetCalls();
        const LogCapture log;
        ReadFirstBlock(m_path, [&](cReadBlock& block) { EXPECT_EQ(array->Read(block), c.accepted); });
        EXPECT_EQ(array->GetSize(), c.accepted ? int(c.count) : 0);
        EXPECT_EQ(log.Messages().size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_TRUE(m_probe.Requests().empty()) << "nothing is allocated for a refused count";
        }
    }
}

TEST_F(cArrayBlockTest, ElementsThatStoreThemselvesAreBoundedToo)
{
    WriteDataFile(m_path, [&](cFile& file) {
        cWriteBlock block(file, 1);
        block.Write(1000); // names a pool could hold, in a block that cannot
        // The only four bytes behind the count, far too few for 1000 names.
        block.Write(0);
    });
    InPool<cArray<cName>> names(m_probe);
    const LogCapture log;
    ReadFirstBlock(m_path, [&](cReadBlock& block) { EXPECT_FALSE(names->Read(block)); });
    EXPECT_EQ(names->GetSize(), 0);
    EXPECT_TRUE(m_probe.Requests().empty());
    EXPECT_EQ(log.Messages().size(), 1u);
}

// An element that stores itself counts at the bytes its smallest stored form takes: a
// count its block holds exactly is read, one more is refused.
TEST_F(cArrayBlockTest, CountsAreCheckedAtTheStoredSizeOfEachElement)
{
    for (const int extra : {0, 1}) {
        SCOPED_TRACE(testing::Message() << extra << " more than stored");
        EXPECT_EQ(ReadCountedDefaults<cHandle>(extra), extra == 0) << "handles";
        EXPECT_EQ(ReadCountedDefaults<cName>(extra), extra == 0) << "names";
        // An empty array stores just its 4-byte count, so three of them leave 12 bytes: enough for
        // a count of 3, not for 4.
        EXPECT_EQ(ReadCountedDefaults<cArray<int>>(extra), extra == 0) << "arrays";
    }
}

} // namespace
