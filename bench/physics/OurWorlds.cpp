#include "OurWorlds.h"

#include "support/PhysicsScene.h"

#include "eRuntime/physics/eCollisionPair.h"
#include "eRuntime/physics/controller/eSimulatedControllerConfig.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <cstdint>

namespace contactbench {

namespace {

const cTimeValue kOurFrame(10); // 1/60 s, stepped as the world's default two sub-steps

constexpr int kMaxContacts = 10000; // the largest "Max Contacts"

// The engine configuration with the pool keys at their largest, for every world of the
// program; each scene makes its contact records from the same count.
class OurPhysicsSetup {
public:
    OurPhysicsSetup()
    {
        Raise("Collision Pairs", 100000);
        Raise("Collision Tree Nodes", 10000);
        Raise("Max Contacts", kMaxContacts);
    }

private:
    void Raise(const char* key, int32_t value) { m_config.GetProperties()->FindProperty(key)->SetValue(m_config, value); }

    eConfigBase m_config {nullptr};
};

void UseOurPhysics()
{
    static const OurPhysicsSetup setup;
}

std::unique_ptr<PhysicsScene> MakeScene(const ContactScene& scene)
{
    UseOurPhysics();
    auto world = std::make_unique<PhysicsScene>(kMaxContacts, static_cast<int>(scene.bodies.size()) + 1);
    eSurfacePropertyPair& contact = world->Contact();
    contact.friction = scene.friction;
    contact.restitution = scene.restitution;
    world->Physics().SetGravity(scene.gravity ? kGravity : 0.0f);
    return world;
}

mOCS At(const mVec3& position)
{
    return mOCS(position, mBasis::Identity());
}

} // namespace

OurWorld::OurWorld(const ContactScene& scene, bool sleeping) : m_scene(MakeScene(scene))
{
    m_first = m_scene->AddGround() + 1;
    const int flags = sleeping ? 0 : eSimulatedControllerConfig::kNeverSleep;
    for (const SceneBody& body : scene.bodies) {
        m_scene->AddBox(body.size, At(body.position), body.mass, flags);
    }
}

OurWorld::~OurWorld() = default;

void OurWorld::Frame()
{
    m_scene->Frames(1, kOurFrame);
}

std::vector<mOCS> OurWorld::Poses() const
{
    std::vector<mOCS> poses;
    for (int i = m_first; i < m_scene->GetNumBodies(); ++i) {
        poses.push_back(m_scene->Body(i).GetLocalToWorld());
    }
    return poses;
}

bool OurWorld::AllAsleep() const
{
    for (int i = m_first; i < m_scene->GetNumBodies(); ++i) {
        if (!m_scene->IsAsleep(i)) {
            return false;
        }
    }
    return true;
}

void OurWorld::Push(int body, const mVec3& impulse)
{
    m_scene->Controller(m_first + body)->ApplyImpulse(0, impulse, mVec3(0.0f));
}

OurPairFinder::OurPairFinder(const ContactScene& scene) : m_scene(scene), m_world(MakeScene(scene))
{
    for (const SceneBody& body : scene.bodies) {
        m_world->AddBox(body.size, At(body.position), body.mass, eSimulatedControllerConfig::kNeverSleep);
    }
}

OurPairFinder::~OurPairFinder() = default;

int OurPairFinder::FindPairs(int frame)
{
    eBroadphase& broadphase = m_world->Physics().GetBroadphase();
    for (int i = 0; i < m_world->GetNumBodies(); ++i) {
        m_world->Body(i).SetLocalToWorld(At(CloudPosition(m_scene, i, frame)), true);
    }
    for (int i = 0; i < m_world->GetNumBodies(); ++i) {
        broadphase.UpdatePairs(&m_world->Body(i));
    }
    int pairs = 0;
    for (eCollisionPair* pair = broadphase.GetFirstPair(); pair != nullptr;) {
        ++pairs;
        pair = pair->GetRingNext();
        pair = pair == broadphase.GetFirstPair() ? nullptr : pair;
    }
    return pairs;
}

} // namespace contactbench
