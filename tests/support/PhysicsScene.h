#pragma once

// PhysicsScene: whole physics scenes for tests and benchmarks. A physics world and one
// 2 km room; boxes, each driven by a rigid-body controller of its own, and immovable boxes
// (ground, ramps, platforms) driven by one keyframed controller; all on one surface whose
// contact values the scene's surface property table holds. Every body lies in one array
// in the order it was added, so two scenes built alike pair and step alike. Owns all it
// builds; no test framework needed. Main thread.

#include "support/PlacedGeom.h"
#include "support/RoomWorldBuilder.h"

#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/eSurfacePropertyTable.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/physics/controller/eKeyframedController.h"
#include "eRuntime/physics/controller/eKeyframedControllerTemplate.h"
#include "eRuntime/physics/controller/eRigidBodyController.h"
#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"
#include "eRuntime/physics/controller/eRigidBodyControllerTemplate.h"
#include "eRuntime/physics/eContactImpulse.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>
#include <deque>
#include <vector>

// The one surface of a scene, of collision mask 1, and the property table that holds the
// contact values of its pairs with itself; both in the object table while they live.
class SceneSurface {
public:
    static constexpr uint32_t kMask = 1;

    SceneSurface()
    {
        Register(&m_table);
        eSurfacePropertyTable::cEntryHandle entry;
        m_table.AddNew(eSurfaceProperty::New(&m_pool, nullptr), &entry);
        m_table.Reset(&m_pool, false);
        Register(&m_surface);
        m_surface.SetCollisionMask(kMask);
        m_surface.SetSurfaceType(entry);
    }
    ~SceneSurface()
    {
        cManager::Remove(&m_surface);
        cManager::Remove(&m_table);
    }
    SceneSurface(const SceneSurface&) = delete;
    SceneSurface& operator=(const SceneSurface&) = delete;

    eSurfacePropertyPair& Contact() { return *m_table.GetPair(0, 0); }
    cHandleT<eSurface> Handle() { return cHandleT<eSurface>(&m_surface); }
    eSurface& Get() { return m_surface; }

private:
    class tSceneSurface : public eSurface {
    public:
        tSceneSurface() : eSurface(nullptr) {}
    };

    static void Register(cObject* object)
    {
        static uint32_t s_nNext = 0;
        object->SetGUID(cGUID(0x5CE7E, ++s_nNext));
        cManager::Add(object);
    }

    cDynamicMemPool m_pool {"SceneSurface", 1u << 16, 0};
    eSurfacePropertyTable m_table {nullptr};
    tSceneSurface m_surface;
};

// The engine configuration's sizes of a scene's world: pairs, tree nodes and the contact
// records the pairs share.
struct PhysicsSceneSizes {
    int pairs = 1000;
    int treeNodes = 500;
    int contacts = 1000;
    int bodies = 512; // room for bodies, raised by benchmarks of large scenes
};

class PhysicsScene {
public:
    static constexpr uint32_t kMask = SceneSurface::kMask;
    static inline const cTimeValue kFrame {20}; // 1/30 s: two sub-steps of 1/60 s

    using Sizes = PhysicsSceneSizes;

    explicit PhysicsScene(const Sizes& sizes = Sizes()) : m_config(sizes)
    {
        eContactImpulseStore::Create(sizes.contacts);
        m_rooms.AddRoom(mVec3(-1000.0f), mVec3(1000.0f));
        m_rooms.AddToWorld(&m_world);
        m_model = eDynamicModel::New(&m_pool, nullptr);
        m_model->GetColliderState()->SetSize(sizes.bodies, eRigidBodyState());
        ePhysicsControllerTemplate::CreateAndResetInstance(&m_pool, m_model, &m_keyframedTemplate, &m_keyframedSlot);
        m_keyframed = static_cast<eKeyframedController*>(m_keyframedSlot);

    }
    ~PhysicsScene()
    {
        for (size_t i = 0; i < m_controllers.size(); ++i) {
            if (m_controllers[i] != nullptr) {
                m_controllers[i]->Deactivate(m_model);
            }
        }
        for (int i = 0; i < m_nBodies; ++i) {
            m_physics.GetBroadphase()->RemoveRigidBody(&Body(i));
        }
        for (ePhysicsController*& slot : m_controllers) {
            ePhysicsControllerTemplate::CreateAndResetInstance(&m_pool, m_model, nullptr, &slot);
        }
        ePhysicsControllerTemplate::CreateAndResetInstance(&m_pool, m_model, nullptr, &m_keyframedSlot);
        delete m_model;
        for (PlacedGeom& geom : m_geoms) {
            geom.Remove();
        }
        eContactImpulseStore::Destroy();
    }
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The contact values of every pair of bodies.
    eSurfacePropertyPair& Contact() { return m_surface.Contact(); }

