#pragma once

// Animations for tests and fuzz seeds, spelled field by field in their stored form (the
// running game never builds one), so that a test can give any key, index, flag and count,
// damaged ones included. Keys are given as the values they stand for and quantised here the
// way the exporter does. Needs no test framework, so the fuzz seed writer uses it too.

#include "eRuntime/anim/eAnimation.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cWriteBlock.h"
#include "mAlgebra/mQuat.h"
#include "mAlgebra/mVec3.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

struct StoredAnimation {
    using RotationKey = std::array<int16_t, 4>;
    using VectorKey = std::array<int16_t, 3>;
    using MorphFrame = std::array<uint16_t, 2>; // first entry, entry count

    unsigned int version = eAnimation::kVersion;
    int frameLength = 0; // ticks
    std::optional<int> length; // ticks; by default frame length × (frames - 1), or 0
    int16_t frames = 0;
    bool looping = true;
    bool partialBody = false;
    bool hasScaleKeys = false;
    bool hasMorphTargets = false;
    float positionScale = 1.0f;
    float scaleScale = 1.0f;
    std::vector<uint8_t> nodeFlags; // their count is the nodes used
    std::vector<RotationKey> rotationKeys;
    std::vector<VectorKey> positionKeys;
    std::vector<VectorKey> scaleKeys;
    std::vector<uint16_t> rotationIndices;
    std::vector<uint16_t> positionIndices;
    std::vector<uint16_t> scaleIndices;
    std::vector<MorphFrame> morphFrames; // written as they are: one per frame when sound
    std::vector<uint8_t> morphTargets;
    std::vector<int16_t> morphValues;
    // Damage: counts written in place of the true ones.
    std::optional<int16_t> nodesUsed;
    std::optional<int> rotationCount;
    std::optional<int> rotationIndexCount;
    std::optional<int> morphValueCount;

    // Rotations in 1/16384, vectors divided by their channel's scale, both rounded.
    static RotationKey Rotation(const mQuat& q)
    {
        return {Quantise(q.x * 16384.0f), Quantise(q.y * 16384.0f), Quantise(q.z * 16384.0f),
                Quantise(q.w * 16384.0f)};
    }
    // The rotation by degrees about z.
    static RotationKey RotationZ(float degrees)
    {
        const float half = degrees * 0.5f * 0.017453292f;
        return Rotation(mQuat(0.0f, 0.0f, std::sin(half), std::cos(half)));
    }
    VectorKey Position(const mVec3& v) const { return Vector(v, positionScale); }
    VectorKey Scale(const mVec3& v) const { return Vector(v, scaleScale); }
    static int16_t MorphValue(float weight) { return Quantise(weight * 4096.0f); }

    void Write(cFile& file) const
    {
        cWriteBlock block(file, version);
        eAnimation(nullptr).cObject::Write(file);
        block.Write(frameLength);
        block.Write(length ? *length : frameLength != 0 && frames >= 2 ? frameLength * (frames - 1) : 0);
        block.Write(frames);
        block.Write(nodesUsed.value_or(static_cast<int16_t>(nodeFlags.size())));
        block.Write(looping);
        block.Write(partialBody);
        block.Write(hasScaleKeys);
        block.Write(hasMorphTargets);
        block.Write(rotationCount.value_or(int(rotationKeys.size())));
        block.Write(int(positionKeys.size()));
        block.Write(int(scaleKeys.size()));
        block.Write(positionScale);
        block.Write(scaleScale);
        WriteAll(block, nodeFlags);
        for (const RotationKey& key : rotationKeys) {
            WriteAll(block, key);
        }
        for (const std::vector<VectorKey>* keys : {&positionKeys, &scaleKeys}) {
            for (const VectorKey& key : *keys) {
                WriteAll(block, key);
            }
        }
        block.Write(rotationIndexCount.value_or(int(rotationIndices.size())));
        WriteAll(block, rotationIndices);
        WriteCounted(block, positionIndices);
        WriteCounted(block, scaleIndices);
        for (const MorphFrame& frame : morphFrames) {
            WriteAll(block, frame);
        }
        WriteCounted(block, morphTargets);
        block.Write(morphValueCount.value_or(int(morphValues.size())));
        WriteAll(block, morphValues);
    }

private:
    static int16_t Quantise(float value) { return static_cast<int16_t>(std::lround(value)); }
    static VectorKey Vector(const mVec3& v, float scale)
    {
        return {Quantise(v.x / scale), Quantise(v.y / scale), Quantise(v.z / scale)};
    }

