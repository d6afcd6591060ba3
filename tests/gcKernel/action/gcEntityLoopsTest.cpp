// The entity loops and Entity Attach: which active entities For Each Active visits by type,
// and how it meets a body that activates or removes entities; the attached search's starts,
// directions, filters and stops, with the finder's answer and slot; break, return and the
// iterator through nested loops; attaching and detaching; the relationship loop's old block;
// the refusal of a category list whose count the block cannot hold.

#include "../entity/controller/ControllerTestSupport.h"
#include "../value/EntityValueTestSupport.h"
#include "ObjectForEachRelationshipOldBlocks.h"

#include "gcKernel/action/gcDoBreak.h"
#include "gcKernel/action/gcDoEntityAttach.h"
#include "gcKernel/action/gcDoEntityFindAttached.h"
#include "gcKernel/action/gcDoEntityForEach.h"
#include "gcKernel/action/gcDoEntityForEachAttached.h"
#include "gcKernel/action/gcDoObjectForEachRelationship.h"
#include "gcKernel/net/gcPlayer.h"

#include "cFoundation/object/cFieldTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Logs the entity the frame's iterator names at each run (null for none), then runs the
// hook, and breaks or returns once its run count reaches stopAt.
class tVisitLog : public cReflected<tVisitLog, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tVisitLog", .friendlyName = "Visit Log", .id = 697};
    // Which flag a run raises on the frame when the count is reached; kNoStop raises none,
    // whatever stopAt says.
    enum tStop : int32_t { kNoStop, kBreak, kReturn };

    explicit tVisitLog(cBase* owner) : cReflected(owner) {}

    // Needs a frame on the event stack, because the current stack data is used without a check. It
    // is const like the base method, so the run count is mutable and the visits go out through a
    // pointer.
    float Evaluate() const override
    {
        gcEventStackData& data = *gcEvent::GetCurStackData();
        gcEntity* const entity = gcEntity::Cast(data.iterator);
        // Logged before the hook runs, so an entity that the hook deactivates or removes still
        // counts as visited.
        log->push_back(entity);
        if (hook) {
            hook(entity);
        }
        // The count goes up on each run, with or without a stop, and is not reset when a loop
        // starts again. It is 1 at the first comparison, so a stopAt of 0 never matches. The test
        // is for equality: a later run past stopAt raises nothing.
        if (++runs == stopAt && stop != kNoStop) {
            data.flags |= stop == kBreak ? gcEventStackData::kFlag_Break : gcEventStackData::kFlag_Return;
        }
        return static_cast<float>(runs);
    }
    void GetText(gcText& out) const override { out.Append("log"); }

    // Belongs to the caller and has to be set before the first run, since Evaluate does not test
    // it for null.
    std::vector<gcEntity*>* log = nullptr;
    std::function<void(gcEntity*)> hook;
    tStop stop = kNoStop;
    int stopAt = 0;
    mutable int runs = 0;
};

void Append(cArray<gcEnumEntryRef>& list, const gcEnumEntryRef& category)
{
    // SetSize fills the new element with the value given, so growing by one appends the category.
    list.SetSize(list.GetSize() + 1, category);
}

using FindBase = gcDoEntityFindAttachedBase;

// Common ground for the loop tests. Crates are flammable, barrels are flammable and heavy, and
// hoses and the rack have no category, so the visited entities tell which filter applied. Actions
// from Make belong to the fixture, while logs sit in the body of an action. Run evaluates an
// action under a frame whose data is m_data, which keeps its iterator, flags and temporary slots
// after the frame is gone.
class gcEntityLoopsTest : public tControllerTest {
protected:
    gcEntityLoopsTest()
    {
        Append(m_crateTemplate->GetCategories(), kFlammable);
        Append(m_barrelTemplate->GetCategories(), kFlammable);
        Append(m_barrelTemplate->GetCategories(), kHeavy);
    }
    ~gcEntityLoopsTest() override
    {
        // The actions go first, then the entities that are inactive are purged, so that those left
        // over from a test do not stay on into the next.
        for (cBase* e : m_made) {
            delete e;
        }
        gcEntity::RemoveAllInactive();
    }

