/*
 * Exercises the eight player slots against a made-up game world and live in-memory connections:
 * controllers and remote players take slots, joins complete or fail, departures are noticed, and
 * slot state travels through streams. The slots ask the world for events, entities and sends;
 * tWorld answers from flags and maps that a test sets and logs many of the requests. Events that
 * run reach tNotifyLog, which names them through tWorld and can run an action in the middle of
 * one. The slots, the controller table and the state word are global, so the fixture resets them,
 * and several tests do so again for each case.
 */
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/script/gcEventNotify.h"

#include "NetTestSupport.h"
#include "ScriptTestSupport.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cManager.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The order matters: tWorld uses the value of gcPlayerEvent as an index into its events, and these
// names are given to them by the same index.
const char* const kEventNames[] = {"OnPlayerJoining", "OnPlayerJoined", "OnPlayerLeft", "OnPlayerAssigned"};

// The game, the map and the entities as the slots see them: events that hold one value each,
// flags the tests set, and a log of everything asked of the world.
class tWorld : public gcPlayerWorld {
public:
    // Each event gets a single constant expression, so a run of the event gives tNotifyLog one
    // call and one line. The game's and the map's events are separate objects with the same four
    // names.
    explicit tWorld(cMemPool* pool)
    {
        for (int i = 0; i < 4; ++i) {
            m_game.emplace_back(new (pool, __FILE__, __LINE__) gcEvent(nullptr, kEventNames[i]));
            m_map.emplace_back(new (pool, __FILE__, __LINE__) gcEvent(nullptr, kEventNames[i]));
            m_game.back()->GetExpressions().AddExpression(tConstant::Make(pool, 1.0f));
            m_map.back()->GetExpressions().AddExpression(tConstant::Make(pool, 1.0f));
        }
    }
    // "game OnPlayerJoining" and the like, or "" for an event of neither.
    std::string NameOf(const gcEvent* event) const
    {
        // Compares addresses, because the names alone cannot tell the game's event from the map's.
        for (int i = 0; i < 4; ++i) {
            if (event == m_game[size_t(i)].get()) {
                return std::string("game ") + kEventNames[i];
            }
            if (event == m_map[size_t(i)].get()) {
                return std::string("map ") + kEventNames[i];
            }
        }
        return "";
    }

    gcEvent* GetGameEvent(gcPlayerEvent event) override { return m_game[size_t(event)].get(); }
    // Without a map there is no map event to run, and the slots have to cope with the null.
    gcEvent* GetMapEvent(gcPlayerEvent event) override { return hasMap ? m_map[size_t(event)].get() : nullptr; }
    bool HasMap() const override { return hasMap; }
    bool IsMapLoaded(bool checkInitial) const override
    {
        // A load in progress overrides mapLoaded. With checkInitial the map must also be the
        // initial one, so under the default flags IsMapLoaded(false) is true and IsMapLoaded(true)
        // is false.
        return hasMap && mapLoaded && !loading && (!checkInitial || initialMap);
    }
    bool IsMapLoadInProgress() const override { return loading; }
    uint32_t GetMapInstanceId() const override { return instanceId; }
    bool IsFullscreenCinematicPlaying() const override { return fullscreen; }
    void ResetNetConnection(int connection) override { Log("reset " + std::to_string(connection)); }
    gcCamera* GetViewportCamera(int viewport) const override
    {
        // The cameras are only addresses inside m_cameras, distinct for viewports 0 to 4 and meant
        // to be compared. Nothing may use one as a real gcCamera.
        return viewport >= 0 && viewport < 5 ? reinterpret_cast<gcCamera*>(const_cast<char*>(&m_cameras[viewport]))
                                             : nullptr;
    }
    void PlaceSoundListener(cHandle entity) override { listener = entity; }
    bool IsDynamicInstance(cHandle entity) const override { return dynamic.count(entity) != 0; }
    void SetPlayerIndex(cHandle entity, int player) override { playerIndex[entity] = player; }
    void DestroyEntity(cHandle entity) override { Log("destroy " + std::string(entity.GetName())); }
    void ReviveEntity(cHandle entity) override { Log("revive " + std::string(entity.GetName())); }
    int GetNetClientId(cHandle entity) const override
    {
        // An entity without an entry has client id 0. The lookup uses find, as the method is const
        // and must not add an entry.
        const auto found = clientId.find(entity);
        return found != clientId.end() ? found->second : 0;
    }
    void SetNetClientId(cHandle entity, int id, nwConnectionHandle) override { clientId[entity] = id; }
    void InitialNetUpdate(cHandle entity, nwConnectionHandle) override
    {
        Log("initial " + std::string(entity.GetName()));
    }
    cHandle GetTemplate(cHandle entity) const override
    {
        const auto found = templates.find(entity);
        return found != templates.end() ? found->second : cHandle();
    }
    cHandle CreateDynamicInstance(cHandle, const cGUID& guid, int owner) override
    {
        // Nothing is made here; the test's prepared handle is returned whatever was asked for. The
        // suffix appears only if script events are on, so an exact match of the line also proves
        // that they were off.
        Log("create " + std::to_string(guid.word0) + " owner " + std::to_string(owner)
            + (gcEvent::IsEventEnabled() ? " with events" : ""));
        return created;
    }
    void SendRequestPlayerId(int controller, const char*, float joinParameter, uint32_t mapInstanceId) override
    {
        // The join parameter is cut to a whole number for the log, so 4.0f reads "4". The line
        // holds the controller, the parameter and the map id, in that order.
        Log("request " + std::to_string(controller) + " " + std::to_string(int(joinParameter)) + " "
            + std::to_string(mapInstanceId));
    }
    void SendJoinState(nwConnectionHandle) override { Log("join state"); }
    void SendAssignPlayerId(nwConnectionHandle, int remoteController, int slot, cHandle, const char* name) override
    {
        Log("assign " + std::to_string(remoteController) + " " + std::to_string(slot) + " " + name);
    }
    void SendPlayerState(nwConnectionHandle connection, int slot, bool full) override
    {
        Log("state " + std::to_string(connection.GetConnectionIndex()) + " " + std::to_string(slot)
            + (full ? " full" : ""));
    }
    void SendAckPlayerState(nwConnectionHandle, int slot) override { Log("ack " + std::to_string(slot)); }

