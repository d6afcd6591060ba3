#pragma once

// eAnimation: a keyframed animation of the first nodes of a dynamic mesh: per node one
// rotation, position and scale track of 16-bit keys (shared through optional index
// tables), and optional morph-target weights per frame. Sampling folds a time into the
// animation, decodes the two neighbouring frames and blends the result into a caller's
// pose; CalcNodeDelta measures a node's motion for root motion. Loaded into the pool of its
// group (map, region, loading screen, cinematic), which owns it and its arrays; read-only
// once loaded, so sampling may run on any thread.

#include "eRuntime/system/eResourceGroup.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class mQuat;
class mVec3;
struct eAnimationKey;
struct eModelMorphState;

class eAnimation : public cReflected<eAnimation, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eAnimation", .friendlyName = "Animation", .id = 46,
        .dataDirectory = "Animations", .fileExtension = "anm"};
    static constexpr unsigned int kVersion = 3; // of the stored block, the only one read

    // Node flag bits: the track layout of one node.
    static constexpr uint8_t kNode_OneRotationKey = 0x01; // one key for the whole animation
    static constexpr uint8_t kNode_OnePositionKey = 0x02;
    static constexpr uint8_t kNode_OneScaleKey = 0x04;
    static constexpr uint8_t kNode_NoScale = 0x08; // scale (1, 1, 1), no scale entries
    static constexpr uint8_t kNode_NotPartial = 0x10; // left out by partial layers; no entries in a partial body
    static constexpr uint8_t kNode_RotationNotDriven = 0x20; // partial body: the pose keeps its rotation
    static constexpr uint8_t kNode_PositionNotDriven = 0x40;
    static constexpr uint8_t kNode_ScaleNotDriven = 0x80;
    static constexpr uint8_t kNode_NotDriven = kNode_RotationNotDriven | kNode_PositionNotDriven | kNode_ScaleNotDriven;

    static constexpr float kRotationUnit = 1.0f / 16384.0f; // of a stored quaternion component
    static constexpr float kMorphUnit = 1.0f / 4096.0f; // of a stored morph weight
    static constexpr int kMaxMorphTargets = 32; // a morph target index is below this

    // Eases of animation layers, in ticks: four 30 Hz frames each; the rates are per tick.
    static const cTimeValue easeInTime;
    static const cTimeValue easeOutTime;
    static const float s_fEaseInRate; // 1 / (one frame + easeInTime)
    static const float s_fEaseOutRate; // 1 / (one frame + easeOutTime)
    static float GetEaseInRate() { return s_fEaseInRate; }
    static float GetEaseOutRate() { return s_fEaseOutRate; }

    // Loops; no frames, no nodes, zero scales, empty arrays.
    explicit eAnimation(cBase* owner) : cReflected(owner) {}
    eAnimation& operator=(const eAnimation& source);

    // Version 3 only. Counts, indices, lengths and track layouts that do not fit one
    // another are refused (logged) and leave the animation as it was.
    static const cFields& Fields();

    cTimeValue GetLength() const { return m_length; }
    cTimeValue GetFrameLength() const { return m_frameLength; }
    int GetNumFrames() const { return m_nFrames; }
    // Frames per second, rounded half away from zero; 0 without a frame length.
    int GetFrameRate() const;
    int GetNumNodesUsed() const { return m_nNodesUsed; }
    bool IsLooping() const { return m_bLooping; }
    bool IsPartialBody() const { return m_bPartialBody; }
    bool HasScaleKeys() const { return m_bHasScaleKeys; }
    bool HasMorphTargets() const { return m_bHasMorphTargets; }

    // Each keeps length = frame length × (frame count - 1), or 0 below two frames or
    // without a frame length.
    void SetNumFrames(int frames);
    void SetFrameLength(cTimeValue frameLength);

    // Looping: t modulo the length (keeping t's sign), 0 for length 0. Otherwise t up to
    // the length, then the length. Callers pass times of 0 or more.
    cTimeValue AdjustTime(cTimeValue t) const;

    // Blends the pose at t by weight into keys (GetNumNodesUsed() entries, mesh node order)
    // and the morph weights of the two frames into morph. Weight exactly 1 replaces what it
    // drives. partialLayer: applied by a partial animation controller, which skips the
    // nodes flagged kNode_NotPartial; a partial-body animation is applied only so.
    void Apply(cTimeValue t, float weight, eAnimationKey* keys, eModelMorphState* morph, bool partialLayer) const;

    // Blends node's motion from t0 to t1 into the two outputs: the position delta in the
    // node's frame at t0, and the rotation delta. A move that wraps past the last frame
    // adds the stretch to the last frame and the stretch from frame 0. Nothing for a node
    // outside the animation.
    void CalcNodeDelta(int node, cTimeValue t0, cTimeValue t1, float weight, mVec3* positionDelta,
                       mQuat* rotationDelta) const;

private:
    // The arrays, owned, in the pool that holds the animation. Streams are consumed node
    // after node: one entry for a one-key track, else one per frame.
    struct eTracks {
        cArray<uint8_t> nodeFlags; // one per node used
        cArray<int16_t> rotationKeys; // x, y, z, w per key, in kRotationUnit
        cArray<int16_t> positionKeys; // x, y, z per key, in position scale units
        cArray<int16_t> scaleKeys; // x, y, z per key, in scale scale units
        cArray<uint16_t> rotationIndices; // empty, or one key number per rotation entry
        cArray<uint16_t> positionIndices;
        cArray<uint16_t> scaleIndices;
        cArray<uint16_t> morphFrames; // first entry and entry count per frame, with morph targets
        cArray<uint8_t> morphTargets; // target per morph entry, < kMaxMorphTargets
        cArray<int16_t> morphValues; // weight per morph entry, in kMorphUnit
    };

    // The key streams as sampling reads them, taken once per call.
    struct eChannels;
    // What a read takes from a block before it is known to be sound.
    struct cContents;
    static const char* FindFault(const cContents& contents);
    // The stored animation: its timing and flags, the key counts and scales, then each
    // track; read aside and taken only when sound.
    void WriteContents(cWriteBlock& block) const;
    bool ReadContents(cReadBlock& block);

    // The two frames a time falls between and the way from the first to the second. Both
    // lie within the frames, even where the float division rounds up at the end of a long
    // animation or a length was edited to disagree with the frames.
    void CalcLerpKeys(cTimeValue t, int* key0, int* key1, float* fraction) const;
    void ApplyMorphFrame(int frame, float blend, float* weights, unsigned int* mask) const;
    void ApplyMorph(int key0, int key1, float fraction, float weight, eModelMorphState* morph) const;

    void RecalcLength();

    cTimeValue m_length; // ticks: frame length × (frame count - 1)
    cTimeValue m_frameLength; // ticks between two frames, >= 0
    int16_t m_nFrames = 0; // keys per per-frame track, >= 0
    int16_t m_nNodesUsed = 0; // the first nodes of the mesh, >= 0
    bool m_bLooping = true;
    bool m_bPartialBody = false;
    bool m_bHasScaleKeys = false;
    bool m_bHasMorphTargets = false;
    float m_fPositionScale = 0.0f; // model units per stored position unit
    float m_fScaleScale = 0.0f; // scale factor per stored scale unit
    eTracks m_tracks;
};

class eAnimationGroup : public eResourceGroup<eAnimationGroup, eAnimation, 47, "eAnimationGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<eAnimation, cObject>;
extern template class cReflected<eAnimationGroup, cGroup>;