    template <class Values>
    static void WriteAll(cWriteBlock& block, const Values& values)
    {
        for (const auto value : values) {
            block.Write(value);
        }
    }
    template <class T>
    static void WriteCounted(cWriteBlock& block, const std::vector<T>& values)
    {
        block.Write(int(values.size()));
        WriteAll(block, values);
    }
};

// Two nodes over five frames of 20 ticks (80 ticks), looping. Node 0 has per-frame tracks:
// frame k turns it 30k degrees about z, places it at (5k, 0, 0) and scales it by 1 + k.
// Node 1 has one rotation key (90 degrees about z), one position key (0, 2, 0) and no scale.
inline StoredAnimation MakeWalkAnimation()
{
    StoredAnimation walk;
    walk.frameLength = 20;
    walk.frames = 5;
    walk.hasScaleKeys = true;
    walk.positionScale = 0.5f;
    walk.scaleScale = 1.0f / 256.0f;
    walk.nodeFlags = {0, eAnimation::kNode_OneRotationKey | eAnimation::kNode_OnePositionKey |
                             eAnimation::kNode_NoScale};
    for (int k = 0; k < walk.frames; ++k) {
        walk.rotationKeys.push_back(StoredAnimation::RotationZ(30.0f * float(k)));
        walk.positionKeys.push_back(walk.Position(mVec3(5.0f * float(k), 0.0f, 0.0f)));
        walk.scaleKeys.push_back(walk.Scale(mVec3(1.0f + float(k))));
    }
    walk.rotationKeys.push_back(StoredAnimation::RotationZ(90.0f));
    walk.positionKeys.push_back(walk.Position(mVec3(0.0f, 2.0f, 0.0f)));
    return walk;
}

// A looping walk of root motion: node 0 moves by velocity (units per second, in the model's
// axes) over frames keys of frameLength ticks, unturned and unscaled; node k > 0 rests at
// restPositions[k] (restPositions[0] is not used). Over three frames at least, so that a
// move past the last frame is told from one within a frame.
inline StoredAnimation MakeRootMotionAnimation(const mVec3& velocity, const std::vector<mVec3>& restPositions,
                                               int16_t frames = 11, int frameLength = 600)
{
    StoredAnimation walk;
    walk.frameLength = frameLength;
    walk.frames = frames;
    walk.positionScale = 1.0f / 64.0f;
    walk.nodeFlags.push_back(uint8_t(eAnimation::kNode_OneRotationKey | eAnimation::kNode_NoScale));
    walk.rotationKeys.push_back(StoredAnimation::RotationZ(0.0f));
    const float secondsPerFrame = float(frameLength) / 600.0f;
    for (int k = 0; k < frames; ++k) {
        walk.positionKeys.push_back(walk.Position(
            mVec3(velocity.x * secondsPerFrame * float(k), velocity.y * secondsPerFrame * float(k),
                  velocity.z * secondsPerFrame * float(k))));
    }
    for (size_t node = 1; node < restPositions.size(); ++node) {
        walk.nodeFlags.push_back(
            uint8_t(eAnimation::kNode_OneRotationKey | eAnimation::kNode_OnePositionKey | eAnimation::kNode_NoScale));
        walk.rotationKeys.push_back(StoredAnimation::RotationZ(0.0f));
        walk.positionKeys.push_back(walk.Position(restPositions[node]));
    }
    return walk;
}
