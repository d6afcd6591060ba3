#pragma once

// eSweptVolumeCollisionHandler: moves a volume along a sweep through the candidates of its
// bins, stopping at the nearest blocking contacts; in slide mode it then slides along
// them (projected against every contact plane that holds it) until the sweep is used up,
// at most kMaxPasses passes. After Run the sweep's start is where the volume ended.
// Contacts with soft surfaces never block and are reported once at the end.
//
// Small helper types that share this header (the volumes):
// - eSweptSphereCollisionHandler: one sphere.
// - eSweptMultiSphereCollisionHandler: a row of up to four spheres along a capsule.

#include "eRuntime/collision/query/eCollisionHandler.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mSphere.h"

class eCollisionHandlerVolume;

class eSweptVolumeCollisionHandler : public eCollisionHandler {
public:
    static constexpr int kMaxPasses = 9;
    static constexpr int kMaxBlockedSteps = 4; // in a row
    static constexpr float kBlockedDistance = 0.001f; // a step this short does not move
    static constexpr float kUsedUpLength = 1e-5f;

    // The sweep from the volume's position; the saved direction is the sweep's.
    void SetSweep(const mCollideInfo& sweep);
    const mCollideInfo& GetSweep() const { return m_sweep; }

    bool Run() override;

protected:
    ~eSweptVolumeCollisionHandler() = default;

    void SetFrame(const mOCS& frame) override;
    // Moves the volume in world space.
    virtual void Translate(const mVec3& move) = 0;

    const mCollideInfo& GetLocalSweep() const { return m_localSweep; }

private:
    void RunOnce();
    void RunSliding();
    // One step along the sweep to the first blocking contact; with slide, a step that
    // cannot move turns the sweep along the contact planes instead. Whether it moved.
    bool Step(bool slide);
    // The remaining length, or less up to the first blocking contact.
    float DistanceToBlock() const;
    // Keeps the soft contacts that are not beyond the first blocking one.
    void PruneSoftContacts();

    mCollideInfo m_sweep {}; // world; what remains
    mCollideInfo m_localSweep {}; // in the current candidate's frame
    mVec3 m_savedDirection {0.0f, 0.0f, 0.0f};
};

class eSweptSphereCollisionHandler final : public eSweptVolumeCollisionHandler {
public:
    explicit eSweptSphereCollisionHandler(const mSphere& sphere) : m_worldSphere(sphere), m_localSphere(sphere) {}

    const mSphere& GetSphere() const { return m_worldSphere; }

private:
    void CollideCandidate(const eCollisionInfo& info) override;
    bool MayReach(const mVec3& centre, float radius) const override;
    void SetFrame(const mOCS& frame) override;
    void Translate(const mVec3& move) override;

    mSphere m_worldSphere;
    mSphere m_localSphere;
};

class eSweptMultiSphereCollisionHandler final : public eSweptVolumeCollisionHandler {
public:
    static constexpr int kMaxSpheres = 4;

    // The volume a shape handed out (its segment and spheres).
    explicit eSweptMultiSphereCollisionHandler(const eCollisionHandlerVolume& volume);

    int GetSphereCount() const { return m_nSpheres; }
    const mSphere& GetSphere(int index) const { return m_worldSpheres[index]; }
    const mVec3& GetSegmentStart() const { return m_segmentStart; }
    const mVec3& GetSegmentEnd() const { return m_segmentEnd; }
    float GetSegmentRadius() const { return m_fSegmentRadius; }

private:
    void CollideCandidate(const eCollisionInfo& info) override;
    void SetFrame(const mOCS& frame) override;
    void Translate(const mVec3& move) override;

    int m_nSpheres; // 1 to kMaxSpheres
    mVec3 m_segmentStart;
    mVec3 m_segmentEnd;
    float m_fSegmentRadius;
    mSphere m_worldSpheres[kMaxSpheres];
    mSphere m_localSpheres[kMaxSpheres];
    mCollideInfo m_localSweeps[kMaxSpheres];
};
