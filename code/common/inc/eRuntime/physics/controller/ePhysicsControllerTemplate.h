#pragma once

// ePhysicsControllerTemplate: the base of controller templates, the stored description of
// a physics controller kept in a model template: one configuration per body (matched to
// the model's colliders by name), constraint and motor configurations, and the collision
// mask of every body. It owns its three lists of configurations and makes and refreshes
// the controllers of models (CreateAndResetInstance), which the models own. Loaded on the
// loader thread, used on the main thread.

#include "eRuntime/physics/controller/ePhysicsConstraintConfig.h"
#include "eRuntime/physics/controller/ePhysicsControllerConfig.h"
#include "eRuntime/physics/controller/ePhysicsMotorConfig.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cHandle.h"

#include <cstdint>

class eDynamicModel;
class eMesh;
class ePhysicsController;

class ePhysicsControllerTemplate : public cReflected<ePhysicsControllerTemplate, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "ePhysicsControllerTemplate",
        .friendlyName = "PhysicsControllerTemplate", .id = 559, .isAbstract = true};
    static constexpr unsigned int kVersion = 5; // of the template's own block
    static constexpr unsigned int kOldestVersion = 1; // a single body name instead of the body list
    static constexpr unsigned int kDefaultCollisionMask = 1;

    explicit ePhysicsControllerTemplate(cBase* owner);
    ePhysicsControllerTemplate(const ePhysicsControllerTemplate&) = delete;
    // Copies of the three lists, the mask and the mesh; the owner stays.
    ePhysicsControllerTemplate& operator=(const ePhysicsControllerTemplate&) = default;

    // "General", empty: the derived templates expose the lists and the mask.
    static const cPropertyGroup* Properties();
    // The three lists and the mask, stored in that order. Versions 1 to 5 are read; lists
    // an older block lacks keep what they held. Version 1's single body name goes to the
    // first body configuration (dropped, logged, without one). A list that fails to read
    // leaves all three lists empty and fails the read.
    static const cFields& Fields();

    // The mesh whose colliders the body configurations are matched against.
    virtual void SetMesh(cHandleT<eMesh> mesh) = 0;
    // The controller class this template makes.
    virtual const cType* GetInstanceType() const = 0;

    // Brings *slot to a controller of tmpl for model: a controller made from another
    // template is destroyed, an empty slot gets a new controller of tmpl's instance type
    // (owned by model, made in pool), and the slot's controller is reset (Reset(pool,
    // true)). A null tmpl destroys the slot's controller and empties the slot. The slot
    // stays empty (logged) when the controller cannot be made.
    static void CreateAndResetInstance(cMemPool* pool, eDynamicModel* model, const ePhysicsControllerTemplate* tmpl,
                                       ePhysicsController** slot);

    cBaseArrayT<ePhysicsControllerConfig>& GetBodyConfigs() { return m_bodyConfigs; }
    const cBaseArrayT<ePhysicsControllerConfig>& GetBodyConfigs() const { return m_bodyConfigs; }
    cBaseArrayT<ePhysicsConstraintConfig>& GetConstraintConfigs() { return m_constraintConfigs; }
    const cBaseArrayT<ePhysicsConstraintConfig>& GetConstraintConfigs() const { return m_constraintConfigs; }
    cBaseArrayT<ePhysicsMotorConfig>& GetMotorConfigs() { return m_motorConfigs; }
    const cBaseArrayT<ePhysicsMotorConfig>& GetMotorConfigs() const { return m_motorConfigs; }
    unsigned int GetCollisionMask() const { return m_collisionMask; }
    void SetCollisionMask(unsigned int mask) { m_collisionMask = mask; }
    const cHandleT<eMesh>& GetMesh() const { return m_mesh; }

protected:
    // For SetMesh: the mesh the configurations are matched against.
    void StoreMesh(const cHandleT<eMesh>& mesh) { m_mesh = mesh; }

private:
    // A controller of tmpl's instance type bound to tmpl and model; null, logged, when the
    // type makes none.
    static ePhysicsController* NewInstance(cMemPool* pool, eDynamicModel* model, const ePhysicsControllerTemplate& tmpl);

    cBaseArrayT<ePhysicsControllerConfig> m_bodyConfigs;
    cBaseArrayT<ePhysicsConstraintConfig> m_constraintConfigs; // stored since version 3
    cBaseArrayT<ePhysicsMotorConfig> m_motorConfigs; // stored since version 4
    uint32_t m_collisionMask = kDefaultCollisionMask; // stored since version 5
    cHandleT<eMesh> m_mesh; // not stored
};

extern template class cReflected<ePhysicsControllerTemplate, cBase>;
