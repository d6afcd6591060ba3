#include "EntityTestSupport.h"

#include "gcKernel/entity/gcMsgUpdateEntityState.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"

#include "support/DataFileTestSupport.h"
#include "support/MemoryTransport.h"

#include "nwLink/config/nwLinkConfig.h"
#include "nwLink/link/nwLink.h"
#include "nwLink/transport/nwSocket.h"

#include "eRuntime/model/eSkin.h"
#include "eRuntime/render/material/eModelMtlSet.h"
#include "eRuntime/world/eWorld.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kStreamBytes = 1 << 16;

// A running map to spawn dynamic entities into, an enumeration "Crate Data" of three entries
// and templates keyed by it, all known by key; every dynamic entity goes before the map.
class gcEntityReplicationTest : public testing::Test {
protected:
    gcEntityReplicationTest()
    {
        m_scope.Game().CreateMap(cGUIDT<gcMap>(cGUID(0x4D, 1)), gcConfig::kWithoutRegions);
        m_pData = gcEnumeration::New(m_scope.Pool(), nullptr);
        gcEnumEntryRef ref;
        for (const char* name : {"Fuel", "Owner", "Heat"}) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(m_scope.Pool(), m_pData);
            entry->SetName(name);
            m_pData->AddNew(entry, &ref);
        }
        m_pData->Reset(m_scope.Pool(), false);
        m_pData->SetGUID(cGUID(0xE9, 1));
        MarkLoaded(*m_pData);
        cManager::Add(m_pData);
    }
    ~gcEntityReplicationTest() override
    {
        gcEntity::DestroyAllDynamic();
        gcGame::DeleteMap();
        delete m_pData;
    }

    // A template of controllers test controllers; with data, variables (the first 10 by
    // default), time-since counters and relationships keyed by "Crate Data".
    gcEntityTemplate* Template(const char* name, uint32_t id, int controllers, bool data)
    {
        gcEntityTemplate* const entityTemplate = m_scope.MakeTemplate(name, controllers, cGUID(0xE7, id));
        if (data) {
            const cHandleT<gcEnumeration> handle(m_pData);
            gcFloatSet* const variables = gcFloatSet::New(m_scope.Pool(), entityTemplate);
            variables->SetEnumeration(handle);
            entityTemplate->GetVariables().Add(variables);
            entityTemplate->GetTimeSinceSets().SetSize(1, handle);
            entityTemplate->GetRelationshipSets().SetSize(1, handle);
            entityTemplate->Reset(m_scope.Pool(), false);
            variables->SetValue(0, 10.0f);
        }
        return entityTemplate;
    }

    static gcEntity* Spawn(gcEntityTemplate* entityTemplate, uint32_t id)
    {
        gcEntity* const entity = entityTemplate->CreateDynamicInstance(cGUID(0xD1, id), -1, -1);
        EXPECT_NE(entity, nullptr);
        return entity;
    }
    static gcEntity* Find(uint32_t id) { return gcEntity::Cast(cManager::Find(cObjectKey(cGUID(0xD1, id)))); }

    // The save game's capture of the dynamic entities.
    std::vector<uint8_t> Capture() const
    {
        std::vector<uint8_t> bytes(kStreamBytes);
        cOutStream out(bytes.data(), kStreamBytes, false);
        gcReplicationVisitor visitor(gcReplicationVisitor::MemCardWrite);
        visitor.SetMemCardStream(&out);
        gcEntity::MemoryCardReplicateDynamic(visitor);
        EXPECT_FALSE(out.HasBufferOverflowed());
        bytes.resize(static_cast<size_t>(out.NumBytesWritten()));
        return bytes;
    }
    // The restore, as a map restores after destroying its dynamic entities.
    static void Restore(const std::vector<uint8_t>& bytes)
    {
        gcEntity::DestroyAllDynamic();
        cInStream in(bytes.data(), static_cast<int>(bytes.size()));
        gcReplicationVisitor visitor(gcReplicationVisitor::MemCardRead);
        visitor.SetMemCardStream(&in);
        gcEntity::MemoryCardReplicateDynamic(visitor);
    }
    // The number of entries in a capture's list; with outStates, the number of states that
    // follow it up to the capture's last whole byte.
    static int ListedEntries(const std::vector<uint8_t>& bytes, int* outStates = nullptr)
    {
        cInStream in(bytes.data(), static_cast<int>(bytes.size()));
        int count = 0;
        for (bool more = true; in.Read(more), more && !in.HasBufferOverflowed(); ++count) {
            cObjectKey skipped;
            skipped.Read(in);
            skipped.Read(in);
        }
        for (int states = 0; outStates != nullptr; ++states) {
            if (in.NumBytesRead() >= static_cast<int>(bytes.size())) {
                *outStates = states;
                break;
            }
            cObjectKey entity;
            unsigned int length = 0;
            entity.Read(in);
            in.Read(length, 32, false);
            in.SetCurrentOffset(in.GetCurrentOffset() + static_cast<int>(length));
        }
        return count;
    }

    eWorld m_world; // of placed entities, which the scope deletes
    tEntityScope m_scope;
    gcEnumeration* m_pData = nullptr;
};