    void Log(const std::string& line) { log.push_back(line); }

    // The defaults describe ordinary play: a loaded map that is not the initial one, nothing
    // loading and no cinematic. A test changes only the condition it is about.
    bool hasMap = true;
    bool mapLoaded = true;
    bool loading = false;
    bool initialMap = false;
    bool fullscreen = false;
    uint32_t instanceId = 77;
    std::set<cHandle> dynamic;
    std::map<cHandle, int> playerIndex;
    std::map<cHandle, int> clientId;
    std::map<cHandle, cHandle> templates;
    cHandle created;
    cHandle listener;
    std::vector<std::string> log;

private:
    std::vector<std::unique_ptr<gcEvent>> m_game;
    std::vector<std::unique_ptr<gcEvent>> m_map;
    char m_cameras[5] = {};
};

// Every slot event that runs: its name, its first two parameters and its initiator; an
// optional action runs inside a named event, as a designer's script would.
class tNotifyLog : public gcEventNotify {
public:
    explicit tNotifyLog(const tWorld& world) : m_world(world) {}
    void OnExpression(gcEvent* event, gcExpression*) override
    {
        // The stack data and the parameters belong to the event now running, so their values are
        // copied out at once.
        const gcEventStackData& data = *gcEvent::GetCurStackData();
        const std::string name = m_world.NameOf(event);
        lines.push_back(name + " " + std::to_string(int(data.params[0])) + " " + std::to_string(int(data.params[1])));
        initiators.push_back(gcEvent::GetCurParams()->initiator);
        const auto action = actions.find(name);
        if (action != actions.end()) {
            // The line is already logged when the action runs, so events that the action sets off
            // appear after the one it runs inside.
            action->second();
        }
    }
    std::vector<std::string> lines;
    std::vector<cBase*> initiators;
    std::map<std::string, std::function<void()>> actions;

private:
    const tWorld& m_world;
};

// A data object its handles and keys find, as the loader leaves one.
class tLoadedObject : public cObject {
public:
    tLoadedObject() : cObject(nullptr) { SetFlag(kFlag_Loaded, true); }
};

// An entity as the slots know one: a live data object with a handle and a key.
struct tEntity {
    explicit tEntity(const char* name, uint32_t key)
    {
        object.SetName(name);
        // The key is set before the object is handed to the manager, so the manager has it under
        // that key from the start. A test that keeps several entities alive gives each its own
        // key.
        object.SetGUID(cGUID(key, 0));
        EXPECT_TRUE(cManager::Add(&object));
    }
    // Taking the object out of the manager is what makes a stored key stop finding it. The dynamic
    // entity test relies on this when it ends an entity early.
    ~tEntity() { cManager::Remove(&object); }
    cHandle Handle() const { return cHandle(&object); }
    tLoadedObject object;
};

// Joins three live connections, the recording world and the event log to the global slots. A slot
// can outlive an entity that a test keeps as a local, so many tests clear the slot's entity before
// the local goes.
class gcPlayerTest : public tNetFixture {
protected:
    gcPlayerTest() : tNetFixture(3), m_world(&m_pool), m_events(m_world)
    {
        for (int i = 0; i < gcPlayer::kMaxPlayers; ++i) {
            *gcPlayer::Get(i) = gcPlayer(nullptr, i);
            *gcPlayer::GetControllerAssignment(i) = {};
        }
        // Controller 0 is the default unless a test chooses another. The world is set only after
        // the slots and the table are blank, so nothing of an earlier test reaches it.
        gcPlayer::SetDefaultController(0);
        gcPlayer::SetWorld(&m_world);
        g_NetState = 0;
    }
    ~gcPlayerTest() override
    {
        // The slots are wiped first and the world pointer is cleared next. Both happen before
        // m_world is destroyed, so the slots are not left with a pointer to a dead world.
        for (int i = 0; i < gcPlayer::kMaxPlayers; ++i) {
            *gcPlayer::Get(i) = gcPlayer(nullptr, i);
        }
        gcPlayer::SetWorld(nullptr);
        g_NetState = 0;
    }

    // A remote player of connection index on slot, joining, its send mask ready.
    gcPlayer& Joining(int index)
    {
        Socket();
        // The connection is accepted and its send mask bit set by hand, as if the client had
        // answered and reported itself ready. A join waits for that bit.
        nwSocket::GetConnection(Connection(index))->OnConnectionAccepted();
        nwSocket::GetConnection(Connection(index))->SetSendMaskOnOff(1, 0);
        // Controller 3 and join parameter 2.0f come back in the expected logs, as in "assign 3 0
        // Remote" and "OnPlayerJoining 0 2".
        EXPECT_TRUE(gcPlayer::AcceptRemotePlayer(Connection(index), 3, "Remote", 2.0f, m_world.instanceId));
        // The new player takes the lowest free slot, so with slots filled from 0 without gaps it
        // sits just below the next free one: slot 0 is taken, 1 is free, 1 - 1 = 0. This does not
        // hold when the last slot is taken, as FindFreeSlot then returns -1.
        return *gcPlayer::Get(gcPlayer::FindFreeSlot() - 1);
    }

