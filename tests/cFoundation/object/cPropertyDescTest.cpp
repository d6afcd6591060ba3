/*
 * Exercises property records, through which an editor reads and writes the members of an object by
 * name. One nozzle class declares a table that holds plain fields, accessor functions, a flag set,
 * a fixed array, a list, an owned object and an embedded one. Each test fetches records from that
 * table, builds its own nozzle and acts on it through the records, then compares the outcome with
 * the nozzle's members. The table is a function-local static shared by the tests, while the values
 * that change live in the nozzle.
 */
#include "cFoundation/object/cPropertyDesc.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/text/cStr.h"
#include "cFoundation/text/cString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Test class, id 743: tAccessNozzle : cNamed, with a record of every access mode.

namespace {

// The values jump from 1 to 4, so a record that passed on the table position of Foam (2) instead
// of its value (4) would fail the enum test.
enum tSpray : int { tSpray_Jet = 0, tSpray_Fog = 1, tSpray_Foam = 4 };
// Each value is one bit of m_seals. Both seals together give 0x5, while 2 and 3 are values of no
// entry.
enum tSeal : unsigned int { tSeal_Ring = 0x1, tSeal_Cap = 0x4 };

// The argument's value is ignored and its type picks the overload, hence calls such as
// cGetEnum(tSpray {}). The table is built on the first call and keeps one address, so tests can
// compare pointers.
const cEnum* cGetEnum(tSpray)
{
    static const cEnumTable s_table("Spray", {{"Jet", tSpray_Jet}, {"Fog", tSpray_Fog}, {"Foam", tSpray_Foam}});
    return &s_table;
}

const cEnum* cGetEnum(tSeal)
{
    static const cEnumTable s_table("Seals", {{"Ring", tSeal_Ring}, {"Cap", tSeal_Cap}});
    return &s_table;
}

class tAccessNozzle : public cReflected<tAccessNozzle, cNamed> {
public:
    // The id has to be free and within 1 to 749: a second registration of an id gets back the type
    // that took it first.
    static constexpr cTypeInfo kTypeInfo {.name = "tAccessNozzle", .friendlyName = "Nozzle", .id = 743};
    explicit tAccessNozzle(cBase* owner) : cReflected(owner) {}

    // Being a member, this function can name the private accessors below as template arguments.
    // Passing cNamed's group as parent lets a lookup that fails here go on to the inherited
    // records.
    static const cPropertyGroup* Properties()
    {
        // Uses has nullptr in place of a setter, which makes it read-only. Seals carries a bool
        // per element, and the values of its table serve as the indexes. The 3 of Outlets comes
        // from the array type, whereas the 4 of Levels is given by hand. Foam takes its condition
        // from a const member function, Locked from a static one.
        static const cPropertyTable s_general("General", cNamed::Properties(), {
            cPropertyDesc::Field<&tAccessNozzle::m_fRadius>(cPropertyKind_Float, "Radius", "Reach of the spray.")
                .Range(0.0, 1000.0, 2)
                .OnChanged<&tAccessNozzle::OnRadiusChanged>(),
            cPropertyDesc::Field<&tAccessNozzle::m_spray>(cPropertyKind_Enum, "Spray", nullptr),
            cPropertyDesc::Accessors<&tAccessNozzle::SetLabel, &tAccessNozzle::GetLabel>(
                cPropertyKind_Text, "Label", nullptr),
            cPropertyDesc::Accessors<nullptr, &tAccessNozzle::GetUses>(cPropertyKind_UInt, "Uses", nullptr),
            cPropertyDesc::Accessors<&tAccessNozzle::SetSeal, &tAccessNozzle::GetSeal>(
                cPropertyKind_Bool, "Seals", nullptr)
                .Enum(cGetEnum(tSeal {})),
            cPropertyDesc::Array<&tAccessNozzle::m_bOutlets>(cPropertyKind_Bool, "Outlets", nullptr)
                .ElementLabels<&tAccessNozzle::GetOutletName>(),
            cPropertyDesc::List<&tAccessNozzle::m_levels>(cPropertyKind_Int, "Levels", nullptr, 4)
                .Range(0, 16)
                .ListFlags(0x2),
            cPropertyDesc::Field<&tAccessNozzle::m_fFoam>(cPropertyKind_Float, "Foam", nullptr)
                .ApplicableIf<&tAccessNozzle::SpraysFoam>(),
            cPropertyDesc::Field<&tAccessNozzle::m_bLocked>(cPropertyKind_Bool, "Locked", nullptr)
                .ApplicableIf<&tAccessNozzle::NeverApplies>(),
            cPropertyDesc::SubObject<&tAccessNozzle::m_pSpare>("Spare", "A nozzle kept in reserve"),
            cPropertyDesc::Embedded<&tAccessNozzle::m_tip>(cPropertyKind_SubObject, "Tip", "The named tip"),
        });
        return &s_general;
    }

