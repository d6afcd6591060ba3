// The hose stream's link to the next projectile: the entity keeps the projectile by handle
// and a position of its own, refreshed in its final update; the stream, drawn, runs to the
// projectile's node, and to itself once the link is cleared or the projectile is gone; an
// entity whose first particle geometry is not a hose stream takes no link.

#include "HoseStreamTestSupport.h"

#include "eRuntime/geom/eStaticModelTemplate.h"

#include <gtest/gtest.h>

namespace {

using gcEntityHoseStreamTest = tHoseStreamTest;

TEST_F(gcEntityHoseStreamTest, TheStreamRunsToTheLinkedNodeAndFollowsItInTheFinalUpdate)
{
    ASSERT_NE(m_drop->GetHoseStream(), nullptr);
    // Before a link is made, the update leaves the stream ending at its own position.
    m_drop->UpdateFinal(cTimeValue(20));
    ExpectStreamTo(Centres(), mVec3(0.0f, 5.0f, 0.0f));

    m_drop->SetNextProjectile(cName("Node1"), m_projectile);
    EXPECT_EQ(m_drop->GetNextProjectile().Get(), m_projectile);
    // Linking takes the node's position at once, without waiting for the next final update.
    ExpectStreamTo(Centres(), NodePos(1));
    EXPECT_EQ(NodePos(1), mVec3(4.0f, 5.0f, 1.0f));

    Place(*m_projectile, mVec3(8.0f, 5.0f, 0.0f));
    {
        SCOPED_TRACE("the position is the drop's, kept until its update");
        ExpectStreamTo(Centres(), mVec3(4.0f, 5.0f, 1.0f));
    }
    m_drop->UpdateFinal(cTimeValue(20));
    // Node1 lies one unit along z from the model, so with the projectile moved to (8, 5, 0) the
    // update puts the end at (8, 5, 1).
    ExpectStreamTo(Centres(), mVec3(8.0f, 5.0f, 1.0f));

    m_drop->SetNextProjectile(cName(""), m_projectile);
    {
        SCOPED_TRACE("no node: the model's frame");
        ExpectStreamTo(Centres(), mVec3(8.0f, 5.0f, 0.0f));
    }
    m_drop->SetNextProjectile(cName("Nose"), m_projectile);
    {
        SCOPED_TRACE("a node the model lacks: the model's frame");
        ExpectStreamTo(Centres(), mVec3(8.0f, 5.0f, 0.0f));
    }

    m_drop->ClearNextProjectile();
    EXPECT_EQ(m_drop->GetNextProjectile().Get(), nullptr);
    // An update after clearing must not bring the old end back.
    m_drop->UpdateFinal(cTimeValue(20));
    ExpectStreamTo(Centres(), mVec3(0.0f, 5.0f, 0.0f));

    m_drop->SetNextProjectile(cName("Node1"), m_projectile);
    // Reset is called while the drop is linked, so it has to drop the link itself.
    m_drop->Reset(scope.Pool(), false);
    m_drop->UpdateFinal(cTimeValue(20));
    EXPECT_EQ(m_drop->GetNextProjectile().Get(), nullptr) << "a reset drop, recycled, starts unlinked";
    ExpectStreamTo(Centres(), mVec3(0.0f, 5.0f, 0.0f));
}

TEST_F(gcEntityHoseStreamTest, OnceTheProjectileIsGoneTheStreamEndsAtItself)
{
    m_drop->SetNextProjectile(cName("Node2"), m_projectile);
    ExpectStreamTo(Centres(), NodePos(2));
    // Deleted while linked: the drop holds it by handle, so the next final update finds it gone
    // instead of following a stale pointer.
    delete m_projectile;
    m_projectile = nullptr;
    m_drop->UpdateFinal(cTimeValue(20));
    // Compares the handle itself with an empty one. Get() alone would be null for a deleted target
    // even if the link had been kept.
    EXPECT_EQ(m_drop->GetNextProjectile(), cHandleT<gcEntity>()) << "the link is dropped";
    ExpectStreamTo(Centres(), mVec3(0.0f, 5.0f, 0.0f));
}

TEST_F(gcEntityHoseStreamTest, OnlyAnEntityWhoseFirstParticleIsAHoseStreamIsLinked)
{
    eStaticModelTemplate* const sparks = scope.MakeLive<eStaticModelTemplate>("Sparks");
    // The order of the templates is the point here: the hose stream comes second, so
    // GetHoseStream, which looks at the first particle geometry, gives null.
    gcEntity* const second = MakeDrop("Second", {cHandleT<eGeomTemplate>(sparks), cHandleT<eGeomTemplate>(&fireTemplate)});
    gcEntity* const bare = MakeDrop("Bare", {});
    ASSERT_EQ(second->GetParticles().GetSize(), 2);
    // The cast relies on that order, with index 1 holding the geometry made from the hose
    // template.
    auto* const laterStream = static_cast<eFireParticleSysWaterHose*>(second->GetParticles()[1]);
    ASSERT_NE(laterStream, nullptr);
    ASSERT_EQ(second->GetHoseStream(), nullptr);
    for (gcEntity* const entity : {second, bare}) {
        entity->SetNextProjectile(cName("Node1"), m_projectile);
        entity->UpdateFinal(cTimeValue(20));
        EXPECT_EQ(entity->GetNextProjectile(), cHandleT<gcEntity>());
        // Clearing must also be accepted by an entity that has no stream and no link.
        entity->ClearNextProjectile();
    }
    EXPECT_EQ(laterStream->GetNextPos(), mVec3(0.0f, 0.0f, 0.0f)) << "a later stream keeps its own end";
}

} // namespace
