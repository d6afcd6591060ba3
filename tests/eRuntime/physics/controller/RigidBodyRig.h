#pragma once

// For the controller tests: a rigid-body controller made from a template of one body
// configuration ("Ball") for a model without a mesh, so that the test binds the body of
// sub-object 0 by hand, as replication writes bodies through the states. Owns its pool,
// template, model and controller; a test unlinks the controller from any world first.
// A template class derived from the rigid-body one makes the controller class it names.

#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/physics/controller/eRigidBodyController.h"
#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"
#include "eRuntime/physics/controller/eRigidBodyControllerTemplate.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

template <class Template>
struct RigidBodyRigOf {
    RigidBodyRigOf()
        : config(AddConfig("Ball")),
          model(eDynamicModel::New(&pool, nullptr))
    {
        ePhysicsControllerTemplate::CreateAndResetInstance(&pool, model, &tmpl, &slot);
        EXPECT_NE(slot, nullptr);
        controller = static_cast<eRigidBodyController*>(slot);
    }
    ~RigidBodyRigOf()
    {
        ePhysicsControllerTemplate::CreateAndResetInstance(&pool, model, nullptr, &slot);
        delete model;
    }
    RigidBodyRigOf(const RigidBodyRigOf&) = delete;
    RigidBodyRigOf& operator=(const RigidBodyRigOf&) = delete;

    eRigidBodyControllerConfig* AddConfig(const char* name)
    {
        eRigidBodyControllerConfig* const added = eRigidBodyControllerConfig::New(&pool, &tmpl);
        added->SetConfigName(cName(name));
        tmpl.GetBodyConfigs().Add(added);
        return added;
    }

    cDynamicMemPool pool {"RigidBodyRig", 1 << 20, 0};
    Template tmpl {nullptr};
    eRigidBodyControllerConfig* config;
    eDynamicModel* model;
    ePhysicsController* slot = nullptr;
    eRigidBodyController* controller = nullptr;
};

using RigidBodyRig = RigidBodyRigOf<eRigidBodyControllerTemplate>;
