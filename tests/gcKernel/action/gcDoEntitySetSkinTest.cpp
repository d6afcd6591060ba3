// Entity Set Skin: the skin, material set and surface set it puts on the model from each
// source, what empty and negative operands keep, the entities it refuses, its editor page,
// its listing and the older block that stores the desired skin as a bare handle.

#include "../entity/controller/ControllerTestSupport.h"
#include "../value/EntityValueTestSupport.h"
#include "EntitySetSkinOldBlocks.h"

#include "gcKernel/action/gcDoEntitySetSkin.h"

#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/render/material/eModelMtlSet.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kSkins = 2;
constexpr int kSets = 2; // material sets and surface sets of every skin

// A walker whose model template has two skins of two material sets and two surface sets
// each, wearing skin 0 with sets 0; a second walker wears skin 1 with sets 1.
class gcDoEntitySetSkinTest : public tControllerTest {
protected:
    // The member initializers have already spawned both walkers when this body runs. The skins are
    // then added to the model template they share, and they have to be there before the SetSkin
    // calls at the end can refer to them by index.
    gcDoEntitySetSkinTest()
    {
        for (int s = 0; s < kSkins; ++s) {
            eSkin* const skin = MakeLive<eSkin>(("Skin" + std::to_string(s)).c_str());
            skin->GetMaterialSets().SetSize(kSets, cHandleT<eModelMtlSet>());
            skin->GetSurfaceSets().SetSize(kSets, cHandleT<eSurfaceSet>());
            for (int i = 0; i < kSets; ++i) {
                skin->GetMaterialSets()[i] = cHandleT<eModelMtlSet>(MakeLive<eModelMtlSet>("Set"));
                skin->GetSurfaceSets()[i] = cHandleT<eSurfaceSet>(MakeLive<eSurfaceSet>("Surfaces"));
            }
            // Growing the array by one with the new skin as fill value appends it: size 1 holds
            // Skin0, then size 2 holds Skin0 and Skin1. The index in m_skins is therefore also the
            // slot number in the template.
            m_modelTemplate->GetSkins().SetSize(s + 1, cHandleT<eSkin>(skin));
            m_skins.push_back(skin);
        }
        Model().SetSkin(0, 0, 0, cTimeValue());
        m_other->GetModel().SetSkin(1, 1, 1, cTimeValue());
        // The first participant is the second walker, as Run sets it up. The operand is read only
        // when the skin comes from an entity, so it can stay set in every test.
        m_action->GetSkinFromEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    }
    ~gcDoEntitySetSkinTest() override { delete m_action; }

    // The first walker is the entity changed and the second the one a skin can be taken from. Both
    // are resolved through the frame, which must be alive during Evaluate.
    float Run()
    {
        gcEventParams params(m_walker, m_other, nullptr);
        gcEventStackData data;
        const gcEvent::gcStack frame(nullptr, params, data);
        return m_action->Evaluate();
    }
    eDynamicModel& Model() { return m_walker->GetModel(); }
    static gcExpression* Number(cMemPool& pool, float value) { return tConstant::Make(&pool, value); }

    // The template is declared before the two walkers because members are initialized in
    // declaration order and both are spawned from it.
    gcEntityTemplate* m_template = MakeWalkerTemplate("Walker");
    gcEntity* m_walker = Spawn(m_template, "Walker01");
    gcEntity* m_other = Spawn(m_template, "Walker02");
    std::vector<eSkin*> m_skins;
    gcDoEntitySetSkin* m_action = gcDoEntitySetSkin::New(&m_pool, nullptr);
};

TEST_F(gcDoEntitySetSkinTest, EachSourcePutsItsSkinAndTheSetsOnTheModel)
{
    struct tCase {
        const char* name;
        gcDoEntitySetSkin::gcDoSetSkinType from;
        bool hasSlot;
        float slot;
        bool hasSets;
        int skin; // expected
        int sets;
    };
    // Slot 1.7 is cut to 1. Empty operands mean "keep what is there", which is skin 0 with sets 0
    // after the reset. A slot of -1 keeps the skin, yet sets 1 are still applied. The last row
    // changes the skin and leaves the sets at 0, because its set operands are empty.
    const tCase cases[] = {
        {"slot 1, sets 1", gcDoEntitySetSkin::kIndex, true, 1.7f, true, 1, 1},
        {"all empty: the current skin and sets again", gcDoEntitySetSkin::kIndex, false, 0.0f, false, 0, 0},
        {"a negative slot keeps the skin and takes the sets", gcDoEntitySetSkin::kIndex, true, -1.0f, true, 0, 1},
        {"the other entity's skin", gcDoEntitySetSkin::kDesiredEntity, false, 0.0f, true, 1, 1},
        {"the chosen skin", gcDoEntitySetSkin::kDesiredSkin, false, 0.0f, false, 1, 0},
    };
    // Set once for all rows. Only the last row has the source that reads it, so the earlier rows
    // also show that it is ignored otherwise.
    m_action->GetDesiredSkin().SetHelper(gcDesiredSkinHelper(cHandleT<eSkin>(m_skins[1])));
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts again from skin 0 and sets 0; without this, the rows that expect nothing
        // to change would see the result of the row before.
        Model().SetSkin(0, 0, 0, cTimeValue());
        m_action->SetSkinFromType(c.from);
        // Assigning null empties the operand, which is not the same as a constant 0: empty keeps
        // the current value, while 0 would ask for the first one.
        m_action->GetSkinSlot() = c.hasSlot ? Number(m_pool, c.slot) : nullptr;
        m_action->GetMaterialSet() = c.hasSets ? Number(m_pool, 1.0f) : nullptr;
        m_action->GetSurfaceSet() = c.hasSets ? Number(m_pool, 1.0f) : nullptr;
        EXPECT_EQ(Run(), 1.0f);
        EXPECT_EQ(Model().GetSkin().Get(), m_skins[size_t(c.skin)]);
        EXPECT_EQ(Model().GetMaterialSetIndex(), c.sets);
        EXPECT_EQ(Model().GetSurfaceSetIndex(), c.sets);
    }
}

