#pragma once

// For the constraint and motor tests: the rig's controller with a ball of radius 0.5 and
// mass 2 as its body 0, at rest at kStart, in a world of one 2 km room stepped by a physics
// world at two sub-steps a frame. The rig's model has no mesh, so a controller reset leaves
// the sub-object without its body: Rebuild resets and binds it again, as replication writes
// bodies through the states, and initialises the constraints again with the body in place.

#include "eRuntime/physics/controller/eBodyWorldConstraintConfig.h"
#include "eRuntime/physics/controller/eSimpleMotorConfig.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"

#include "RigidBodyRig.h"

#include "support/PhysicsTestShapes.h"
#include "support/PlacedGeom.h"
#include "support/RoomWorldBuilder.h"

#include "cFoundation/system/cTimeValue.h"

#include <gtest/gtest.h>

class BallWorldTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f; // a sub-step of kFrame
    static inline const cTimeValue kFrame {20}; // 1/30 s
    static constexpr mVec3 kStart {0.0f, 0.0f, 100.0f};

    void SetUp() override
    {
        m_rooms.AddRoom(mVec3(-1000.0f), mVec3(1000.0f));
        m_rooms.AddToWorld(&m_world);
        m_geom.Place(&m_world, mVec3(0.0f));
        m_ball.ComputeMinAxis();
        m_rig.config->SetMass(2.0f);
        eSimulatedControllerTemplate::DeriveInvMass(m_rig.config, &m_ball);
        m_body.SetGeom(&m_geom);
        m_body.SetShape(&m_ball);
        m_body.SetFlagsOnOff(0, eRigidBodyState::kAsleep);
        m_body.SetLocalToWorld(mOCS(kStart, mBasis::Identity()), true);
        m_controller->GetState(0)->SetBody(&m_body);
    }
    void TearDown() override
    {
        m_controller->Deactivate(m_rig.model);
        m_geom.Remove();
    }

    eBodyWorldConstraintConfig* AddConstraint()
    {
        auto* const config = eBodyWorldConstraintConfig::New(&m_rig.pool, &m_rig.tmpl);
        m_rig.tmpl.GetConstraintConfigs().Add(config);
        return config;
    }
    eSimpleMotorConfig* AddMotor(const char* name)
    {
        auto* const config = eSimpleMotorConfig::New(&m_rig.pool, &m_rig.tmpl);
        config->SetConfigName(cName(name));
        m_rig.tmpl.GetMotorConfigs().Add(config);
        return config;
    }
    void Rebuild()
    {
        m_controller->Reset(&m_rig.pool, true);
        m_controller->GetState(0)->SetBody(&m_body);
        for (int i = 0; i < m_controller->GetNumConstraints(); ++i) {
            if (eSimulatedConstraint* const constraint = m_controller->GetConstraint(i)) {
                constraint->Initialize(m_rig.tmpl.GetConstraintConfigs()[i], m_controller);
            }
        }
    }
    // The velocity of the body's material point at a world position.
    mVec3 PointVelocity(const mVec3& point) const
    {
        mVec3 velocity;
        m_controller->GetVelocity(0, point, &velocity);
        return velocity;
    }

    ePhysics m_physics; // outlives the controller, whose motors leave its ring
    eWorld m_world; // outlives the rooms, which leave it
    RoomWorldBuilder m_rooms;
    PlacedGeom m_geom;
    tBallShape m_ball {0.5f};
    RigidBodyRig m_rig;
    eRigidBodyController* const m_controller = m_rig.controller;
    eRigidBodyState m_body;
};
