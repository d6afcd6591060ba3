// The entity's script data as values: its variables (per entity, written only where it is
// controlled), its template's constants, its time-since timers, the colour of its model
// byte by byte, and the sound offset that reads 0 whatever it holds, in each block version
// it reads; their texts.

#include "EntityValueTestSupport.h"
#include "../entity/EntityTestSupport.h"
#include "ScriptDataTestSupport.h"
#include "action/ScriptClassOfVersion.h"
#include "support/DataFileTestSupport.h"

#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/value/gcValEntityColor.h"
#include "gcKernel/value/gcValEntityConstant.h"
#include "gcKernel/value/gcValEntitySoundFrequency.h"
#include "gcKernel/value/gcValEntityTimeSince.h"
#include "gcKernel/value/gcValEntityVariable.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/view/eColor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Red, green, blue, alpha.
std::array<uint8_t, 4> ColourBytes(const eColor& colour)
{
    // The colour test indexes this array with the component's enum value, so the order here has to
    // stay that of gcValEntityColor::EVar.
    return {colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha()};
}

// Crates of one template that declares, for the enumeration "Stats" ("Health", "Armour"), a
// variables set (10 and 20), a constants set (7.5 and -2) and a time-since set; "Luck",
// added to "Stats" after the template was built, has no place in them. "Stock" ("Ammo") is
// an enumeration the template has no set for. The first crate is the frame's initiator.
class gcValEntityScriptDataTest : public ScriptDataTest {
protected:
    gcValEntityScriptDataTest()
    {
        // The address taken from emplace_back is good until the next one, which may move the
        // vector's elements; later code reads the references by index, 0 for "Health" and 1 for
        // "Armour".
        for (const char* name : {"Health", "Armour"}) {
            AddEntry(m_stats, name, &m_statEntries.emplace_back());
        }
        AddEntry(m_stock, "Ammo", &m_ammo);
        gcEntityTemplate* const crate = m_scope.MakeTemplate("Crate");
        // A value's position in the list is its entry's place in the enumeration, so "Health"
        // starts at 10 and "Armour" at 20.
        crate->GetVariables().Add(MakeSet(crate, {10.0f, 20.0f}));
        crate->GetConstants().Add(MakeSet(crate, {7.5f, -2.0f}));
        // A time-since set is declared by its enumeration alone; unlike the two float sets it
        // carries no starting values.
        crate->GetTimeSinceSets().SetSize(1, cHandleT<gcEnumeration>(m_stats));
        m_crate = m_scope.MakeEntity(crate, "Crate01");
        m_other = m_scope.MakeEntity(crate, "Crate02");
        // "Luck" becomes the third entry, index 2, while the sets above were sized for two. Adding
        // it any earlier would not change those sizes, but adding an entry before "Armour" would
        // shift which value belongs to which name.
        AddEntry(m_stats, "Luck", &m_luck);
        // The values under test look at the initiator unless told otherwise, so a test turns them
        // to another entity by changing m_params and leaves the value itself alone.
        m_params.initiator = m_crate;
    }

    void AddEntry(gcEnumeration* enumeration, const char* name, gcEnumEntryRef* out)
    {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, enumeration);
        entry->SetName(name);
        enumeration->AddNew(entry, out);
    }
    gcFloatSet* MakeSet(gcEntityTemplate* owner, std::initializer_list<float> values)
    {
        // The set's memory comes from the scope's pool and its parent is the template it will be
        // added to; the caller still has to add it to one of the template's arrays.
        gcFloatSet* const set = gcFloatSet::New(m_scope.Pool(), owner);
        set->SetEnumeration(cHandleT<gcEnumeration>(m_stats));
        // The size is set before the loop so that each index written below has a slot.
        set->SetSize(static_cast<int>(values.size()));
        int index = 0;
        for (const float value : values) {
            set->SetValue(index++, value);
        }
        return set;
    }
    template <class Value>
    float Evaluate(const Value& value)
    {
        // The frame is not named again, but it must live while the value is evaluated, since it
        // carries the initiator. It is built anew on each call, so a change to m_params counts
        // from the next call on.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return value.Evaluate();
    }
    template <class Value>
    void Assign(Value& value, float assigned)
    {
        // Writing needs the frame as much as reading does: the entity to write to is found through
        // its initiator.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        value.Set(assigned);
    }

    tEntityScope m_scope;
    // These initialisers run before the constructor's body, which already adds entries to both
    // enumerations.
    gcEnumeration* m_stats = MakeLive<gcEnumeration>("Stats");
    gcEnumeration* m_stock = MakeLive<gcEnumeration>("Stock");
    std::vector<gcEnumEntryRef> m_statEntries; // "Health", "Armour"
    gcEnumEntryRef m_luck;
    gcEnumEntryRef m_ammo;
    gcEntity* m_crate = nullptr;
    gcEntity* m_other = nullptr;
};

