#pragma once

// gcFireNode: one point of a fire container that heats up, ignites and burns: its frame and
// temperature, the heat rate and radius of its flame template, its visual flames and its
// places in the manager's emit band and the overlap finder. Embedded in its container or
// taken from a node buffer of the kind; the container's kind drives it. Main thread only.

#include "gcKernel/fire/gcFireBand.h"

#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mOCS.h"

class eRoom;
class gcFlame;
class gcFlameTemplate;

class gcFireNode {
public:
    gcFireNode() = default;
    virtual ~gcFireNode() = default;
    gcFireNode(const gcFireNode&) = default;
    gcFireNode& operator=(const gcFireNode&) = default;

    // A cold, flammable node at the origin that emits heat and shows a flame, in no band;
    // the band entry and the emit time are left as they were.
    void Create(float maxTemp);
    // Heat rate and radius become the template's "Heat" and "Radius" (0 for none).
    virtual void SetFlameTemplate(const gcFlameTemplate* flameTemplate);

    const mVec3& GetPos() const { return m_localToWorld.origin; }

    mOCS m_localToWorld = mOCS::Identity(); // its position is the node centre
    float m_fTemp = 0.0f; // heat units: heat it takes adds one for one
    float m_fMaxTemp = 0.0f; // heat units
    bool m_bBurning = false;
    bool m_bFlammable = true;
    float m_fHeatRate = 0.0f; // heat units per second while burning
    float m_fRadius = 0.0f; // metres: reach of the heat and size of the node
    gcFlame* m_pFlame = nullptr; // owned by the manager's flame list
    gcFlame* m_pFadingFlame = nullptr; // the previous flame, fading out after a template change
    const gcFlameTemplate* m_pFlameTemplate = nullptr;
    gcFireBand<gcFireNode>::CIter m_emitIter = nullptr;
    int m_nEmitBand = -1; // -1: in no emit band
    cTimeValue m_tNextEmitTime;
    int m_nSweepAndPruneIdx = -1;
    bool m_bHeated = false; // heat arrived since the kind last looked
    eRoom* m_pRoom = nullptr; // with a room the flame shows only while it was visible
    bool m_bEmitsHeat = true;
    bool m_bHasFlame = true;
    bool m_bWasVisible = true;
};
