#include "eRuntime/anim/eAnimation.h"

#include "eRuntime/anim/eAnimationKey.h"
#include "eRuntime/anim/eModelMorphState.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mQuat.h"
#include "mAlgebra/mVec3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>

template class cReflected<eAnimation, cObject>;
template class cReflected<eAnimationGroup, cGroup>;

namespace {

constexpr int kOneFrame = cTimeValue::TICKS_PER_SECOND / 30; // ticks of one 30 Hz frame
constexpr int kEaseTime = 4 * kOneFrame; // ticks
constexpr int kRotationComponents = 4;
constexpr int kVectorComponents = 3;
constexpr int kMorphFrameWords = 2; // first entry, entry count

// How many entries each node takes from the three streams, and where the next node's start.
struct eStreamLayout {
    int frames;
    bool partialBody;

    // A partial-body node left out of partial layers carries nothing at all.
    bool TakesEntries(uint8_t flags) const { return !(partialBody && (flags & eAnimation::kNode_NotPartial)); }
    int Track(uint8_t flags, uint8_t oneKey) const { return (flags & oneKey) != 0 ? 1 : frames; }
    int Rotation(uint8_t flags) const { return Track(flags, eAnimation::kNode_OneRotationKey); }
    int Position(uint8_t flags) const { return Track(flags, eAnimation::kNode_OnePositionKey); }
    int Scale(uint8_t flags) const
    {
        return (flags & eAnimation::kNode_NoScale) != 0 ? 0 : Track(flags, eAnimation::kNode_OneScaleKey);
    }
};

struct eStreamPos {
    int rotation = 0;
    int position = 0;
    int scale = 0;

    void Step(const eStreamLayout& layout, uint8_t flags)
    {
        if (layout.TakesEntries(flags)) {
            rotation += layout.Rotation(flags);
            position += layout.Position(flags);
            scale += layout.Scale(flags);
        }
    }
};

struct eLerpKeys {
    int key0 = 0;
    int key1 = 0;
    float fraction = 0.0f;
};

template <class T>
const T* DataOf(const cArray<T>& values)
{
    return values.GetSize() > 0 ? &values[0] : nullptr;
}

// One key stream with its index table as sampling reads it: a node's track is its slice of
// the stream, one entry for a one-key track, else one per frame.
template <int kComponents>
struct eChannel {
    const int16_t* keys; // kComponents per key
    const uint16_t* indices; // null without an index table
    float unit; // of a stored component
    uint8_t oneKeyBit; // the node flag of a one-key track

    // The key numbers of the track at the two frames; the same when one key names both.
    void KeysAt(uint8_t flags, int slice, const eLerpKeys& lerp, int* first, int* second) const
    {
        const bool oneKey = (flags & oneKeyBit) != 0;
        const int entry0 = slice + (oneKey ? 0 : lerp.key0);
        const int entry1 = slice + (oneKey ? 0 : lerp.key1);
        *first = indices != nullptr ? indices[entry0] : entry0;
        *second = indices != nullptr ? indices[entry1] : entry1;
    }
    const int16_t* Key(int key) const { return keys + key * kComponents; }
};

using eRotationChannel = eChannel<kRotationComponents>;
using eVectorChannel = eChannel<kVectorComponents>;

// The four components of a rotation key are one 64-bit load, widened with their signs.
mQuat Decode(const eRotationChannel& channel, int key)
{
    const __m128i stored = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(channel.Key(key)));
    const __m128i components = _mm_srai_epi32(_mm_unpacklo_epi16(stored, stored), 16);
    mQuat q;
    _mm_store_ps(&q.x, _mm_mul_ps(_mm_cvtepi32_ps(components), _mm_set1_ps(channel.unit)));
    return q;
}

// Built in one register: a vector stored in parts and loaded whole right after stalls. The
// three components convert together; a 64-bit load would read past the last key.
mVec3 Decode(const eVectorChannel& channel, int key)
{
    const int16_t* const k = channel.Key(key);
    return mVec3(_mm_mul_ps(_mm_cvtepi32_ps(_mm_setr_epi32(k[0], k[1], k[2], 0)), _mm_set1_ps(channel.unit)));
}

// Rotations go along the shorter arc; positions and scales component by component.
void Interpolate(const mQuat& from, const mQuat& to, float t, mQuat* out) { out->SlerpFast(from, to, t); }
void Interpolate(const mVec3& from, const mVec3& to, float t, mVec3* out) { out->Lerp(from, to, t); }