    float m_fRadius = 2.5f; // metres, 0 to 1000
    tSpray m_spray = tSpray_Jet;
    bool m_bOutlets[3] = {};
    cArray<int> m_levels;
    float m_fFoam = 0.0f;
    bool m_bLocked = false;
    // Union of tSeal bits, changed one bit at a time by SetSeal.
    unsigned int m_seals = 0;
    // Null until a test assigns a nozzle, so the Spare record has to cope with an absent object.
    cBasePtrT<tAccessNozzle> m_pSpare {this};
    cNamed m_tip {this};
    cStr m_label;
    int radiusChanges = 0;

private:
    const char* GetLabel() const { return m_label.Get(); }
    // The text is passed as an argument to "%s" and not as the format, so a percent sign in a
    // label is stored as it stands.
    void SetLabel(const char* text) { m_label.Set("%s", text); }
    unsigned int GetUses() const { return 7; }
    bool GetSeal(tSeal seal) const { return (m_seals & seal) != 0; }
    // Clearing works on the unsigned complement, so other bits stay: with 0x5 stored, switching
    // Cap off computes 0x5 & ~0x4 and leaves 0x1.
    void SetSeal(tSeal seal, bool on) { m_seals = on ? m_seals | seal : m_seals & ~unsigned(seal); }
    // Writes at most 16 characters including the terminator, so out must have room for 16. Index 1
    // gives 'A' + 1, hence "Outlet B".
    void GetOutletName(int index, char* out) const { std::snprintf(out, 16, "Outlet %c", 'A' + index); }
    void OnRadiusChanged() { ++radiusChanges; }
    bool SpraysFoam() const { return m_spray == tSpray_Foam; }
    // The static form of a condition receives the object as a cBase argument instead of being
    // called on it.
    static bool NeverApplies(const cBase&) { return false; }
};

// Looks along the whole chain, so name may also be a record of cNamed. The reference stays valid
// after the call because the table behind it is static.
const cPropertyDesc& Record(const char* name)
{
    const cPropertyDesc* const desc = tAccessNozzle::Properties()->FindProperty(name);
    EXPECT_NE(desc, nullptr) << name;
    return *desc;
}

} // namespace

// An explicit instantiation must stand in a namespace that encloses the template, so it comes
// after the unnamed namespace closes. It has the compiler generate the template's members even if
// no test calls them.
template class cReflected<tAccessNozzle, cNamed>;

TEST(cPropertyDescTest, FieldRecordReadsAndWritesTheMemberOfTheObject)
{
    tAccessNozzle nozzle(nullptr);
    const cPropertyDesc& radius = Record("Radius");
    EXPECT_TRUE(radius.GetValueType() == typeid(float));
    EXPECT_FALSE(radius.IsReadOnly());
    // A record without elements counts as a single value.
    EXPECT_EQ(radius.GetCount(nozzle), 1);
    float value = 0.0f;
    ASSERT_TRUE(radius.GetValue(nozzle, value));
    // 2.5 and 40.25 are exact in binary floating point, so plain equality needs no tolerance.
    EXPECT_EQ(value, 2.5f);
    ASSERT_TRUE(radius.SetValue(nozzle, 40.25f));
    EXPECT_EQ(nozzle.m_fRadius, 40.25f);

    const cPropertyParams* const params = radius.GetParams();
    // A record may have no parameters at all, in which case the pointer is null, so it is asserted
    // before its fields are read.
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->minimum, 0.0);
    EXPECT_EQ(params->maximum, 1000.0);
    EXPECT_EQ(params->precision, 2);
}

