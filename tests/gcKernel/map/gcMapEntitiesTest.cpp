// The map and its regions drive their entities: a region's placed entities join the world
// with it and are destroyed as it leaves, the map update delivers what was posted and runs the
// entities' frame unless paused, the dynamically loaded objects' notices reach the entity that
// asked, and dynamic entities go with the map's end and with their templates.

#include "MapTestSupport.h"

#include "../entity/EntityTestSupport.h"

#include "gcKernel/action/gcDoLog.h"
#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/script/gcConstant.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcViewport.h"
#include "gcKernel/value/gcValEventVar.h"

#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cObjectKey.h"
#include "cFoundation/system/cThread.h"
#include "cFoundation/text/cStr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class MapEntitiesTest : public MapFixture {
protected:
    // No entity of a test outlives it in the active list or the ring.
    // The game's system messages, each an entry of an enumeration of the map's, as a game
    // file gives them.
    MapEntitiesTest()
    {
        cGroup* const group = m_map.GetGroup(gcMap::kEnumerations);
        gcEnumeration* const messages = gcEnumeration::New(PoolOf(m_map), group);
        EXPECT_TRUE(group->AddObject(messages, cGUID(0xE6, 1), false, true));
        const cEnum* const names = cGetEnum(gcStateMessages::gcSystemMessage {});
        for (int n = 0; n < gcStateMessages::kNumSystemMessages; ++n) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(PoolOf(m_map), messages);
            entry->SetName(names->GetEntryName(n));
            gcEnumEntryRef ref;
            messages->AddNew(entry, &ref);
        }
        m_game.SetSystemMessages(cHandleT<gcEnumeration>(messages));
        gcStateMessages::SetEnumeration(cHandleT<gcEnumeration>(messages));
    }
    // No entity of a test outlives it in the active list or the ring.
    ~MapEntitiesTest() override
    {
        ForEachInRing([](gcEntity& entity) { entity.Destroy(cTimeValue()); });
        for (int i = 0; i < gcEntity::GetNumActiveEntities(); ++i) {
            gcEntity::GetActiveEntity(i)->Destroy(cTimeValue());
        }
        gcEntity::RemoveAllInactive();
        gcEntity::ProcessQueuedMessages();
        gcStateMessages::SetEnumeration({});
    }

    // A template in the map's entity-template group with one test controller, loaded.
    gcEntityTemplate& AddTemplate(uint32_t id)
    {
        cGroup* const group = m_map.GetGroup(gcMap::kEntityTemplates);
        gcEntityTemplate* const entityTemplate = gcEntityTemplate::New(PoolOf(m_map), group);
        EXPECT_TRUE(group->AddObject(entityTemplate, cGUID(0xE7, id), false, true));
        entityTemplate->SetName("Crate");
        entityTemplate->GetControllers().Add(tTestControllerTemplate::New(PoolOf(m_map), entityTemplate));
        MarkLoaded(*entityTemplate); // as read from its file
        return *entityTemplate;
    }
    // A placed entity of entityTemplate in the map's own entity group.
    gcEntity& PlaceInMap(const gcEntityTemplate& entityTemplate, uint32_t id)
    {
        cGroup* const group = m_map.GetGroup(gcMap::kEntities);
        gcEntity* const entity = gcEntity::New(PoolOf(m_map), group);
        EXPECT_TRUE(group->AddObject(entity, cGUID(0xE8, id), false, true));
        entity->SetTemplate(cHandleT<gcEntityTemplate>(const_cast<gcEntityTemplate*>(&entityTemplate)));
        return *entity;
    }
    // The entity in the map's world, active.
    gcEntity& Activated(gcEntity& entity)
    {
        entity.AddToWorld(m_map.GetWorld());
        entity.Activate(true);
        EXPECT_TRUE(entity.IsActive());
        return entity;
    }
    // A handler of the entity's that logs "Log: text: <Param1>" for the system message.
    void Hear(gcEntity& entity, gcStateMessages::gcSystemMessage message, const char* text)
    {
        cMemPool* const pool = cMemPool::GetPoolFromPtr(&entity);
        gcMessageHandler* const handler = gcMessageHandler::New(pool, &entity);
        handler->SetMessage(gcStateMessages::GetSystemMessage(message));
        handler->SetAction(gcMessageHandler::kEvent);
        gcEvent& event = *handler->GetEvent();
        gcDoLog* const log = gcDoLog::New(pool, &event);
        log->SetLogType(gcDoLog::kLogInfo);
        log->SetMessage(text);
        gcValEventVar* const param = gcValEventVar::New(pool, log);
        param->Select(gcValEventVar::kEventParameter, 0);
        log->SetChild(0, param);
        event.GetExpressions().AddExpression(log);
        entity.GetMessageHandlers().Add(handler);
    }
    // The log lines that start with text, from there on, in order.
    std::vector<std::string> Heard(const std::string& text) const
    {
        std::vector<std::string> heard;
        for (const std::string& message : m_log.Messages()) {
            if (const std::size_t at = message.find(text); at != std::string::npos) {
                heard.push_back(message.substr(at));
            }
        }
        return heard;
    }
    static const std::vector<std::string>& CallsOf(const gcEntity& entity)
    {
        return static_cast<const tTestController*>(entity.GetPrimaryController())->m_calls;
    }
    static bool Called(const gcEntity& entity, const char* call)
    {
        const std::vector<std::string>& calls = CallsOf(entity);
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    template <class Visit>
    static void ForEachInRing(Visit visit)
    {
        for (gcEntity* entity = gcEntity::GetFirstEntity(); entity != nullptr;) {
            gcEntity* const next = entity->GetNextEntity();
            visit(*entity);
            entity = next != gcEntity::GetFirstEntity() ? next : nullptr;
        }
    }
    static bool InRing(const gcEntity& wanted)
    {
        bool found = false;
        ForEachInRing([&](const gcEntity& entity) { found = found || &entity == &wanted; });
        return found;
    }
};

} // namespace