    // Declaration order counts. The world's events are made from the pool and the event log refers
    // to the world, so each must be destroyed before what it uses.
    cDynamicMemPool m_pool {"PlayerTest", 1u << 18, 0};
    LogCapture m_log;
    tWorld m_world;
    tNotifyLog m_events;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(gcPlayerTest, SlotsStartFreeAndLocal)
{
    for (int i = 0; i < gcPlayer::kMaxPlayers; ++i) {
        const gcPlayer& player = *gcPlayer::Get(i);
        EXPECT_EQ(player.GetIndex(), i);
        EXPECT_EQ(std::string(player.GetPlayerName()), "Player" + std::to_string(i));
        EXPECT_EQ(player.GetController(), -1);
        EXPECT_EQ(player.GetViewport(), -1);
        EXPECT_TRUE(player.IsLocal());
        EXPECT_FALSE(player.HasEntity());
    }
    // The first index past the end and the one before the start both give null, not a neighbouring
    // slot.
    EXPECT_EQ(gcPlayer::Get(8), nullptr);
    EXPECT_EQ(gcPlayer::Get(-1), nullptr);
    // An object outside the slot table has no index, even when it was built for slot 3. The index
    // therefore tells where the object stands, not what the constructor was given.
    EXPECT_EQ(gcPlayer(nullptr, 3).GetIndex(), -1);
}

TEST_F(gcPlayerTest, TheFirstMapStartBindsTheDefaultControllerToSlotZero)
{
    // A controller other than 0, so that the number of the controller cannot be mistaken for that
    // of the slot.
    gcPlayer::SetDefaultController(2);
    gcPlayer::AssignLocalPlayers(true);
    EXPECT_EQ(gcPlayer::Get(0)->GetController(), 2);
    EXPECT_EQ(gcPlayer::GetControllerAssignment(0)->controller, 2);
    // Each step runs the game's event before the map's, and both joining events come before the
    // first joined event. The numbers are the slot and the join parameter.
    EXPECT_EQ(m_events.lines, (Lines {"game OnPlayerJoining 0 0", "map OnPlayerJoining 0 0", "game OnPlayerJoined 0 0",
                                  "map OnPlayerJoined 0 0"}));
    EXPECT_TRUE(m_log.Contains("Player[0][Player0] now responds to controller [2]"));
}

// A round played again starts the map again: each start binds the controller to the slot it
// already drives, so the ninth start still finds it and the other seven slots stay free.
TEST_F(gcPlayerTest, EveryMapStartKeepsAControllerInTheSlotItDrives)
{
    gcPlayer::SetDefaultController(1);
    for (int start = 0; start <= gcPlayer::kMaxPlayers; ++start) {
        gcPlayer::AssignLocalPlayers(false);
        ASSERT_EQ(gcPlayer::Get(0)->GetController(), 1) << "start " << start;
        ASSERT_EQ(gcPlayer::FindFreeSlot(), 1) << "start " << start;
    }
    // Nine starts have left the controller in slot 0. The lookup for -1 must fail although the
    // seven free slots hold exactly that value.
    EXPECT_EQ(gcPlayer::FindByController(1), 0);
    EXPECT_EQ(gcPlayer::FindByController(0), -1);
    EXPECT_EQ(gcPlayer::FindByController(-1), -1);
}

TEST_F(gcPlayerTest, AssignedControllersTakeFreeSlotsOrAreAskedOfTheHost)
{
    struct Case {
        const char* name;
        uint32_t netState;
        Lines world;
        int slotOfController3;
    };
    // Entries 2 and 6 of the table are used, yet the controllers land in slots 0 and 1: the table
    // is taken in order and each controller gets the lowest free slot. A pure client binds nothing
    // itself and asks the host instead, so controller 3 is in no slot and its request reads
    // "request 3 4 77".
    const Case cases[] = {
        {"alone", 0, {}, 1},
        {"host", kNetState_Networked | kNetState_Hosting, {}, 1},
        {"pure client", kNetState_Networked | kNetState_Client, {"request 5 1 77", "request 3 4 77"}, -1},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < gcPlayer::kMaxPlayers; ++i) {
            *gcPlayer::Get(i) = gcPlayer(nullptr, i);
        }
        m_world.log.clear();
        g_NetState = c.netState;
        *gcPlayer::GetControllerAssignment(2) = {5, 1.0f};
        *gcPlayer::GetControllerAssignment(6) = {3, 4.0f};
        gcPlayer::AssignLocalPlayers(false);
        EXPECT_EQ(m_world.log, c.world) << c.name;
        // Stays at -1 when no slot has controller 3, which is what the pure client case expects.
        int slot = -1;
        for (int i = 0; i < gcPlayer::kMaxPlayers; ++i) {
            if (gcPlayer::Get(i)->GetController() == 3) {
                slot = i;
                EXPECT_EQ(gcPlayer::Get(i)->GetJoinParameter(), 4.0f) << c.name;
            }
        }
        EXPECT_EQ(slot, c.slotOfController3) << c.name;
        EXPECT_TRUE(m_events.lines.empty()) << c.name; // not notified
    }
}