// The type of the value must match the record's exactly. Neither double nor int is converted to
// float, although C++ itself would do so.
TEST(cPropertyDescTest, ValueOfAnotherTypeIsRefusedAndLeavesTheObject)
{
    LogCapture log;
    tAccessNozzle nozzle(nullptr);
    const cPropertyDesc& radius = Record("Radius");
    EXPECT_FALSE(radius.SetValue(nozzle, 3.0)); // a double, not the float the record holds
    EXPECT_FALSE(radius.SetValue(nozzle, 3));
    EXPECT_EQ(nozzle.m_fRadius, 2.5f);
    int wrong = -1;
    EXPECT_FALSE(radius.GetValue(nozzle, wrong));
    // A refused read leaves the caller's variable as it was.
    EXPECT_EQ(wrong, -1);
    // One message for each refused call: two writes and one read.
    ASSERT_EQ(log.Messages().size(), 3u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(log.Messages()[0].rfind("cPropertyDesc: [Radius] holds", 0), 0u) << log.Messages()[0];
}

TEST(cPropertyDescTest, EnumeratedFieldTravelsAsItsTableValueAndNamesItsTable)
{
    tAccessNozzle nozzle(nullptr);
    const cPropertyDesc& spray = Record("Spray");
    EXPECT_EQ(spray.GetEnum(), cGetEnum(tSpray {}));
    EXPECT_TRUE(spray.GetValueType() == typeid(int32_t));
    // The record's value type is int32_t, so the enumerator is cast first and travels as 4.
    ASSERT_TRUE(spray.SetValue(nozzle, int32_t(tSpray_Foam)));
    EXPECT_EQ(nozzle.m_spray, tSpray_Foam);
    int32_t value = -1;
    ASSERT_TRUE(spray.GetValue(nozzle, value));
    EXPECT_STREQ(spray.GetEnum()->GetEntryName(value), "Foam");
}

TEST(cPropertyDescTest, AccessorRecordsGoThroughTheClassFunctions)
{
    LogCapture log;
    tAccessNozzle nozzle(nullptr);
    const cPropertyDesc& label = Record("Label");
    ASSERT_TRUE(label.SetValue(nozzle, "Left hose"));
    EXPECT_STREQ(nozzle.m_label.Get(), "Left hose");
    const char* text = nullptr;
    ASSERT_TRUE(label.GetValue(nozzle, text));
    EXPECT_STREQ(text, "Left hose");

    const cPropertyDesc& uses = Record("Uses");
    EXPECT_TRUE(uses.IsReadOnly());
    unsigned int count = 0;
    ASSERT_TRUE(uses.GetValue(nozzle, count));
    EXPECT_EQ(count, 7u);
    // 8u has the right type, so the refusal comes from the missing setter and not from a type
    // mismatch, as the message confirms.
    EXPECT_FALSE(uses.SetValue(nozzle, 8u));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], "cPropertyDesc: [Uses] is read-only.");
}

TEST(cPropertyDescTest, FlagSetIsAddressedByTheValuesOfItsTable)
{
    tAccessNozzle nozzle(nullptr);
    const cPropertyDesc& seals = Record("Seals");
    EXPECT_TRUE(seals.IsIndexed());
    EXPECT_FALSE(seals.IsList());
    ASSERT_NE(seals.GetEnum(), nullptr);
    // Entries keep the order of the table, so the one after the first is Cap, with value 4.
    const cEnum::cEntry* const cap = seals.GetEnum()->GetFirst()->GetNext();
    // The index is the entry's value 4, not its position 1, and the bool says whether that bit is
    // set.
    ASSERT_TRUE(seals.SetValue(nozzle, true, cap->GetValue()));
    EXPECT_EQ(nozzle.m_seals, unsigned(tSeal_Cap));
    // Both variables start as the opposite of the expected result, so a read that reported success
    // without writing would be noticed.
    bool ring = true;
    bool capped = false;
    ASSERT_TRUE(seals.GetValue(nozzle, ring, tSeal_Ring));
    ASSERT_TRUE(seals.GetValue(nozzle, capped, tSeal_Cap));
    EXPECT_FALSE(ring);
    EXPECT_TRUE(capped);

    // Indexes that are no value of the table name no element.
    LogCapture log;
    // 3 includes the Ring bit and 2 lies between the two entries, yet neither equals an entry's
    // value. The index is matched against whole values, not tested for common bits.
    for (const int index : {2, -1, 3}) {
        EXPECT_FALSE(seals.SetValue(nozzle, true, index)) << index;
        EXPECT_FALSE(seals.GetValue(nozzle, ring, index)) << index;
    }
    EXPECT_EQ(nozzle.m_seals, unsigned(tSeal_Cap));
}

