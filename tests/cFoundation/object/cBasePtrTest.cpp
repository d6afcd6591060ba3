/*
 * Checks the owning pointer cBasePtrT: taking, replacing, letting go of, copying and storing the
 * object it holds. tRig puts such a pointer inside a pool, and tNozzle adds its name to the static
 * s_deleted when destroyed, so ownership is proved by comparing that list with the deletions
 * expected so far. The owner a pointer reports is the held object's or, while it is empty, the
 * last one known; copies and objects read from a file are made for that owner.
 */
#include "cFoundation/object/cBasePtr.h"

#include "support/DataFileTestSupport.h"
#include "object/NozzleTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Test classes, ids 737 and 738, beside tNozzle (736):
//   tJet (737) : tNozzle     nothing of its own
//   tRig (738) : cNamed      holds a cBasePtrT<tNozzle>, so the pointer lies in a pool
namespace {

// Adds nothing to tNozzle but a type of its own, for telling an exact type from a derived one.
class tJet : public cReflected<tJet, tNozzle> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tJet", .friendlyName = "Jet", .id = 737};

    explicit tJet(cBase* owner) : cReflected(owner) {}
};

class tRig : public cReflected<tRig, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tRig", .friendlyName = "Rig", .id = 738};

    explicit tRig(cBase* owner) : cReflected(owner) {}

    cBasePtrT<tNozzle> nozzle {this};
};

class cBasePtrTest : public ::testing::Test {
protected:
    // The list is static and would otherwise carry over names from an earlier test.
    void SetUp() override { tNozzle::s_deleted.clear(); }

    tNozzle* MakeNozzle(const char* name, cBase* owner)
    {
        tNozzle* const nozzle = tNozzle::New(&m_pool, owner);
        nozzle->SetName(name);
        return nozzle;
    }

    cDynamicMemPool m_pool {"cBasePtrTest", 64 * 1024, 0};
};

} // namespace

TEST_F(cBasePtrTest, EmptyPointerRemembersItsOwner)
{
    tRig* const rig = tRig::New(&m_pool, nullptr);
    EXPECT_EQ(static_cast<cBase*>(rig->nozzle), nullptr);
    EXPECT_TRUE(rig->nozzle == nullptr);
    EXPECT_EQ(rig->nozzle.GetOwner(), rig);
    delete rig;
}

TEST_F(cBasePtrTest, AssignmentTakesOwnershipAndDeletesWhatWasHeld)
{
    tRig* const rig = tRig::New(&m_pool, nullptr);
    tNozzle* const first = MakeNozzle("first", rig);
    rig->nozzle = first;
    EXPECT_EQ(rig->nozzle.Get(), first);
    EXPECT_TRUE(rig->nozzle != nullptr);
    rig->nozzle = first; // held already: nothing
    EXPECT_TRUE(tNozzle::s_deleted.empty());

    tRig other(nullptr);
    tNozzle* const second = MakeNozzle("second", &other);
    rig->nozzle = second;
    EXPECT_EQ(tNozzle::s_deleted, std::vector<std::string> {"first"});
    EXPECT_EQ(second->GetOwner(), &other) << "the new sub-object's owner is left alone";
    // The pointer reports the owner of what it holds, so taking second moves it from rig to other.
    EXPECT_EQ(rig->nozzle.GetOwner(), &other);

    rig->nozzle = nullptr;
    EXPECT_EQ(tNozzle::s_deleted, (std::vector<std::string> {"first", "second"}));
    EXPECT_EQ(rig->nozzle.GetOwner(), &other) << "empty, it remembers the deleted one's owner";
    delete rig;
}

TEST_F(cBasePtrTest, APointerToAnyClassGivesWhatItHolds)
{
    tRig* const rig = tRig::New(&m_pool, nullptr);
    cBasePtrT<cBase> any(rig);
    EXPECT_EQ(any.Get(), nullptr);
    tNozzle* const held = MakeNozzle("held", rig);
    any = held;
    EXPECT_EQ(any.Get(), held);
    EXPECT_EQ(static_cast<cBase*>(any), held);
    any = nullptr;
    // Held as a plain cBase, the nozzle is still destroyed as a tNozzle, or its name would be
    // missing here.
    EXPECT_EQ(tNozzle::s_deleted, std::vector<std::string> {"held"});
    delete rig;
}

TEST_F(cBasePtrTest, DestructorDeletesAndDetachDoesNot)
{
    tRig* const rig = tRig::New(&m_pool, nullptr);
    tNozzle* const kept = MakeNozzle("kept", rig);
    rig->nozzle = kept;
    // Detach lets go without deleting, so kept has to be deleted by hand at the end, after the
    // check that the rig deleted only what it held.
    rig->nozzle.Detach();
    EXPECT_EQ(rig->nozzle.Get(), nullptr);
    EXPECT_EQ(rig->nozzle.GetOwner(), rig);
    rig->nozzle = MakeNozzle("owned", rig);
    delete rig;
    EXPECT_EQ(tNozzle::s_deleted, std::vector<std::string> {"owned"});
    delete kept;
}

