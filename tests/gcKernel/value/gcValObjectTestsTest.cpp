// The object tests: validity, category and relation of what a reference of any kind
// designates, answered by the entity and template references and false for the others; no
// reference at all; and the texts.

#include "../entity/EntityTestSupport.h"

#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEntityTemplate.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/value/gcValObjectHasCategory.h"
#include "gcKernel/value/gcValObjectHasRelation.h"
#include "gcKernel/value/gcValObjectIsValid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using E = gcDesiredEnumerationEntryHelper;

// A guard whose template has the set "Doors" (Front, Back) holding an object at Front only,
// and the category Back of it.
class gcValObjectTestsTest : protected tGameScope, public ScriptDataTest {
protected:
    gcValObjectTestsTest()
    {
        // Entries take their index from the order in which they are added: the first becomes entry
        // 0 (Front), the second entry 1 (Back). The pair AddNew fills in is not needed here, since
        // the tests fetch it again with Get.
        gcEnumerationEntry* entries[2] = {};
        for (gcEnumerationEntry*& entry : entries) {
            entry = gcEnumerationEntry::New(&m_pool, m_doors);
            gcEnumEntryRef ref;
            m_doors->AddNew(entry, &ref);
        }
        // The two arrays run in parallel: default relationships [0] belongs to set [0], "Doors",
        // and has one slot for each of the set's two entries. Slot 0 gets an object and slot 1
        // keeps its null handle, which is what the confirmed relation test tells apart.
        m_template->GetRelationshipSets().SetSize(1, cHandleT<gcEnumeration>(m_doors));
        m_template->GetDefaultRelationships().SetSize(1, cArray<cHandle>());
        m_template->GetDefaultRelationships()[0].SetSize(2, cHandle());
        m_template->GetDefaultRelationships()[0][0] = cHandle(MakeLive<gcEnumeration>("Front Door"));
        // The category is the entry without an object, so category and confirmed relation give
        // opposite answers for both entries, and a mix-up of the two tests would show.
        m_template->GetCategories().SetSize(1, m_doors->Get(1));
        m_entity->SetTemplate(cHandleT<gcEntityTemplate>(m_template));
    }

    // Makes a new reference on each call, so the three values under test do not share one.
    gcDesiredEntity* EntityRef(gcEntity* entity)
    {
        gcDesiredEntity* const reference = gcDesiredEntity::New(&m_pool, nullptr);
        reference->SetHelper(gcDesiredEntityHelper(cHandle(entity)));
        return reference;
    }
    static E Entry(const gcEnumEntryRef& pair) { return E(pair); }

    // Initialised before the constructor body, which already fills and links these three objects.
    gcEnumeration* const m_doors = MakeLive<gcEnumeration>("Doors");
    gcEntityTemplate* const m_template = MakeLive<gcEntityTemplate>("Guard");
    gcEntity* const m_entity = MakeLive<gcEntity>("Guard01");
};

TEST_F(gcValObjectTestsTest, EachTestAsksTheReferenceAndNothingWithoutOne)
{
    gcValObjectIsValid valid(nullptr);
    gcValObjectHasCategory category(nullptr);
    gcValObjectHasRelation relation(nullptr);
    // Keeps an event on the stack until the end of the test, so the evaluations below run as they
    // would inside a script.
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    EXPECT_EQ(valid.Evaluate(), 0.0f);
    EXPECT_EQ(category.Evaluate(), 0.0f);
    EXPECT_EQ(relation.Evaluate(), 0.0f);
    EXPECT_EQ(RuleText(valid), "<none>.IsValid( )");
    EXPECT_EQ(RuleText(category), "<none>.HasSearchCategory( <none> )");
    EXPECT_EQ(RuleText(relation), "<none>.HasRelationSet( <none> )");
    // A pair with a set but an empty entry still names the set; the text shows the missing entry
    // as <any>.
    relation.GetRelationship().SetHelper(Entry(gcEnumEntryRef(m_doors, {})));
    EXPECT_EQ(RuleText(relation), "<none>.HasRelationSet( Doors.<any> )") << "any entry of the set";

    valid.SetObject(EntityRef(m_entity));
    category.SetObject(EntityRef(m_entity));
    relation.SetObject(EntityRef(m_entity));
    EXPECT_EQ(valid.Evaluate(), 1.0f);
    EXPECT_EQ(RuleText(valid), "Guard01.IsValid( [Entity] )");

    // Without confirm it is enough that the template has the entry's set, so both entries give 1.
    // With confirm the entry's own slot must hold an object: 1 for entry 0, 0 for entry 1.
    const struct {
        int entry;
        bool confirm;
        float category, relation;
    } cases[] = {
        {0, false, 0.0f, 1.0f}, // the set is there
        {0, true, 0.0f, 1.0f},  // and Front holds an object
        {1, false, 1.0f, 1.0f},
        {1, true, 1.0f, 0.0f},  // Back holds none
    };
    for (const auto& c : cases) {
        category.GetCategory().SetHelper(Entry(m_doors->Get(c.entry)));
        relation.GetRelationship().SetHelper(Entry(m_doors->Get(c.entry)));
        relation.SetConfirmRelationSet(c.confirm);
        EXPECT_EQ(category.Evaluate(), c.category) << c.entry;
        EXPECT_EQ(relation.Evaluate(), c.relation) << c.entry << " " << c.confirm;
    }
    // The last case left confirm on, and that changes the method name in the text. Searching with
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the line open.
    EXPECT_EQ(RuleText(relation).rfind("Guard01.HasValidObjectInRelation( ", 0), 0u) << RuleText(relation);

    // A template reference answers for the template; a point reference never does.
    gcDesiredEntityTemplate* const templateRef = gcDesiredEntityTemplate::New(&m_pool, nullptr);
    templateRef->SetHelper(gcDesiredEntityTemplateHelper(cHandleT<gcEntityTemplate>(m_template)));
    category.SetObject(templateRef);
    // The category is still Back from the last case, so the template gives the same 1 the entity
    // gave.
    EXPECT_EQ(category.Evaluate(), 1.0f);
    // Only the object changes here; with Back still set, the 0 comes from the kind of reference.
    category.SetObject(gcDesiredPoint::New(&m_pool, nullptr));
    EXPECT_EQ(category.Evaluate(), 0.0f);
    valid.SetObject(gcDesiredPoint::New(&m_pool, nullptr));
    EXPECT_EQ(valid.Evaluate(), 0.0f) << "a rule that names nothing";
    EXPECT_EQ(RuleText(valid), "<none>.IsValid( [Point] )");
}

} // namespace