// The whole save-game road: every listed entity is made before any state is read, so
// relationships and parents that name each other resolve to the restored entities.
TEST_F(gcEntityReplicationTest, ASaveGameBringsBackItsDynamicEntities)
{
    gcEntityTemplate* const crate = Template("Crate", 1, 1, true);
    gcEntityTemplate* const marker = Template("Marker", 2, 0, false);
    gcEntityTemplate* const ghost = Template("Ghost", 3, 0, false);
    ghost->SetFlag(gcEntityTemplate::kNoMemoryCardSave, true);

    gcEntity* const first = Spawn(crate, 1);
    gcEntity* const second = Spawn(crate, 2);
    gcEntity* const flag = Spawn(marker, 3);
    Spawn(ghost, 4);
    gcEntity* const foreign = Spawn(marker, 5);
    ASSERT_TRUE(first && second && flag && foreign);
    tEntityTestAccess::Spawn(*foreign, "foreign", 2); // owned by another machine

    first->GetVariables()[0][1] = 4.5f;
    second->GetVariables()[0][0] = std::numeric_limits<float>::quiet_NaN();
    first->GetRelationshipSets()[0][2] = cHandle(second);
    second->GetRelationshipSets()[0][1] = cHandle(first);
    first->GetTimeSinceSets()[0][2] = 1234;
    first->Activate(true);
    second->AttachToParent(first, -1, true);
    mOCS turned = mOCS::Identity();
    turned.basis.SetHPR(90.0f, 0.0f, -45.0f);
    turned.origin = mVec3(3.0f, -2.5f, 0.75f);
    flag->SnapTo(turned, true);
    const mOCS placed = flag->GetLocalToWorld();

    const std::vector<uint8_t> saved = Capture();
    EXPECT_EQ(ListedEntries(saved), 3) << "neither the ghost nor the foreign entity is saved";
    Restore(saved);

    gcEntity* const restored[] = {Find(1), Find(2), Find(3)};
    ASSERT_TRUE(restored[0] && restored[1] && restored[2]);
    EXPECT_EQ(Find(4), nullptr);
    EXPECT_EQ(Find(5), nullptr);
    EXPECT_EQ(restored[0]->GetTemplate(), crate);
    EXPECT_EQ(restored[2]->GetTemplate(), marker);
    EXPECT_TRUE(restored[0]->IsDynamicInstance());

    EXPECT_EQ(restored[0]->GetVariables()[0][0], 10.0f) << "unchanged: the template's value";
    EXPECT_EQ(restored[0]->GetVariables()[0][1], 4.5f);
    EXPECT_EQ(restored[1]->GetVariables()[0][0], 0.0f) << "a value that is not a number is sent, as 0";
    EXPECT_EQ(restored[0]->GetRelationshipSets()[0][2].Get(), restored[1]);
    EXPECT_EQ(restored[1]->GetRelationshipSets()[0][1].Get(), restored[0]);
    EXPECT_EQ(int {restored[0]->GetTimeSinceSets()[0][2]}, 1234);
    EXPECT_TRUE(restored[0]->IsActive());
    EXPECT_EQ(restored[1]->GetParent(), restored[0]);
    EXPECT_EQ(restored[0]->GetFirstChild(), restored[1]);
    EXPECT_TRUE(restored[2]->GetLocalToWorld().ApproxEqual(placed, 0.01f));
}