    // A box of half extents and mass at frame, awake (asleep when asked) and paired.
    // configFlags are eSimulatedControllerConfig flags (kNeverSleep, ...).
    int AddBox(const mVec3& halfExtents, const mOCS& frame, float mass = 1.0f, int configFlags = 0, bool asleep = false)
    {
        return AddBody(BoxShape(halfExtents), frame, mass, configFlags, asleep);
    }
    // A body of any shape, which the caller keeps alive as long as the scene, as AddBox.
    int AddBody(const eShape& shape, const mOCS& frame, float mass = 1.0f, int configFlags = 0, bool asleep = false)
    {
        const int index = NewBody(shape, frame);
        eRigidBodyControllerTemplate& tmpl = m_templates.emplace_back(nullptr);
        tmpl.SetCollisionMask(kMask);
        eRigidBodyControllerConfig* const config = eRigidBodyControllerConfig::New(&m_pool, &tmpl);
        config->SetConfigName(cName("Box"));
        config->SetMass(mass);
        config->SetFlag(configFlags, true);
        tmpl.GetBodyConfigs().Add(config);
        eSimulatedControllerTemplate::DeriveInvMass(config, Body(index).GetShape());

        ePhysicsController*& slot = m_controllers[index];
        ePhysicsControllerTemplate::CreateAndResetInstance(&m_pool, m_model, &tmpl, &slot);
        eRigidBodyController* const controller = static_cast<eRigidBodyController*>(slot);
        controller->GetState(0)->SetBody(&Body(index));
        controller->Activate(m_model);
        m_physics.GetBroadphase()->AddRigidBody(&Body(index));
        controller->ForceSleepState(asleep);
        return index;
    }

    // An immovable box at frame, driven by the keyframed controller and standing still.
    int AddKeyframed(const mVec3& halfExtents, const mOCS& frame)
    {
        const int index = NewBody(BoxShape(halfExtents), frame);
        eRigidBodyState& body = Body(index);
        body.SetController(m_keyframed);
        body.Update();
        m_physics.GetBroadphase()->AddRigidBody(&body);
        m_keyframed->SetLocalToWorld(index, frame, kFrame);
        return index;
    }
    // Moves a keyframed body to frame over elapsed, as a model's animation does each frame.
    void MoveKeyframed(int index, const mOCS& frame, cTimeValue elapsed = kFrame)
    {
        m_keyframed->SetLocalToWorld(index, frame, elapsed);
    }

    // Ground: a 200 m square slab whose top is at z = 0.
    int AddGround() { return AddKeyframed(mVec3(100.0f, 100.0f, 0.5f), mOCS(mVec3(0.0f, 0.0f, -0.5f), mBasis::Identity())); }

