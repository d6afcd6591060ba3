/*
 * Checks how fire particle systems enter and leave a global manager, and when that manager passes
 * a cull on to them. Systems register themselves on construction and leave on destruction, so the
 * lifetime of the local objects drives the manager's list. The test systems note their culls in a
 * shared vector, which shows both who was culled and in what order.
 */
#include "eRuntime/effect/eFireParticleSysMgr.h"

#include "eRuntime/effect/eFireParticleSys.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/view/eCamera.h"
#include "mAlgebra/mFrustum.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

class tFireSys : public eFireParticleSys {
public:
    // The vector may be left out only for systems that are never culled, since Cull writes through
    // the pointer unchecked.
    explicit tFireSys(std::vector<const tFireSys*>* culls = nullptr) : eFireParticleSys(nullptr), m_pCulls(culls) {}

    void Cull(const eCamera&, const mFrustum&, eCameraBins*) const override { m_pCulls->push_back(this); }
    using eFireParticleSys::Cull;
    void Draw(const eDrawInfo&) const override {}

private:
    std::vector<const tFireSys*>* m_pCulls;
};

} // namespace

TEST(eFireParticleSysMgrTest, SystemsRegisterInOrderAndTheLastFillsALeavingOnesSlot)
{
    // The manager is global and may already hold systems, so indices are checked relative to this
    // count.
    const int before = g_FireParticleSysMgr.GetCount();
    tFireSys first;
    // Optional, so that it can be destroyed while the systems on both sides of it live on.
    std::optional<tFireSys> middle;
    middle.emplace();
    tFireSys last;
    EXPECT_EQ(first.GetMgrIdx(), before);
    EXPECT_EQ(middle->GetMgrIdx(), before + 1);
    EXPECT_EQ(last.GetMgrIdx(), before + 2);
    middle.reset();
    EXPECT_EQ(g_FireParticleSysMgr.GetCount(), before + 2);
    EXPECT_EQ(last.GetMgrIdx(), before + 1) << "the last moved into the freed slot";
    EXPECT_EQ(g_FireParticleSysMgr.GetSystem(before + 1), &last);
    EXPECT_EQ(g_FireParticleSysMgr.GetSystem(before + 2), nullptr);
}

// The world's form of a system's cull reaches its own; the manager's gates hold for all.
TEST(eFireParticleSysMgrTest, TheCullSkipsLightPassesAndTheHiddenKind)
{
    std::vector<const tFireSys*> culls;
    const tFireSys first(&culls), second(&culls);
    const eCamera camera;
    mFrustum frustum;
    frustum.SetFOV(90.0f, 90.0f, 0.1f, 100.0f);
    struct Case {
        unsigned short cullFlags;
        bool particlesShown;
        size_t culled;
    };
    // The second and third cases each change one thing from the first, the cull flags or the
    // render flag, so each gate is tested alone.
    for (const Case c : {Case {0x81, true, 2}, Case {0x11, true, 0}, Case {0x81, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.cullFlags << " " << c.particlesShown);
        eCamera::SetRenderFlagsOnOff(c.particlesShown ? uint32_t(eCamera::kRender_ParticleSystem) : 0u,
                                     c.particlesShown ? 0u : uint32_t(eCamera::kRender_ParticleSystem));
        auto bins = std::make_unique<eCameraBins>(c.cullFlags, nullptr);
        culls.clear();
        g_FireParticleSysMgr.Cull(1, camera, frustum, bins.get());
        EXPECT_EQ(culls.size(), c.culled);
        if (c.culled == 2) {
            EXPECT_EQ(culls, (std::vector<const tFireSys*> {&first, &second}));
        }
    }
    // The last case hid the particle systems; they are shown again before the direct call below.
    eCamera::SetRenderFlagsOnOff(eCamera::kRender_ParticleSystem, 0);

    culls.clear();
    auto bins = std::make_unique<eCameraBins>(0x81, nullptr);
    first.Cull(7, camera, frustum, bins.get(), 0x7F, 0, nullptr, 1.0f);
    EXPECT_EQ(culls, (std::vector<const tFireSys*> {&first}));
}