// A track decodes the frames' keys and interpolates from the first to the second; one key
// naming both is decoded alone.
template <int kComponents, class Value>
void SampleTrack(const eChannel<kComponents>& channel, uint8_t flags, int slice, const eLerpKeys& lerp, Value* out)
{
    int first = 0;
    int second = 0;
    channel.KeysAt(flags, slice, lerp, &first, &second);
    const Value from = Decode(channel, first);
    if (first == second) {
        *out = from;
    } else {
        Interpolate(from, Decode(channel, second), lerp.fraction, out);
    }
}

// The rotations of a run of nodes, sampled and blended together so that their slerps go
// four at a time: Add decodes a node's two keys, Blend slerps between them by the fraction,
// then from the pose toward the result by the weight, and starts the next run.
class eRotationBatch {
public:
    bool IsFull() const { return m_count == kNodes; }

    void Add(const eRotationChannel& channel, uint8_t flags, int slice, const eLerpKeys& lerp, mQuat* pose)
    {
        int first = 0;
        int second = 0;
        channel.KeysAt(flags, slice, lerp, &first, &second);
        m_from[m_count] = Decode(channel, first);
        m_to[m_count] = Decode(channel, second);
        m_pose[m_count] = pose;
        ++m_count;
    }

    // Weight exactly 1 replaces the pose's rotations.
    void Blend(float fraction, float weight, bool exact)
    {
        mQuat::SlerpFast(m_from, m_to, fraction, m_to, m_count);
        if (!exact) {
            for (int i = 0; i < m_count; ++i) {
                m_from[i] = *m_pose[i];
            }
            mQuat::SlerpFast(m_from, m_to, weight, m_to, m_count);
        }
        for (int i = 0; i < m_count; ++i) {
            *m_pose[i] = m_to[i];
        }
        m_count = 0;
    }

private:
    static constexpr int kNodes = 32;
    mQuat m_from[kNodes];
    mQuat m_to[kNodes];
    mQuat* m_pose[kNodes];
    int m_count = 0;
};

// Weight exactly 1 replaces; otherwise the pose moves by weight toward the sampled value.
template <class Value>
void Blend(const Value& sampled, float weight, bool exact, Value* ioValue)
{
    if (exact) {
        *ioValue = sampled;
    } else {
        Interpolate(*ioValue, sampled, weight, ioValue);
    }
}

mQuat Conjugate(const mQuat& q) { return mQuat(-q.x, -q.y, -q.z, q.w); }

// b · a⁻¹ in the operand order of mQuat::Mult.
mQuat Turn(const mQuat& from, const mQuat& to)
{
    mQuat turn;
    turn.Mult(to, Conjugate(from));
    return turn;
}

// Reads count values of components each into values, sized first: false for a negative
// count or one the rest of the block cannot hold.
template <class T>
bool ReadValues(cReadBlock& block, int count, int components, cArray<T>& values)
{
    if (count < 0 || uint64_t(count) * uint64_t(components) * sizeof(T) > block.GetBytesLeft()) {
        return false;
    }
    const int size = count * components;
    values.SetSize(size, T());
    if (values.GetSize() != size) {
        return false;
    }
    if (size > 0) {
        block.Read(size, &values[0]);
    }
    return true;
}

// A count, then that many values.
template <class T>
bool ReadCountedValues(cReadBlock& block, cArray<T>& values)
{
    int count = 0;
    block.Read(count);
    return ReadValues(block, count, 1, values);
}

template <class T>
void WriteValues(cWriteBlock& block, const cArray<T>& values)
{
    if (values.GetSize() > 0) {
        block.Write(values.GetSize(), &values[0]);
    }
}

template <class T>
void WriteCountedValues(cWriteBlock& block, const cArray<T>& values)
{
    block.Write(values.GetSize());
    WriteValues(block, values);
}

// Ticks; wider than a time, so that a stored length can be checked against any frames.
int64_t CalcLength(cTimeValue frameLength, int frames)
{
    return frameLength != 0 && frames >= 2 ? int64_t(int(frameLength)) * (frames - 1) : 0;
}

// Null when every entry the layout consumes lies in the stream and each index names a key.
const char* FindStreamFault(int entries, const cArray<uint16_t>& indices, int keys, const char* fault)
{
    if (indices.GetSize() == 0) {
        return entries <= keys ? nullptr : fault;
    }
    if (entries > indices.GetSize()) {
        return fault;
    }
    for (int i = 0; i < indices.GetSize(); ++i) {
        if (indices[i] >= keys) {
            return fault;
        }
    }
    return nullptr;
}