// A listed entity that cannot be made (its template is gone) is refused with a log line, and
// its state is passed over so that the next entity reads its own.
TEST_F(gcEntityReplicationTest, ARestoreStaysInStepPastWhatItCannotMake)
{
    gcEntityTemplate* const gone = Template("Gone", 1, 1, true);
    gcEntityTemplate* const crate = Template("Crate", 2, 1, true);
    Spawn(gone, 1)->GetVariables()[0][2] = 7.0f;
    Spawn(crate, 2)->GetVariables()[0][2] = 3.25f;
    const std::vector<uint8_t> saved = Capture();
    gcEntity::DestroyAllDynamic();
    MarkLoaded(*gone, false);

    const LogCapture log;
    Restore(saved);
    EXPECT_TRUE(log.Contains("names no loaded template"));
    EXPECT_EQ(Find(1), nullptr);
    ASSERT_NE(Find(2), nullptr);
    EXPECT_EQ(Find(2)->GetVariables()[0][2], 3.25f);
}

// A primary controller the restored entity does not have is refused, not asked to read its
// movement; the stream stays in step for the next entity. (The missing controller's own group
// is still in the entity's state, so the rest of that entity's state is misread; only the
// state's length keeps the next entity in step.)
TEST_F(gcEntityReplicationTest, ARestoreRefusesAControllerTheEntityLacks)
{
    gcEntityTemplate* const wagon = Template("Wagon", 1, 2, false);
    gcEntityTemplate* const crate = Template("Crate", 2, 1, true);
    gcEntity* const moving = Spawn(wagon, 1);
    moving->SetPrimaryController(1, true);
    ASSERT_EQ(moving->GetPrimaryControllerIndex(), 1);
    Spawn(crate, 2)->GetVariables()[0][1] = -2.0f;
    const std::vector<uint8_t> saved = Capture();
    gcEntity::DestroyAllDynamic();
    wagon->GetControllers().SetSize(1);

    const LogCapture log;
    Restore(saved);
    ASSERT_NE(Find(1), nullptr);
    EXPECT_NE(Find(1)->GetPrimaryControllerIndex(), 1);
    ASSERT_NE(Find(2), nullptr);
    EXPECT_EQ(Find(2)->GetVariables()[0][1], -2.0f);
}

// A stream cut short or a list longer than a save game holds is refused whole: what the
// restore made goes again.
TEST_F(gcEntityReplicationTest, ABrokenSaveGameLeavesNoEntityBehind)
{
    gcEntityTemplate* const crate = Template("Crate", 1, 1, true);
    for (uint32_t id = 1; id <= 3; ++id) {
        Spawn(crate, id);
    }
    const std::vector<uint8_t> saved = Capture();

    std::vector<uint8_t> tooLong(kStreamBytes);
    cOutStream out(tooLong.data(), kStreamBytes, false);
    for (int i = 0; i <= 1000; ++i) {
        out.Write(true);
        cHandle(crate).Write(out);
        cObjectKey(cGUID(0xD1, 1)).Write(out);
    }
    out.Write(false);
    tooLong.resize(static_cast<size_t>(out.NumBytesWritten()));

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* log;
    } cases[] = {
        {"list cut", std::vector<uint8_t>(saved.begin(), saved.begin() + 10), "the list runs past"},
        {"state cut", std::vector<uint8_t>(saved.begin(), saved.end() - 4), "a state runs past"},
        {"too long", tooLong, "longer than a save game holds"},
    };
    for (const auto& c : cases) {
        const LogCapture log;
        Restore(c.bytes);
        gcEntity::RemoveAllInactive();
        EXPECT_TRUE(log.Contains(c.log)) << c.name;
        for (uint32_t id = 1; id <= 3; ++id) {
            EXPECT_EQ(Find(id), nullptr) << c.name << " " << id;
        }
    }
}