    template <class T>
    T* Make()
    {
        T* const made = T::New(&m_pool, nullptr);
        m_made.push_back(made);
        return made;
    }
    // A log into m_visits at the end of list.
    tVisitLog* Log(gcExpressionList& list, tVisitLog::tStop stop = tVisitLog::kNoStop, int stopAt = 0,
                   std::vector<gcEntity*>* into = nullptr)
    {
        // Not put into m_made, unlike what Make returns: it belongs to the list it is added to,
        // and a second delete from the fixture would be wrong.
        tVisitLog* const log = tVisitLog::New(&m_pool, nullptr);
        log->log = into != nullptr ? into : &m_visits;
        log->stop = stop;
        log->stopAt = stopAt;
        list.AddExpression(log);
        return log;
    }
    gcEntity* Active(gcEntityTemplate* entityTemplate, const char* name)
    {
        // Spawn alone leaves an entity inactive, which the tests rely on when they need an idle
        // one; activation is the separate step here.
        gcEntity* const entity = Spawn(entityTemplate, name);
        entity->Activate(true);
        return entity;
    }
    // Children of m_parent in attach order, all active.
    std::vector<gcEntity*> Children(int count)
    {
        std::vector<gcEntity*> children;
        for (int i = 0; i < count; ++i) {
            gcEntity* const child = Active(m_crateTemplate, ("child" + std::to_string(i)).c_str());
            // Attached one after another, so the index in the returned vector is the position in
            // the sibling ring, counted from the first child.
            child->AttachToParent(m_parent, -1, false);
            children.push_back(child);
        }
        return children;
    }
    float Run(const gcAction& action, gcEntity* initiator = nullptr)
    {
        // The initiator doubles as the default entity of the actions under test, so passing a
        // different one moves the start of a search without touching the action. Without one, the
        // parent is used.
        gcEventParams params(initiator != nullptr ? initiator : m_parent, nullptr, nullptr);
        // The frame is on the stack for as long as this object lives, so it has to be a named
        // local that lasts through Evaluate.
        const gcEvent::gcStack frame(nullptr, params, m_data);
        return action.Evaluate();
    }
    std::vector<gcEntity*> Order(std::initializer_list<int> indices, const std::vector<gcEntity*>& from)
    {
        std::vector<gcEntity*> ordered;
        for (const int i : indices) {
            ordered.push_back(from[i]);
        }
        return ordered;
    }

    static inline const gcEnumEntryRef kFlammable {{}, cSubHandleT<gcEnumerationEntry>(0x00010001u)};
    static inline const gcEnumEntryRef kHeavy {{}, cSubHandleT<gcEnumerationEntry>(0x00020001u)};
    // Members are initialised in declaration order: the templates come before the entities, and
    // Active may not touch m_made or m_visits, which do not exist yet when m_parent is made. The
    // categories are added later, in the constructor body.
    gcEntityTemplate* m_crateTemplate = MakeWalkerTemplate("Crate");
    gcEntityTemplate* m_barrelTemplate = MakeWalkerTemplate("Barrel");
    gcEntityTemplate* m_hoseTemplate = MakeWalkerTemplate("Hose");
    gcEntity* m_parent = Active(MakeWalkerTemplate("Rack"), "parent"); // children of an inactive one are too
    std::vector<cBase*> m_made;
    std::vector<gcEntity*> m_visits;
};