// A region's entities join the world (and select their controller) only with it, and it
// destroys them as it leaves; entities of the map stay.
TEST_F(MapEntitiesTest, ARegionsEntitiesJoinTheWorldWithItAndAreDestroyedAsItLeaves)
{
    const gcEntityTemplate& crate = AddTemplate(1);
    gcRegion& region = *m_map.CreateRegion(Guid(1), 0, true);
    gcEntity& inRegion = PlaceInRegion<gcEntity>(region, gcRegion::kEntities, 0x40);
    inRegion.SetTemplate(cHandleT<gcEntityTemplate>(const_cast<gcEntityTemplate*>(&crate)));
    gcEntity& inMap = Activated(PlaceInMap(crate, 1));
    EXPECT_FALSE(InRing(inRegion));

    ASSERT_TRUE(region.AddToWorld());
    ASSERT_TRUE(InRing(inRegion));
    ASSERT_NE(inRegion.GetPrimaryController(), nullptr);
    EXPECT_TRUE(Called(inRegion, "OnSelected"));
    inRegion.Activate(true);
    EXPECT_EQ(gcEntity::GetNumActiveEntities(), 2);

    ASSERT_TRUE(region.RemoveFromWorld());
    EXPECT_TRUE(inRegion.IsMarkedForDestroy());
    EXPECT_FALSE(inRegion.IsActive());
    EXPECT_TRUE(inMap.IsActive());
    EXPECT_FALSE(inMap.IsMarkedForDestroy());
    EXPECT_EQ(gcEntity::GetNumActiveEntities(), 1);
    EXPECT_EQ(gcEntity::GetActiveEntity(0), &inMap);
}