TEST_F(gcPlayerTest, AssignmentEventsNeedAnEntityAndTheMapsALoadedMap)
{
    struct Case {
        bool entity;
        bool hasMap;
        bool mapLoaded;
        Lines events;
    };
    // Without an entity neither event runs. With one, the game's event runs in each case, while
    // the map's also needs a map that is present and loaded.
    const Case cases[] = {
        {false, true, true, {}},
        {true, true, true, {"game OnPlayerAssigned 4 6", "map OnPlayerAssigned 4 6"}},
        {true, true, false, {"game OnPlayerAssigned 4 6"}},
        {true, false, false, {"game OnPlayerAssigned 4 6"}},
    };
    tEntity entity("Hero", 0x100);
    for (const Case& c : cases) {
        m_events.lines.clear();
        m_world.hasMap = c.hasMap;
        m_world.mapLoaded = c.mapLoaded;
        gcPlayer& player = *gcPlayer::Get(4);
        player.SetEntity(c.entity ? entity.Handle() : cHandle());
        // From the second case on the slot already holds controller 6, so the assignment must run
        // its events even when the number does not change.
        player.SetController(6, false);
        EXPECT_EQ(m_events.lines, c.events);
        // The mark that the slot is inside its events must be down again once the call returns,
        // also in the case where no event ran.
        EXPECT_FALSE(player.IsInEvents());
    }
    ASSERT_FALSE(m_events.initiators.empty());
    // The script is told which entity the assignment concerns: the initiator is the entity object
    // itself, not the slot.
    EXPECT_EQ(m_events.initiators.back(), &entity.object);
}

TEST_F(gcPlayerTest, ANegativeControllerReleasesTheSlotAndItsTableEntry)
{
    *gcPlayer::GetControllerAssignment(3) = {1, 2.0f};
    gcPlayer::Get(3)->SetController(1, false);
    // A release has to clear two places, the slot's controller and the table entry of the same
    // index. Were the entry left, the next map start would bind the controller again.
    gcPlayer::Get(3)->SetController(-1, false);
    EXPECT_EQ(gcPlayer::Get(3)->GetController(), -1);
    EXPECT_EQ(gcPlayer::GetControllerAssignment(3)->controller, -1);
    EXPECT_EQ(gcPlayer::GetControllerAssignment(3)->joinParameter, 0.0f);
    EXPECT_TRUE(m_log.Contains("Player[3][Player3] no longer responds to controller [1]"));
    gcPlayer::ReleaseController(9); // outside the table: nothing
    EXPECT_EQ(gcPlayer::GetControllerAssignment(8), nullptr);
}

TEST_F(gcPlayerTest, EntitiesCarryTheirSlotsIndex)
{
    tEntity first("First", 0x200);
    tEntity second("Second", 0x201);
    gcPlayer& player = *gcPlayer::Get(5);
    player.SetEntity(first.Handle());
    // Looking up a missing entity in this map adds a 0, which is neither 5 nor -1, so these checks
    // cannot pass without a real call to SetPlayerIndex.
    EXPECT_EQ(m_world.playerIndex[first.Handle()], 5);
    // Replacing the entity must also release the old one, or two entities would claim slot 5.
    player.SetEntity(second.Handle());
    EXPECT_EQ(m_world.playerIndex[first.Handle()], -1);
    EXPECT_EQ(m_world.playerIndex[second.Handle()], 5);
    player.SetEntity(cHandle());
    EXPECT_EQ(m_world.playerIndex[second.Handle()], -1);
}

TEST_F(gcPlayerTest, FreeSlotsHaveNoControllerAndNoLiveConnection)
{
    for (int i = 0; i < gcPlayer::kMaxPlayers; ++i) {
        // At pass i the slots below i have controllers, so the lowest free one is i itself. After
        // the last pass none is left and the answer is -1.
        EXPECT_EQ(gcPlayer::FindFreeSlot(), i);
        gcPlayer::Get(i)->SetController(i, false);
    }
    EXPECT_EQ(gcPlayer::FindFreeSlot(), -1);
    gcPlayer::ReleaseController(6);
    EXPECT_EQ(gcPlayer::FindFreeSlot(), 6);
    // Slots 6 and 2 are now free. The remote player takes the lower one, which leaves 6 as the
    // next free slot although slot 2 still has no local controller.
    gcPlayer::ReleaseController(2);
    m_world.instanceId = 1;
    ASSERT_TRUE(gcPlayer::AcceptRemotePlayer(Connection(0), 0, "R", 0.0f, 1));
    EXPECT_EQ(gcPlayer::FindFreeSlot(), 6); // slot 2 is remote now
    nwSocket::GetConnection(Connection(0))->Close();
    // Close only marks the connection; the update removes it. From then on the handle in slot 2
    // finds nothing and the slot counts as free, without any call to UpdateAll.
    nwLink::Update(cTimeValue(1));
    EXPECT_EQ(gcPlayer::FindFreeSlot(), 2); // its connection no longer resolves
}

TEST_F(gcPlayerTest, CamerasFindTheLowestSlotLookingThroughThem)
{
    // Slot 6 gets the viewport before slot 3, so finding slot 3 shows that the lowest index
    // decides and not the order of the calls.
    gcPlayer::Get(6)->SetViewport(2);
    gcPlayer::Get(3)->SetViewport(2);
    int slot = -1;
    EXPECT_EQ(gcPlayer::FindByCamera(m_world.GetViewportCamera(2), &slot), gcPlayer::Get(3));
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(gcPlayer::Get(6)->GetCamera(), m_world.GetViewportCamera(2));
    EXPECT_EQ(gcPlayer::FindByCamera(m_world.GetViewportCamera(1), &slot), nullptr);
    // A failed search leaves the slot number at 8, one past the last slot, and not at -1.
    EXPECT_EQ(slot, 8);
    // Slots without a viewport have a null camera themselves, so a plain comparison would match
    // the first of them. A null camera must find no player.
    EXPECT_EQ(gcPlayer::FindByCamera(nullptr, &slot), nullptr);
    EXPECT_EQ(gcPlayer::Get(0)->GetCamera(), nullptr);
}