TEST_F(gcDoEntitySetSkinTest, TheTransitionFadesToTheSetOverItsSeconds)
{
    m_action->GetSkinSlot() = Number(m_pool, 1.0f);
    m_action->GetMaterialSet() = Number(m_pool, 1.0f);
    m_action->GetTransitionTime() = Number(m_pool, 2.0f);
    EXPECT_EQ(Run(), 1.0f);
    // The operand is in seconds and the model keeps ticks, so 2.0 becomes twice TICKS_PER_SECOND.
    EXPECT_EQ(Model().GetSkinTransitionTime(), cTimeValue(2 * cTimeValue::TICKS_PER_SECOND));
}

TEST_F(gcDoEntitySetSkinTest, AnEntityOrSkinEntityElsewhereOrMissingChangesNothing)
{
    m_action->GetSkinSlot() = Number(m_pool, 1.0f);
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no script runs";
    m_action->SetSkinFromType(gcDoEntitySetSkin::kDesiredEntity);
    // The walker itself may still be changed at this point; only the entity that lends the skin
    // belongs to another client. That alone is enough for the action to answer 0 and leave the
    // skin.
    m_other->SetNetClientId(3, nwConnectionHandle());
    {
        // The scope is limited to this block. After it the client ids are still 3, but they no
        // longer make the action refuse, so the last case can answer 1.
        const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
        EXPECT_EQ(Run(), 0.0f) << "the skin's entity is controlled elsewhere";
        EXPECT_EQ(Model().GetSkin().Get(), m_skins[0]);
        m_walker->SetNetClientId(3, nwConnectionHandle());
        // Going back to the slot takes the second walker out of the question, so this refusal is
        // due to the changed entity alone.
        m_action->SetSkinFromType(gcDoEntitySetSkin::kIndex);
        EXPECT_EQ(Run(), 0.0f) << "the entity is controlled elsewhere";
        EXPECT_EQ(Model().GetSkin().Get(), m_skins[0]);
    }
    // The slot operand still holds 1, so reading it would put on skin 1. Staying on skin 0 shows
    // that an unknown source does not fall back to the slot.
    m_action->SetSkinFromType(static_cast<gcDoEntitySetSkin::gcDoSetSkinType>(3));
    EXPECT_EQ(Run(), 1.0f) << "a source past the table sets nothing";
    EXPECT_EQ(Model().GetSkin().Get(), m_skins[0]);
}