// What was posted arrives at the start of the next update, paused or not; the entities' frame
// runs only while the world steps.
TEST_F(MapEntitiesTest, TheUpdateDeliversWhatWasPostedAndRunsTheEntitiesUnlessPaused)
{
    gcEntity& entity = Activated(PlaceInMap(AddTemplate(1), 1));
    Hear(entity, gcStateMessages::kCollided, "hit");
    ASSERT_TRUE(gcViewport::ConstructAll());
    cDynamicMemPool pool {"dialogs", 1u << 20, 0};
    gcUIDialog* const dialog = gcUIDialog::New(&pool, nullptr);
    dialog->SetFlag(gcUIDialog::kPausesGame, true);
    const cTimeValue dt = eConfigBase::GetUpdateTime();
    struct Case {
        bool paused;
        float param;
    };
    for (const Case c : {Case {false, 1.0f}, Case {true, 2.0f}}) {
        SCOPED_TRACE(c.paused ? "paused" : "running");
        if (c.paused) {
            ASSERT_EQ(gcUI::s_fullscreenUI.OpenDialog(dialog, nullptr, {}, {}, 0, 0, 0), dialog);
        }
        m_map.Update(dt); // pauses for the dialog, before the world steps
        EXPECT_EQ(m_map.IsPaused(), c.paused);
        tTestController& controller = *static_cast<tTestController*>(entity.GetPrimaryController());
        controller.m_calls.clear();
        gcEventParams params;
        entity.Post(true, gcEntity::kLowHighLevel, gcStateMessages::kCollided, params, gcEventStackData(c.param));
        const std::string heard = "Log: hit: " + std::to_string(static_cast<int>(c.param));
        EXPECT_FALSE(m_log.Contains(heard)) << "not before the next update";
        m_map.Update(dt);
        EXPECT_EQ(LogCount(heard), 1);
        EXPECT_EQ(Called(entity, "Update"), !c.paused);
    }
    gcViewport::CloseAllDialogs();
    delete dialog;
}

// The entity that opened a batch hears of each loaded object, with its entry, and then of the
// batch's end; the one that asked for a delete hears of its end.
TEST_F(MapEntitiesTest, TheEntitiesThatAskedHearOfLoadedObjectsAndOfTheDeletesEnd)
{
    for (uint32_t n = 1; n <= 2; ++n) {
        cGroup* const constants = m_map.GetGroup(gcMap::kConstants);
        gcConstant* const constant = gcConstant::New(PoolOf(m_map), constants);
        ASSERT_TRUE(constants->AddObject(constant, cGUID(0xC0, n), false, false));
        cStr name;
        constant->GetFilename(&name);
        std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
        ASSERT_TRUE(constant->Save());
        delete constant;
    }
    const gcEntityTemplate& crate = AddTemplate(1);
    gcEntity& loads = PlaceInMap(crate, 1);
    gcEntity& deletes = PlaceInMap(crate, 2);
    Hear(loads, gcStateMessages::kLoadComplete, "loaded");
    Hear(deletes, gcStateMessages::kDestroyed, "deleted");
    m_map.VisitReferences(m_map.GetReferenceMask(), nullptr, nullptr, nullptr, 1); // as loading marks them

    m_map.LoadObjectBackgroundBegin(cHandle(&loads));
    m_map.LoadObjectBackgroundAdd(0, gcConstant::Type(), cGUID(0xC0, 1));
    m_map.LoadObjectBackgroundAdd(0, gcConstant::Type(), cGUID(0xC0, 2));
    for (int frame = 0; frame < 100000 && m_map.GetFlag(gcMap::kFlag_ObjectLoading | gcMap::kFlag_ObjectLoadOpen);
         ++frame) {
        m_map.HandleObjectLoading();
        cThread::Yield();
    }
    ASSERT_FALSE(m_map.GetFlag(gcMap::kFlag_ObjectLoading | gcMap::kFlag_ObjectLoadOpen));
    EXPECT_EQ(Heard("Log: loaded"), (std::vector<std::string> {"Log: loaded: 0", "Log: loaded: 1", "Log: loaded: 0"}))
        << "each entry, then the batch's end";

    m_map.DeleteDynamicLoadedObjects(0, cHandle(&deletes));
    EXPECT_TRUE(m_map.HandleObjectDelete());
    EXPECT_FALSE(m_log.Contains("Log: deleted")) << "not in the first phase";
    EXPECT_FALSE(m_map.HandleObjectDelete());
    EXPECT_EQ(LogCount("Log: deleted: 0"), 1);
}