TEST_F(gcPlayerTest, ARequestForASlotNeedsTheCurrentLoadedMap)
{
    struct Case {
        const char* name;
        bool loading;
        bool mapLoaded;
        uint32_t requestedMap;
        bool accepted;
    };
    // Only the first row meets all the conditions. Each refusal returns false and leaves slot 0
    // local and not joining; the map id is compared with the world's 77, so 78 is refused although
    // a map is loaded.
    const Case cases[] = {
        {"current map", false, true, 77, true},
        {"map loading", true, true, 77, false},
        {"no loaded map", false, false, 77, false},
        {"another map", false, true, 78, false},
    };
    for (const Case& c : cases) {
        *gcPlayer::Get(0) = gcPlayer(nullptr, 0);
        m_world.loading = c.loading;
        m_world.mapLoaded = c.mapLoaded;
        EXPECT_EQ(gcPlayer::AcceptRemotePlayer(Connection(0), 2, "Far away", 1.5f, c.requestedMap), c.accepted)
            << c.name;
        const gcPlayer& player = *gcPlayer::Get(0);
        EXPECT_EQ(player.IsJoining(), c.accepted) << c.name;
        EXPECT_EQ(player.IsLocal(), !c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_STREQ(player.GetPlayerName(), "Far away");
            // The number is that of the controller on the client's own machine. It is kept apart
            // from the slot's local controller and goes back to the client in the assignment.
            EXPECT_EQ(player.GetRemoteController(), 2);
            EXPECT_EQ(player.GetConnection(), Connection(0));
        }
    }
}

TEST_F(gcPlayerTest, ARequestWithEverySlotTakenClosesTheConnection)
{
    for (int i = 0; i < gcPlayer::kMaxPlayers; ++i) {
        gcPlayer::Get(i)->SetController(i, false);
    }
    // The connection and the map are both good here, so the lack of a slot is the only ground for
    // the refusal. The connection shows as closed at once, with no update in between.
    EXPECT_FALSE(gcPlayer::AcceptRemotePlayer(Connection(1), 0, "", 0.0f, 77));
    EXPECT_EQ(nwSocket::GetConnection(Connection(1))->GetStatus(), nwConnection::Closed);
    EXPECT_TRUE(m_log.Contains(
        "MsgRequestPlayerId: Unable to assign a valid player to the client.  Closing remote connection."));
}

TEST_F(gcPlayerTest, AJoinWaitsForTheMapTheCinematicAndTheClientsReadiness)
{
    g_NetState = kNetState_Networked | kNetState_Hosting;
    gcPlayer& player = Joining(1);
    struct Step {
        const char* name;
        std::function<void()> change;
        bool joined;
    };
    // Each step lifts the obstacle of the step before and puts up the next, so only one thing
    // holds the join back at a time. The last step removes the final obstacle and the same player,
    // still waiting, completes.
    const Step steps[] = {
        {"cinematic plays", [&] { m_world.fullscreen = true; }, false},
        {"map not loaded", [&] { m_world.fullscreen = false, m_world.mapLoaded = false; }, false},
        {"client not ready", [&] {
             m_world.mapLoaded = true;
             nwSocket::GetConnection(Connection(1))->SetSendMaskOnOff(0, 1);
         }, false},
        {"all ready", [&] { nwSocket::GetConnection(Connection(1))->SetSendMaskOnOff(1, 0); }, true},
    };
    for (const Step& step : steps) {
        step.change();
        gcPlayer::UpdateAll(cTimeValue(1));
        EXPECT_EQ(!player.IsJoining(), step.joined) << step.name;
    }
}

TEST_F(gcPlayerTest, ACompletedJoinBindsTheEntityAndSendsEveryOtherSlot)
{
    struct Case {
        bool lockStep;
        Lines world;
    };
    // The lines follow the order of the calls: the connection's replication is reset, the join
    // state and the entity's first update go out, then the assignment. In lock step the join state
    // and the first update are left out.
    const Case cases[] = {
        {false, {"reset 1", "join state", "initial Remote body", "assign 3 0 Remote"}},
        {true, {"reset 1", "assign 3 0 Remote"}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < gcPlayer::kMaxPlayers; ++i) {
            *gcPlayer::Get(i) = gcPlayer(nullptr, i);
        }
        g_NetState = kNetState_Networked | kNetState_Hosting | (c.lockStep ? kNetState_LockStep : 0u);
        m_world.log.clear();
        m_events.lines.clear();
        tEntity body("Remote body", 0x300);
        gcPlayer& player = Joining(1);
        ASSERT_EQ(player.GetIndex(), 0);
        // The joining event's script gives the slot its entity.
        m_events.actions["game OnPlayerJoining"] = [&] { player.SetEntity(body.Handle()); };
        gcPlayer::UpdateAll(cTimeValue(1));
        // The action refers to player and body, which are locals of this pass, so it must not
        // outlive them.
        m_events.actions.clear();
        Lines expected = c.world;
        // The states cover slots 1 to 7. The joining player's own slot 0 is not among them, as the
        // assignment has already told the client about it.
        for (int slot = 1; slot < gcPlayer::kMaxPlayers; ++slot) {
            expected.push_back("state 1 " + std::to_string(slot) + " full"); // only connection 1 is ready
        }
        EXPECT_EQ(m_world.log, expected) << c.lockStep;
        EXPECT_EQ(m_world.clientId[body.Handle()], 2) << c.lockStep; // connection index + 1
        EXPECT_EQ(m_events.lines, (Lines {"game OnPlayerJoining 0 2", "map OnPlayerJoining 0 2",
                                      "game OnPlayerJoined 0 2", "map OnPlayerJoined 0 2"}));
        EXPECT_FALSE(player.IsJoining());
        EXPECT_FALSE(player.IsInEvents());
        // The slot is global and body ends with this pass, so the slot has to let go of it first.
        player.SetEntity(cHandle());
    }
}