bool IsBit(unsigned int mask, int bit) { return (mask & (1u << bit)) != 0; }

} // namespace

const cTimeValue eAnimation::easeInTime = kEaseTime;
const cTimeValue eAnimation::easeOutTime = kEaseTime;
const float eAnimation::s_fEaseInRate = 1.0f / float(kOneFrame + kEaseTime);
const float eAnimation::s_fEaseOutRate = 1.0f / float(kOneFrame + kEaseTime);

struct eAnimation::cContents {
    cTimeValue frameLength;
    cTimeValue length;
    int16_t frames = 0;
    int16_t nodesUsed = 0;
    bool looping = true;
    bool partialBody = false;
    bool hasScaleKeys = false;
    bool hasMorphTargets = false;
    float positionScale = 0.0f;
    float scaleScale = 0.0f;
    eTracks tracks;

    // False when a count is negative or more than the block holds.
    bool Read(cReadBlock& block)
    {
        frameLength.Read(block);
        length.Read(block);
        block.Read(frames);
        block.Read(nodesUsed);
        block.Read(looping);
        block.Read(partialBody);
        block.Read(hasScaleKeys);
        block.Read(hasMorphTargets);
        int rotationCount = 0;
        int positionCount = 0;
        int scaleCount = 0;
        block.Read(rotationCount);
        block.Read(positionCount);
        block.Read(scaleCount);
        block.Read(positionScale);
        block.Read(scaleScale);
        return ReadValues(block, nodesUsed, 1, tracks.nodeFlags) &&
               ReadValues(block, rotationCount, kRotationComponents, tracks.rotationKeys) &&
               ReadValues(block, positionCount, kVectorComponents, tracks.positionKeys) &&
               ReadValues(block, scaleCount, kVectorComponents, tracks.scaleKeys) &&
               ReadCountedValues(block, tracks.rotationIndices) && ReadCountedValues(block, tracks.positionIndices) &&
               ReadCountedValues(block, tracks.scaleIndices) &&
               ReadValues(block, hasMorphTargets ? frames : 0, kMorphFrameWords, tracks.morphFrames) &&
               ReadCountedValues(block, tracks.morphTargets) && ReadCountedValues(block, tracks.morphValues);
    }
};

struct eAnimation::eChannels {
    explicit eChannels(const eAnimation& animation)
        : rotation {DataOf(animation.m_tracks.rotationKeys), DataOf(animation.m_tracks.rotationIndices),
              kRotationUnit, kNode_OneRotationKey}
        , position {DataOf(animation.m_tracks.positionKeys), DataOf(animation.m_tracks.positionIndices),
              animation.m_fPositionScale, kNode_OnePositionKey}
        , scale {DataOf(animation.m_tracks.scaleKeys), DataOf(animation.m_tracks.scaleIndices),
              animation.m_fScaleScale, kNode_OneScaleKey}
    {
    }

    // The node's scale is (1, 1, 1) without a scale track.
    void SampleScale(uint8_t flags, int slice, const eLerpKeys& lerp, mVec3* out) const
    {
        if ((flags & kNode_NoScale) != 0) {
            *out = mVec3::One();
        } else {
            SampleTrack(scale, flags, slice, lerp, out);
        }
    }

    eRotationChannel rotation;
    eVectorChannel position;
    eVectorChannel scale;
};

const char* eAnimation::FindFault(const cContents& contents)
{
    if (contents.frameLength < 0) {
        return "a negative frame length";
    }
    if (int(contents.length) != CalcLength(contents.frameLength, contents.frames)) {
        return "a length other than its frames give";
    }
    const eTracks& tracks = contents.tracks;
    const eStreamLayout layout {contents.frames, contents.partialBody};
    eStreamPos used;
    for (int n = 0; n < contents.nodesUsed; ++n) {
        const uint8_t flags = tracks.nodeFlags[n];
        // Sampling reads a node's first entry of every track it has.
        const bool sampled = layout.TakesEntries(flags);
        if (sampled && (layout.Rotation(flags) < 1 || layout.Position(flags) < 1 ||
                        (layout.Scale(flags) < 1 && (flags & kNode_NoScale) == 0))) {
            return "a per-frame track without frames";
        }
        used.Step(layout, flags);
    }
    const char* fault = FindStreamFault(used.rotation, tracks.rotationIndices,
                                        tracks.rotationKeys.GetSize() / kRotationComponents,
                                        "rotation entries beyond their keys");
    if (fault == nullptr) {
        fault = FindStreamFault(used.position, tracks.positionIndices,
                                tracks.positionKeys.GetSize() / kVectorComponents, "position entries beyond their keys");
    }
    if (fault == nullptr) {
        fault = FindStreamFault(used.scale, tracks.scaleIndices, tracks.scaleKeys.GetSize() / kVectorComponents,
                                "scale entries beyond their keys");
    }
    if (fault != nullptr) {
        return fault;
    }
    for (int e = 0; e < tracks.morphTargets.GetSize(); ++e) {
        if (tracks.morphTargets[e] >= kMaxMorphTargets) {
            return "a morph target beyond 31";
        }
    }
    const int entries = std::min(tracks.morphTargets.GetSize(), tracks.morphValues.GetSize());
    for (int f = 0; f < tracks.morphFrames.GetSize(); f += kMorphFrameWords) {
        if (int(tracks.morphFrames[f]) + int(tracks.morphFrames[f + 1]) > entries) {
            return "a morph frame beyond the morph entries";
        }
    }
    return nullptr;
}

