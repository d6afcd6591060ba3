#pragma once

// ePhysics: the one physics world. Owns the broadphase, the rings of the awake and the
// sleeping simulated controllers it steps and of the motors it applies (owning none of
// them), and the table of the contacts bipeds report in a frame. Once a frame, Update runs
// a fixed number of equal sub-steps: each collides the awake pairs into a contact solver of
// its own, applies motors and constraints, integrates velocities, solves, integrates frames
// and puts still islands of touching bodies to sleep. Nothing allocates after Initialize.
// Main thread only.

#include "eRuntime/physics/eBroadphase.h"

#include "mAlgebra/mVec3.h"

#include <cstdint>
#include <memory>

class cTimeValue;
class eBipedController;
class eConstraintSolver;
class eGeom;
class eRigidBodyState;
class eSimulatedController;
class eSimulatedMotor;
class eSimulatedState;

class alignas(16) ePhysics {
public:
    // Entries of the contact table; contacts beyond it in one frame are dropped.
    static constexpr int kMaxExternalContacts = 64;
    // Two positions closer than this on every axis are the same contact.
    static constexpr float kSameContactDistance = 1e-5f;

    // A contact a biped reported with a body of a simulated controller.
    struct eExternalContact {
        mVec3 position;
        mVec3 normal;
        eRigidBodyState* bodyA; // the biped's
        eRigidBodyState* bodyB; // the simulated body touched
    };

    // Two sub-steps a frame, ten solve and unembed iterations, gravity 9.8, empty rings.
    ePhysics();
    virtual ~ePhysics();
    ePhysics(const ePhysics&) = delete;
    ePhysics& operator=(const ePhysics&) = delete;

    // Builds the one world. False, logged, when the configuration gives no pool or the world
    // or one of its stores cannot be allocated: start-up stops, since every user of Get()
    // expects a world.
    static bool Initialize();
    // Destroys the world Initialize made; nothing when there is none.
    static void Uninitialize();
    // The one physics world; null before physics is initialised.
    static ePhysics* Get() { return s_pPhysics; }
    // The stamp of the sub-step in progress: 1, 2, ... 65535, 1, ...; 0 before any step.
    static uint16_t GetPhysicsFrame() { return s_nPhysicsFrame; }

    // Bytes the world, its tree nodes, pairs and contact records take on this build, from
    // the current engine configuration. 0, logged, when there is none or the sizes give no
    // pool a 32-bit size can hold.
    static int GetPhysicsMemPoolSize();

    // One frame: every biped moves, then ticks-per-frame sub-steps of frameTime / ticks
    // each, skipped entirely when nothing is awake (no controller, no pair), no motor is
    // linked and no contact was reported; then a few sleeping boxes are shrunk and every
    // body is reported to the collision statistics.
    void Update(const cTimeValue& frameTime);

    void SetGravity(float gravity) { m_fGravity = gravity; }
    float GetGravity() const { return m_fGravity; }
    // The three counts store at least 1.
    void SetTicksPerFrame(int ticks);
    int GetTicksPerFrame() const { return m_nTicksPerFrame; }
    void SetSolveIterations(int iterations);
    int GetSolveIterations() const { return m_nSolveIterations; }
    void SetUnembedIterations(int iterations);
    int GetUnembedIterations() const { return m_nUnembedIterations; }
    bool IsUpdating() const { return m_bUpdating; }
    // The solver of the sub-step in progress; null outside a sub-step.
    eConstraintSolver* GetConstraintSolver() const { return m_pSolver; }