TEST_F(gcEntityLoopsTest, ForEachActiveVisitsTheActiveEntitiesItsTypeAdmits)
{
    gcEntity* const crate = Active(m_crateTemplate, "crate");
    gcEntity* const barrel = Active(m_barrelTemplate, "barrel");
    gcEntity* const hose = Active(m_hoseTemplate, "hose");
    // Matches both categories, so its absence from the visits shows that being inactive is enough
    // to be left out.
    Spawn(m_barrelTemplate, "inactive barrel");
    struct tCase {
        const char* what;
        gcDoEntityForEach::gcType type;
        std::vector<gcEnumEntryRef> categories;
        gcEntityTemplate* entityTemplate;
        // In order of activation. The parent is active too, but its template has no category, so
        // it turns up just in the last case, where an unknown type filters nothing.
        std::vector<gcEntity*> visited;
    };
    const tCase cases[] = {
        {"any of one", gcDoEntityForEach::kMatchAnyCategory, {kFlammable}, nullptr, {crate, barrel}},
        {"any of two", gcDoEntityForEach::kMatchAnyCategory, {kHeavy, kFlammable}, nullptr, {crate, barrel}},
        {"all of two", gcDoEntityForEach::kMatchAllCategories, {kFlammable, kHeavy}, nullptr, {barrel}},
        {"any of none", gcDoEntityForEach::kMatchAnyCategory, {}, nullptr, {}},
        {"all of none", gcDoEntityForEach::kMatchAllCategories, {}, nullptr, {}},
        {"a template", gcDoEntityForEach::kEntityTemplate, {}, m_hoseTemplate, {hose}},
        {"no template", gcDoEntityForEach::kEntityTemplate, {}, nullptr, {}},
        {"a type the table lacks", static_cast<gcDoEntityForEach::gcType>(3), {}, nullptr,
            {m_parent, crate, barrel, hose}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        gcDoEntityForEach* const loop = Make<gcDoEntityForEach>();
        loop->SetLoopType(c.type);
        // An empty list matches nothing in either mode: "all of none" is not taken as true for
        // each entity, as a plain loop over the categories would have it.
        for (const gcEnumEntryRef& category : c.categories) {
            Append(loop->GetSearchCategories(), category);
        }
        loop->GetEntityTemplate().SetHelper(gcDesiredEntityTemplateHelper(cHandleT<gcEntityTemplate>(c.entityTemplate)));
        Log(loop->GetBody());
        // The cases share m_visits, so each one starts from an empty log.
        m_visits.clear();
        Run(*loop);
        EXPECT_EQ(m_visits, c.visited);
    }
}

// A live walk would meet the entity a body activates, and would skip the entity moved into
// the place of one the body takes out of the list.
TEST_F(gcEntityLoopsTest, ForEachActiveWalksTheListAsItStoodWhenTheLoopBegan)
{
    gcEntity* const first = Active(m_crateTemplate, "first");
    gcEntity* const second = Active(m_crateTemplate, "second");
    gcEntity* const third = Active(m_crateTemplate, "third");
    // Inactive but already a crate, so once a body activates it a live walk would reach it at the
    // end of the list.
    gcEntity* const late = Spawn(m_crateTemplate, "late");
    const std::vector<gcEntity*> all {first, second, third};
    struct tCase {
        const char* what;
        gcEntity* at;
        std::function<void()> body;
        std::vector<gcEntity*> visited;
    };
    // Both bodies change the active list in the middle of the walk, and both must still give
    // first, second, third. In the second case, third would move into the place of second and be
    // passed over if the loop read the live list.
    const tCase cases[] = {
        {"an activation", first, [&] { late->Activate(true); }, all},
        {"a removal of the visited one", second,
            [&] {
                second->Activate(false);
                gcEntity::RemoveAllInactive();
            },
            all},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        gcDoEntityForEach* const loop = Make<gcDoEntityForEach>();
        Append(loop->GetSearchCategories(), kFlammable);
        // The hook acts at one chosen entity. It holds the loop's locals by reference, which is
        // enough because the loop action runs just within this pass.
        Log(loop->GetBody())->hook = [&](gcEntity* entity) {
            if (entity == c.at) {
                c.body();
            }
        };
        m_visits.clear();
        Run(*loop);
        EXPECT_EQ(m_visits, c.visited);
        // Puts the list back for the next case: late goes out again, and second returns if the
        // body had removed it.
        late->Activate(false);
        gcEntity::RemoveAllInactive();
        second->Activate(true);
    }
}

TEST_F(gcEntityLoopsTest, ForEachActiveTakesThePlayersActiveEntitiesAndNeedsADragBoxForTheMouse)
{
    gcEntity* const one = Active(m_crateTemplate, "one");
    gcEntity* const idle = Spawn(m_crateTemplate, "idle");
    gcEntity* const three = Active(m_hoseTemplate, "three");
    // The player slots run against the order of activation: one was activated before three but
    // sits in slot 5, after three in slot 1. The expected order therefore proves a walk over the
    // players, with the inactive entity of slot 2 passed over.
    gcPlayer::Get(1)->SetEntity(cHandle(three));
    gcPlayer::Get(2)->SetEntity(cHandle(idle));
    gcPlayer::Get(5)->SetEntity(cHandle(one));
    gcDoEntityForEach* const players = Make<gcDoEntityForEach>();
    players->SetLoopType(gcDoEntityForEach::kActivePlayers);
    Log(players->GetBody());
    Run(*players);
    EXPECT_EQ(m_visits, (std::vector<gcEntity*> {three, one}));
    // The players are reached through a static call and outlive the test, so their slots are
    // cleared again here.
    for (const int slot : {1, 2, 5}) {
        gcPlayer::Get(slot)->SetEntity(cHandle());
    }

    gcDoEntityForEach* const boxed = Make<gcDoEntityForEach>();
    boxed->SetLoopType(gcDoEntityForEach::kEntityTemplate);
    // No drag box exists in this test, so the loop answers 0 and its body does not run.
    boxed->SetSelection(gcDoEntityForEach::kInMouseRect);
    Log(boxed->GetBody());
    m_visits.clear();
    EXPECT_EQ(Run(*boxed), 0.0f);
    EXPECT_TRUE(m_visits.empty());
}

TEST_F(gcEntityLoopsTest, TheAttachedSearchWalksTheSiblingRingFromItsStart)
{
    const std::vector<gcEntity*> c = Children(4);
    gcEntity* const loner = Active(m_crateTemplate, "loner");
    // Deactivated after it was attached, so it keeps its place in the ring and lets the three
    // activity filters give different results.
    c[2]->Activate(false);
    struct tCase {
        const char* what;
        FindBase::gcStartFrom startFrom;
        // Passed to Run as the initiator. It is read as the parent for kFirstAttached and as the
        // starting sibling for kSpecificSibling.
        gcEntity* entity;
        FindBase::gcLoopDirection direction;
        FindBase::gcActiveFilter active;
        // A ring has no end: from child 1 the walk goes 1, 2, 3 and wraps to 0, and backward from
        // child 0 it goes 3, 2, 1. The starting sibling is itself visited, first, which is why the
        // loner gives a list of one.
        std::vector<gcEntity*> visited;
    };
    const tCase cases[] = {
        {"first child on", FindBase::kFirstAttached, m_parent, FindBase::kForward, FindBase::kActiveAndInactive,
            Order({0, 1, 2, 3}, c)},
        {"first child back", FindBase::kFirstAttached, m_parent, FindBase::kBackward, FindBase::kActiveAndInactive,
            Order({0, 3, 2, 1}, c)},
        {"a sibling on", FindBase::kSpecificSibling, c[1], FindBase::kForward, FindBase::kActiveAndInactive,
            Order({1, 2, 3, 0}, c)},
        {"a sibling back", FindBase::kSpecificSibling, c[1], FindBase::kBackward, FindBase::kActiveAndInactive,
            Order({1, 0, 3, 2}, c)},
        {"only active", FindBase::kFirstAttached, m_parent, FindBase::kForward, FindBase::kOnlyActive,
            Order({0, 1, 3}, c)},
        {"only inactive", FindBase::kFirstAttached, m_parent, FindBase::kForward, FindBase::kOnlyInactive,
            Order({2}, c)},
        {"an entity attached to nothing", FindBase::kSpecificSibling, loner, FindBase::kForward,
            FindBase::kActiveAndInactive, {loner}},
        {"a parent without children", FindBase::kFirstAttached, loner, FindBase::kForward,
            FindBase::kActiveAndInactive, {}},
        {"a start the table lacks", static_cast<FindBase::gcStartFrom>(2), m_parent, FindBase::kForward,
            FindBase::kActiveAndInactive, {}},
    };
    for (const tCase& t : cases) {
        SCOPED_TRACE(t.what);
        gcDoEntityForEachAttached* const loop = Make<gcDoEntityForEachAttached>();
        loop->SetStartFrom(t.startFrom);
        loop->SetDirection(t.direction);
        loop->SetActiveFilter(t.active);
        Log(loop->GetBody());
        m_visits.clear();
        Run(*loop, t.entity);
        EXPECT_EQ(m_visits, t.visited);
    }
}

TEST_F(gcEntityLoopsTest, TheAttachedSearchFiltersAndStopsAtAThousand)
{
    std::vector<gcEntity*> c = Children(2);
    gcEntity* const barrel = Active(m_barrelTemplate, "barrel");
    barrel->AttachToParent(m_parent, -1, false);
    gcEntity* const doomed = Active(m_barrelTemplate, "doomed");
    doomed->AttachToParent(m_parent, -1, false);
    // Marked for destruction at a later time but still attached and active. It is a barrel and
    // would match four of the five cases' kinds of filter if such entities were let through, yet
    // it appears in none.
    doomed->Destroy(cTimeValue(600));
    struct tCase {
        const char* what;
        FindBase::gcFilterType filter;
        std::vector<gcEnumEntryRef> categories;
        gcEntityTemplate* entityTemplate;
        std::vector<gcEntity*> visited;
    };
    const tCase cases[] = {
        {"all", FindBase::kAll, {}, nullptr, {c[0], c[1], barrel}},
        {"any", FindBase::kMatchAnyCategory, {kHeavy}, nullptr, {barrel}},
        {"all of two", FindBase::kMatchAllCategories, {kHeavy, kFlammable}, nullptr, {barrel}},
        {"any of none", FindBase::kMatchAnyCategory, {}, nullptr, {}},
        {"a template", FindBase::kEntityTemplate, {}, m_crateTemplate, {c[0], c[1]}},
    };
    for (const tCase& t : cases) {
        SCOPED_TRACE(t.what);
        gcDoEntityForEachAttached* const loop = Make<gcDoEntityForEachAttached>();
        loop->SetFilterBy(t.filter);
        for (const gcEnumEntryRef& category : t.categories) {
            Append(loop->GetSearchCategories(), category);
        }
        loop->GetEntityTemplate().SetHelper(gcDesiredEntityTemplateHelper(cHandleT<gcEntityTemplate>(t.entityTemplate)));
        Log(loop->GetBody());
        m_visits.clear();
        Run(*loop);
        EXPECT_EQ(m_visits, t.visited);
    }

    // The two crates and the barrel already match, so with kMaxCollected further children there
    // are three more matches than the limit. The walk goes in attach order, so the children
    // attached last are the ones cut off.
    const std::vector<gcEntity*> more = Children(FindBase::kMaxCollected);
    gcDoEntityForEachAttached* const all = Make<gcDoEntityForEachAttached>();
    Log(all->GetBody());
    m_visits.clear();
    Run(*all);
    EXPECT_EQ(m_visits.size(), static_cast<size_t>(FindBase::kMaxCollected));
    EXPECT_EQ(std::count(m_visits.begin(), m_visits.end(), more.back()), 0);
}

TEST_F(gcEntityLoopsTest, TheFinderStoresTheFirstMatchAndAnswersZeroForIt)
{
    const std::vector<gcEntity*> c = Children(3);
    // The sole child of the first child, hence a sibling ring of one and a parent of nothing: it
    // serves both cases that find no entity.
    gcEntity* const only = Active(m_crateTemplate, "only");
    only->AttachToParent(c[0], -1, false);
    struct tCase {
        const char* what;
        FindBase::gcStartFrom startFrom;
        gcEntity* entity;
        FindBase::gcLoopDirection direction;
        int slot;
        // The answer is 0 when an entity was found and 1 when not. A slot number beyond the last
        // counts as not found, although the parent does have a first child.
        float answer;
        // From a sibling the finder begins with the next one, so child 1 gives child 2 forward and
        // child 0 backward, and a lone sibling gives nothing. The loop, in contrast, begins with
        // the sibling itself.
        gcEntity* found;
    };
    const tCase cases[] = {
        {"the first child", FindBase::kFirstAttached, m_parent, FindBase::kForward, 1, 0.0f, c[0]},
        {"past the sibling", FindBase::kSpecificSibling, c[1], FindBase::kForward, 4, 0.0f, c[2]},
        {"past the sibling, back", FindBase::kSpecificSibling, c[1], FindBase::kBackward, 0, 0.0f, c[0]},
        {"an only child", FindBase::kSpecificSibling, only, FindBase::kForward, 2, 1.0f, nullptr},
        {"no child", FindBase::kFirstAttached, only, FindBase::kForward, 3, 1.0f, nullptr},
        {"a slot outside the five", FindBase::kFirstAttached, m_parent, FindBase::kForward, 5, 1.0f, nullptr},
    };
    for (const tCase& t : cases) {
        SCOPED_TRACE(t.what);
        gcDoEntityFindAttached* const find = Make<gcDoEntityFindAttached>();
        find->SetStartFrom(t.startFrom);
        find->SetDirection(t.direction);
        find->SetAssignTo(static_cast<gcEventStackData::gcTempObject>(t.slot));
        // The slots are filled with an entity that no case expects, so a failed search has to
        // write null to pass; leaving the old value would show.
        std::fill(std::begin(m_data.tempObjects), std::end(m_data.tempObjects), m_parent);
        m_data.iterator = only;
        EXPECT_EQ(Run(*find, t.entity), t.answer);
        // The case with slot 5 has no element to look at, and reading it would run past the array.
        if (t.slot < gcEventStackData::kNumTempObjects) {
            EXPECT_EQ(m_data.tempObjects[t.slot], t.found);
        }
        // The finder reports through its slot alone and must leave the iterator of an enclosing
        // loop as it was.
        EXPECT_EQ(m_data.iterator, only);
    }

    // A sibling the other children of one ring cannot see: a ring of one with the same set-up
    // visits its one entity.
    gcDoEntityForEachAttached* const loop = Make<gcDoEntityForEachAttached>();
    loop->SetStartFrom(FindBase::kSpecificSibling);
    Log(loop->GetBody());
    Run(*loop, only);
    EXPECT_EQ(m_visits, (std::vector<gcEntity*> {only}));
}

// outer: for each child { inner: for each active crate { log, stopping the inner loop at its
// second run }, log the outer iterator }, then a log after the outer loop.
TEST_F(gcEntityLoopsTest, BreakEndsOneLoopReturnEndsAllAndEachLoopRestoresItsIterator)
{
    const std::vector<gcEntity*> c = Children(3);
    struct tCase {
        const char* what;
        tVisitLog::tStop stop;
        // Whether the log placed after the outer loop still runs.
        bool after;
    };
    const tCase cases[] = {
        {"a break", tVisitLog::kBreak, true},
        {"a return", tVisitLog::kReturn, false},
    };
    for (const tCase& t : cases) {
        SCOPED_TRACE(t.what);
        gcEvent* const event = gcEvent::New(&m_pool, nullptr);
        m_made.push_back(event);
        gcDoEntityForEachAttached* const outer = gcDoEntityForEachAttached::New(&m_pool, nullptr);
        // The order in the lists decides the order of running: the outer loop precedes the last
        // log in the event, and the inner loop precedes the outer log in the body.
        event->GetExpressions().AddExpression(outer);
        gcDoEntityForEach* const inner = gcDoEntityForEach::New(&m_pool, nullptr);
        Append(inner->GetSearchCategories(), kFlammable);
        outer->GetBody().AddExpression(inner);
        std::vector<gcEntity*> innerVisits;
        std::vector<gcEntity*> outerVisits;
        std::vector<gcEntity*> afterVisits;
        // This log keeps counting over all passes of the outer loop, so its break falls in the
        // first pass only.
        Log(inner->GetBody(), t.stop, 2, &innerVisits);
        Log(outer->GetBody(), tVisitLog::kNoStop, 0, &outerVisits);
        Log(event->GetExpressions(), tVisitLog::kNoStop, 0, &afterVisits);
        gcEventParams params(m_parent, nullptr, nullptr);
        // Fresh data for each case, because a return flag left from an earlier one would stop the
        // next at once.
        m_data = gcEventStackData();
        // A template, not an entity: it marks the iterator from before the loops. The log after
        // them casts it to an entity and records null, which shows that the old iterator is back
        // before the next expression runs.
        m_data.iterator = m_hoseTemplate;
        {
            // The inner scope ends the frame before the checks; m_data is a local of the fixture
            // and still holds the flags and the iterator.
            const gcEvent::gcStack frame(nullptr, params, m_data);
            event->GetExpressions().Evaluate();
        }
        EXPECT_EQ(m_data.iterator, m_hoseTemplate);
        EXPECT_EQ(outerVisits, t.after ? c : std::vector<gcEntity*> {}) << "each after its inner loop";
        // With a break, the three crates give 2 visits in the first outer pass, stopped at run 2,
        // then 3 and 3 in the others, 8 together. With a return, run 2 is the last one anywhere.
        EXPECT_EQ(innerVisits.size(), t.after ? 8u : 2u);
        EXPECT_EQ(afterVisits, t.after ? std::vector<gcEntity*> {nullptr} : std::vector<gcEntity*> {});
        // The loop that a break ends also clears its flag, otherwise the outer loop would end as
        // well. The return flag stays set so that each enclosing level sees it.
        EXPECT_EQ((m_data.flags & gcEventStackData::kFlag_Break) != 0, false);
        EXPECT_EQ((m_data.flags & gcEventStackData::kFlag_Return) != 0, !t.after);
    }
}

TEST_F(gcEntityLoopsTest, AttachAndDetachActOnLocallyControlledEntitiesOnly)
{
    gcEntity* const child = Active(m_crateTemplate, "child");
    gcDoEntityAttach* const attach = Make<gcDoEntityAttach>();
    // The target is the frame's first participant, which Run leaves null, so this case builds its
    // own parameters with the parent in that place.
    attach->GetAttachTo().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    attach->SetNode(cName("Ha"));
    attach->GetNodeIndex() = tConstant::Make(&m_pool, 1.0f); // "Ha1" is no node: the root
    gcEventParams params(child, m_parent, nullptr);
    {
        const gcEvent::gcStack frame(nullptr, params, m_data);
        EXPECT_EQ(attach->Evaluate(), 1.0f);
    }
    EXPECT_EQ(child->GetParent(), m_parent);

    gcDoEntityAttach* const nowhere = Make<gcDoEntityAttach>();
    gcEntity* const loner = Active(m_crateTemplate, "loner");
    EXPECT_EQ(Run(*nowhere, loner), 1.0f) << "no parent: nothing, yet 1";
    EXPECT_EQ(loner->GetParent(), nullptr);

    // The entity is left at its default, the initiator, so the child passed to Run is the one that
    // comes loose.
    gcDoEntityAttach* const detach = Make<gcDoEntityAttach>();
    detach->SetAction(gcDoEntityAttach::kDetach);
    EXPECT_EQ(Run(*detach, child), 1.0f);
    EXPECT_EQ(child->GetParent(), nullptr);

    gcDoEntityAttach* const unresolved = Make<gcDoEntityAttach>();
    // An entity that does not resolve gives 0, unlike a missing parent above, which gives 1.
    unresolved->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kNone));
    EXPECT_EQ(Run(*unresolved, child), 0.0f);
}

