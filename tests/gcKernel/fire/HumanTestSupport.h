#pragma once

// People's heat sensors for the tests: a fixture with the fire manager created, a human
// container template filed in the object table, and people placed facing along a heading
// whose entity template names it, so that each entity makes its own sensor.

#include "entity/EntityTestSupport.h"

#include "gcKernel/fire/gcFireContHuman.h"
#include "gcKernel/fire/gcFireContHumanTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"

#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mBasis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// A frame at place whose second (front) axis points heading degrees counter-clockwise from
// world +y about +z.
inline mOCS FacingFrame(const mVec3& place, float headingDegrees)
{
    const float radians = headingDegrees / 57.29578f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return mOCS(place, mBasis(mVec3(c, s, 0.0f), mVec3(-s, c, 0.0f), mVec3(0.0f, 0.0f, 1.0f)));
}

class HumanFireTest : public testing::Test {
protected:
    struct tDelete {
        void operator()(cBase* object) const { delete object; }
    };

    HumanFireTest()
    {
        g_FireMgr.Create();
        m_template->SetGUID(cGUID(0xF17Eu, 0x4817u));
        cManager::Add(m_template.get());
    }

    // One of the template's properties ("Insulation", "Detection Radius", "Ignore water",
    // "Active Detection"); the sensors take the first two at their next reset.
    template <class V>
    void SetTemplate(const char* property, V value)
    {
        m_template->GetProperties()->FindProperty(property)->SetValue(*m_template, value);
    }

    // A person at place facing heading, its sensor placed there.
    gcEntity* Person(const char* name, const mVec3& place = mVec3(0.0f, 0.0f, 0.0f), float heading = 0.0f)
    {
        gcEntityTemplate* const entityTemplate = m_scope.MakeTemplate(name, 0);
        entityTemplate->SetFireContTemplate(cHandle(m_template.get()));
        gcEntity* const entity = m_scope.MakeEntity(entityTemplate, name);
        entity->SetLocalToWorld(FacingFrame(place, heading));
        if (entity->GetFireCont() != nullptr) {
            entity->GetFireCont()->UpdatePos();
        }
        return entity;
    }
    static gcFireContHuman& Sensor(const gcEntity& person) { return *static_cast<gcFireContHuman*>(person.GetFireCont()); }

    // Declared first, so that it outlives the template.
    cStaticMemPool m_templatePool {"Human Template Test", 64 * 1024, 0};
    // Destroyed after the scope's entities and their sensors.
    std::unique_ptr<gcFireContHumanTemplate, tDelete> m_template {gcFireContHumanTemplate::New(&m_templatePool, nullptr)};
    tEntityScope m_scope;
};