TEST_F(gcPlayerTest, AJoinThatEndsWithoutAnEntityClosesTheConnection)
{
    g_NetState = kNetState_Networked | kNetState_Hosting;
    gcPlayer& player = Joining(2);
    // No action gives the slot an entity during the joining event. The join must still end here,
    // by closing the connection, and not be tried again at each update.
    gcPlayer::UpdateAll(cTimeValue(1));
    EXPECT_FALSE(player.IsJoining());
    EXPECT_EQ(nwSocket::GetConnection(Connection(2))->GetStatus(), nwConnection::Closed);
}

TEST_F(gcPlayerTest, APlayerWhoseConnectionWentHasLeft)
{
    // The order of the two passes matters: nothing takes a handle out of m_world.dynamic again, so
    // the pass that adds one comes last.
    for (const bool dynamic : {false, true}) {
        for (int i = 0; i < gcPlayer::kMaxPlayers; ++i) {
            *gcPlayer::Get(i) = gcPlayer(nullptr, i);
        }
        g_NetState = kNetState_Networked | kNetState_Hosting;
        m_world.log.clear();
        m_events.lines.clear();
        tEntity body("Body", 0x400);
        if (dynamic) {
            m_world.dynamic.insert(body.Handle());
        }
        gcPlayer& player = Joining(0);
        m_events.actions["game OnPlayerJoining"] = [&] { player.SetEntity(body.Handle()); };
        gcPlayer::UpdateAll(cTimeValue(1));
        m_events.actions.clear();
        m_events.lines.clear();
        // The join has filled both logs. They are emptied so that what follows belongs to the
        // departure alone.
        m_world.log.clear();
        nwSocket::GetConnection(Connection(0))->Close();
        // The link's update drops the closed connection, and the update of the slots then finds a
        // handle that no longer resolves. In the other order the slot would not see the departure
        // until a later update.
        nwLink::Update(cTimeValue(1));
        gcPlayer::UpdateAll(cTimeValue(1));
        // On leaving, the map's event runs before the game's, the reverse of the order on joining.
        EXPECT_EQ(m_events.lines, (Lines {"map OnPlayerLeft 1 0", "game OnPlayerLeft 1 0"})) << dynamic;
        EXPECT_EQ(m_world.log, Lines {"destroy Body"}) << dynamic;
        EXPECT_EQ(m_world.playerIndex[body.Handle()], -1) << dynamic;
        // Both kinds of entity are passed to DestroyEntity and lose their player index, but only a
        // dynamic instance is also cleared from the slot.
        EXPECT_EQ(player.HasEntity(), !dynamic) << dynamic;
        EXPECT_TRUE(player.IsLocal());
        EXPECT_EQ(player.GetRemoteController(), -1);
        gcPlayer::UpdateAll(cTimeValue(1)); // left once
        EXPECT_EQ(m_events.lines.size(), 2u);
        player.SetEntity(cHandle());
        // This pass has used up connection 0. The new connects fill the socket again, so that the
        // next pass finds a live connection for Joining(0).
        for (int i = 0; i < 3; ++i) {
            Socket()->Connect(tAddress(500u + unsigned(i)), "", false, nullptr);
        }
    }
}

TEST_F(gcPlayerTest, PlayTimeRunsOnlyWithAnEntityOutsideTheFrontEndAndFullScreenCinematics)
{
    struct Case {
        const char* name;
        bool entity;
        bool initialMap;
        bool fullscreen;
        int ticks;
    };
    // Ten ticks are passed in each case and count in full or not at all. The front end is the case
    // where the loaded map is the initial one.
    const Case cases[] = {
        {"playing", true, false, false, 10},
        {"no entity", false, false, false, 0},
        {"front end", true, true, false, 0},
        {"cinematic", true, false, true, 0},
    };
    tEntity body("Body", 0x500);
    for (const Case& c : cases) {
        gcPlayer& player = *gcPlayer::Get(0);
        // A new player object starts with no play time, so the expected value is that of this one
        // update.
        player = gcPlayer(nullptr, 0);
        player.SetEntity(c.entity ? body.Handle() : cHandle());
        m_world.initialMap = c.initialMap;
        m_world.fullscreen = c.fullscreen;
        m_world.listener = cHandle();
        gcPlayer::UpdateAll(cTimeValue(10));
        EXPECT_EQ(int(player.GetPlayTime()), c.ticks) << c.name;
        // The sound listener follows the entity of slot 0 even when play time stands still. The
        // handle was cleared above, so a match cannot be left over from the previous case.
        EXPECT_EQ(m_world.listener, player.GetEntity()) << c.name;
        player.SetEntity(cHandle());
    }
}

TEST_F(gcPlayerTest, ClientsSendOnlyAcknowledgementsAndNoneInLockStep)
{
    for (int i = 0; i < 3; ++i) {
        nwSocket::GetConnection(Connection(i))->OnConnectionAccepted();
    }
    nwSocket::GetConnection(Connection(0))->SetSendMaskOnOff(1, 0);
    g_NetState = kNetState_Networked | kNetState_Client;
    // Many rounds, to give the slots ample occasion to send something other than acknowledgements.
    // The log must not be empty afterwards, or the loop over its lines would pass without checking
    // any.
    for (int i = 0; i < 40; ++i) {
        gcPlayer::NetUpdateAll(false);
    }
    ASSERT_FALSE(m_world.log.empty());
    for (const std::string& line : m_world.log) {
        // A search from position 0 that returns 0 means that the line begins with "ack ".
        EXPECT_EQ(line.rfind("ack ", 0), 0u) << line;
    }
    m_world.log.clear();
    // Adds lock step to the client state already set, so this is the only difference from the
    // rounds above.
    g_NetState |= kNetState_LockStep;
    for (int i = 0; i < 40; ++i) {
        gcPlayer::NetUpdateAll(false);
    }
    EXPECT_TRUE(m_world.log.empty());
}

