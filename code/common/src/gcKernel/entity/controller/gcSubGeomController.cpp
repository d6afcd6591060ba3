/*
 * Drives one piece of geometry and fades its opacity. SetOpacity turns a fade time into a fixed
 * change per update, Update adds that change until the target is reached, and Replicate sends
 * either the running fade or the settled value.
 */
#include "gcKernel/entity/controller/gcSubGeomController.h"

#include "gcKernel/net/gcReplicationVisitor.h"

#include "eRuntime/geom/eDynamicGeom.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <cmath>

template class cReflected<gcSubGeomController, cBase>;

namespace {

// The opacity fields' stream form.
constexpr int kOpacityIntBits = 2;
constexpr int kOpacityFracBits = 10;

// Whether the stream's form of value, rounded to kOpacityFracBits, is 0.
bool IsStreamedZero(float value)
{
    // With 10 fraction bits the limit is 0.5 / 1024, about 0.00049: a step of 0.0004 counts as
    // zero, 0.0005 does not.
    return std::fabs(value) * static_cast<float>(1 << kOpacityFracBits) < 0.5f;
}

} // namespace

gcSubGeomController::~gcSubGeomController() { m_pConfig = nullptr; }

void gcSubGeomController::SetUp(const gcEntityGeomConfig* config, eDynamicGeom* geom)
{
    m_pConfig = config;
    m_pGeom = geom;
}

void gcSubGeomController::SetOpacity(float opacity, cTimeValue fadeTime)
{
    m_fTargetOpacity = opacity;
    const float updateSeconds = eConfigBase::GetUpdateTime().GetSeconds();
    if (fadeTime < 1 || updateSeconds <= 0.0f) {
        m_fOpacity = opacity;
        m_fOpacityStep = 0.0f;
        return;
    }
    // The divisor is the number of updates in the fade. From 1 to 0 in 0.5 seconds at 0.05 seconds
    // per update, that is 10 updates of -0.1 each.
    m_fOpacityStep = (opacity - m_fOpacity) / (fadeTime.GetSeconds() / updateSeconds);
}

void gcSubGeomController::Update(cTimeValue step)
{
    if (m_pGeom == nullptr) {
        return;
    }
    m_pGeom->Update(step);
    if (m_fOpacityStep != 0.0f) {
        m_fOpacity += m_fOpacityStep;
        // The comparison follows the fade's direction, and the clamp below removes any overshoot.
        const bool reached = m_fOpacityStep > 0.0f ? m_fOpacity >= m_fTargetOpacity : m_fOpacity <= m_fTargetOpacity;
        if (reached) {
            m_fOpacity = m_fTargetOpacity;
            m_fOpacityStep = 0.0f;
        }
    }
    m_pGeom->ModulateOpacity(m_fOpacity);
}

void gcSubGeomController::Replicate(gcReplicationVisitor* visitor)
{
    visitor->ReplicateGroup(
        &m_opacityGroup, kOpacityInterval,
        [&](cOutStream& out) {
            out.Write(m_fOpacityStep, kOpacityIntBits, kOpacityFracBits, true);
            // Tests the rounded step, as the reader sees only that and chooses by it which member
            // the second value belongs to.
            const float second = IsStreamedZero(m_fOpacityStep) ? m_fOpacity : m_fTargetOpacity;
            out.Write(second, kOpacityIntBits, kOpacityFracBits, true);
        },
        [&](cInStream& in) {
            in.Read(m_fOpacityStep, kOpacityIntBits, kOpacityFracBits, true);
            in.Read(m_fOpacityStep != 0.0f ? m_fTargetOpacity : m_fOpacity, kOpacityIntBits, kOpacityFracBits, true);
        });
}