eAnimation& eAnimation::operator=(const eAnimation& source)
{
    cObject::operator=(source);
    m_length = source.m_length;
    m_frameLength = source.m_frameLength;
    m_nFrames = source.m_nFrames;
    m_nNodesUsed = source.m_nNodesUsed;
    m_bLooping = source.m_bLooping;
    m_bPartialBody = source.m_bPartialBody;
    m_bHasScaleKeys = source.m_bHasScaleKeys;
    m_bHasMorphTargets = source.m_bHasMorphTargets;
    m_fPositionScale = source.m_fPositionScale;
    m_fScaleScale = source.m_fScaleScale;
    m_tracks = source.m_tracks;
    return *this;
}

// The rows stand in the editor's order; one form stores the animation.
const cFields& eAnimation::Fields()
{
    using T = eAnimation;
    static const cFieldTable<8> s_fields("General", cNamed::Properties(), {
        cProperty(cPropertyDesc::Field<&T::m_length>(cPropertyKind_Time, "Length", "Length of animation.")
                      .Range(0.0, 1000.0)),
        cProperty(cPropertyDesc::Accessors<nullptr, &T::GetFrameRate>(cPropertyKind_Int, "Frame Rate",
            "Exported frame rate.")
                      .Range(0.0, 1000.0)),
        cProperty(cPropertyDesc::Field<&T::m_bLooping>(cPropertyKind_Bool, "Looping", "")),
        cProperty(cPropertyDesc::Field<&T::m_bPartialBody>(cPropertyKind_Bool, "Partial Body", "")),
        cProperty(cPropertyDesc::Field<&T::m_bHasScaleKeys>(cPropertyKind_Bool, "Has Scale Keys", "")),
        cProperty(cPropertyDesc::Field<&T::m_bHasMorphTargets>(cPropertyKind_Bool, "Has Morph Targets", "")),
        cProperty(cPropertyDesc::Field<&T::m_nNodesUsed>(cPropertyKind_SmallInt, "Nodes Used", "")
                      .Range(0.0, 1000.0)),
        cStoredForm<&T::WriteContents, &T::ReadContents>(),
    });
    return s_fields;
}

int eAnimation::GetFrameRate() const
{
    const float seconds = m_frameLength.GetSeconds();
    return seconds != 0.0f ? int(std::lround(1.0f / seconds)) : 0;
}

void eAnimation::SetNumFrames(int frames)
{
    m_nFrames = static_cast<int16_t>(frames);
    RecalcLength();
}

void eAnimation::SetFrameLength(cTimeValue frameLength)
{
    m_frameLength = frameLength;
    RecalcLength();
}

void eAnimation::RecalcLength()
{
    // A length beyond the tick range is held at its end; sampling keeps to the frames.
    m_length = int(std::clamp<int64_t>(CalcLength(m_frameLength, m_nFrames), INT32_MIN, INT32_MAX));
}

cTimeValue eAnimation::AdjustTime(cTimeValue t) const
{
    if (m_bLooping) {
        return m_length == 0 ? cTimeValue(0) : cTimeValue(int(t) % int(m_length));
    }
    return t < m_length ? t : m_length;
}

