#include "cFoundation/object/cFieldTable.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A part a valve owns: visited, never stored.
class tSeal : public cReflected<tSeal, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tSeal", .friendlyName = "Seal", .id = 671};
    explicit tSeal(cBase* owner) : cReflected(owner) {}
};

// Version 1 stores the pressure; version 2 puts the rate before it.
class tValve : public cReflected<tValve, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tValve", .friendlyName = "Valve", .id = 672};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1;
    static const cFields& Fields();

    explicit tValve(cBase* owner) : cReflected(owner) {}

    int32_t pressure = 0; // kPa
    float rate = 0.0f; // litres per second
    cBasePtrT<tSeal> seal {this};
};

const cFields& tValve::Fields()
{
    static const cFieldTable<3> s_fields("Valve", cBase::Properties(), {
        cField<&tValve::pressure>(cPropertyKind_Int, "Pressure", "").StoredAt(1),
        cField<&tValve::rate>(cPropertyKind_Float, "Rate", "").Since(2).StoredAt(0),
        cField<&tValve::seal>(cPropertyKind_SubObject, "Seal", "").NotStored(),
    });
    return s_fields;
}

// Version 3 stores the turns as a 16-bit word, version 2 as a 32-bit one; its properties
// stand in two groups.
class tGate : public cReflected<tGate, tValve> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tGate", .friendlyName = "Gate", .id = 673};
    static constexpr unsigned int kVersion = 3;
    static constexpr unsigned int kOldestVersion = 2;
    static constexpr int32_t kMaxTurns = 40;
    static const cFields& Fields();

    explicit tGate(cBase* owner) : cReflected(owner) {}

    // False for more turns than a gate has.
    bool OnRead(unsigned int version)
    {
        readVersion = version;
        return turns <= kMaxTurns;
    }

    int32_t turns = 0;
    int32_t lockCode = 0;
    cBasePtrT<tSeal> spare {this};
    unsigned int readVersion = 0; // of the last block read

private:
    static void WriteTurns(const int32_t& turns, cWriteBlock& block) { block.Write(static_cast<unsigned short>(turns)); }
    static bool ReadTurns(int32_t& turns, cReadBlock& block)
    {
        if (block.GetVersion() >= 3) {
            unsigned short stored = 0;
            block.Read(stored);
            turns = stored;
        } else {
            block.Read(turns);
        }
        return true;
    }
};

const cFields& tGate::Fields()
{
    static const cFieldTable<4, 2> s_fields("Gate", tValve::Properties(), {
        cField<&tGate::turns>(cPropertyKind_Int, "Turns", "").WriteBy<&WriteTurns>().ReadBy<&ReadTurns>(),
        cGroupStart("Lock"),
        cField<&tGate::lockCode>(cPropertyKind_Int, "Lock Code", ""),
        cField<&tGate::spare>().NotStored(),
    });
    return s_fields;
}

// A version of its own and no fields.
class tCap : public cReflected<tCap, tValve> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tCap", .friendlyName = "Cap", .id = 674};
    static constexpr unsigned int kVersion = 1;

    explicit tCap(cBase* owner) : cReflected(owner) {}
};

// Two arrays under one count, a form of its own; the gate's OnRead finishes the gate's block only.
class tLatch : public cReflected<tLatch, tGate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tLatch", .friendlyName = "Latch", .id = 675};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kPins = 3;
    static const cFields& Fields();

    explicit tLatch(cBase* owner) : cReflected(owner) {}

    bool pinSet[kPins] = {};
    int32_t pinDepth[kPins] = {}; // millimetres

private:
    void WritePins(cWriteBlock& block) const
    {
        block.Write(kPins);
        for (int pin = 0; pin < kPins; ++pin) {
            block.Write(pinSet[pin]);
            block.Write(pinDepth[pin]);
        }
    }
    bool ReadPins(cReadBlock& block)
    {
        int count = 0;
        block.Read(count);
        if (count != kPins) {
            return false;
        }
        for (int pin = 0; pin < kPins; ++pin) {
            block.Read(pinSet[pin]);
            block.Read(pinDepth[pin]);
        }
        return true;
    }
};

