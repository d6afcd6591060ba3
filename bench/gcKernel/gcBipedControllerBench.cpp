// 100 entities walked by PC biped controllers over a bumpy triangle mesh and over a rolling
// heightmap, 1,000 frames at 60 Hz: each entity plays a looping walk whose root motion moves
// it 1 m/s forward and heads along +x, and every frame runs the entity update's passes
// (update, move, the physics step, the post-physics move, the final update). The peer is
// Bullet's btKinematicCharacterController moving 100 capsules over the same ground
// (bench/shared/BipedWalk.h, shared with the engine's own biped benchmark). The time ratio
// of each ground's two rows is the figure to watch; the counters "x" and "z" are the last
// character's position after a run.

#include "BenchGameScope.h"

#include "shared/BipedWalk.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcPCBipedController.h"
#include "gcKernel/entity/controller/gcPCBipedControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"

#include "support/AnimationTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/physics/ePhysics.h"

#include "cFoundation/memory/cStaticMemPool.h"

#include <memory>
#include <vector>

namespace {

using namespace bipedwalk;

// The walk: the sample mesh's nodes at rest, the root moving kWalkSpeed forward (+y).
StoredAnimation StoredWalk()
{
    std::vector<mVec3> rest;
    for (const eDynamicMeshNode& node : SampleMeshParts().nodes) {
        rest.push_back(node.restPos);
    }
    return MakeRootMotionAnimation(mVec3(0.0f, kWalkSpeed, 0.0f), rest);
}

// Our world: the ground, and an entity per character wearing the biped rig's model, walked
// by a PC biped controller.
template <class Ground>
class EntityWorld {
public:
    EntityWorld()
    {
        m_physics.SetTicksPerFrame(1);
        DynamicModelScene& dress = m_biped.Scene();
        dress.mesh->SetRadius(2.0f);
        dress.modelTemplate->Reset(&dress.pool, false);
        m_animation.reset(eAnimation::New(&dress.pool, nullptr));
        const StoredAnimation walk = StoredWalk();
        WriteThenReadInOuterBlock(m_folder.Path("walk.anm"), [&](cFile& file) { walk.Write(file); },
                                  [&](cFile& file) { return m_animation->Read(file, nullptr); });
        dress.Register(m_animation.get());
        m_config.reset(gcEntityAnimationConfig::New(&dress.pool, nullptr));
        m_config->SetAnimation(cHandleT<eAnimation>(m_animation.get()));

        m_template = gcEntityTemplate::New(&m_pool, nullptr);
        m_template->SetName("Walker");
        m_template->SetGUID(cGUID(0xB1E5, 1));
        cManager::Add(m_template);
        m_template->GetControllers().Add(gcPCBipedControllerTemplate::New(&m_pool, m_template));
        m_template->SetModelTemplate(cHandleT<eDynamicModelTemplate>(dress.modelTemplate));
        for (int i = 0; i < kCharacters; ++i) {
            gcEntity* const entity = gcEntity::New(&m_pool, nullptr);
            entity->SetName("Walker");
            entity->SetGUID(cGUID(0xB1E5, 0x100 + uint32_t(i)));
            cManager::Add(entity);
            entity->SetTemplate(cHandleT<gcEntityTemplate>(m_template));
            entity->AddToWorld(&m_world.world);
            entity->Activate(true);
            m_entities.push_back(entity);
        }
    }
    ~EntityWorld()
    {
        for (gcEntity* const entity : m_entities) {
            eDynamicModel& model = entity->GetModel();
            model.SetPhysicsController(nullptr);
            model.SetGeomFlagsOnOff(0, eGeom::kGeomPlaced | eGeom::kGeomCollidable);
            model.RemoveFromWorld();
            delete entity;
        }
        delete m_template;
    }
    EntityWorld(const EntityWorld&) = delete;
    EntityWorld& operator=(const EntityWorld&) = delete;

    void Start()
    {
        for (int i = 0; i < kCharacters; ++i) {
            gcEntity* const entity = m_entities[size_t(i)];
            mBasis towardX;
            towardX.SetH(-90.0f);
            entity->SnapTo(mOCS(StartOf<Ground>(i), towardX), true);
            entity->GetCommonControllerState()->m_fDesiredMoveHeading = -90.0f;
            entity->GetCommonControllerState()->m_desiredRot = mVec3(-90.0f, 0.0f, 0.0f);
            entity->GetPrimaryController()->PlayAnimation(m_config.get(), cTimeValue(), false);
        }
    }
    // The passes of gcEntity::UpdateAll around this world's physics step.
    void Step()
    {
        for (gcEntity* const entity : m_entities) {
            entity->Update(kFrame);
            entity->Move(kFrame);
        }
        m_physics.Update(kFrame);
        for (gcEntity* const entity : m_entities) {
            entity->GetPrimaryController()->PostPhysicsMove(kFrame);
            entity->UpdateFinal(kFrame);
        }
    }
    mVec3 LastPosition() const { return m_entities.back()->GetLocalToWorld().origin; }

private:
    BenchGameScope m_game;
    TemporaryDataFolder m_folder;
    ePhysics m_physics;
    BipedWorld m_world;
    OurGround<Ground> m_ground {&m_world.world};
    BipedModel m_biped {0xB1E0}; // its template and mesh dress the entities
    std::unique_ptr<eAnimation> m_animation;
    std::unique_ptr<gcEntityAnimationConfig> m_config;
    cStaticMemPool m_pool {"gcBipedControllerBench", 16 * 1024 * 1024, 0};
    gcEntityTemplate* m_template = nullptr;
    std::vector<gcEntity*> m_entities;
};

BENCHMARK_TEMPLATE(WalkCharacters, EntityWorld<MeshGround>)
    ->Name("WalkingEntities/gcPCBipedController")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(WalkCharacters, BulletWorld<MeshGround>)
    ->Name("WalkingEntities/Bullet")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(WalkCharacters, EntityWorld<HeightmapGround>)
    ->Name("WalkingEntitiesOnHeightmap/gcPCBipedController")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(WalkCharacters, BulletWorld<HeightmapGround>)
    ->Name("WalkingEntitiesOnHeightmap/Bullet")
    ->Unit(benchmark::kMillisecond);

} // namespace

// The model sample's material, instantiated in the tests' support sources, which this
// program does not link.
template class cReflected<tPlainModelMtl, eModelMtl>;
