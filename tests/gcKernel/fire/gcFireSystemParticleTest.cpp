// The fire kinds' particle systems: one instance per configuration with empty slots kept,
// placed and shown at the frame, moved, emission switched off and on, and a copy that owns
// instances of its own.

#include "ScriptDataTestSupport.h"

#include "gcKernel/entity/controller/gcEntityGeomConfig.h"
#include "gcKernel/fire/gcFireSystemParticle.h"

#include "eRuntime/effect/eParticleSystem.h"
#include "eRuntime/effect/eParticleSystemTemplate.h"

#include <gtest/gtest.h>

namespace {

// Builds gcFireSystemParticle objects from a list of four configurations, two with the gas
// template and two that can give no instance. The checks go through System and IsEmitting to see
// the frame, the flags and the emission of each instance. The copy tests delete the object copied
// from and then go on using the copy, which works only if the instances are not shared.
class gcFireSystemParticleTest : public ScriptDataTest {
protected:
    gcFireSystemParticleTest()
    {
        // Adds a configuration with the gas template and one whose template is null.
        for (eGeomTemplate* geomTemplate : {static_cast<eGeomTemplate*>(m_gas), static_cast<eGeomTemplate*>(nullptr)}) {
            gcEntityGeomConfig* const config = gcEntityGeomConfig::New(&m_pool, nullptr);
            config->SetGeomTemplate(cHandle(geomTemplate));
            m_configs.Add(config);
        }
        // Moves the configuration without template to index 2, so that a null entry lies between
        // filled ones and a skipped slot would shift those after it.
        m_configs.InsertAt(1, nullptr);
        m_configs.Add(gcEntityGeomConfig::New(&m_pool, nullptr));
        // Index 3 is the configuration added just above, which makes the list end with a usable
        // entry.
        m_configs.Get(3)->SetGeomTemplate(cHandle(m_gas));
    }

    static const eParticleSystem& System(const gcFireSystemParticle& particles, int index)
    {
        // The cast holds for indices 0 and 3 only, as the other two slots are null.
        return *static_cast<const eParticleSystem*>(particles.GetGeom(index));
    }
    static bool IsEmitting(const eParticleSystem& system)
    {
        // The flag says not to emit, so a clear bit means emitting.
        return (system.GetUpdateFlags() & eParticleSystem::kUpdateNoEmit) == 0;
    }

    eParticleSystemTemplate* m_gas = MakeLive<eParticleSystemTemplate>("Gas");
    gcFireSystemParticle::Configs m_configs {nullptr}; // gas, null, no template, gas
    const mOCS m_frame {mVec3(1.0f, 2.0f, 3.0f), mBasis::Identity()};
};

TEST_F(gcFireSystemParticleTest, BuildsOneShownInstancePerConfigurationAtTheFrame)
{
    gcFireSystemParticle particles(m_configs, m_frame, &m_pool);
    ASSERT_EQ(particles.GetGeomCount(), 4);
    EXPECT_EQ(particles.GetGeom(1), nullptr) << "a null configuration";
    EXPECT_EQ(particles.GetGeom(2), nullptr) << "a configuration without template";
    // The template at index 3 is found at index 3, so the empty slots before it were kept and not
    // closed up.
    for (const int index : {0, 3}) {
        const eParticleSystem& system = System(particles, index);
        EXPECT_EQ(system.GetTemplate(), m_gas);
        EXPECT_EQ(system.GetLocalToParent(), m_frame);
        EXPECT_NE(system.GetGeomFlags() & eGeom::kGeomPlaced, 0u);
        EXPECT_EQ(system.GetOwner(), nullptr);
        EXPECT_TRUE(IsEmitting(system));
    }

    particles.EnableEmitting(false);
    EXPECT_FALSE(IsEmitting(System(particles, 0)));
    EXPECT_FALSE(IsEmitting(System(particles, 3)));
    particles.EnableEmitting(true);
    EXPECT_TRUE(IsEmitting(System(particles, 0)));

    const mOCS moved(mVec3(-4.0f, 0.0f, 8.0f), mBasis::Identity());
    particles.SetLocalToWorld(moved);
    particles.Update(0.25f);
    EXPECT_EQ(System(particles, 3).GetLocalToParent(), moved);
    // The first argument holds the flags to set, here none, and the second those to clear.
    particles.SetGeomFlagsOnOff(0, eGeom::kGeomPlaced);
    EXPECT_EQ(System(particles, 0).GetGeomFlags() & eGeom::kGeomPlaced, 0u);
}

TEST_F(gcFireSystemParticleTest, ACopyOwnsInstancesOfItsOwn)
{
    auto* const source = new (&m_pool, __FILE__, __LINE__) gcFireSystemParticle(m_configs, m_frame, &m_pool);
    // Switched off before copying, so that the copy shows whether it took over the state or began
    // emitting as a new object does.
    source->EnableEmitting(false);
    auto* const copy = new (&m_pool, __FILE__, __LINE__) gcFireSystemParticle(*source);
    ASSERT_EQ(copy->GetGeomCount(), 4);
    EXPECT_EQ(copy->GetGeom(1), nullptr);
    EXPECT_NE(copy->GetGeom(0), source->GetGeom(0));
    EXPECT_EQ(System(*copy, 0).GetLocalToParent(), m_frame);
    EXPECT_FALSE(IsEmitting(System(*copy, 0))) << "the copy emits as its source did";
    // From here on the copy has to live on its own instances; shared ones would be gone.
    delete source;
    copy->EnableEmitting(true);
    EXPECT_TRUE(IsEmitting(System(*copy, 3)));

    // Starts at the identity frame, so finding m_frame after the assignment shows that the
    // placement came from the copy.
    gcFireSystemParticle other(m_configs, mOCS::Identity(), &m_pool);
    other = *copy;
    delete copy;
    ASSERT_EQ(other.GetGeomCount(), 4);
    EXPECT_EQ(System(other, 0).GetLocalToParent(), m_frame);
    // Updates the instances once more after the object they were assigned from is deleted.
    other.Update(0.1f);
}

} // namespace