const cFields& tLatch::Fields()
{
    static const cFieldTable<1> s_fields("Latch", tGate::Properties(), {
        cStoredForm<&tLatch::WritePins, &tLatch::ReadPins>(),
    });
    return s_fields;
}

// The valve's block as version writes it.
void WriteValveBlock(cFile& file, unsigned int version, int32_t pressure, float rate)
{
    cWriteBlock valve(file, version);
    if (version >= 2) {
        valve.Write(rate);
    }
    valve.Write(static_cast<int>(pressure));
}

class cFieldsTest : public testing::Test {
protected:
    const TemporaryDataFolder m_folder;
    cDynamicMemPool m_pool {"cFieldsTest", 64 * 1024, 0};
};

// The derived block holds the base's block first, then its own fields in block order: the
// rate placed before the pressure, the turns in the form their writer gives.
TEST_F(cFieldsTest, WriteNestsTheBaseBlockThenStoresFieldsInBlockOrder)
{
    tGate gate(nullptr);
    gate.pressure = 7;
    gate.rate = 1.5f;
    gate.turns = 3;
    gate.lockCode = 9;
    const Bytes written = WriteDataFile(m_folder.Path("gate.dat"), [&](cFile& file) { gate.Write(file); });
    const Bytes expected = WriteDataFile(m_folder.Path("expected.dat"), [](cFile& file) {
        cWriteBlock block(file, 3);
        WriteValveBlock(file, 2, 7, 1.5f);
        block.Write(static_cast<unsigned short>(3));
        block.Write(9);
    });
    EXPECT_EQ(written, expected);

    tCap cap(nullptr);
    cap.pressure = 5;
    const Bytes capWritten = WriteDataFile(m_folder.Path("cap.dat"), [&](cFile& file) { cap.Write(file); });
    const Bytes capExpected = WriteDataFile(m_folder.Path("capExpected.dat"), [](cFile& file) {
        const cWriteBlock block(file, 1);
        WriteValveBlock(file, 2, 5, 0.0f);
    });
    EXPECT_EQ(capWritten, capExpected) << "a class without fields writes an empty block around its base's";
}

// Every accepted version reads its own form (a field stored only since a later version keeps
// its value, an old form reads through its reader, whatever follows the fields is stepped
// over); the others are refused whole, and OnRead sees the version and can refuse.
TEST_F(cFieldsTest, ReadTakesEachAcceptedFormAndRefusesTheRest)
{
    struct Case {
        const char* what;
        unsigned int gateVersion;
        unsigned int valveVersion;
        int32_t turns;
        bool accepted;
    };
    const Case cases[] = {
        {"the versions written", 3, 2, 3, true},
        {"the oldest forms", 2, 1, 3, true},
        {"a gate block newer than written", 4, 2, 3, false},
        {"a gate block older than the oldest", 1, 2, 3, false},
        {"a valve block newer than written", 3, 3, 3, false},
        {"more turns than OnRead takes", 3, 2, tGate::kMaxTurns + 1, false},
    };
    const std::string path = m_folder.Path("gate.dat");
    for (const Case& c : cases) {
        WriteOuterBlock(path, [&](cWriteBlock& outer) {
            cFile& file = outer.GetFile();
            cWriteBlock block(file, c.gateVersion);
            WriteValveBlock(file, c.valveVersion, 7, 1.5f);
            if (c.gateVersion >= 3) {
                block.Write(static_cast<unsigned short>(c.turns));
            } else {
                block.Write(static_cast<int>(c.turns));
            }
            block.Write(9);
            block.Write(0x5EA1u); // beyond the fields: stepped over
        });
        tGate read(nullptr);
        read.rate = -1.0f;
        const LogCapture log;
        EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) {
            EXPECT_EQ(read.Read(outer.GetFile(), nullptr), c.accepted) << c.what;
        }), kOuterSentinel) << c.what << ": the reader ends after the block";
        if (!c.accepted) {
            continue;
        }
        EXPECT_EQ(read.pressure, 7) << c.what;
        EXPECT_EQ(read.rate, c.valveVersion >= 2 ? 1.5f : -1.0f) << c.what;
        EXPECT_EQ(read.turns, c.turns) << c.what;
        EXPECT_EQ(read.lockCode, 9) << c.what;
        EXPECT_EQ(read.readVersion, c.gateVersion) << c.what;
        EXPECT_TRUE(log.Messages().empty()) << c.what;
    }
}