TEST_F(gcEntityLoopsTest, EachLoopListsWhatItWalks)
{
    // The two category loops differ in the word between the entries, "or" for any and "and" for
    // all; the drag-box selection shows in the name of the loop.
    gcDoEntityForEach* const any = Make<gcDoEntityForEach>();
    Append(any->GetSearchCategories(), kFlammable);
    Append(any->GetSearchCategories(), kHeavy);
    gcDoEntityForEach* const all = Make<gcDoEntityForEach>();
    all->SetLoopType(gcDoEntityForEach::kMatchAllCategories);
    Append(all->GetSearchCategories(), kFlammable);
    Append(all->GetSearchCategories(), kHeavy);
    all->SetSelection(gcDoEntityForEach::kInMouseRect);
    gcDoEntityForEach* const players = Make<gcDoEntityForEach>();
    players->SetLoopType(gcDoEntityForEach::kActivePlayers);
    gcDoEntityFindAttached* const find = Make<gcDoEntityFindAttached>();
    find->SetAssignTo(gcEventStackData::kTempObject2);
    gcDoEntityFindAttached* const fromSibling = Make<gcDoEntityFindAttached>();
    // Starting from a sibling changes "parent" to "start" and prints the direction even when it is
    // forward. From a parent, forward is left out and backward is printed, as the find and each
    // cases show.
    fromSibling->SetStartFrom(FindBase::kSpecificSibling);
    fromSibling->SetActiveFilter(FindBase::kOnlyActive);
    fromSibling->SetFilterBy(FindBase::kMatchAnyCategory);
    Append(fromSibling->GetSearchCategories(), kFlammable);
    gcDoEntityForEachAttached* const each = Make<gcDoEntityForEachAttached>();
    each->SetDirection(FindBase::kBackward);
    gcDoEntityAttach* const attach = Make<gcDoEntityAttach>();
    attach->SetNode(cName("Hand"));
    // The index is an expression, so the expected text takes the operand's own listing and does
    // not fix how a constant prints.
    attach->GetNodeIndex() = tConstant::Make(&m_pool, 2.0f);
    gcDoEntityAttach* const bare = Make<gcDoEntityAttach>();
    gcDoEntityAttach* const detach = Make<gcDoEntityAttach>();
    detach->SetAction(gcDoEntityAttach::kDetach);
    detach->GetInitialSpeed() = tConstant::Make(&m_pool, 3.0f);
    gcDoObjectForEachRelationship* const related = Make<gcDoObjectForEachRelationship>();
    const std::pair<const gcAction*, std::string> cases[] = {
        {any, "ForEachActiveEntity( categories = { <none> or <none> } )"},
        {all, "ForEachActiveEntityInMouseRect( categories = { <none> and <none> } )"},
        {players, "ForEachActiveEntity( <Active Players> )"},
        {find, "<TempObject2> = FindAttachedEntity( parent = <Initiator>, activeFilter = Active & Inactive )"},
        {fromSibling, "<TempObject1> = FindAttachedEntity( start = <Initiator>, direction = Forward, "
                      "activeFilter = Only Active, categories = { <none> }  )"},
        {each, "ForEachAttachedEntity( parent = <Initiator>, direction = Backward, activeFilter = Active & Inactive )"},
        {attach, "<Initiator>.AttachTo( <none>.Hand" + TextOf(*attach->GetNodeIndex().Get()) + " )"},
        {bare, "<Initiator>.AttachTo( <none> )"},
        {detach, "<Initiator>.Detach( speed=" + TextOf(*detach->GetInitialSpeed().Get()) + " )"},
        {related, "ForEachRelationship( <none>, <none> )"},
    };
    for (const auto& [action, text] : cases) {
        EXPECT_EQ(ValueText(*action), text);
    }
}

