// The camera reference: the camera each kind names, the rules that find an entity's camera,
// the text, the editor's handling of the entity reference, and the stored block.

#include "CameraReferenceTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using C = gcDesiredCamera;
using EntityHelper = gcDesiredEntityHelper;

// Checks which gcCamera a gcDesiredCamera resolves to, and how the reference is shown, edited,
// stored and copied. A fixed kind leads straight to a viewport's camera, the current kind to the
// camera whose message is being handled, and the entity kind to an entity found through the
// running event. For an entity the search goes from the viewports it manages to its player's
// viewport and then to active viewports whose camera follows it. Because the entity kind depends
// on an event, tests resolve it through GetWithInitiator, or hand an entity to GetFromEntity
// directly.
class gcDesiredCameraTest : public CameraReferenceTest {
protected:
    // The camera the reference names with entity as the running event's initiator.
    gcCamera* GetWithInitiator(gcEntity* entity)
    {
        // The reference is resolved inside the callback, while the event is running. Called after
        // WithInitiator returns, it would find no initiator and give null.
        return WithInitiator(entity, [&] { return m_reference.Get(true); });
    }

    C m_reference {nullptr};
};

TEST_F(gcDesiredCameraTest, EachFixedKindNamesItsViewportsCamera)
{
    // The fifth viewport has to be inactive for the kViewport5 case to show that a fixed kind
    // ignores whether its viewport is active.
    ASSERT_FALSE(gcViewport::Get(4)->IsActive());
    struct Case {
        C::gcType type;
        int viewport; // -1: none
    };
    const Case cases[] = {
        {C::kCinematic, 0},
        {C::kViewport1, 0},
        {C::kViewport2, 1},
        {C::kViewport3, 2},
        {C::kViewport4, 3},
        {C::kViewport5, 4}, // inactive, named all the same
        {C::kCurrent, -1}, // no camera is sending its message
        {static_cast<C::gcType>(9), -1},
        {static_cast<C::gcType>(-1), -1},
    };
    // The values 9 and -1 lie outside the known kinds and must give null rather than index a
    // viewport. For these kinds the argument of Get makes no difference.
    for (const Case& c : cases) {
        m_reference.SetCameraType(c.type);
        EXPECT_EQ(m_reference.Get(false), c.viewport >= 0 ? Camera(c.viewport) : nullptr) << c.type;
        EXPECT_EQ(m_reference.Get(true), m_reference.Get(false)) << c.type;
    }
}

TEST_F(gcDesiredCameraTest, AnEntitysCameraIsTheOneItManagesElseItsPlayersViewport)
{
    struct Case {
        const char* what;
        int playerViewport; // -1: the player has none; -2: the entity has no player
        int managerOf; // the viewport whose ManagerEntity the entity is; -1 for none
        int expected; // -1: no camera
    };
    const Case cases[] = {
        {"the managed viewport before the player's", 0, 2, 2},
        {"the player's viewport", 1, -1, 1},
        {"a managed viewport without a player", -2, 4, 4},
        {"a player without a viewport", -1, -1, -1},
        {"a player's viewport outside the five", 5, -1, -1},
        {"neither", -2, -1, -1},
    };
    for (const Case& c : cases) {
        // A value of -2 makes an entity with no player at all, while -1 makes one whose player has
        // no viewport; both must fall through to null. Viewport 5 is one past the last index, 4.
        gcEntity* const entity = c.playerViewport >= -1 ? PlayerEntity(c.what, c.playerViewport) : MakeLive<gcEntity>(c.what);
        if (c.managerOf >= 0) {
            Camera(c.managerOf)->SetManagerEntity(cHandleT<gcEntity>(entity));
        }
        gcCamera* const expected = c.expected >= 0 ? Camera(c.expected) : nullptr;
        EXPECT_EQ(C::GetFromEntity(entity, false), expected) << c.what;
        EXPECT_EQ(GetWithInitiator(entity), expected) << c.what;
        if (c.managerOf >= 0) {
            // The cameras are shared by all the cases, so the manager is taken off again and each
            // case starts without one.
            Camera(c.managerOf)->SetManagerEntity(cHandleT<gcEntity>());
        }
    }
    EXPECT_EQ(C::GetFromEntity(nullptr, true), nullptr);
    EXPECT_EQ(m_reference.Get(true), nullptr) << "no event runs: the reference finds no entity";
}