TEST_F(cBasePtrTest, CopyAssignmentHoldsACopyForItsOwnOwner)
{
    tRig* const source = tRig::New(&m_pool, nullptr);
    tRig* const target = tRig::New(&m_pool, nullptr);
    source->nozzle = MakeNozzle("spray", source);
    source->nozzle->flow = 2.5f;
    target->nozzle = MakeNozzle("old", target);

    // Makes a second object instead of sharing the first, or both rigs would delete the same
    // nozzle. The copy belongs to target although the nozzle it is taken from belongs to source.
    target->nozzle = source->nozzle;
    EXPECT_EQ(tNozzle::s_deleted, std::vector<std::string> {"old"});
    ASSERT_NE(target->nozzle.Get(), nullptr);
    EXPECT_NE(target->nozzle.Get(), source->nozzle.Get());
    EXPECT_STREQ(target->nozzle->GetName(), "spray");
    EXPECT_EQ(target->nozzle->flow, 2.5f);
    EXPECT_EQ(target->nozzle->GetOwner(), target);

    target->nozzle = target->nozzle; // self: nothing
    EXPECT_EQ(tNozzle::s_deleted.size(), 1u);

    tRig* const empty = tRig::New(&m_pool, nullptr);
    target->nozzle = empty->nozzle;
    EXPECT_EQ(target->nozzle.Get(), nullptr);
    // Copying from an empty pointer empties this one but does not bring over the other's owner.
    EXPECT_EQ(target->nozzle.GetOwner(), target);
    delete empty;
    delete target;
    delete source;
}

TEST_F(cBasePtrTest, BlockFormIsTheEmbeddedObject)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("rig.dat");
    tRig* const rig = tRig::New(&m_pool, nullptr);
    rig->nozzle = MakeNozzle("jet", rig);
    rig->nozzle->flow = 4.0f;
    tRig* const empty = tRig::New(&m_pool, nullptr);
    const Bytes bytes = WriteDataFile(path, [&](cFile& file) {
        cWriteBlock block(file, 1);
        empty->nozzle.Write(block);
        rig->nozzle.Write(block);
        empty->nozzle.Write(block);
    });
    // An empty pointer is stored as the single word 0xFFFFFFFF; what follows is already the next
    // record, which opens with the type id of tNozzle, 736.
    EXPECT_EQ(Bytes(bytes.begin() + 20, bytes.begin() + 28), Words({0xFFFFFFFF, 736}));

    tRig* const read = tRig::New(&m_pool, nullptr);
    read->nozzle = MakeNozzle("stale", read);
    tJet* const jet = tJet::New(&m_pool, read);
    ReadFirstBlock(path, [&](cReadBlock& block) {
        EXPECT_TRUE(read->nozzle.Read(block));
        EXPECT_EQ(read->nozzle.Get(), nullptr) << "null stored: the held one is deleted";
        EXPECT_EQ(read->nozzle.GetOwner(), read);

        read->nozzle = jet; // another type than the stored one: replaced
        EXPECT_TRUE(read->nozzle.Read(block));
        ASSERT_NE(read->nozzle.Get(), nullptr);
        EXPECT_TRUE(read->nozzle->IsExactlyA(tNozzle::Type()));
        EXPECT_STREQ(read->nozzle->GetName(), "jet");
        EXPECT_EQ(read->nozzle->flow, 4.0f);
        EXPECT_EQ(read->nozzle->GetOwner(), read);
        // The nozzle made by the read lies in the same pool as the rig that holds it.
        EXPECT_EQ(cMemPool::GetPoolFromPtr(read->nozzle.Get()), &m_pool);

        EXPECT_TRUE(read->nozzle.Read(block));
        EXPECT_EQ(read->nozzle.Get(), nullptr);
    });
    // The first went when null was read over it, the second is the tJet, never named, that a
    // tNozzle replaced, and the third went at the last null. The nozzle that rig holds is still
    // alive, so jet appears once.
    EXPECT_EQ(tNozzle::s_deleted, (std::vector<std::string> {"stale", "", "jet"}));
    delete read;
    delete empty;
    delete rig;
}

// A file may name any class where a typed pointer reads: only the pointer's class or one
// derived from it is taken; another is stepped over and the read fails.
TEST_F(cBasePtrTest, ReadTakesOnlyItsOwnClass)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("rig.dat");
    tRig* const stranger = tRig::New(&m_pool, nullptr);
    tJet* const jet = tJet::New(&m_pool, nullptr);
    jet->flow = 2.0f;
    WriteDataFile(path, [&](cFile& file) {
        cWriteBlock block(file, 1);
        // WriteBase stores the objects in the form that the pointer reads, so the file can hold a
        // type that the pointer itself could not.
        block.WriteBase(stranger);
        block.WriteBase(jet);
    });
    tRig* const read = tRig::New(&m_pool, nullptr);
    read->nozzle = MakeNozzle("held", read);
    ReadFirstBlock(path, [&](cReadBlock& block) {
        LogCapture log;
        // A tRig is no tNozzle: the read fails, and the pointer ends up empty instead of keeping
        // the nozzle it held.
        EXPECT_FALSE(read->nozzle.Read(block));
        EXPECT_EQ(read->nozzle.Get(), nullptr);
        EXPECT_TRUE(read->nozzle.Read(block)) << "the stranger's data was stepped over";
        ASSERT_NE(read->nozzle.Get(), nullptr);
        // A tJet is taken because it derives from tNozzle, and it is made as a tJet, not cut down
        // to the pointer's class.
        EXPECT_TRUE(read->nozzle->IsExactlyA(tJet::Type()));
        EXPECT_EQ(read->nozzle->flow, 2.0f);
    });
    delete read;
    delete jet;
    delete stranger;
}