    // The controller joins the sleeping ring when it sleeps, else the awake ring, just
    // before the ring's head (nothing when it is in a ring already); Remove unlinks it from
    // the ring it is in (nothing when none).
    void AddToUpdateList(eSimulatedController* controller);
    void RemoveFromUpdateList(eSimulatedController* controller);
    // Moves the controller to the other ring when its sleep changed.
    void UpdateController(eSimulatedController* controller);
    eSimulatedController* GetFirstAwake() const { return m_pAwake; }
    // The ring of the bipeds Update moves before it steps (nothing when already in it or
    // not in it).
    void AddToUpdateList(eBipedController* biped);
    void RemoveFromUpdateList(eBipedController* biped);
    eBipedController* GetFirstBiped() const { return m_pBipeds; }
    eSimulatedController* GetFirstSleeping() const { return m_pSleeping; }
    // The ring of motors applied every sub-step before the forces, in the same order as the
    // controller rings: Add links a motor just before the head (nothing when it is linked
    // already), Remove unlinks it (nothing when it is not linked).
    void AddMotor(eSimulatedMotor* motor);
    void RemoveMotor(eSimulatedMotor* motor);
    eSimulatedMotor* GetFirstMotor() const { return m_pMotors; }

    // Records a biped's contact unless one within kSameContactDistance is already held or
    // the table is full.
    void AddExternalContact(eRigidBodyState* a, eRigidBodyState* b, const mVec3& position, const mVec3& normal);
    int GetNumExternalContacts() const { return m_nExternalContacts; }
    const eExternalContact& GetExternalContact(int index) const { return m_externalContacts[index]; }

    // Every cached contact entry that refers to geom loses that reference (a biped standing
    // on it forgets its ground), and the
    // broadphase drops every pair with it.
    virtual void InvalidateCacheEntries(eGeom* geom);

    eBroadphase* GetBroadphase() { return &m_broadphase; }

    // Bodies whose sleeping boxes are made exact in one frame.
    static constexpr int kSleepingBoxesPerFrame = 2;

private:
    // The simulated bodies a seed reaches over touching pairs: the awake ones listed
    // (linked through their states), and whether every reached body kept still.
    struct eIsland {
        eSimulatedState* first = nullptr;
        eSimulatedState* last = nullptr;
        eSimulatedState* pending = nullptr; // reached, their pairs not yet followed
        bool allStill = true;
    };

    static void AdvancePhysicsFrame();
    // False when a store of the broadphase or the solver records could not be allocated.
    bool HasStores() const;
    // One sub-step of dt seconds.
    void Step(float dt);
    bool HasWorkToStep() const;
    // The start of a sub-step's force phase: every linked motor, then the constraints of
    // every awake controller, so that they act on the velocities the forces then integrate.
    void ApplyMotorsAndConstraints(float dt);
    static void ResetNumContacts(eSimulatedController* ring);
    // The awake pairs collided, then the reported biped contacts, into solver.
    void CheckForCollision(eConstraintSolver* solver);
    void AddExternalContacts(eConstraintSolver* solver);
    void ApplyExternalForcesAndIntegrateVelocity(float dt);
    // Puts every island of touching bodies that all kept still to sleep.
    void CheckForSleeping();
    // Gathers the island of seed; the flood keeps its own stack, so no island is too large.
    static void BuildIslandForSleep(eRigidBodyState* seed, eIsland* island);
    static void ReachForIsland(eRigidBodyState* body, eIsland* island);
    void ClearIslandMarks();
    // Makes the boxes of up to kSleepingBoxesPerFrame sleeping bodies exact.
    void ReduceSleepingCullVolumes();
    void ReportToCollisionStatistics() const;

    int m_nTicksPerFrame = 2;
    int m_nSolveIterations = 10;
    int m_nUnembedIterations = 10; // kept for the scripts that set it; the step does not read it
    eSimulatedController* m_pAwake = nullptr;
    eSimulatedController* m_pSleeping = nullptr;
    eBipedController* m_pBipeds = nullptr;
    eSimulatedMotor* m_pMotors = nullptr;
    float m_fGravity = 9.8f; // magnitude, m/s²
    eBroadphase m_broadphase;
    bool m_bUpdating = false;
    // Room for the records of every contact the configuration allows, made once and emptied
    // for every sub-step, so that no contact goes without its records.
    std::unique_ptr<eConstraintSolver> m_pSolverRecords;
    eConstraintSolver* m_pSolver = nullptr; // during a sub-step only
    int m_nExternalContacts = 0;
    eExternalContact m_externalContacts[kMaxExternalContacts];

    static ePhysics* s_pPhysics;
    static uint16_t s_nPhysicsFrame;
};