TEST_F(gcDesiredCameraTest, ElseTheFirstActiveViewportFollowingTheEntityGivesItsCamera)
{
    // The 2x2 layout makes viewports 0 to 3 active and leaves 4 out, so the follow mode pushed on
    // camera 4 must not be found.
    gcViewport::SetConfig(gcViewport::k2x2);
    gcEntity* const runner = m_scope.MakeEntity(m_scope.MakeTemplate("Runner", 0), "Runner");
    const cHandleT<gcEntity> followed(runner);
    Camera(4)->PushMode(kCameraMode_FollowEntity, 0, followed);
    EXPECT_EQ(C::GetFromEntity(runner, false), nullptr) << "the fifth viewport is not active";
    Camera(3)->PushMode(kCameraMode_FollowEntityWithAvoidance, 0, followed);
    EXPECT_EQ(C::GetFromEntity(runner, false), Camera(3));
    Camera(2)->PushMode(kCameraMode_LookFromPointAtEntity, 0, followed);
    EXPECT_EQ(C::GetFromEntity(runner, false), Camera(3)) << "looking at it is not following it";
    // The pushes go from the highest viewport down. Camera 1 now wins over camera 3 although it
    // was pushed last, because the search goes by viewport index and not by age.
    Camera(1)->PushMode(kCameraMode_FollowEntity, 0, followed);
    EXPECT_EQ(C::GetFromEntity(runner, false), Camera(1));

    // Camera 1 still follows the runner and camera 2 merely looks at it, yet the player's viewport
    // 2 gives the answer, since following is tried last.
    runner->SetPlayerIndex(1);
    gcPlayer::Get(1)->SetViewport(2);
    EXPECT_EQ(C::GetFromEntity(runner, false), Camera(2)) << "the player's viewport first";
}

TEST_F(gcDesiredCameraTest, TheCurrentKindNamesTheCameraWhoseMessageIsBeingHandled)
{
    m_reference.SetCameraType(C::kCurrent);
    std::vector<gcCamera*> seen;
    // The director hears a new mode on whichever camera names it as target, so its one handler
    // reports camera 2 for the first push and camera 3 for the push nested in the update.
    gcEntity* const director = Listener("Director", gcStateMessages::kCameraModeSet,
                                        [&] { seen.push_back(m_reference.Get(true)); });
    gcEntity* const extra = Listener("Extra", gcStateMessages::kCameraUpdate, [&] {
        seen.push_back(m_reference.Get(true));
        Camera(3)->PushMode(kCameraMode_LookFromPoint, 0, cHandleT<gcEntity>(director));
        seen.push_back(m_reference.Get(true));
    });
    Camera(2)->PushMode(kCameraMode_LookFromPoint, 0, cHandleT<gcEntity>(director));
    Camera(2)->SetManagerEntity(cHandleT<gcEntity>(extra));
    EXPECT_EQ(m_reference.Get(true), nullptr) << "between messages";
    Camera(2)->Update(cTimeValue(10));
    // In order: the push on camera 2, the start of its update message, the nested push on camera
    // 3, and the rest of the update handler. The last entry shows that camera 2 is put back when
    // the inner message ends.
    const std::vector<gcCamera*> expected {Camera(2), Camera(2), Camera(3), Camera(2)};
    EXPECT_EQ(seen, expected) << "a handler's push on another camera leaves the update's camera current";
    EXPECT_EQ(m_reference.Get(true), nullptr);
}