TEST_F(gcEntityLoopsTest, ARelationshipLoopWithoutAnObjectVisitsNothing)
{
    // The loop is left with its defaults, which name no object, so there is nothing to walk: it
    // answers 0 and the body stays unrun.
    gcDoObjectForEachRelationship* const loop = Make<gcDoObjectForEachRelationship>();
    Log(loop->GetBody());
    EXPECT_EQ(Run(*loop), 0.0f);
    EXPECT_TRUE(m_visits.empty());
}

// Version 1 held the set as a bare handle: it becomes the explicit set; version 3 is
// refused.
TEST_F(gcEntityLoopsTest, ARelationshipLoopReadsTheBareSetOfItsFirstVersion)
{
    gcEnumeration* const set = MakeLive<gcEnumeration>("Carries");
    struct tCase {
        unsigned int version;
        bool read;
    };
    for (const tCase c : {tCase {1, true}, tCase {2, true}, tCase {3, false}}) {
        SCOPED_TRACE(c.version);
        // Built with placement new because its constructor takes the version to write, for which
        // the usual New has no argument.
        auto* const old = new (&m_pool, __FILE__, __LINE__) tObjectForEachRelationshipOfVersion(nullptr, c.version);
        m_made.push_back(old);
        // Both forms of the set are filled, the bare handle of version 1 and the later helper, so
        // one expectation fits both versions that can be read.
        old->m_setHandle = cHandleT<gcEnumeration>(set);
        old->GetRelationshipSet().SetHelper(gcDesiredEnumerationEntryHelper(set, {}));
        // A body that is not empty lets the check on branch 0 show that reading went on correctly
        // past the set.
        old->GetBody().AddExpression(gcDoBreak::New(&m_pool, old));
        gcDoObjectForEachRelationship* const read = Make<gcDoObjectForEachRelationship>();
        const LogCapture log;
        EXPECT_EQ(RoundTrip(*old, *read), c.read);
        if (c.read) {
            EXPECT_EQ(read->GetRelationshipSet().GetHelper(), gcDesiredEnumerationEntryHelper(set, {}));
            EXPECT_NE(read->GetBranch(0), nullptr);
        }
    }
}