TEST_F(gcValEntityScriptDataTest, AVariableIsTheEntitysOwnAndOnlyWhereTheTemplateHasAPlaceForIt)
{
    // Two separate values name the same variable, so what one writes and the other reads must have
    // been kept by the entity and not by the value object.
    gcValEntityVariable writer(nullptr);
    gcValEntityVariable reader(nullptr);
    writer.GetVariable().SetHelper(gcDesiredEnumerationEntryHelper(m_statEntries[1]));
    reader.GetVariable().SetHelper(gcDesiredEnumerationEntryHelper(m_statEntries[1]));
    EXPECT_EQ(Evaluate(reader), 20.0f) << "the template's starting value";
    Assign(writer, 4.5f);
    EXPECT_EQ(Evaluate(reader), 4.5f);
    m_params.initiator = m_other;
    EXPECT_EQ(Evaluate(reader), 20.0f) << "another crate keeps its own";
    m_params.initiator = m_crate;

    // "Luck" lies past the end of the "Stats" set and "Ammo" belongs to an enumeration without a
    // set. In both cases the 9 is dropped and the read gives 0.
    for (const gcEnumEntryRef& missing : {m_luck, m_ammo}) {
        writer.GetVariable().SetHelper(gcDesiredEnumerationEntryHelper(missing));
        Assign(writer, 9.0f);
        EXPECT_EQ(Evaluate(writer), 0.0f);
    }
    EXPECT_EQ(m_crate->GetVariables()[0].GetSize(), 2) << "nothing written past the set";

    // The crate gets client id 3 while the net state below is given 1, which makes it an entity
    // controlled elsewhere. The scope lasts to the end of the test, so checks that need local
    // control have to come before it.
    m_crate->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    // The -1 is dropped and the 4.5 written before the change of control is still there to read.
    Assign(reader, -1.0f);
    EXPECT_EQ(Evaluate(reader), 4.5f) << "controlled elsewhere: read, not written";
    EXPECT_EQ(ValueText(reader), "<Initiator>.Variable[Stats.Armour]");
    reader.GetVariable().Empty();
    EXPECT_EQ(ValueText(reader), "<Initiator>.Variable[<none>]");
}

TEST_F(gcValEntityScriptDataTest, AConstantIsTheTemplatesAndZeroWhereItHasNone)
{
    struct tCase {
        const char* what;
        gcEnumEntryRef entry;
        float expected;
    };
    // The first two numbers are those the fixture gave the constants set; the other two entries
    // have no place in it and read 0.
    const tCase cases[] = {
        {"Health", m_statEntries[0], 7.5f},
        {"Armour", m_statEntries[1], -2.0f},
        {"an entry past the set", m_luck, 0.0f},
        {"an enumeration without a set", m_ammo, 0.0f},
    };
    gcValEntityConstant value(nullptr);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        value.GetConstant().SetHelper(gcDesiredEnumerationEntryHelper(c.entry));
        EXPECT_EQ(Evaluate(value), c.expected);
    }
    m_params.initiator = m_scope.MakeEntity(nullptr, "Bare01");
    EXPECT_EQ(Evaluate(value), 0.0f) << "no template";
    // The text is put together from the names the value holds, so it still shows the last entry of
    // the table although this entity has no template.
    EXPECT_EQ(ValueText(value), "<Initiator>.Constant[Stock.Ammo]");
}

TEST_F(gcValEntityScriptDataTest, ATimerSetReadsBackInTheSameFrameAndOnlyWhereControlled)
{
    gcValEntityTimeSince value(nullptr);
    value.GetTimeSince().SetHelper(gcDesiredEnumerationEntryHelper(m_statEntries[0]));
    Assign(value, 2.5f);
    // No time passes between the write and the read, so the timer gives back what was assigned.
    EXPECT_FLOAT_EQ(Evaluate(value), 2.5f);
    EXPECT_EQ(m_other->GetTimeSince(m_statEntries[0]), cTimeValue()) << "per entity";
    value.GetTimeSince().SetHelper(gcDesiredEnumerationEntryHelper(m_luck));
    Assign(value, 1.0f);
    EXPECT_EQ(Evaluate(value), 0.0f) << "an entry past the set";

    // Back to "Health", whose timer still stands at 2.5, so that the refused 8 below can be told
    // from an accepted one.
    value.GetTimeSince().SetHelper(gcDesiredEnumerationEntryHelper(m_statEntries[0]));
    m_crate->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    Assign(value, 8.0f);
    EXPECT_FLOAT_EQ(Evaluate(value), 2.5f);
    EXPECT_EQ(ValueText(value), "<Initiator>.TimeSince[Stats.Health]");
}