void eAnimation::CalcLerpKeys(cTimeValue t, int* key0, int* key1, float* fraction) const
{
    *key0 = 0;
    *key1 = 0;
    *fraction = 0.0f;
    if (m_length == 0 || m_frameLength <= 0) {
        return;
    }
    const cTimeValue adjusted = AdjustTime(t);
    const float f = float(int(adjusted)) / float(int(m_frameLength));
    const int last = std::max(int(m_nFrames) - 1, 0);
    *key0 = cTruncateToRange<int>(f, 0, last);
    *key1 = m_nFrames > 1 && adjusted != m_length ? std::min(*key0 + 1, last) : *key0;
    *fraction = f - float(*key0);
}

void eAnimation::Apply(cTimeValue t, float weight, eAnimationKey* keys, eModelMorphState* morph,
                       bool partialLayer) const
{
    if (m_bPartialBody && !partialLayer) {
        return;
    }
    eLerpKeys lerp;
    CalcLerpKeys(t, &lerp.key0, &lerp.key1, &lerp.fraction);
    const bool exact = weight == 1.0f;
    const eStreamLayout layout {m_nFrames, m_bPartialBody};
    const eChannels channels(*this);
    eRotationBatch rotations;
    eStreamPos pos;
    for (int n = 0; n < m_nNodesUsed; ++n) {
        const uint8_t flags = m_tracks.nodeFlags[n];
        if (partialLayer && (flags & kNode_NotPartial) != 0) {
            continue; // its entries, if it has any, are not consumed
        }
        // A full-body animation drives every channel of every node.
        const uint8_t notDriven = m_bPartialBody ? flags & kNode_NotDriven : 0;
        eAnimationKey& key = keys[n];
        if ((notDriven & kNode_RotationNotDriven) == 0) {
            if (rotations.IsFull()) {
                rotations.Blend(lerp.fraction, weight, exact);
            }
            rotations.Add(channels.rotation, flags, pos.rotation, lerp, &key.rotation);
        }
        if ((notDriven & kNode_PositionNotDriven) == 0) {
            mVec3 position;
            SampleTrack(channels.position, flags, pos.position, lerp, &position);
            Blend(position, weight, exact, &key.position);
        }
        if ((notDriven & kNode_ScaleNotDriven) == 0) {
            mVec3 scale;
            channels.SampleScale(flags, pos.scale, lerp, &scale);
            Blend(scale, weight, exact, &key.scale);
        }
        pos.Step(layout, flags);
    }
    rotations.Blend(lerp.fraction, weight, exact);
    if (morph != nullptr && m_bHasMorphTargets && m_tracks.morphFrames.GetSize() == m_nFrames * kMorphFrameWords &&
        m_nFrames > 0) {
        ApplyMorph(lerp.key0, lerp.key1, lerp.fraction, weight, morph);
    }
}

void eAnimation::ApplyMorph(int key0, int key1, float fraction, float weight, eModelMorphState* morph) const
{
    float weights[kMaxMorphTargets] = {};
    unsigned int mask = 0;
    ApplyMorphFrame(key0, 1.0f, weights, &mask);
    ApplyMorphFrame(key1, fraction, weights, &mask);
    const int targets = std::min(morph->weights.GetSize(), kMaxMorphTargets);
    for (int i = 0; i < targets; ++i) {
        if (IsBit(mask, i)) {
            morph->SetState(i, weights[i], weight);
        }
    }
}

void eAnimation::ApplyMorphFrame(int frame, float blend, float* weights, unsigned int* mask) const
{
    const int first = m_tracks.morphFrames[frame * kMorphFrameWords];
    const int count = m_tracks.morphFrames[frame * kMorphFrameWords + 1];
    for (int e = first; e < first + count; ++e) {
        const int target = m_tracks.morphTargets[e];
        const float value = float(m_tracks.morphValues[e]) * kMorphUnit;
        weights[target] = IsBit(*mask, target) ? weights[target] + (value - weights[target]) * blend : value;
        *mask |= 1u << target;
    }
}