TEST(cPropertyDescTest, SubObjectRecordShowsTheOwnedObjectReadOnly)
{
    tAccessNozzle nozzle(nullptr);
    const cPropertyDesc& spare = Record("Spare");
    EXPECT_EQ(spare.GetKind(), cPropertyKind_SubObject);
    EXPECT_TRUE(spare.IsReadOnly());
    ASSERT_NE(spare.GetParams(), nullptr);
    EXPECT_EQ(spare.GetParams()->acceptedType, tAccessNozzle::Type());
    // Starts non-null to prove that the read writes the null: an empty pointer is a valid value,
    // and reading it succeeds.
    cBase* held = &nozzle;
    ASSERT_TRUE(spare.GetValue(nozzle, held));
    EXPECT_EQ(held, nullptr);
    tAccessNozzle* const reserve = tAccessNozzle::New(nullptr, &nozzle);
    nozzle.m_pSpare = reserve;
    ASSERT_TRUE(spare.GetValue(nozzle, held));
    EXPECT_EQ(held, reserve);
    LogCapture log;
    // The cast gives the value the type cBase*, as in the reads above. A bare nullptr would have a
    // type of its own.
    EXPECT_FALSE(spare.SetValue(nozzle, static_cast<cBase*>(nullptr)));
    EXPECT_EQ(nozzle.m_pSpare.Get(), reserve);
}

TEST(cPropertyDescTest, EmbeddedRecordShowsTheMemberObjectReadOnly)
{
    tAccessNozzle nozzle(nullptr);
    const cPropertyDesc& tip = Record("Tip");
    EXPECT_TRUE(tip.IsReadOnly());
    ASSERT_NE(tip.GetParams(), nullptr);
    EXPECT_EQ(tip.GetParams()->acceptedType, cNamed::Type());
    cBase* held = nullptr;
    ASSERT_TRUE(tip.GetValue(nozzle, held));
    // The record yields the address of the member itself, so changes made through held reach the
    // nozzle.
    EXPECT_EQ(held, &nozzle.m_tip);
    LogCapture log;
    EXPECT_FALSE(tip.SetValue(nozzle, static_cast<cBase*>(nullptr)));
}

TEST(cPropertyDescTest, FixedArrayHasItsSizeLabelsAndRefusesOtherIndices)
{
    LogCapture log;
    tAccessNozzle nozzle(nullptr);
    const cPropertyDesc& outlets = Record("Outlets");
    EXPECT_TRUE(outlets.IsIndexed());
    EXPECT_FALSE(outlets.IsList());
    // For a fixed array count is the real size. For a list it is the limit given with the record.
    EXPECT_EQ(outlets.GetListParams().count, 3u);
    EXPECT_EQ(outlets.GetCount(nozzle), 3);
    ASSERT_TRUE(outlets.SetValue(nozzle, true, 2));
    EXPECT_TRUE(nozzle.m_bOutlets[2]);
    EXPECT_FALSE(nozzle.m_bOutlets[0]);
    for (const int bad : {-1, 3}) {
        EXPECT_FALSE(outlets.SetValue(nozzle, true, bad));
        bool value = false;
        EXPECT_FALSE(outlets.GetValue(nozzle, value, bad));
    }
    // Two bad indexes, each tried with a write and a read. The refused insertion comes after this
    // check and so is not counted.
    EXPECT_EQ(log.Messages().size(), 4u);
    EXPECT_FALSE(outlets.InsertElement(nozzle, 0)); // a fixed array does not grow

    char label[cPropertyListParams::kLabelSize];
    ASSERT_TRUE(outlets.GetElementLabel(nozzle, 1, label));
    EXPECT_STREQ(label, "Outlet B");
    EXPECT_FALSE(Record("Radius").GetElementLabel(nozzle, 0, label));
}