TEST_F(gcPlayerTest, AnAssignmentForASlotBeyondTheTableIsIgnored)
{
    g_NetState = kNetState_Networked | kNetState_Client;
    tEntity body("Mine", 0x600);
    // The first slot past the table, one far beyond it and a negative one. None may write outside
    // the eight slots or be folded back into them, which the loop below checks by the controllers.
    for (const int slot : {8, 200, -1}) {
        gcPlayer::OnAssignPlayerId(slot, "Nobody", body.Handle(), 1);
    }
    for (int i = 0; i < gcPlayer::kMaxPlayers; ++i) {
        EXPECT_EQ(gcPlayer::Get(i)->GetController(), -1);
    }
    // A pure client runs no join events, but the assignment's.
    gcPlayer::OnAssignPlayerId(2, "Mine", body.Handle(), 1);
    EXPECT_STREQ(gcPlayer::Get(2)->GetPlayerName(), "Mine");
    EXPECT_EQ(gcPlayer::Get(2)->GetEntity(), body.Handle());
    // The numbers are the slot and the local controller that now drives it. There is no joining or
    // joined line, because the client only carries out an assignment already made.
    EXPECT_EQ(m_events.lines, (Lines {"game OnPlayerAssigned 2 1", "map OnPlayerAssigned 2 1"}));
    gcPlayer::Get(2)->SetEntity(cHandle());
}

// Replicated state read back into another slot, for each form the stream takes.
TEST_F(gcPlayerTest, ReplicatedStateReadsBackInEveryForm)
{
    struct Case {
        const char* name;
        gcReplicationVisitor::gcOperation write;
        gcReplicationVisitor::gcOperation read;
        bool lockStep;
        const char* name2; // the reader's name afterwards
        int clientId; // given to the entity, -1 when not carried
    };
    // The forms differ in what they carry. A save game holds no name, so the reader keeps
    // "Player1"; the network form brings the name; lock step adds the client id of the entity.
    const Case cases[] = {
        {"save game", gcReplicationVisitor::MemCardWrite, gcReplicationVisitor::MemCardRead, false, "Player1", -1},
        {"network", gcReplicationVisitor::NetWriteDelta, gcReplicationVisitor::NetRead, false, "Sender", -1},
        {"network in lock step", gcReplicationVisitor::NetWriteDelta, gcReplicationVisitor::NetRead, true, "Sender", 5},
    };
    tEntity body("Body", 0x700);
    const bool eventsEnabled = gcEvent::IsEventEnabled();
    for (const Case& c : cases) {
        g_NetState = c.lockStep ? kNetState_LockStep : 0u;
        gcPlayer& sender = *gcPlayer::Get(0);
        gcPlayer& reader = *gcPlayer::Get(1);
        sender = gcPlayer(nullptr, 0);
        reader = gcPlayer(nullptr, 1);
        sender.SetName("Sender");
        sender.SetEntity(body.Handle());
        // The id is 5 while the state is written and 0 before it is read. A 5 at the end can
        // therefore only have come through the stream, and a 0 shows that it was not carried.
        m_world.clientId[body.Handle()] = 5;
        uint8_t bytes[64] = {};
        cOutStream out(bytes, sizeof(bytes), false);
        gcReplicationVisitor write(c.write);
        write.SetNetStream(&out, Connection(0), true, false);
        sender.Replicate(&write);
        m_world.clientId[body.Handle()] = 0;
        sender.SetEntity(cHandle());
        // The input is limited to the bytes really written, so a reader that asks for more than
        // the writer gave runs out of data and does not take zeros from the rest of the buffer.
        cInStream in(bytes, out.NumBytesWritten());
        gcReplicationVisitor read(c.read);
        read.SetNetStream(&in, Connection(0), true, false);
        reader.Replicate(&read);
        EXPECT_EQ(reader.GetEntity(), body.Handle()) << c.name;
        EXPECT_STREQ(reader.GetPlayerName(), c.name2) << c.name;
        EXPECT_EQ(m_world.clientId[body.Handle()], c.clientId < 0 ? 0 : c.clientId) << c.name;
        reader.SetEntity(cHandle());
    }
    // Making an entity turns script events off for a while, and the switch is global. Reading a
    // state must leave it as it was.
    EXPECT_EQ(gcEvent::IsEventEnabled(), eventsEnabled);
}