// Beyond the 1,000 entries a save game holds, entities are left out of the list and of the
// states alike, so the two still agree. (The entities are spawned in the scope's pool: the
// game's own holds fewer.)
TEST_F(gcEntityReplicationTest, ACaptureHoldsNoMoreEntitiesThanASaveGame)
{
    gcEntityTemplate* const marker = Template("Marker", 1, 0, false);
    for (uint32_t id = 1; id <= 1001; ++id) {
        gcEntity* const entity = m_scope.MakeEntity(marker, "marker", cGUID(0xD1, id));
        tEntityTestAccess::Spawn(*entity, "marker");
        entity->AddToWorld(&m_world);
    }
    const LogCapture log;
    const std::vector<uint8_t> saved = Capture();
    EXPECT_TRUE(log.Contains("[1] dynamic entities beyond the [1000]"));
    int states = 0;
    EXPECT_EQ(ListedEntries(saved, &states), 1000);
    EXPECT_EQ(states, 1000);
}

// The network road, as far as the stream a network visitor is given.
class gcEntityNetReplicationTest : public gcEntityReplicationTest {
protected:
    // The groups entity writes for connection 0, as a delta send writes them.
    static std::vector<uint8_t> NetWrite(gcEntity& entity, int* outBits)
    {
        std::vector<uint8_t> bytes(kStreamBytes);
        cOutStream out(bytes.data(), kStreamBytes, true);
        gcReplicationVisitor visitor(gcReplicationVisitor::NetWriteDelta);
        visitor.SetMemCardStream(&out);
        visitor.SetNetConnection(0);
        entity.Replicate(&visitor);
        *outBits = out.GetCurrentOffset();
        return bytes;
    }
};

// An entity on a parent sends one bit in its placement group: the group is last, present
// and false ("no parent" is not so).
TEST_F(gcEntityNetReplicationTest, AnAttachedEntitySendsOneBitOfPlacement)
{
    gcEntityTemplate* const crate = Template("Crate", 1, 1, false);
    gcEntity* const cart = m_scope.MakeEntity(crate, "cart");
    gcEntity* const load = m_scope.MakeEntity(crate, "load");
    cart->AddToWorld(&m_world);
    load->AddToWorld(&m_world);
    load->AttachToParent(cart, -1, true);
    ASSERT_EQ(load->GetParent(), cart);
    int bits = 0;
    const std::vector<uint8_t> bytes = NetWrite(*load, &bits);
    cInStream in(bytes.data(), kStreamBytes);
    in.SetCurrentOffset(bits - 2);
    bool present = false;
    bool free = true;
    in.Read(present);
    in.Read(free);
    EXPECT_TRUE(present);
    EXPECT_FALSE(free);
}

// The fade length of an entity being destroyed is left out of the state group's checksum.
TEST_F(gcEntityNetReplicationTest, ADestroyCountdownAloneLeavesTheStateChecksum)
{
    gcEntityTemplate* const crate = Template("Crate", 1, 1, false);
    gcEntity* const entity = m_scope.MakeEntity(crate, "crate");
    entity->AddToWorld(&m_world);
    entity->Destroy(cTimeValue(600));
    int bits = 0;
    const std::vector<uint8_t> first = NetWrite(*entity, &bits);
    const uint16_t checksum = entity->GetReplicationGroup(gcEntity::kStateGroup).m_nChecksum[0];
    entity->Destroy(cTimeValue(240));
    const std::vector<uint8_t> second = NetWrite(*entity, &bits);
    EXPECT_NE(first, second) << "the countdown is sent";
    EXPECT_EQ(entity->GetReplicationGroup(gcEntity::kStateGroup).m_nChecksum[0], checksum);
    EXPECT_NE(checksum, 0);
}