TEST_F(gcDesiredCameraTest, TheFirstOfSeveralManagedViewportsWins)
{
    gcEntity* const director = MakeLive<gcEntity>("Director");
    // The higher viewport is given its manager first, so a search by order of assignment would
    // return camera 3 and fail.
    Camera(3)->SetManagerEntity(cHandleT<gcEntity>(director));
    Camera(1)->SetManagerEntity(cHandleT<gcEntity>(director));
    EXPECT_EQ(C::GetFromEntity(director, false), Camera(1));
}

TEST_F(gcDesiredCameraTest, AnEntityControlledElsewhereGivesNoCamera)
{
    gcEntity* const remote = PlayerEntity("Remote", 0);
    remote->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    // Confirms that the entity really counts as controlled elsewhere; otherwise the null expected
    // next could not be put down to that.
    ASSERT_FALSE(remote->IsLocallyControlled());
    EXPECT_EQ(GetWithInitiator(remote), nullptr);
    EXPECT_EQ(C::GetFromEntity(remote, false), Camera(0)) << "the entity's own camera is still found";
}

TEST_F(gcDesiredCameraTest, TheTextNamesTheEntityReferenceOrTheKind)
{
    struct Case {
        C::gcType type;
        const char* text;
    };
    const Case cases[] = {
        {C::kEntity, "<Initiator>.Camera"},
        {C::kCurrent, "Current.Camera"},
        {C::kCinematic, "Cinematic.Camera"},
        {C::kViewport2, "Viewport2.Camera"},
        {C::kViewport5, "Viewport5.Camera"},
        {static_cast<C::gcType>(9), "???.Camera"},
    };
    for (const Case& c : cases) {
        m_reference.SetCameraType(c.type);
        EXPECT_EQ(RuleText(m_reference), c.text);
    }
    m_reference.SetCameraType(C::kEntity);
    m_reference.GetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant2, EntityHelper::kParent));
    // The camera's text is the entity reference's text with ".Camera" added. The check after this
    // one shows that the new helper changed the text, since two unchanged defaults would match
    // here as well.
    EXPECT_EQ(RuleText(m_reference), RuleText(m_reference.GetEntity()) + ".Camera");
    EXPECT_NE(RuleText(m_reference), "<Initiator>.Camera");
}

TEST_F(gcDesiredCameraTest, LeavingTheEntityKindInTheEditorClearsTheEntityReference)
{
    const cPropertyGroup* const group = C::Properties();
    ASSERT_STREQ(group->GetName(), "General");
    const cPropertyDesc* const type = group->FindProperty("Type");
    const cPropertyDesc* const entity = group->FindProperty("Entity");
    ASSERT_TRUE(type && entity);
    // Taken before any change, so the reference can later be compared with its true start text.
    const std::string defaults = RuleText(m_reference.GetEntity());

    m_reference.GetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant2, EntityHelper::kParent));
    m_reference.GetEntity().SetRelationship(tRelationship::New(&m_pool, nullptr));
    EXPECT_TRUE(entity->IsApplicable(m_reference));
    ASSERT_TRUE(type->SetValue(m_reference, static_cast<int32_t>(C::kViewport1)));
    // The notification acts on the kind already in force, so the value has to be set first. Sent
    // while the kind is still kEntity, it would leave the helper and the relationship alone.
    type->NotifyChanged(m_reference);
    EXPECT_EQ(m_reference.GetCameraType(), C::kViewport1);
    EXPECT_FALSE(entity->IsApplicable(m_reference));
    EXPECT_EQ(m_reference.GetEntity().GetRelationship(), nullptr);
    EXPECT_EQ(m_reference.GetEntity().GetHelper(), EntityHelper());

    ASSERT_TRUE(type->SetValue(m_reference, static_cast<int32_t>(C::kEntity)));
    type->NotifyChanged(m_reference);
    EXPECT_TRUE(entity->IsApplicable(m_reference));
    EXPECT_EQ(RuleText(m_reference.GetEntity()), defaults) << "back to the entity kind from the defaults";

    m_reference.GetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant2));
    type->NotifyChanged(m_reference);
    EXPECT_EQ(m_reference.GetEntity().GetHelper(), EntityHelper(EntityHelper::kParticipant2))
        << "the entity kind keeps its reference";

    m_reference.SetCameraType(C::kViewport3);
    m_reference.Empty();
    // Empty returns the kind to kEntity and the entity reference to its defaults, whatever kind
    // was set before.
    EXPECT_EQ(m_reference.GetCameraType(), C::kEntity);
    EXPECT_EQ(m_reference.GetEntity().GetHelper(), EntityHelper());
}