void eAnimation::CalcNodeDelta(int node, cTimeValue t0, cTimeValue t1, float weight, mVec3* positionDelta,
                               mQuat* rotationDelta) const
{
    if (node < 0 || node >= m_nNodesUsed) {
        return;
    }
    const eStreamLayout layout {m_nFrames, m_bPartialBody};
    eStreamPos pos;
    for (int n = 0; n < node; ++n) {
        pos.Step(layout, m_tracks.nodeFlags[n]);
    }
    const uint8_t flags = m_tracks.nodeFlags[node];
    if (!layout.TakesEntries(flags)) {
        return; // a partial-body node without tracks has not moved
    }
    const eChannels channels(*this);
    const auto sample = [&](const eLerpKeys& lerp, mVec3* position, mQuat* rotation) {
        SampleTrack(channels.position, flags, pos.position, lerp, position);
        SampleTrack(channels.rotation, flags, pos.rotation, lerp, rotation);
    };
    eLerpKeys from;
    CalcLerpKeys(t0, &from.key0, &from.key1, &from.fraction);
    eLerpKeys to;
    CalcLerpKeys(t1, &to.key0, &to.key1, &to.fraction);
    mVec3 fromPos;
    mQuat fromRot;
    mVec3 toPos;
    mQuat toRot;
    sample(from, &fromPos, &fromRot);
    sample(to, &toPos, &toRot);
    mVec3 moved;
    mQuat turned;
    // Wrapped when t1 comes before t0 in the animation, also between the same two frames (an
    // animation of two frames wraps within them).
    const bool wrapped = to.key0 < from.key0 || (to.key0 == from.key0 && to.fraction < from.fraction);
    if (wrapped) {
        // From t0 on to the last frame, then from frame 0 on to t1.
        const int last = std::max(int(m_nFrames) - 1, 0);
        mVec3 firstPos;
        mQuat firstRot;
        mVec3 lastPos;
        mQuat lastRot;
        sample(eLerpKeys {}, &firstPos, &firstRot);
        sample(eLerpKeys {last, last, 0.0f}, &lastPos, &lastRot);
        mVec3 tail;
        tail.Sub(toPos, firstPos);
        moved.Sub(lastPos, fromPos);
        moved.Add(tail);
        turned.Mult(Turn(fromRot, lastRot), Turn(firstRot, toRot));
    } else {
        moved.Sub(toPos, fromPos);
        turned = Turn(fromRot, toRot);
    }
    mBasis basis;
    basis.SetQuat(fromRot);
    const mVec3 local(basis[0].Dot(moved), basis[1].Dot(moved), basis[2].Dot(moved));
    const bool exact = weight == 1.0f;
    Blend(local, weight, exact, positionDelta);
    Blend(turned, weight, exact, rotationDelta);
}

void eAnimation::WriteContents(cWriteBlock& block) const
{
    m_frameLength.Write(block);
    m_length.Write(block);
    block.Write(m_nFrames);
    block.Write(m_nNodesUsed);
    block.Write(m_bLooping);
    block.Write(m_bPartialBody);
    block.Write(m_bHasScaleKeys);
    block.Write(m_bHasMorphTargets);
    block.Write(m_tracks.rotationKeys.GetSize() / kRotationComponents);
    block.Write(m_tracks.positionKeys.GetSize() / kVectorComponents);
    block.Write(m_tracks.scaleKeys.GetSize() / kVectorComponents);
    block.Write(m_fPositionScale);
    block.Write(m_fScaleScale);
    WriteValues(block, m_tracks.nodeFlags);
    WriteValues(block, m_tracks.rotationKeys);
    WriteValues(block, m_tracks.positionKeys);
    WriteValues(block, m_tracks.scaleKeys);
    WriteCountedValues(block, m_tracks.rotationIndices);
    WriteCountedValues(block, m_tracks.positionIndices);
    WriteCountedValues(block, m_tracks.scaleIndices);
    // As many frames as the reader will take, whatever an edit left in the table.
    const int morphWords = m_bHasMorphTargets ? std::max(int(m_nFrames), 0) * kMorphFrameWords : 0;
    for (int i = 0; i < morphWords; ++i) {
        block.Write(i < m_tracks.morphFrames.GetSize() ? m_tracks.morphFrames[i] : uint16_t(0));
    }
    WriteCountedValues(block, m_tracks.morphTargets);
    WriteCountedValues(block, m_tracks.morphValues);
}

bool eAnimation::ReadContents(cReadBlock& block)
{
    cContents contents;
    const char* const fault = contents.Read(block) ? FindFault(contents) : "a count beyond the block";
    if (fault != nullptr) {
        cLogError_("eAnimation: [%s] refused: %s.", block.GetFile().GetFilename(), fault);
        return false;
    }
    m_frameLength = contents.frameLength;
    m_length = contents.length;
    m_nFrames = contents.frames;
    m_nNodesUsed = contents.nodesUsed;
    m_bLooping = contents.looping;
    m_bPartialBody = contents.partialBody;
    m_bHasScaleKeys = contents.hasScaleKeys;
    m_bHasMorphTargets = contents.hasMorphTargets;
    m_fPositionScale = contents.positionScale;
    m_fScaleScale = contents.scaleScale;
    m_tracks = contents.tracks;
    return true;
}