TEST_F(gcValEntityScriptDataTest, AColourComponentStoresTheLowByteOfItsShareAndAlphaSetsTheOpacity)
{
    struct tCase {
        gcValEntityColor::EVar component;
        float assigned;
        uint8_t stored;
    };
    // The share is multiplied by 255 and cut to a whole number, of which one byte is kept: 0.5
    // gives 127.5 and so 127, while 1.5 gives 382.5, then 382, and 382 - 256 = 126. Nothing is
    // clamped to 255.
    const tCase cases[] = {
        {gcValEntityColor::kRed, 1.0f, 255},
        {gcValEntityColor::kRed, 1.5f, 126}, // the low 8 bits of 382
        {gcValEntityColor::kGreen, 0.2f, 51},
        {gcValEntityColor::kBlue, 0.0f, 0},
        {gcValEntityColor::kAlpha, 0.5f, 127},
    };
    gcValEntityColor value(nullptr);
    eDynamicModel& model = m_crate->GetModel();
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "component " << int(c.component) << " = " << c.assigned);
        value.SetVariable(c.component);
        Assign(value, c.assigned);
        EXPECT_EQ(ColourBytes(model.GetObjColor())[c.component], c.stored);
        // What is read is the stored byte over 255, not the number assigned: after 1.5 it is 126 /
        // 255, about 0.494.
        EXPECT_FLOAT_EQ(Evaluate(value), float(c.stored) / 255.0f);
    }
    // Alpha was the last case, so the opacity follows its byte, 127.
    EXPECT_FLOAT_EQ(model.GetOpacity(), 127.0f / 255.0f);
    EXPECT_EQ(ValueText(value), "<Initiator>.[Alpha]");

    // Four different bytes, none of them the 76 that 0.3 would give, so a write to whichever
    // component would show.
    const eColor set(0x81, 0x40, 0x20, 0x10);
    model.SetObjColor(set);
    // Taken after SetObjColor, so the later comparison sees just what the assignment does.
    const float opacity = model.GetOpacity();
    value.SetVariable(static_cast<gcValEntityColor::EVar>(7));
    Assign(value, 0.3f);
    EXPECT_EQ(Evaluate(value), 0.0f);
    EXPECT_EQ(ColourBytes(model.GetObjColor()), ColourBytes(set)) << "a component past the table takes nothing";
    EXPECT_EQ(model.GetOpacity(), opacity);
    EXPECT_EQ(ValueText(value), "<Initiator>.[???]");
}

TEST_F(gcValEntityScriptDataTest, TheSoundOffsetReadsZeroAndItsOlderBlocksKeepTheLaterFieldsDefaults)
{
    using SoundFrequency = gcValEntitySoundFrequency;
    struct tCase {
        unsigned int version;
        bool read;
        bool setVolume;
        bool semitones;
        bool fade;
    };
    // The fields are written as the opposite of their defaults, so a column that shows the default
    // proves the field was not read. Version 1 has no "Set Volume" and keeps false; versions 1 and
    // 2 keep true for the last two; version 3 reads them all; version 4 is refused.
    const tCase cases[] = {
        {1, true, false, true, true},
        {2, true, true, true, true},
        {3, true, true, false, false},
        {4, false, false, false, false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.version);
        const std::unique_ptr<tScriptClassOfVersion<SoundFrequency>> written(
            new (&m_pool, __FILE__, __LINE__) tScriptClassOfVersion<SoundFrequency>(nullptr, c.version));
        written->GetChannel() = gcValNumber::Make(&m_pool, 2.0f);
        written->SetSetVolume(true);
        written->SetUseSemitones(false);
        written->SetFade(false);
        // A new object for each version, so no field can carry over from the case before.
        const std::unique_ptr<SoundFrequency> read(SoundFrequency::New(&m_pool, nullptr));
        // The capture has to start before the read to catch the message about a refused block.
        const LogCapture log;
        ASSERT_EQ(RoundTrip(*written, *read), c.read);
        if (!c.read) {
            EXPECT_FALSE(log.Messages().empty()) << "a refused block is logged";
            continue;
        }
        ASSERT_NE(read->GetChannel().Get(), nullptr);
        EXPECT_EQ(read->IsSetVolume(), c.setVolume);
        EXPECT_EQ(read->UsesSemitones(), c.semitones);
        EXPECT_EQ(read->Fades(), c.fade);
    }

    const cPropertyGroup& records = *SoundFrequency::Properties();
    EXPECT_EQ(RecordNames(records),
        (std::vector<std::string> {"Entity", "Channel", "Set Volume", "Use Semitones", "Fade"}));
    const cPropertyDesc* const semitones = records.FindProperty("Use Semitones");
    ASSERT_NE(semitones, nullptr);
    SoundFrequency value(nullptr);
    EXPECT_TRUE(semitones->IsApplicable(value));
    value.SetSetVolume(true);
    EXPECT_FALSE(semitones->IsApplicable(value)) << "a volume has no semitones";
    // With the volume switched off and semitones still at their default the text says pitch;
    // without semitones it says frequency, and a volume takes precedence over both.
    value.SetSetVolume(false);
    EXPECT_EQ(ValueText(value), "<Initiator>.SoundPitchOffset[0]");
    value.GetChannel() = gcValNumber::Make(&m_pool, 2.0f);
    value.SetUseSemitones(false);
    EXPECT_EQ(ValueText(value), "<Initiator>.SoundFrequencyOffset[2.000]");
    value.SetSetVolume(true);
    EXPECT_EQ(ValueText(value), "<Initiator>.SoundVolumeOffset[2.000]");
    // Neither the 5 assigned nor the 2 held by the channel comes back.
    Assign(value, 5.0f);
    EXPECT_EQ(Evaluate(value), 0.0f);
}

} // namespace