TEST_F(cFieldsTest, ClassWithoutFieldsReadsItsEmptyBlockBack)
{
    tCap cap(nullptr);
    cap.pressure = 5;
    cap.rate = 0.25f;
    const std::string path = m_folder.Path("cap.dat");
    tCap read(nullptr);
    EXPECT_TRUE(WriteThenReadInOuterBlock(
        path, [&](cFile& file) { cap.Write(file); }, [&](cFile& file) { return read.Read(file, nullptr); }));
    EXPECT_EQ(read.pressure, 5);
    EXPECT_EQ(read.rate, 0.25f);
}

// A stored form reads back through the class's own functions; the base's OnRead runs once,
// for the base's block.
TEST_F(cFieldsTest, StoredFormReadsBackAndTheBasesOnReadRunsForItsOwnBlock)
{
    tLatch latch(nullptr);
    latch.turns = 7;
    latch.pinSet[1] = true;
    latch.pinDepth[2] = 12;
    const std::string path = m_folder.Path("latch.dat");
    tLatch read(nullptr);
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        path, [&](cFile& file) { latch.Write(file); }, [&](cFile& file) { return read.Read(file, nullptr); }));
    EXPECT_EQ(read.turns, 7);
    EXPECT_TRUE(read.pinSet[1]);
    EXPECT_FALSE(read.pinSet[0]);
    EXPECT_EQ(read.pinDepth[2], 12);
    EXPECT_EQ(read.readVersion, tGate::kVersion);

}

// The gate's groups chain "Lock" to "Gate" to the valve's; a class without fields shows its
// base's group.
TEST_F(cFieldsTest, GroupsChainInTableOrderToTheBasesGroup)
{
    const cPropertyGroup* const lock = tGate::Properties();
    ASSERT_NE(lock, nullptr);
    const std::vector<std::pair<const char*, std::vector<std::string>>> chain = {
        {"Lock", {"Lock Code"}},
        {"Gate", {"Turns"}},
        {"Valve", {"Pressure", "Rate", "Seal"}},
    };
    const cPropertyGroup* group = lock;
    for (const auto& [name, records] : chain) {
        ASSERT_NE(group, nullptr) << name;
        EXPECT_STREQ(group->GetName(), name);
        std::vector<std::string> found;
        for (const cPropertyDesc* record = group->GetFirst(); record != nullptr; record = record->GetNext()) {
            found.emplace_back(record->GetName());
        }
        EXPECT_EQ(found, records) << name;
        group = group->GetParent();
    }
    EXPECT_EQ(group, nullptr);
    EXPECT_EQ(tGate(nullptr).GetProperties(), lock);
    EXPECT_EQ(tCap::Properties(), tValve::Properties());
}

// The object itself, then what the base's fields own, then what the class's own fields own.
TEST_F(cFieldsTest, VisitGoesThroughTheBasesFieldsFirst)
{
    tGate* const gate = tGate::New(&m_pool, nullptr);
    tSeal* const seal = tSeal::New(&m_pool, gate);
    tSeal* const spare = tSeal::New(&m_pool, gate);
    gate->seal = seal;
    gate->spare = spare;
    using Visited = std::vector<std::pair<cBase*, cBase*>>;
    Visited visited;
    gate->VisitReferences(1, nullptr, [](cBase* referrer, cBase* object, void* context) {
        static_cast<Visited*>(context)->emplace_back(referrer, object);
    }, &visited, 0);
    const Visited expected = {{nullptr, gate}, {gate, seal}, {gate, spare}};
    EXPECT_EQ(visited, expected);
    delete gate;
}

} // namespace