// A region deleted after the initial load takes the templates only it held, and with them the
// dynamic entities spawned from them; the others stay. Leaving the world, the map destroys
// every dynamic entity.
TEST_F(MapEntitiesTest, DynamicEntitiesGoWithTheirTemplatesRegionAndWithTheMapsEnd)
{
    m_map.SetFlag(gcMap::kFlag_InitialLoad, false);
    gcRegion& region = *m_map.CreateRegion(Guid(1), 0, true);
    gcEntityTemplate& regions = AddTemplate(1);
    gcEntityTemplate& maps = AddTemplate(2);
    regions.VisitReferences(region.GetReferenceMask(), nullptr, nullptr, nullptr, 1);
    maps.VisitReferences(m_map.GetReferenceMask(), nullptr, nullptr, nullptr, 1);
    const cHandleT<gcEntityTemplate> regionsHandle(&regions);
    const cHandleT<gcEntity> fromRegion(regions.CreateDynamicInstance(cGUID(), -1, -1));
    const cHandleT<gcEntity> fromMap(maps.CreateDynamicInstance(cGUID(), -1, -1));
    ASSERT_NE(fromRegion.Get(), nullptr);
    ASSERT_NE(fromMap.Get(), nullptr);
    gcEntity& placed = Activated(PlaceInMap(regions, 1));

    m_map.DeleteRegion(0);
    EXPECT_EQ(regionsHandle.Get(), nullptr) << "the region held the template alone";
    EXPECT_EQ(fromRegion.Get(), nullptr);
    EXPECT_NE(fromMap.Get(), nullptr);
    EXPECT_FALSE(placed.IsMarkedForDestroy()) << "placed entities are never cleaned";

    ASSERT_TRUE(m_map.AddToWorld());
    ASSERT_TRUE(m_map.RemoveFromWorld());
    EXPECT_EQ(fromMap.Get(), nullptr);
}

// A save game carries the dynamic entities; restoring it destroys those spawned since and
// brings back the saved ones.
TEST_F(MapEntitiesTest, ARestoreReplacesTheRunningDynamicEntitiesByTheSavedOnes)
{
    gcEntityTemplate& crate = AddTemplate(1);
    const cGUID savedGuid(0xD1, 1);
    gcEntity* const saved = crate.CreateDynamicInstance(savedGuid, -1, -1);
    ASSERT_NE(saved, nullptr);
    std::vector<uint8_t> bytes(1u << 16, 0);
    {
        cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
        gcReplicationVisitor visitor(gcReplicationVisitor::MemCardWrite);
        visitor.SetMemCardStream(&out);
        m_map.MemCardReplicate(visitor);
        ASSERT_FALSE(out.HasBufferOverflowed());
        bytes.resize(out.NumBytesWritten());
    }
    saved->Destroy(cTimeValue());
    gcEntity::RemoveAllInactive();
    const cHandleT<gcEntity> spawnedSince(crate.CreateDynamicInstance(cGUID(0xD1, 2), -1, -1));
    ASSERT_NE(spawnedSince.Get(), nullptr);

    cInStream in(bytes.data(), static_cast<int>(bytes.size()));
    gcReplicationVisitor visitor(gcReplicationVisitor::MemCardRead);
    visitor.SetMemCardStream(&in);
    m_map.MemCardReplicate(visitor);
    EXPECT_EQ(spawnedSince.Get(), nullptr);
    int restored = 0;
    ForEachInRing([&](const gcEntity& entity) {
        restored += entity.IsDynamicInstance() && entity.GetTemplate() == &crate
                 && cObjectKey(&entity) == cObjectKey(savedGuid);
    });
    EXPECT_EQ(restored, 1);
}