TEST(cPropertyDescTest, ListRecordInsertsDefaultsRemovesAndCounts)
{
    LogCapture log;
    tAccessNozzle nozzle(nullptr);
    const cPropertyDesc& levels = Record("Levels");
    EXPECT_TRUE(levels.IsIndexed());
    EXPECT_TRUE(levels.IsList());
    EXPECT_EQ(levels.GetListParams().count, 4u); // the editor's limit
    EXPECT_EQ(levels.GetListParams().flags, 0x2u);
    EXPECT_EQ(levels.GetParams()->maximum, 16.0);
    EXPECT_EQ(levels.GetCount(nozzle), 0);

    // Insertion accepts an index equal to the count, which appends, so index 0 works on an empty
    // list.
    ASSERT_TRUE(levels.InsertElement(nozzle, 0));
    ASSERT_TRUE(levels.SetValue(nozzle, 5, 0));
    ASSERT_TRUE(levels.InsertElement(nozzle, 1));
    ASSERT_TRUE(levels.SetValue(nozzle, 9, 1));
    ASSERT_TRUE(levels.InsertElement(nozzle, 1)); // between the two, as the default 0
    ASSERT_EQ(levels.GetCount(nozzle), 3);
    EXPECT_EQ(nozzle.m_levels[0], 5);
    EXPECT_EQ(nozzle.m_levels[1], 0);
    EXPECT_EQ(nozzle.m_levels[2], 9);

    ASSERT_TRUE(levels.RemoveElement(nozzle, 0));
    int value = -1;
    // Removing the 5 moves the others down: {5, 0, 9} becomes {0, 9}, and index 1 now reads 9.
    ASSERT_TRUE(levels.GetValue(nozzle, value, 1));
    EXPECT_EQ(value, 9);
    EXPECT_EQ(levels.GetCount(nozzle), 2);

    // With two elements, insertion takes 0 to 2 while removal and reading take 0 to 1. Each call
    // here uses the first index past its own range.
    EXPECT_FALSE(levels.InsertElement(nozzle, 3));
    EXPECT_FALSE(levels.RemoveElement(nozzle, 2));
    EXPECT_FALSE(levels.GetValue(nozzle, value, 2));
    EXPECT_EQ(levels.GetCount(nozzle), 2);
    // The three refused calls logged one message each, and the successful ones above logged
    // nothing.
    EXPECT_EQ(log.Messages().size(), 3u);
}

TEST(cPropertyDescTest, ChangeCallbackAndApplicabilityAskTheObject)
{
    tAccessNozzle nozzle(nullptr);
    const cPropertyDesc& radius = Record("Radius");
    // The callback runs once per call without checking whether the value really changed, so two
    // calls count two.
    radius.NotifyChanged(nozzle);
    radius.NotifyChanged(nozzle);
    EXPECT_EQ(nozzle.radiusChanges, 2);
    Record("Spray").NotifyChanged(nozzle); // no callback: nothing happens
    EXPECT_EQ(nozzle.radiusChanges, 2);

    // A record without a condition applies to the object.
    EXPECT_TRUE(radius.IsApplicable(nozzle));
    const cPropertyDesc& foam = Record("Foam");
    EXPECT_FALSE(foam.IsApplicable(nozzle));
    // The condition is evaluated on each query, so changing the member directly is enough to make
    // Foam applicable.
    nozzle.m_spray = tSpray_Foam;
    EXPECT_TRUE(foam.IsApplicable(nozzle));
    EXPECT_FALSE(Record("Locked").IsApplicable(nozzle));
}
