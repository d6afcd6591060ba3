/*
 * Resets a burnable point to cold, not burning and without a flame, and takes its heat rate and
 * radius from the flame template assigned to it.
 */
#include "gcKernel/fire/gcFireNode.h"

#include "gcKernel/fire/gcFlameTemplate.h"

void gcFireNode::Create(float maxTemp)
{
    m_localToWorld = mOCS::Identity();
    m_fTemp = 0.0f;
    m_fMaxTemp = maxTemp;
    m_bBurning = false;
    m_bFlammable = true;
    m_fHeatRate = 0.0f;
    m_fRadius = 0.0f;
    m_pFlame = nullptr;
    m_pFadingFlame = nullptr;
    m_pFlameTemplate = nullptr;
    m_nEmitBand = -1;
    m_nSweepAndPruneIdx = -1;
    m_bHeated = false;
    m_pRoom = nullptr;
    m_bEmitsHeat = true;
    m_bHasFlame = true;
    m_bWasVisible = true;
}

void gcFireNode::SetFlameTemplate(const gcFlameTemplate* flameTemplate)
{
    // Heat and radius are copied here, so later template changes do not reach them; null zeroes
    // both.
    m_pFlameTemplate = flameTemplate;
    m_fHeatRate = flameTemplate != nullptr ? flameTemplate->GetHeat() : 0.0f;
    m_fRadius = flameTemplate != nullptr ? flameTemplate->GetRadius() : 0.0f;
}
