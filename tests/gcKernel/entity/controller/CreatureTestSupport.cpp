/*
 * Builds a small physics world with a flat floor, then makes creatures in it and advances them one
 * frame at a time. The constructor lays the floor and prepares the two models that creatures can
 * wear. Place dresses a template, makes its entity and records it in m_creatures, which the
 * destructor walks to empty the world. Animations and configs made here stay owned by the scene,
 * so the pointers and handles given out are good only while it lives.
 */
#include "CreatureTestSupport.h"

#include "support/AnimationTestSupport.h"

#include "gcKernel/entity/controller/gcEntityController.h"

#include "cFoundation/system/cTimeValue.h"

namespace {

constexpr float kFloorHalf = 40.0f; // the floor spans -40 to 40 on x and y
constexpr int kFloorCells = 16;

} // namespace

tCreatureScene::tCreatureScene()
{
    m_physics.SetTicksPerFrame(1);
    // Each cell is 2 * 40 / 16 = 5 units wide, and the grid starts at the corner (-40, -40).
    m_floor.AddMesh(GridMesh(kFloorCells, kFloorCells, 2.0f * kFloorHalf / float(kFloorCells), -kFloorHalf,
                             -kFloorHalf, [](float, float) { return 0.0f; }));
    // The radius of 60 reaches past the floor's corners, which lie about 56.6 from its centre.
    m_floor.Place(&m_world.world, mOCS::Identity(), 1.5f * kFloorHalf);
    m_plain.Build();
    for (DynamicModelScene* scene : {&m_biped.Scene(), &m_plain}) {
        scene->mesh->SetRadius(2.0f);
        scene->modelTemplate->Reset(&scene->pool, false);
    }
}

tCreatureScene::~tCreatureScene()
{
    for (gcEntity* const creature : m_creatures) {
        TakeOutOfWorld(creature);
    }
}

// May run twice on one entity, as when tLeavesWorld ends before the scene does: the second call
// finds no world and skips the removal.
void tCreatureScene::TakeOutOfWorld(gcEntity* entity)
{
    eDynamicModel& model = entity->GetModel();
    model.SetPhysicsController(nullptr);
    if (model.GetWorld() != nullptr) {
        model.SetGeomFlagsOnOff(0, eGeom::kGeomPlaced | eGeom::kGeomCollidable);
        model.RemoveFromWorld();
    }
}

cHandleT<eAnimation> tCreatureScene::RootMotion(const mVec3& velocity)
{
    std::vector<mVec3> rest;
    for (const eDynamicMeshNode& node : SampleMeshParts().nodes) {
        rest.push_back(node.restPos);
    }
    const StoredAnimation walk = MakeRootMotionAnimation(velocity, rest);
    eAnimation* const animation = eAnimation::New(&m_biped.Scene().pool, nullptr);
    m_animations.emplace_back(animation);
    EXPECT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("walk.anm"), [&](cFile& file) { walk.Write(file); },
                                          [&](cFile& file) { return animation->Read(file, nullptr); }));
    m_biped.Scene().Register(animation);
    return cHandleT<eAnimation>(animation);
}

gcEntityAnimationConfig* tCreatureScene::RootMotionConfig(const mVec3& velocity, int flags)
{
    m_configs.emplace_back(gcEntityAnimationConfig::New(&m_biped.Scene().pool, nullptr));
    gcEntityAnimationConfig* const config = m_configs.back().get();
    config->SetAnimation(RootMotion(velocity));
    config->SetFlag(flags, true);
    return config;
}

gcEntity* tCreatureScene::Place(gcEntityTemplate* entityTemplate, const char* name, const mVec3& position, bool biped,
                                int netClientId)
{
    DynamicModelScene& dress = biped ? m_biped.Scene() : m_plain;
    // Set before MakeEntity, since the entity is made from this template.
    entityTemplate->SetModelTemplate(cHandleT<eDynamicModelTemplate>(dress.modelTemplate));
    gcEntity* const entity = m_scope.MakeEntity(entityTemplate, name);
    m_creatures.push_back(entity);
    if (netClientId >= 0) {
        tEntityTestAccess::Spawn(*entity, name, netClientId);
    }
    entity->AddToWorld(&m_world.world);
    entity->SetLocalToWorld(mOCS(position, mBasis::Identity()));
    entity->Activate(true);
    entity->SnapTo(mOCS(position, mBasis::Identity()), true);
    return entity;
}

void tCreatureScene::Step(gcEntity* entity, cTimeValue step)
{
    entity->Update(step);
    entity->Move(step);
    m_physics.Update(step);
    // Looked up only after the move and the physics step, so a controller switched to during
    // either is the one that gets PostPhysicsMove.
    gcEntityController* const controller = entity->GetPrimaryController();
    if (controller != nullptr && controller->IsPhysicsBased()) {
        controller->PostPhysicsMove(step);
    }
    entity->UpdateFinal(step);
}

// The model sample's material, instantiated in the engine tests' sources, which this program
// does not link.
template class cReflected<tPlainModelMtl, eModelMtl>;