// The variables group comes first: a variable equal to its template's value costs one bit, a
// changed one its bit and the value, one that is not a number always counts as changed.
TEST_F(gcEntityNetReplicationTest, AVariableCostsOneBitUnlessItChanged)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr int kValueBits = 1 + 17 + 11; // the compact form's flag, then the value
    const struct {
        float values[3];
        int groupBits;
    } cases[] = {
        {{10.0f, 0.0f, 0.0f}, 1 + 3},
        {{10.0f, 4.5f, 0.0f}, 1 + 3 + kValueBits},
        {{-1.0f, 0.0f, 1.0f}, 1 + 3 + kValueBits + 2}, // 1.0 takes the compact form's two bits
        {{kNaN, 0.0f, 0.0f}, 1 + 3 + 2},
    };
    gcEntityTemplate* const crate = Template("Crate", 1, 1, true);
    gcEntity* const entity = m_scope.MakeEntity(crate, "crate");
    entity->AddToWorld(&m_world);
    for (const auto& c : cases) {
        for (int j = 0; j < 3; ++j) {
            entity->GetVariables()[0][j] = c.values[j];
        }
        int bits = 0;
        const std::vector<uint8_t> bytes = NetWrite(*entity, &bits);
        cInStream in(bytes.data(), kStreamBytes);
        bool present = false;
        in.Read(present);
        ASSERT_TRUE(present);
        for (int j = 0; j < 3; ++j) {
            bool changed = false;
            in.Read(changed);
            EXPECT_EQ(changed, !(c.values[j] == crate->GetVariables()[0]->GetValue(j))) << j;
            float value = 0.0f;
            if (changed) {
                in.Read(value, 17, 11, true);
            }
        }
        EXPECT_EQ(in.GetCurrentOffset(), c.groupBits) << c.values[0] << " " << c.values[1];
    }
}

// A parent that would make the entity hang on itself is refused as it is read: the state of
// a load on its cart, read into the cart, names the cart as the cart's own parent.
TEST_F(gcEntityNetReplicationTest, AReceivedParentThatHangsOnTheEntityIsRefused)
{
    gcEntityTemplate* const crate = Template("Crate", 1, 1, false);
    gcEntity* const cart = m_scope.MakeEntity(crate, "cart", cGUID(0xCA, 1));
    gcEntity* const load = m_scope.MakeEntity(crate, "load", cGUID(0xCA, 2));
    cart->AddToWorld(&m_world);
    load->AddToWorld(&m_world);
    load->AttachToParent(cart, -1, true);
    int bits = 0;
    const std::vector<uint8_t> bytes = NetWrite(*load, &bits);

    const LogCapture log;
    cInStream in(bytes.data(), kStreamBytes);
    gcReplicationVisitor visitor(gcReplicationVisitor::NetRead);
    visitor.SetMemCardStream(&in);
    visitor.SetNetConnection(0);
    cart->Replicate(&visitor);
    EXPECT_TRUE(log.Contains("which hangs on it"));
    EXPECT_EQ(cart->GetParent(), nullptr);
    EXPECT_EQ(load->GetParent(), cart);
}
// A material set beyond the six bits is refused on writing: the skin is not sent at all.
TEST_F(gcEntityNetReplicationTest, AMaterialSetBeyondItsBitsKeepsTheSkinAtHome)
{
    constexpr int kSets = gcEntity::kMaxReplicatedMaterialSet + 2;
    eSkin* const skin = eSkin::New(m_scope.Pool(), nullptr);
    skin->SetGUID(cGUID(0x5C, 1));
    cManager::Add(skin);
    std::vector<eModelMtlSet*> sets;
    skin->GetMaterialSets().SetSize(kSets, cHandleT<eModelMtlSet>());
    for (int i = 0; i < kSets; ++i) {
        sets.push_back(eModelMtlSet::New(m_scope.Pool(), nullptr));
        sets.back()->SetGUID(cGUID(0x5D, uint32_t(i + 1)));
        cManager::Add(sets.back());
        skin->GetMaterialSets()[i] = cHandleT<eModelMtlSet>(sets.back());
    }
    gcEntityTemplate* const crate = Template("Crate", 1, 1, false);
    gcEntity* const entity = m_scope.MakeEntity(crate, "crate");
    entity->AddToWorld(&m_world);
    for (const int set : {gcEntity::kMaxReplicatedMaterialSet, gcEntity::kMaxReplicatedMaterialSet + 1}) {
        entity->GetModel().SetSkin(cHandleT<eSkin>(skin), set, 0, cTimeValue());
        ASSERT_EQ(entity->GetModel().GetMaterialSetIndex(), set);
        const LogCapture log;
        int bits = 0;
        NetWrite(*entity, &bits);
        EXPECT_EQ(log.Contains("its skin is not sent"), set > gcEntity::kMaxReplicatedMaterialSet) << set;
    }
    entity->GetModel().SetSkin(cHandleT<eSkin>(), 0, 0, cTimeValue());
    for (eModelMtlSet* set : sets) {
        delete set;
    }
    delete skin;
}