    // count unit cubes of mass 1 stacked from z = 0 at (x, y), each gap above the one below.
    std::vector<int> AddColumn(int count, float x = 0.0f, float y = 0.0f, float gap = 0.0f)
    {
        std::vector<int> boxes;
        for (int i = 0; i < count; ++i) {
            const float z = 0.5f + float(i) * (1.0f + gap);
            boxes.push_back(AddBox(mVec3(0.5f), mOCS(mVec3(x, y, z), mBasis::Identity())));
        }
        return boxes;
    }
    // A wall pyramid of unit cubes along x, rows boxes wide at the bottom (rows × (rows + 1)
    // / 2 boxes), each row centred on the one below, spacing apart along x.
    std::vector<int> AddPyramid(int rows, float spacing = 1.05f)
    {
        std::vector<int> boxes;
        for (int row = 0; row < rows; ++row) {
            const int width = rows - row;
            for (int i = 0; i < width; ++i) {
                const float x = (float(i) - float(width - 1) * 0.5f) * spacing;
                boxes.push_back(AddBox(mVec3(0.5f), mOCS(mVec3(x, 0.0f, 0.5f + float(row)), mBasis::Identity())));
            }
        }
        return boxes;
    }

    void Frames(int count, cTimeValue frame = kFrame)
    {
        for (int i = 0; i < count; ++i) {
            m_physics.Update(frame);
        }
    }

    ePhysics& Physics() { return m_physics; }
    // For static geometry placed beside the bodies, on the bodies' surface.
    eWorld& World() { return m_world; }
    eSurface& Surface() { return m_surface.Get(); }
    int GetNumBodies() const { return m_nBodies; }
    eRigidBodyState& Body(int index) { return (*m_model->GetColliderState())[index]; }
    const mVec3& Position(int index) { return Body(index).GetLocalToWorld().origin; }
    bool IsAsleep(int index) { return (Body(index).GetFlags() & eRigidBodyState::kAsleep) != 0; }
    // Null for a keyframed body.
    eRigidBodyController* Controller(int index) { return static_cast<eRigidBodyController*>(m_controllers[index]); }
    const eSimulatedControllerConfig* Config(int index) { return Controller(index)->GetState(0)->GetProperties(); }

private:
    const eBoxShape& BoxShape(const mVec3& halfExtents)
    {
        eBoxShape& shape = m_shapes.emplace_back(nullptr);
        shape.SetHalfExtents(halfExtents);
        shape.ComputeMinAxis();
        return shape;
    }
    int NewBody(const eShape& shape, const mOCS& frame)
    {
        const int index = m_nBodies++;
        PlacedGeom& geom = m_geoms.emplace_back();
        geom.Place(&m_world, frame.origin);
        eRigidBodyState& body = Body(index);
        body.RenewId(); // the array's bodies are copies of one: each orders pairs by its own
        body.SetGeom(&geom);
        body.SetShape(&shape);
        body.SetSurface(m_surface.Handle());
        body.SetCollisionMask(kMask);
        body.SetLocalToWorld(frame, false);
        m_controllers.push_back(nullptr);
        return index;
    }

    // The engine configuration the world is sized from while the scene lives.
    class tSizedConfig : public eConfigBase {
    public:
        explicit tSizedConfig(const Sizes& sizes) : eConfigBase(nullptr)
        {
            Set("Collision Pairs", sizes.pairs);
            Set("Collision Tree Nodes", sizes.treeNodes);
            Set("Max Contacts", sizes.contacts);
        }

    private:
        void Set(const char* name, int32_t value) { GetProperties()->FindProperty(name)->SetValue(*this, value); }
    };

    tSizedConfig m_config;
    cDynamicMemPool m_pool {"PhysicsScene", 16u << 20, 0};
    eWorld m_world; // outlives the rooms, which leave it
    RoomWorldBuilder m_rooms;
    ePhysics m_physics;
    SceneSurface m_surface;
    eDynamicModel* m_model = nullptr;
    eKeyframedControllerTemplate m_keyframedTemplate {nullptr};
    ePhysicsController* m_keyframedSlot = nullptr;
    eKeyframedController* m_keyframed = nullptr;
    std::deque<eBoxShape> m_shapes;
    std::deque<PlacedGeom> m_geoms;
    std::deque<eRigidBodyControllerTemplate> m_templates;
    std::deque<ePhysicsController*> m_controllers; // per body; null for keyframed bodies
    int m_nBodies = 0;
};