TEST_F(gcPlayerTest, DynamicEntitiesAreFoundByKeyOrMadeOnlyOnALoadedMap)
{
    struct Case {
        const char* name;
        bool loading;
        bool keyLive;
        uint32_t netState;
        Lines world;
        bool bound;
    };
    // The key decides first: if it still finds the entity, nothing is made. Otherwise a new one is
    // asked for, and 0x800 appears in the log as 2048. On a pure client the owner is 0. While a
    // map loads, nothing is made and the slot stays without an entity.
    const Case cases[] = {
        {"found by key", false, true, 0, {}, true},
        {"made for the slot's connection", false, false, 0, {"create 2048 owner 1"}, true},
        {"made for client 0 on a client", false, false, kNetState_Networked | kNetState_Client, {"create 2048 owner 0"},
            true},
        {"not while a map loads", true, false, 0, {}, false},
    };
    tEntity entityTemplate("Template", 0x7FF);
    for (const Case& c : cases) {
        // Held by pointer so that the entity can be ended halfway through the pass, after its key
        // has been written and before it is read.
        auto body = std::make_unique<tEntity>("Spawned", 0x800);
        const cHandle handle = body->Handle();
        m_world.dynamic = {handle};
        // The template has to be known when the state is written, since a reader that cannot find
        // the key needs something to make the new entity from.
        m_world.templates[handle] = entityTemplate.Handle();
        gcPlayer& sender = *gcPlayer::Get(0);
        sender = gcPlayer(nullptr, 0);
        sender.SetEntity(handle);
        uint8_t bytes[64] = {};
        cOutStream out(bytes, sizeof(bytes), false);
        gcReplicationVisitor write(gcReplicationVisitor::MemCardWrite);
        write.SetMemCardStream(&out);
        sender.Replicate(&write);
        sender.SetEntity(cHandle());
        if (!c.keyLive) {
            // The key in the stream now finds nothing, which forces the reader to have an entity
            // made.
            body.reset();
        }
        tEntity made("Made", 0x900);
        m_world.created = made.Handle();
        m_world.log.clear();
        m_world.loading = c.loading;
        g_NetState = c.netState;
        gcPlayer& reader = *gcPlayer::Get(3);
        reader = gcPlayer(nullptr, 3);
        cInStream in(bytes, out.NumBytesWritten());
        gcReplicationVisitor read(gcReplicationVisitor::MemCardRead);
        read.SetMemCardStream(&in);
        reader.Replicate(&read);
        EXPECT_EQ(m_world.log, c.world) << c.name; // made with script events off
        EXPECT_EQ(reader.HasEntity(), c.bound) << c.name;
        if (c.bound) {
            // Tells a found entity from a made one. The world always returns the prepared "Made"
            // entity, whose key is not the one in the stream.
            EXPECT_EQ(reader.GetEntity(), c.keyLive ? handle : made.Handle()) << c.name;
        }
        reader.SetEntity(cHandle());
    }
}

TEST_F(gcPlayerTest, AStateThatEndsEarlyChangesNothing)
{
    tEntity body("Body", 0xA00);
    gcPlayer& sender = *gcPlayer::Get(0);
    // A long name makes the state longer and gives more places where the data can break off inside
    // a field.
    sender.SetName("A long remote name");
    sender.SetEntity(body.Handle());
    uint8_t bytes[64] = {};
    cOutStream out(bytes, sizeof(bytes), false);
    gcReplicationVisitor write(gcReplicationVisitor::NetWriteDelta);
    write.SetNetStream(&out, Connection(0), true, false);
    sender.Replicate(&write);
    sender.SetEntity(cHandle());
    gcPlayer& reader = *gcPlayer::Get(1);
    // Tries each length from one byte up to one short of the whole. The reader has to take in the
    // complete state before it applies any of it, or a cut after the name would rename the slot
    // without giving it an entity.
    for (int cut = 1; cut < out.NumBytesWritten(); ++cut) {
        cInStream in(bytes, cut);
        gcReplicationVisitor read(gcReplicationVisitor::NetRead);
        read.SetNetStream(&in, Connection(0), true, false);
        // The same slot serves for each cut, so anything applied by mistake would still be there
        // at the later checks.
        reader.Replicate(&read);
        EXPECT_STREQ(reader.GetPlayerName(), "Player1") << cut;
        EXPECT_FALSE(reader.HasEntity()) << cut;
    }
    EXPECT_TRUE(m_log.Contains("gcPlayer: [Player1] state ends early; not applied."));
}

TEST_F(gcPlayerTest, ResettingAConnectionForgetsWhatEverySlotSent)
{
    uint8_t bytes[256] = {};
    cOutStream out(bytes, sizeof(bytes), false);
    gcReplicationVisitor write(gcReplicationVisitor::NetWriteDelta);
    write.SetNetStream(&out, Connection(0), true, false);
    for (int i = 0; i < gcPlayer::kMaxPlayers; ++i) {
        gcPlayer::Get(i)->Replicate(&write);
        // The checksum at index 0 belongs to connection 0. It must be non-zero before the reset,
        // or the zeros checked afterwards would prove nothing.
        ASSERT_NE(gcPlayer::Get(i)->GetReplicationGroup().m_nChecksum[0], 0);
    }
    gcNetResetReplication(0);
    for (int i = 0; i < gcPlayer::kMaxPlayers; ++i) {
        EXPECT_EQ(gcPlayer::Get(i)->GetReplicationGroup().m_nChecksum[0], 0) << i;
    }
}

TEST_F(gcPlayerTest, TheStoredBlockIsVersionOneOnly)
{
    TemporaryDataFolder folder;
    const std::string path = folder.Path("player.dat");
    const gcPlayer player(nullptr, 2);
    gcPlayer copy(nullptr, 5);
    // Neither player is in the slot table, so the stored form can be tried without touching the
    // slots.
    EXPECT_TRUE(StoreAndRead(path, player, copy));
    Bytes bytes = ReadFileBytes(path);
    bytes[16] = 2; // the block's version
    // Only the version differs from the file that was read successfully above, so the refusal
    // comes from the version check. The offset 16 has to follow if the data before the version
    // ever changes length.
    WriteFileBytes(path, bytes);
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_FALSE(copy.Read(file, nullptr));
    char name[32] = {};
    // The default name comes from the number given to the constructor, so it is "Player2" even
    // though this object stands outside the table.
    player.GetName(name);
    EXPECT_STREQ(name, "Player2");
}
