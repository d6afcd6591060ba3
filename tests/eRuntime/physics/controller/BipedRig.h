#pragma once

// For the biped tests and benchmark: a dynamic model whose one collider is a capsule
// "Body" (radius 0.5, half height 0.5, so its centre stands 1 above the ground) on the
// model's root node and a hard surface of mask 1, walked by a biped controller from a template of one body
// configuration, and a world of one 200 m room for it and for ground models (QueryModel
// colliders). Main test thread; a rig's models leave the world before it goes.

#include "collision/query/QueryTestWorld.h"
#include "model/DynamicModelSample.h"

#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/physics/controller/eBipedController.h"
#include "eRuntime/physics/controller/eBipedControllerConfig.h"
#include "eRuntime/physics/controller/eBipedControllerTemplate.h"

#include "support/RoomWorldBuilder.h"

#include <cstdint>

class BipedModel {
public:
    static constexpr float kRadius = 0.5f;
    static constexpr float kHalfHeight = 0.5f;
    static constexpr float kStandingHeight = kRadius + kHalfHeight; // of the centre above the ground

    explicit BipedModel(uint32_t guidBase) : m_scene(guidBase)
    {
        m_scene.Build();
        m_scene.mesh->EditCollisionShapes().RemoveAll();
        eCapsuleShape* const capsule = new (&m_scene.pool, __FILE__, __LINE__) eCapsuleShape(nullptr);
        capsule->SetSize(kRadius, kHalfHeight);
        capsule->SetName(cName("Body"));
        capsule->SetNodeIndex(0);
        capsule->SetSurfaceIndex(0);
        m_scene.mesh->EditCollisionShapes().Add(capsule);
        // A surface that queries meet, so that other bipeds collide with this one.
        m_surface = new (&m_scene.pool, __FILE__, __LINE__) tQuerySurface(false);
        m_scene.Register(m_surface);
        m_scene.surfaceSet->GetSurfaces().SetSize(1, cHandleT<eSurface>(m_surface));
        m_template = eBipedControllerTemplate::New(&m_scene.pool, m_scene.modelTemplate);
        eBipedControllerConfig* const config = eBipedControllerConfig::New(&m_scene.pool, m_template);
        config->SetConfigName(cName("Body"));
        m_template->GetBodyConfigs().Add(config);
        m_scene.modelTemplate->GetPhysicsControllerTemplates().Add(m_template);
    }
    ~BipedModel()
    {
        eDynamicModel* const model = m_scene.model;
        model->SetPhysicsController(nullptr);
        if (model->GetWorld() != nullptr) {
            model->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced | eGeom::kGeomCollidable);
            model->RemoveFromWorld();
        }
        delete m_surface;
    }
    BipedModel(const BipedModel&) = delete;
    BipedModel& operator=(const BipedModel&) = delete;

    // Into world with the capsule's centre at position, the biped active.
    eBipedController& Place(eWorld* world, const mVec3& position)
    {
        eDynamicModel* const model = m_scene.model;
        m_scene.mesh->SetRadius(2.0f);
        m_scene.modelTemplate->Reset(&m_scene.pool, false);
        model->Reset(&m_scene.pool, false);
        model->AddToWorld(world);
        model->SetLocalToWorld(mOCS(position, mBasis::Identity()));
        model->SetGeomFlagsOnOff(eGeom::kGeomPlaced | eGeom::kGeomCollidable, 0);
        model->Update(30);
        EXPECT_TRUE(model->SetPhysicsController(eBipedController::Type()));
        m_pController = static_cast<eBipedController*>(model->GetCurrentPhysicsController());
        m_pController->SetPosition(0, position);
        return *m_pController;
    }

    eBipedControllerTemplate& Template() { return *m_template; }
    // The model's template and mesh, for models of other owners (an entity's) made alike.
    DynamicModelScene& Scene() { return m_scene; }
    eDynamicModel* Model() const { return m_scene.model; }
    eBipedController& Controller() const { return *m_pController; }
    // The capsule's centre.
    mVec3 Position() const
    {
        mVec3 position;
        m_pController->GetPosition(0, &position);
        return position;
    }

private:
    DynamicModelScene m_scene;
    tQuerySurface* m_surface = nullptr;
    eBipedControllerTemplate* m_template = nullptr; // owned by the model template
    eBipedController* m_pController = nullptr;
};

// One room of 200 m about the origin, entered into the world.
class BipedWorld {
public:
    BipedWorld()
    {
        m_rooms.AddRoom(mVec3(-100.0f), mVec3(100.0f));
        m_rooms.AddToWorld(&world);
    }

    eWorld world;

private:
    RoomWorldBuilder m_rooms;
};
