#pragma once

// eEmbedVolumeCollisionHandler: finds where a volume at rest overlaps the candidates of
// its bins: the penetration contacts (one per distinct normal) go to the callback with
// the collector, the contacts with soft surfaces after them without it.
//
// Small helper types that share this header (the volumes):
// - eEmbedSphereCollisionHandler: one sphere.
// - eEmbedMultiSphereCollisionHandler: a row of up to four spheres along a capsule.

#include "eRuntime/collision/query/eCollisionHandler.h"
#include "mAlgebra/mSphere.h"

class eCollisionHandlerVolume;

class eEmbedVolumeCollisionHandler : public eCollisionHandler {
public:
    bool Run() override;

protected:
    ~eEmbedVolumeCollisionHandler() = default;
};

class eEmbedSphereCollisionHandler final : public eEmbedVolumeCollisionHandler {
public:
    explicit eEmbedSphereCollisionHandler(const mSphere& sphere) : m_worldSphere(sphere), m_localSphere(sphere) {}

private:
    void CollideCandidate(const eCollisionInfo& info) override;
    void SetFrame(const mOCS& frame) override;

    mSphere m_worldSphere;
    mSphere m_localSphere;
};

class eEmbedMultiSphereCollisionHandler final : public eEmbedVolumeCollisionHandler {
public:
    static constexpr int kMaxSpheres = 4;

    // The volume a shape handed out (its segment and spheres).
    explicit eEmbedMultiSphereCollisionHandler(const eCollisionHandlerVolume& volume);

private:
    void CollideCandidate(const eCollisionInfo& info) override;
    void SetFrame(const mOCS& frame) override;

    int m_nSpheres; // 1 to kMaxSpheres
    mSphere m_worldSpheres[kMaxSpheres];
    mSphere m_localSpheres[kMaxSpheres];
};