// The block holds the count at the position of the two categories' count word; a count the
// block's bytes cannot hold fails the read, logged, and leaves no category behind.
TEST_F(gcEntityLoopsTest, ACategoryCountBeyondTheBlockFailsTheRead)
{
    for (const bool finder : {false, true}) {
        SCOPED_TRACE(finder ? "find attached" : "for each active");
        gcAction* written = nullptr;
        if (finder) {
            gcDoEntityFindAttached* const find = Make<gcDoEntityFindAttached>();
            // A new finder filters by nothing, so it is told to use categories; a new loop already
            // matches by any category.
            find->SetFilterBy(FindBase::kMatchAllCategories);
            Append(find->GetSearchCategories(), kHeavy);
            Append(find->GetSearchCategories(), kHeavy);
            written = find;
        } else {
            gcDoEntityForEach* const loop = Make<gcDoEntityForEach>();
            Append(loop->GetSearchCategories(), kHeavy);
            Append(loop->GetSearchCategories(), kHeavy);
            written = loop;
        }
        const std::string path = m_folder.Path("loop.dat");
        Bytes bytes = WriteDataFile(path, [&](cFile& file) { written->Write(file); });
        // The count 2 as a little-endian word, then the first category as stored: four 0xff bytes
        // and 0x00020001, low byte first. The category bytes are included so that the search does
        // not stop at some other 2 in the block.
        const uint8_t pattern[] = {2, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x01, 0x00, 0x02, 0x00};
        const auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
        // Has to be fatal, since the next step writes through the iterator. Overwriting the low
        // byte turns the count from 2 into 200; at eight bytes a category that asks for 1600
        // bytes, where the block holds two categories.
        ASSERT_NE(at, bytes.end());
        *at = 200;
        WriteFileBytes(path, bytes);
        // A fresh object of the same class, so its list is empty before the read and a size of 0
        // afterwards means that nothing was kept.
        gcAction* const read = finder ? static_cast<gcAction*>(Make<gcDoEntityFindAttached>())
                                      : static_cast<gcAction*>(Make<gcDoEntityForEach>());
        const LogCapture log;
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_FALSE(read->Read(file, &m_pool));
        EXPECT_FALSE(log.Messages().empty());
        const cArray<gcEnumEntryRef>& categories =
            finder ? static_cast<gcDoEntityFindAttached*>(read)->GetSearchCategories()
                   : static_cast<gcDoEntityForEach*>(read)->GetSearchCategories();
        EXPECT_EQ(categories.GetSize(), 0);
    }
}

} // namespace

// Stands outside the unnamed namespace because an explicit instantiation has to appear in a
// namespace that encloses the template.
template class cReflected<tVisitLog, gcAction>;