// A node the state group's eight bits would bring back as another is refused on writing: the
// parent's root goes instead.
TEST_F(gcEntityNetReplicationTest, ANodeBeyondTheStateGroupsBitsSendsTheParentsRoot)
{
    gcEntityTemplate* const crate = Template("Crate", 1, 1, false);
    gcEntity* const cart = m_scope.MakeEntity(crate, "cart");
    gcEntity* const load = m_scope.MakeEntity(crate, "load");
    cart->AddToWorld(&m_world);
    load->AddToWorld(&m_world);
    load->AttachToParent(cart, 200, true);
    const LogCapture log;
    int bits = 0;
    NetWrite(*load, &bits);
    EXPECT_TRUE(log.Contains("hangs on node [200]"));
}

// A game socket over the in-memory transport with one connection, ready for game state.
class gcEntityNetLoopsTest : public gcEntityReplicationTest {
protected:
    gcEntityNetLoopsTest()
    {
        nwLink::Initialize();
        nwLink::SetGameMode(nwLink::LAN);
        m_socket = nwLink::CreateGameSocket(1, 0xFFFF);
        nwSocket* const socket = nwSocket::GetSocket(m_socket);
        socket->Connect(tAddress(100), "", false, nullptr);
        m_connection = socket->GetConnection(0);
        nwSocket::GetConnection(m_connection)->SetSendMaskOnOff(1, 0);
    }
    ~gcEntityNetLoopsTest() override
    {
        nwLink::SetGameMode(nwLink::None);
        nwLink::Uninitialize();
    }

    nwConfigBase m_config {nullptr};
    tTransportScope m_transport;
    nwSocketHandle m_socket;
    nwConnectionHandle m_connection;
};

// A connection list longer than the cursor tables is served only in the slots that have a
// cursor; the walks go round the ring whatever their cursor last held.
TEST_F(gcEntityNetLoopsTest, TheLoopsServeOnlyTheSlotsWithACursor)
{
    gcEntityTemplate* const crate = Template("Crate", 1, 1, false);
    gcEntity* entities[3] = {};
    for (int i = 0; i < 3; ++i) {
        entities[i] = m_scope.MakeEntity(crate, "crate");
        entities[i]->AddToWorld(&m_world);
        ASSERT_TRUE(entities[i]->IsNetReplicated());
    }
    entities[1]->Activate(true);
    nwConnectionHandle connections[gcReplicationGroup::kConnectionSlots + 2];
    for (nwConnectionHandle& connection : connections) {
        connection = m_connection;
    }
    for (int pass = 0; pass < 8; ++pass) {
        gcEntity::NetReplicate(std::size(connections), connections, pass == 0);
        gcEntity::NetAck(std::size(connections), connections);
    }
    delete entities[1]; // a cursor may rest on it
    gcEntity::NetReplicate(std::size(connections), connections, false);
    gcEntity::NetAck(std::size(connections), connections);
}

} // namespace
