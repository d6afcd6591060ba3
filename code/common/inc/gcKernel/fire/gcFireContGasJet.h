#pragma once

// gcFireContGasJet: an outlet of burnable gas on an entity, run by four states (off, gas on,
// burning, pilot light only) that scripts, heat inside its gas cloud and fire volumes switch.
// Burning, it shows one main flame at the outlet and heats through a row of up to eight
// invisible heat spheres along its frame's Y axis; unburnt gas shows through its particle
// systems; a pilot light is a small second flame. Water does not reach it. Its ten nodes are
// embedded. Owned by its entity; main thread only, membership changes under the fire lock.

#include "gcKernel/fire/gcFireCont.h"
#include "gcKernel/fire/gcFireNode.h"

#include "mAlgebra/mVec3.h"

#include <cstdint>

class eRoom;
class gcFireContGasJetTemplate;
class gcFireSystemParticle;
class gcFireVolume;
class gcFlameGasJetTemplate;
class gcFlameTemplate;

class gcFireContGasJet : public cReflected<gcFireContGasJet, gcFireCont> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContGasJet", .friendlyName = "Gas Jet Fire Cont",
        .id = 617};
    static constexpr unsigned int kVersion = 1; // of its empty block, the only one read
    static constexpr int kMaxJetNodes = 8;

    enum EState : int32_t {
        kUninitialised = -1, // built or reset, not yet updated
        kOff = 0,
        kGasOn = 1,
        kBurning = 2,
        kPilotOnly = 3,
    };

    // Not yet initialised, every node cold; then it joins the gas-jet manager and the
    // overlap finder.
    explicit gcFireContGasJet(cBase* owner);
    // Puts its flames out, deletes its gas particles and leaves the manager and the finder.
    ~gcFireContGasJet() override;
    gcFireContGasJet(const gcFireContGasJet&) = delete;
    // The source's state and layout with nodes, flames and gas particles of its own (the
    // source's burning flames are lit again here); it keeps its own registration.
    gcFireContGasJet& operator=(const gcFireContGasJet& source);

    // Puts the flames out, drops the gas particles (the next update makes them and applies
    // the template's settings again) and lays the nodes out from the template.
    void Reset(cMemPool* pool, bool full) override;

    // Heat inside the gas cloud lights a jet whose gas is on, whatever its amount.
    void ApplyHeat(float amount, const mVec3& centre, float radius, bool queried) override;
    // The burning heat spheres' heat; the main flame and the pilot give none this way.
    void EmitHeatTo(gcFireCont* target, float seconds) override;
    void ApplyWater(float /*amount*/, const mVec3& /*centre*/, float /*radius*/) override {}
    void DrawDebug(const eCamera& camera) const override;
    // Initialises the jet when needed, then updates its gas particles by period.
    void Update(float period, float scaledPeriod) override;
    void OnEntityMoved() override;

    // ---- The state machine ----

    void SetGasOn(bool on);
    void SetBurning(bool burning);
    void SetHasPilotLight(bool hasPilotLight);
    // main: the main flame with its heat spheres; else the pilot.
    void Ignite(bool main);
    void Extinguish(bool main);
    void StartGas();
    void StopGas();

    // ---- The fire volumes (the manager's walk) ----

    // A burning jet inside the volume goes back to flowing gas.
    void ExtinguishInVolume(const gcFireVolume& volume);
    // A jet whose gas flows, whose owner is active and that lies inside the volume lights;
    // whether it did.
    bool IgniteInVolume(const gcFireVolume& volume);

    // ---- Readers ----

    // The scripts' queries. IsBurning answers from the state (the main flame or the pilot
    // lit), where the base's answers from the flame count.
    bool IsGasOn() const { return m_nState == kGasOn || m_nState == kBurning; }
    bool IsBurning() const { return m_nState == kBurning || m_nState == kPilotOnly; }
    bool HasPilotLight() const { return m_bHasPilotLight; }
    EState GetState() const { return m_nState; }
    const mVec3& GetGasCentre() const { return m_gasCentre; }
    const gcFireNode& GetMainNode() const { return m_mainNode; }
    const gcFireNode& GetPilotNode() const { return m_pilotNode; }
    const gcFireNode& GetJetNode(int index) const { return m_jetNodes[index]; }
    int GetJetNodeCount() const { return m_nJetNodeCount; }
    float GetJetSpacing() const { return m_fJetSpacing; }
    const gcFireSystemParticle* GetGasParticles() const { return m_pGasParticles; }
    // Null without a template of this kind.
    const gcFireContGasJetTemplate* GetGasJetTemplate() const;

private:
    // The first update's work, once after construction or Reset.
    void InitialiseIfNeeded();
    void CreateGasParticles();
    void DeleteGasParticles();
    // The heat-sphere row of the main flame template P held before Reset.
    void LayOutJetNodes(const gcFlameGasJetTemplate* previous);
    // A node of the container at its frame, with its flames placed there.
    void PlaceNode(gcFireNode& node, const mOCS& frame) const;
    void PrepareNode(gcFireNode& node, const gcFlameTemplate* flameTemplate);
    // The main node's template as the main flame kind; null for none.
    const gcFlameGasJetTemplate* GetMainFlame() const;
    eRoom* GetOwnerRoom() const;
    void UpdateFinderBox();
    // The node (not burning, in no band, with no flame) copied from source.
    void CopyNode(gcFireNode& node, const gcFireNode& source) const;
    void AddNode(gcFireNode& node);
    void RemoveNode(gcFireNode& node);
    bool ExtinguishMain();
    bool ExtinguishPilot();

    mVec3 m_gasCentre {0.0f, 0.0f, 0.0f}; // world, metres
    EState m_nState = kUninitialised;
    bool m_bHasPilotLight = false;
    gcFireNode m_mainNode;
    gcFireNode m_pilotNode;
    gcFireNode m_jetNodes[kMaxJetNodes];
    int32_t m_nJetNodeCount = 0;
    float m_fJetSpacing = 0.0f; // metres between jet nodes
    gcFireSystemParticle* m_pGasParticles = nullptr; // owned, in the container's pool
};

extern template class cReflected<gcFireContGasJet, gcFireCont>;