// Writes the blocks other writers leave: another version, or a damaged entity reference.
class tOddCamera : public C {
public:
    using C::C;
    void WriteAs(cFile& file, unsigned int version, int32_t type, bool damageEntity) const
    {
        WriteBlock(file, version, [&](cWriteBlock& block) {
            block.Write(type);
            if (damageEntity) {
                // Stands in for the entity reference with a block that has an unexpected version
                // and no content. It is a named object so that the block lasts until the end of
                // this branch and lies inside the camera's own block.
                const cWriteBlock entity(file, gcDesiredEntity::kVersion + 5);
            } else {
                GetEntity().Write(file);
            }
        });
    }
};

TEST_F(gcDesiredCameraTest, TheBlockKeepsAnyStoredKindAndRefusesOtherVersionsAndADamagedReference)
{
    struct Case {
        unsigned int version;
        int32_t type;
        bool damageEntity;
        bool reads;
    };
    // Only version 1 is accepted, so both its neighbours, 0 and 2, are refused. An unknown kind
    // does not stop the read, but an entity reference that can't be read makes the whole block
    // fail.
    const Case cases[] = {
        {1, 9, false, true},
        {1, C::kViewport4, false, true},
        {2, C::kViewport4, false, false},
        {0, C::kViewport4, false, false},
        {1, C::kViewport4, true, false},
    };
    for (const Case& c : cases) {
        const std::string path = m_folder.Path("camera.dat");
        WriteDataFile(path, [&](cFile& file) { tOddCamera(nullptr).WriteAs(file, c.version, c.type, c.damageEntity); });
        const LogCapture log;
        C read(nullptr);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_EQ(read.Read(file, &m_pool), c.reads) << c.version << " " << c.type;
        // After a refused read the object's contents are not checked, so nothing here promises
        // what they hold.
        if (c.reads) {
            EXPECT_EQ(read.GetCameraType(), c.type);
        }
    }

    m_reference.SetCameraType(static_cast<C::gcType>(9));
    C read(nullptr);
    ASSERT_TRUE(RoundTrip(m_reference, read));
    EXPECT_EQ(read.GetCameraType(), 9);
    EXPECT_EQ(RuleText(read), "???.Camera");
    EXPECT_EQ(read.Get(true), nullptr);
}

TEST_F(gcDesiredCameraTest, TheEntityReferenceReadsBackAndCopies)
{
    // All three parts of the helper are given, so the comparison by text covers more than the
    // default "<Initiator>".
    m_reference.GetEntity().SetHelper(
        EntityHelper(EntityHelper::kParticipant2, EntityHelper::kParent, EntityHelper::kOriginator));
    C read(nullptr);
    ASSERT_TRUE(RoundTrip(m_reference, read));
    EXPECT_EQ(RuleText(read), RuleText(m_reference));

    cBase* const copy = m_reference.Copy(&m_pool, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(RuleText(*static_cast<C*>(copy)), RuleText(m_reference));
    // The copy is made with no owner and is deleted here by the test. The text check above is an
    // EXPECT, so a mismatch still reaches this line.
    delete copy;
}

} // namespace