TEST_F(gcDoEntitySetSkinTest, TheEditorShowsTheSourcesFieldOnly)
{
    const gcDoEntitySetSkin& fresh = *Own(gcDoEntitySetSkin::New(&m_pool, nullptr));
    EXPECT_EQ(fresh.GetEntity().GetHelper(), gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    EXPECT_EQ(fresh.GetSkinFromType(), gcDoEntitySetSkin::kIndex);

    // Properties returns the last group of a chain, and GetParent leads to the one before it: the
    // sets, then the skin source, then the entity and transition time. Each group lists only its
    // own records, so all three are checked one by one.
    const cPropertyGroup& sets = *gcDoEntitySetSkin::Properties();
    EXPECT_EQ(RecordNames(sets), (std::vector<std::string> {"Material Set", "Surface Set"}));
    const cPropertyGroup& skin = *sets.GetParent();
    EXPECT_EQ(RecordNames(skin),
        (std::vector<std::string> {"Set Skin From", "Skin slot", "Skin From Entity", "Desired Skin"}));
    EXPECT_EQ(RecordNames(*skin.GetParent()), (std::vector<std::string> {"Entity", "Transition time"}));

    const cPropertyDesc& from = *skin.FindProperty("Set Skin From");
    // Collects those of the three source fields that apply to the action's present source.
    // Comparing the whole list shows both that the right field is offered and that the other two
    // are hidden.
    const auto offered = [&] {
        std::vector<std::string> names;
        for (const char* name : {"Skin slot", "Skin From Entity", "Desired Skin"}) {
            if (skin.FindProperty(name)->IsApplicable(*m_action)) {
                names.emplace_back(name);
            }
        }
        return names;
    };
    EXPECT_EQ(offered(), (std::vector<std::string> {"Skin slot"}));
    // Filled in before the source changes, so the last check can show that hiding a field does not
    // empty it.
    m_action->GetSkinSlot() = Number(m_pool, 1.0f);
    ASSERT_TRUE(from.SetValue(*m_action, int32_t {gcDoEntitySetSkin::kDesiredSkin}));
    EXPECT_EQ(m_action->GetSkinFromType(), gcDoEntitySetSkin::kDesiredSkin);
    EXPECT_EQ(offered(), (std::vector<std::string> {"Desired Skin"}));
    EXPECT_NE(m_action->GetSkinSlot().Get(), nullptr) << "the other fields stay";
}

TEST_F(gcDoEntitySetSkinTest, TheListingShowsTheSourceTheSetsAndTheTime)
{
    // Empty skin and set operands are listed as unchanged, while an empty transition time is left
    // out altogether.
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.SetSkin( <unchanged>, <unchanged>, <unchanged> )");
    m_action->GetSkinSlot() = Number(m_pool, 1.0f);
    m_action->GetSurfaceSet() = Number(m_pool, 2.0f);
    m_action->GetTransitionTime() = Number(m_pool, 0.5f);
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.SetSkin( 1.000, <unchanged>, 2.000, over 0.500 seconds )");
    m_action->GetTransitionTime().Clear();
    m_action->SetSkinFromType(gcDoEntitySetSkin::kDesiredEntity);
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.SetSkin( <Participant1>, <unchanged>, 2.000 )");
    // An unknown source leaves the place of the skin blank, with its comma, and the sets are still
    // listed after it.
    m_action->SetSkinFromType(static_cast<gcDoEntitySetSkin::gcDoSetSkinType>(7));
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.SetSkin( , <unchanged>, 2.000 )");
}

TEST_F(gcDoEntitySetSkinTest, TheVisitTakesTheMembersInTheirOrderTheTransitionLast)
{
    // Four separate objects, so the visit can be compared by address; the numbers inside them play
    // no part.
    gcExpression* const operands[] = {Number(m_pool, 1.0f), Number(m_pool, 2.0f), Number(m_pool, 3.0f),
        Number(m_pool, 4.0f)};
    m_action->GetSkinSlot() = operands[0];
    m_action->GetMaterialSet() = operands[1];
    m_action->GetSurfaceSet() = operands[2];
    m_action->GetTransitionTime() = operands[3];
    std::vector<cBase*> visited;
    // The callback captures nothing, so the vector travels through the context pointer and is cast
    // back inside.
    m_action->VisitReferences(0, nullptr,
        [](cBase*, cBase* object, void* context) { static_cast<std::vector<cBase*>*>(context)->push_back(object); },
        &visited, 0);
    std::vector<cBase*> order;
    // The visit may report other objects too, so only the four operands are kept. Their order is
    // preserved and repeats are not removed, so an operand visited twice would also fail the
    // comparison.
    for (cBase* const object : visited) {
        if (std::find(std::begin(operands), std::end(operands), object) != std::end(operands)) {
            order.push_back(object);
        }
    }
    EXPECT_EQ(order, std::vector<cBase*>(std::begin(operands), std::end(operands)));
}

TEST_F(gcDoEntitySetSkinTest, AVersion6BlockNamesTheSkinByItsBareHandleAndVersion5IsRefused)
{
    const std::string path = m_folder.Path("skin.dat");
    // This class writes the version 6 layout, in which the skin is a plain handle. Reading it has
    // to turn that handle into the helper a current action uses.
    tEntitySetSkinOfVersion6& old = *Own(new (&m_pool, __FILE__, __LINE__)
            tEntitySetSkinOfVersion6(nullptr, cHandleT<eSkin>(m_skins[1])));
    old.SetSkinFromType(gcDoEntitySetSkin::kDesiredSkin);
    old.GetMaterialSet() = Number(m_pool, 1.0f);
    // The action still has its default source, the slot, before the read. That the run puts on
    // skin 1 with material set 1 shows that the source and the operand after the skin were read
    // from their right places too.
    ASSERT_TRUE(StoreAndRead(path, old, *m_action));
    EXPECT_EQ(m_action->GetDesiredSkin().GetHelper(), gcDesiredSkinHelper(cHandleT<eSkin>(m_skins[1])));
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(Model().GetSkin().Get(), m_skins[1]);
    EXPECT_EQ(Model().GetMaterialSetIndex(), 1);

    gcDoEntitySetSkin& refused = *Own(gcDoEntitySetSkin::New(&m_pool, nullptr));
    WriteDataFile(path, [&](cFile& file) {
        // A block of version 5 that holds just the base action's part. The read has to fail on the
        // version, and the action keeps the source it was created with.
        cWriteBlock block(file, 5);
        old.gcAction::Write(file);
    });
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_FALSE(refused.Read(file, &m_pool));
    EXPECT_EQ(refused.GetSkinFromType(), gcDoEntitySetSkin::kIndex);
}

} // namespace
