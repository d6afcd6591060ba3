// eDynamicModel's posing: the full-body stack, partial, look-at and node controllers, the
// per-frame update and the node frames.

#include "eRuntime/model/eDynamicModel.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/anim/eAnimationKey.h"
#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/render/material/eModelMtlSet.h"
#include "eRuntime/world/eLightGrid.h"
#include "eRuntime/world/eRoom.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cName.h"
#include "mAlgebra/mQuat.h"
#include "mAlgebra/mVec3.h"

#include <algorithm>
#include <array>

namespace {

// The most nodes the update's scratch pose holds, as many as skinning has bone matrices; a
// mesh with more keeps its bind pose rather than overrun it.
constexpr int kMaxPosedNodes = eDynamicMesh::kMaxBones;

using ePose = std::array<eAnimationKey, kMaxPosedNodes>;

// What the walk over the layers tells the rest of the posing.
struct ePoseResult {
    bool applied = false; // a layer was sampled into the pose
    bool scale = false; // a sampled animation has scale keys
    bool moving = false; // the model must be posed again at the next update
};

// A partial state advances by whole 30 Hz frames once it has a rate of its own.
constexpr float kTicksPerRateFrame = float(cTimeValue::TICKS_PER_SECOND / 30);

// Clamps to the animation: with a length of 600, a start of 900 becomes 600 and a start of -1
// becomes 0.
cTimeValue StartTime(const eAnimation& animation, cTimeValue start)
{
    return start > 0 ? std::min(start, animation.GetLength()) : cTimeValue(0);
}

// The time in next at the share of its length that previous has reached of its own.
cTimeValue MatchPhase(const eAnimation& next, const eModelAnimationState& previous, const eAnimation& previousAnimation)
{
    // A previous state at 300 of 600 gives 0.5, which puts a next animation of length 1000 at 500.
    // A length of 0 counts as no progress, which avoids the division.
    const int previousLength = previousAnimation.GetLength();
    const float fraction = previousLength == 0 ? 0.0f : float(int(previous.GetTime())) / float(previousLength);
    return cTimeValue(int(float(int(next.GetLength())) * fraction));
}

// Set on the first update that begins at the end of a non-looping animation.
void MarkEnded(const eAnimation& animation, eModelAnimationState* ioState)
{
    // Runs before the time is advanced, so the update that reaches the end does not set the mark;
    // the one after it does.
    if (!animation.IsLooping() && ioState->GetTime() == animation.GetLength()) {
        ioState->SetEnded(true);
    }
}

// Whether an animation drives exactly the nodes that are posed.
bool FitsPose(const eAnimation& animation, int nodeCount)
{
    // Keys are matched to nodes by index alone, so an animation made for another node count is
    // skipped by the layers.
    return animation.GetNumNodesUsed() == nodeCount;
}

// The fade of a full-body state on the coming update: the oldest in use is whole, the
// newest fades in, the ones between keep the fade they had.
float FullBodyBlend(const eModelAnimationState& state, int index, int last, cTimeValue elapsed)
{
    // With three states in use, index 2 counts as 1.0, index 1 keeps the blend it had and index 0
    // grows by the elapsed time times the ease-in rate, up to 1.0.
    if (index == last) {
        return 1.0f;
    }
    const float rate = index == 0 ? eAnimation::s_fEaseInRate : 0.0f;
    return std::min(1.0f, state.GetBlend() + float(int(elapsed)) * rate);
}

// A partial state's own advance: the real elapsed time, or its rate of 30 Hz frames.
cTimeValue PartialElapsed(const eModelAnimationState& state, cTimeValue elapsed)
{
    // A negative rate means none was given. A rate of 2 advances two 30 Hz frames per update
    // however long the update was, and 0 holds the state where it is.
    return state.GetRate() >= 0.0f ? cTimeValue(int(state.GetRate() * kTicksPerRateFrame)) : elapsed;
}

// At length 600, a time of 650 becomes 50 when looping and 600 when not. A looping animation of
// length 0 stays at 0, which avoids a modulo by zero.
cTimeValue FoldPartialTime(const eAnimation& animation, cTimeValue time)
{
    const int length = animation.GetLength();
    if (animation.IsLooping()) {
        return length == 0 ? 0 : int(time) % length;
    }
    return std::min(int(time), length);
}

// The full-body stack, oldest first, sampled into keys. States whose animation is gone
// are dropped with all older ones; a newest state that has faded in whole drops the older
// ones after this update.
void ApplyFullBodyStates(cArray<eModelAnimationState>& states, int8_t* ioActive, int nodeCount, cTimeValue elapsed,
                         eAnimationKey* keys, eModelMorphState* morph, ePoseResult* result)
{
    // Goes from the highest index, the oldest state, down to 0, so that each newer state is
    // blended over the older ones. The active count may shrink during the walk, so last is worked
    // out anew each time.
    for (int i = *ioActive - 1; i >= 0; --i) {
        eModelAnimationState& state = states[i];
        const eAnimation* const animation = state.GetAnimation().Get();
        if (animation == nullptr) {
            *ioActive = int8_t(i);
            continue;
        }
        const int last = *ioActive - 1;
        // More than one state means a fade is under way, which needs further updates even if the
        // animations themselves stand still.
        if (*ioActive > 1) {
            result->moving = true;
        }
        // The state is passed over with its time and blend unchanged, but it still counts as
        // active.
        if (!FitsPose(*animation, nodeCount)) {
            continue;
        }
        const float blend = FullBodyBlend(state, i, last, elapsed);
        state.SetBlend(blend);
        // A whole state hides the older ones. They have already been sampled in this walk, so the
        // lower count takes effect from the next update; for the oldest state the count stays as
        // it is.
        if (blend >= 1.0f) {
            *ioActive = int8_t(i + 1);
        } else {
            result->moving = true;
        }
        result->applied = true;
        // A looping animation with a single frame is a still pose and does not keep the model
        // updating.
        const bool cycles = animation->IsLooping() && animation->GetNumFrames() >= 2;
        // Tests the time before it advances. The update that reaches the end of a non-looping
        // animation therefore still asks for one more, in which MarkEnded can set its mark.
        if (cycles || state.GetTime() < animation->GetLength()) {
            result->moving = true;
        }
        MarkEnded(*animation, &state);
        state.SetTime(animation->AdjustTime(state.GetTime() + elapsed));
        animation->Apply(state.GetTime(), blend, keys, morph, false);
        result->scale = result->scale || animation->HasScaleKeys();
    }
}

// Each partial controller's states, oldest first, blended over the full-body pose: they
// fade in while the controller is active and out once it is not, and a state is dropped
// once it has faded out or a newer one has faded in whole.
void ApplyPartialControllers(cArray<eModelPartialAnimationController>& controllers, int nodeCount,
                             cTimeValue elapsed, eAnimationKey* keys, eModelMorphState* morph, ePoseResult* result)
{
    for (int c = 0; c < controllers.GetSize(); ++c) {
        eModelPartialAnimationController& layers = controllers[c];
        // One signed rate serves both directions: active controllers fade in, inactive ones fade
        // out.
        const float rate = layers.IsActive() ? eAnimation::s_fEaseInRate : -eAnimation::s_fEaseOutRate;
        for (int i = eModelPartialAnimationController::kNumStates - 1; i >= 0; --i) {
            eModelAnimationState& state = layers.GetState(i);
            const cTimeValue advance = PartialElapsed(state, elapsed);
            const eAnimation* const animation = state.GetAnimation().Get();
            if (animation == nullptr) {
                continue;
            }
            // Even a still partial animation keeps the model updating, as it may have to fade or
            // be dropped later.
            result->moving = true;
            if (!FitsPose(*animation, nodeCount)) {
                continue;
            }
            // Clamped at the top alone. A fade-out may reach 0 or less, which is what the next
            // test looks for.
            const float blend = std::min(1.0f, state.GetBlend() + float(int(advance)) * rate);
            state.SetBlend(blend);
            // The test on advance spares a state that has just been started and still has blend 0
            // when no time passes. The newer state's blend is the one from the previous update, as
            // the walk has not reached it yet, so an older state lasts one update longer than the
            // newer one's fade. Comparing with exactly 1.0 works because the blend is clamped to
            // it.
            if ((advance != 0 && blend <= 0.0f) || (i != 0 && layers.GetState(i - 1).GetBlend() == 1.0f)) {
                state.Reset();
                continue;
            }
            MarkEnded(*animation, &state);
            state.SetTime(FoldPartialTime(*animation, state.GetTime() + advance));
            animation->Apply(state.GetTime(), state.GetWeight() * blend, keys, morph, true);
            result->scale = result->scale || animation->HasScaleKeys();
        }
    }
}

// The active node controllers over their nodes; the root is never overridden, and a name
// the mesh lacks (node -1) overrides nothing.
void ApplyNodeControllers(const cArray<eModelNodeController>& controllers, const cArray<int16_t>& nodes,
                          int nodeCount, eAnimationKey* keys)
{
    // The controllers were sized by the model and the node list comes from the template, so the
    // shorter of the two bounds the loop.
    const int count = std::min(controllers.GetSize(), nodes.GetSize());
    for (int j = 0; j < count; ++j) {
        const int node = nodes[j];
        if (node > 0 && node < nodeCount && controllers[j].IsActive()) {
            controllers[j].Apply(&keys[node]);
        }
    }
}

// The frame node n hangs on: its parent's, or the model's own for a node without parent.
const mOCS& ParentFrame(const cArray<mOCS>& frames, const mOCS& modelFrame, const eDynamicMesh& mesh, int n)
{
    // For a node with a parent this reads a frame from the same array that is being filled, so a
    // parent must have a lower index than its children and the callers must go upwards.
    const int parent = mesh.GetNode(n).parent;
    return parent >= 0 ? frames[parent] : modelFrame;
}

// Light channel: the target the sample asks for, never darker than a fifth.
float LightTarget(uint8_t sample)
{
    // A sample of 100 gives 100 / 255 * 1.5, about 0.59. From 170 up the result is 1.0, and a
    // sample of 20 would give 0.12 and is raised to 0.2.
    return std::max(std::clamp(float(sample) / 255.0f * 1.5f, 0.0f, 1.0f), 0.2f);
}

// Moves a twentieth of the way to the target per call, regardless of elapsed time. From 51 (0.2)
// towards a sample of 170 (target 1.0) the next value is 0.24, stored as 61; with snap it is 255
// at once.
uint8_t ApproachLight(uint8_t current, uint8_t sample, bool snap)
{
    const float target = LightTarget(sample);
    const float now = float(current) / 255.0f;
    const float next = snap ? target : now + (target - now) * 0.05f;
    return uint8_t(next * 255.0f);
}

} // namespace

// ---- Playing ----

cTimeValue eDynamicModel::PlayAnimation(cHandleT<eAnimation> animation, cTimeValue start)
{
    const eAnimation* const played = animation.Get();
    // The result is -1 if the animation does not resolve, is a partial-body one, or the model has
    // no states because it was emptied or never reset.
    if (played == nullptr || played->IsPartialBody() || m_animationStates.GetSize() == 0) {
        return cTimeValue(-1);
    }
    SetDynamicGeomFlagsOnOff(kDynGeomFrameChanged, 0);
    // Once the stack is full the count stays at its size, and the shift below lets the oldest
    // state fall off the end.
    m_nActiveStates = int8_t(std::min(int(m_nActiveStates) + 1, m_animationStates.GetSize()));
    // Goes downwards so that each state is copied before it is overwritten: with three in use, 1
    // goes to 2 and then 0 goes to 1.
    for (int i = m_nActiveStates - 1; i >= 1; --i) {
        m_animationStates[i] = m_animationStates[i - 1];
    }
    eModelAnimationState& newest = m_animationStates[0];
    newest.Reset();
    newest.SetAnimation(animation);
    newest.SetTime(StartTime(*played, start));
    // Two looping animations are aligned by phase, which replaces the start time asked for. A
    // negative start begins at 0 without aligning, for callers that want the beginning.
    if (start >= 0 && m_nActiveStates >= 2) {
        const eAnimation* const previous = m_animationStates[1].GetAnimation().Get();
        if (previous != nullptr && played->IsLooping() && previous->IsLooping()) {
            newest.SetTime(MatchPhase(*played, m_animationStates[1], *previous));
        }
    }
    return played->GetLength();
}

// Plays on one partial controller and makes it active again if it was fading out. Returns the
// length, or -1 for a controller out of range or an animation that is not partial-body.
cTimeValue eDynamicModel::PlayPartialAnimation(cHandleT<eAnimation> animation, int controller, cTimeValue start,
                                               float rate)
{
    const eAnimation* const played = animation.Get();
    if (played == nullptr || controller < 0 || controller >= m_partialControllers.GetSize() ||
        !played->IsPartialBody()) {
        return cTimeValue(-1);
    }
    SetDynamicGeomFlagsOnOff(kDynGeomFrameChanged, 0);
    eModelPartialAnimationController& layers = m_partialControllers[controller];
    layers.SetActive(true);
    // A newest state that has not begun to fade in is simply replaced.
    if (layers.GetState(0).GetBlend() > 0.0f) {
        for (int i = eModelPartialAnimationController::kNumStates - 1; i >= 1; --i) {
            layers.GetState(i) = layers.GetState(i - 1);
        }
    }
    // Whatever now stands in the oldest slot counts as whole, even if it was moved there in the
    // middle of its fade.
    layers.GetState(eModelPartialAnimationController::kNumStates - 1).SetBlend(1.0f);
    eModelAnimationState& newest = layers.GetState(0);
    newest.Reset();
    newest.SetAnimation(animation);
    newest.SetTime(StartTime(*played, start));
    newest.SetRate(rate);
    const eAnimation* const previous = layers.GetState(1).GetAnimation().Get();
    // Unlike in PlayAnimation, the previous animation need not loop for the phase to be carried
    // over.
    if (start >= 0 && previous != nullptr && played->IsLooping()) {
        newest.SetTime(MatchPhase(*played, layers.GetState(1), *previous));
    }
    return played->GetLength();
}

// With no active states left, the next Update goes through UpdateStatic and the model returns to
// its bind pose.
void eDynamicModel::ResetAnimationState()
{
    if (m_animationStates.GetSize() == 0) {
        return;
    }
    SetDynamicGeomFlagsOnOff(kDynGeomFrameChanged, 0);
    m_nActiveStates = 0;
    for (int i = 0; i < m_animationStates.GetSize(); ++i) {
        m_animationStates[i].Reset();
    }
}

// Index 0 is the newest state, but it means something only while at least one state is active. The
// pointer leads into the array, so a play, reset or resize changes what it shows.
const eModelAnimationState* eDynamicModel::GetAnimationState() const
{
    return m_animationStates.GetSize() != 0 && m_nActiveStates >= 1 ? &m_animationStates[0] : nullptr;
}

int eDynamicModel::GetNumPartialAnimationControllers() const { return m_partialControllers.GetSize(); }

eModelAnimationState* eDynamicModel::GetPartialAnimationState(int controller)
{
    if (controller < 0 || controller >= m_partialControllers.GetSize()) {
        return nullptr;
    }
    eModelAnimationState& newest = m_partialControllers[controller].GetState(0);
    // Tests the handle itself, not whether the animation behind it can be resolved.
    return newest.GetAnimation() != cHandle() ? &newest : nullptr;
}

// Drops the controller's states at once, without a fade. ClearPartialAnimationController is the
// gradual way.
void eDynamicModel::ResetPartialAnimationController(int controller)
{
    if (controller >= 0 && controller < m_partialControllers.GetSize()) {
        m_partialControllers[controller].Reset();
    }
}

void eDynamicModel::ClearPartialAnimationController(int controller)
{
    if (controller >= 0 && controller < m_partialControllers.GetSize()) {
        // The states stay in place; ApplyPartialControllers sees the inactive controller, fades
        // them out and resets them when their blend reaches 0.
        m_partialControllers[controller].SetActive(false);
    }
}

// Works out how a node would move over the coming elapsed time, with the blends that update would
// use, and stores nothing in the states. It reads times that Update advances, so it has to be
// asked before Update and with the same elapsed time.
void eDynamicModel::CalcNodeDelta(cTimeValue elapsed, int node, mVec3* outPosition, mQuat* outRotation) const
{
    *outPosition = mVec3(0.0f, 0.0f, 0.0f);
    *outRotation = mQuat(0.0f, 0.0f, 0.0f, 1.0f);
    int last = std::min(int(m_nActiveStates), m_animationStates.GetSize()) - 1;
    for (int i = last; i >= 0; --i) {
        const eModelAnimationState& state = m_animationStates[i];
        const eAnimation* const animation = state.GetAnimation().Get();
        if (animation == nullptr) {
            last = i;
            continue;
        }
        const float weight = FullBodyBlend(state, i, last, elapsed);
        const cTimeValue time = state.GetTime();
        // Each state covers its own span, from its present time to that time plus elapsed, and
        // adds to the results by its weight, oldest first.
        animation->CalcNodeDelta(node, time, time + elapsed, weight, outPosition, outRotation);
    }
}

// ---- Look-at and node controllers ----

int eDynamicModel::GetNumLookAtControllers() const { return m_lookAtControllers.GetSize(); }

int eDynamicModel::GetNumNodeControllers() const { return m_nodeControllers.GetSize(); }

// The index is not tested; it must lie below GetNumLookAtControllers. The same holds for the other
// methods that take a look-at index.
const eModelLookAtController* eDynamicModel::GetLookAtControllerState(int index) const
{
    return &m_lookAtControllers[index];
}

eModelNodeController* eDynamicModel::GetNodeControllerState(int index) { return &m_nodeControllers[index]; }

void eDynamicModel::EnableLookAtController(int index, bool enable)
{
    eModelLookAtController& controller = m_lookAtControllers[index];
    controller.Enable(enable);
    if (enable) {
        // Disabling leaves it active until it has eased back.
        controller.Activate(true);
    }
    SetDynamicGeomFlagsOnOff(kDynGeomFrameChanged, 0);
}

// The target holds either a point or, in x and y, a heading and a pitch. The look-at-point flag
// tells which, so the two are set together.
void eDynamicModel::LookAtPoint(int index, const mVec3& point)
{
    eModelLookAtController& controller = m_lookAtControllers[index];
    controller.SetTarget(point);
    controller.LookAtPoint(true);
}

void eDynamicModel::SetLookAtHeading(int index, float heading)
{
    eModelLookAtController& controller = m_lookAtControllers[index];
    const mVec3& target = controller.GetTarget();
    // The target storage held a point: its other angle means nothing any more.
    controller.SetTarget(mVec3(heading, controller.IsLookAtPoint() ? 0.0f : target.y, 0.0f));
    controller.LookAtPoint(false);
}

// Mirrors SetLookAtHeading: a heading set earlier is kept in x, while the x of a former point is
// replaced by 0.
void eDynamicModel::SetLookAtPitch(int index, float pitch)
{
    eModelLookAtController& controller = m_lookAtControllers[index];
    const mVec3& target = controller.GetTarget();
    controller.SetTarget(mVec3(controller.IsLookAtPoint() ? 0.0f : target.x, pitch, 0.0f));
    controller.LookAtPoint(false);
}

// Makes the target angles the current ones, so that no easing is left to do.
void eDynamicModel::SnapLookAt(int index)
{
    eModelLookAtController& controller = m_lookAtControllers[index];
    const mVec3 target = controller.GetTarget();
    controller.SetCurrentHeading(target.x);
    controller.SetCurrentPitch(target.y);
    controller.SetTarget(mVec3(target.x, target.y, 0.0f));
    controller.LookAtPoint(false);
}

float eDynamicModel::GetLookAtHeading(int index) const { return m_lookAtControllers[index].GetCurrentHeading(); }

float eDynamicModel::GetLookAtPitch(int index) const { return m_lookAtControllers[index].GetCurrentPitch(); }

// Steps through the active controllers: start with an index of -1 and call until the result is -1.
// The result is the node and ioIndex becomes the controller's number. With just controllers 0 and
// 2 active the index goes 0, 2, and stays at 2 when the end is reached.
int eDynamicModel::GetNextActiveLookAtController(int* ioIndex, const eDynamicMesh* mesh) const
{
    const int count = std::min(m_lookAtControllers.GetSize(), mesh->GetLookAtCount());
    for (int i = *ioIndex + 1; i < count; ++i) {
        if (m_lookAtControllers[i].IsActive()) {
            *ioIndex = i;
            return mesh->GetLookAt(i).node;
        }
    }
    return -1;
}


// ---- The per-frame update ----

void eDynamicModel::Update(cTimeValue elapsed)
{
    const eModelMtlSet* const pending = m_pendingMaterialSet.Get();
    // Stands before the test for a changed frame, so that a material transition goes on in a model
    // that no longer moves.
    if (m_nTransitionRemaining > 0 && pending != nullptr) {
        // With 50 left and 60 elapsed this gives -10; anything below 1 ends the transition and
        // makes the pending set the current one.
        m_nTransitionRemaining = int16_t(int(m_nTransitionRemaining) - int(elapsed));
        if (m_nTransitionRemaining < 1) {
            m_materialSet = m_pendingMaterialSet;
            m_pendingMaterialSet = cHandleT<eModelMtlSet>();
            m_nTransitionTotal = 0;
            m_nTransitionRemaining = 0;
            SetGeomCullFlags(pending->GetGCFlags());
        }
    }
    // The flag is what keeps a model updating. Posing clears it once nothing moves, and playing an
    // animation or enabling a look-at sets it again.
    if ((GetDynamicGeomFlags() & kDynGeomFrameChanged) == 0) {
        return;
    }
    const eDynamicMesh* const mesh = GetMesh();
    const bool hasChildren = HasChildren();
    // An invalid model with children goes on, because the children still have to be told that
    // their frames are out of date.
    if ((mesh == nullptr || !IsValid()) && !hasChildren) {
        SetDynamicGeomFlagsOnOff(0, kDynGeomFrameChanged);
        return;
    }
    if (mesh != nullptr) {
        if (m_nActiveStates != 0) {
            UpdateDynamic(mesh, elapsed);
        } else {
            UpdateStatic(mesh);
        }
        // Comes after the posing, so that the colliders are updated against this update's node
        // frames.
        UpdateColliders(mesh, elapsed);
    } else {
        SetDynamicGeomFlagsOnOff(0, kDynGeomFrameChanged);
    }
    if (hasChildren) {
        InvalidateChildrenLocalToWorld();
    }
}

// Builds the pose in layers, each changing what the one before left in keys: full-body states,
// partial controllers, then node controllers. After that one pass over the nodes adds the look-ats
// and turns local keys into world frames.
void eDynamicModel::UpdateDynamic(const eDynamicMesh* mesh, cTimeValue elapsed)
{
    const int nodeCount = std::min(m_nodeFrames.GetSize(), mesh->GetNodeCount());
    // Must stand before the first layer, as keys has room for kMaxPosedNodes entries and the
    // layers write nodeCount of them.
    if (nodeCount > kMaxPosedNodes) {
        cLogError_("eDynamicModel: mesh [%s] has [%i] nodes, more than the [%i] a pose holds; it keeps its bind pose.",
            mesh->GetName(), nodeCount, kMaxPosedNodes);
        UpdateStatic(mesh);
        return;
    }
    // Cleared for each update, so that morph targets set by an animation that is gone do not stay
    // marked.
    m_morphState.setMask = 0;
    ePose keys;
    ePoseResult result;
    ApplyFullBodyStates(m_animationStates, &m_nActiveStates, nodeCount, elapsed, keys.data(), &m_morphState, &result);
    // No later step may read keys unless a full-body layer was sampled into them. A state whose
    // animation is missing or made for another node count does not count as one.
    if (!result.applied) {
        char owner[256] = "<none>";
        if (GetOwner() != nullptr) {
            GetOwner()->GetName(owner);
        }
        cLogWarn_("Model [%s] attempting to update without any valid animations.", owner);
        // The changed flag stays set, so with no active state the next Update takes the static
        // path and restores the bind pose.
        m_nActiveStates = 0;
        if ((GetGeomFlags() & kGeomNeedsUpdate) != 0) {
            UpdateLocalToWorld();
        }
        return;
    }
    ApplyPartialControllers(m_partialControllers, nodeCount, elapsed, keys.data(), &m_morphState, &result);
    const eDynamicModelTemplate* const modelTemplate = GetDynamicModelTemplate();
    // Runs after both animation layers, so an active node controller has the last word on its
    // node's key.
    ApplyNodeControllers(m_nodeControllers, modelTemplate->GetNodeControllerIndices(), nodeCount, keys.data());
    int lookAt = -1;
    int lookAtNode = GetNextActiveLookAtController(&lookAt, mesh);
    if (lookAtNode >= 0) {
        result.moving = true;
    }
    // The stored model frame is used for the root and for nodes without parent, so it has to be
    // brought up to date before the loop.
    if ((GetGeomFlags() & kGeomNeedsUpdate) != 0) {
        UpdateLocalToWorld();
    }
    if (nodeCount > 0) {
        // Root motion is the owner's business: the root takes only the model's frame and scale.
        m_nodeFrames[0] = GetStoredLocalToWorld();
        if (result.scale) {
            m_nodeFrames[0].PreScale(keys[0].scale);
        }
    }
    const cBaseArrayT<eDynamicModelLookAtTemplate>& lookAtTemplates = modelTemplate->GetLookAtTemplates();
    // Goes upwards because ParentFrame needs the parent's finished frame.
    for (int n = 1; n < nodeCount; ++n) {
        const eAnimationKey& key = keys[n];
        const mOCS& parent = ParentFrame(m_nodeFrames, GetStoredLocalToWorld(), *mesh, n);
        mOCS local;
        local.basis.SetQuat(key.rotation);
        local.origin = key.position;
        // Just one pending look-at node is compared, and the next is fetched once this one is
        // done. That works in a single pass if the mesh lists its look-ats in ascending node
        // order.
        if (n == lookAtNode) {
            // The template may list fewer look-ats than the mesh; the controller then gets null
            // settings.
            const eDynamicModelLookAtTemplate* const settings =
                lookAt < lookAtTemplates.GetSize() ? lookAtTemplates.Get(lookAt) : nullptr;
            m_lookAtControllers[lookAt].LookAt(parent, key.rotation, elapsed, settings, &mesh->GetLookAt(lookAt),
                result.scale, &local);
            lookAtNode = GetNextActiveLookAtController(&lookAt, mesh);
        }
        // Applied after the look-at has changed the local frame, and left out altogether when no
        // sampled animation has scale keys.
        if (result.scale) {
            local.PreScale(key.scale);
        }
        m_nodeFrames[n].Xform(local, parent);
    }
    if (!result.moving) {
        SetDynamicGeomFlagsOnOff(0, kDynGeomFrameChanged);
    }
}

// Poses the model from the rest frames of the mesh, without any controllers. Nothing in this pose
// changes by itself, so it ends by clearing the changed flag.
void eDynamicModel::UpdateStatic(const eDynamicMesh* mesh)
{
    const int nodeCount = std::min(m_nodeFrames.GetSize(), mesh->GetNodeCount());
    if (nodeCount == 0) {
        return;
    }
    m_morphState.setMask = 0;
    // As in UpdateDynamic, the model's frame must be current before the root takes it over.
    if ((GetGeomFlags() & kGeomNeedsUpdate) != 0) {
        UpdateLocalToWorld();
    }
    m_nodeFrames[0] = GetStoredLocalToWorld();
    for (int n = 1; n < nodeCount; ++n) {
        const eDynamicMeshNode& node = mesh->GetNode(n);
        m_nodeFrames[n].Xform(mOCS(node.restPos, node.restBasis),
            ParentFrame(m_nodeFrames, GetStoredLocalToWorld(), *mesh, n));
    }
    SetDynamicGeomFlagsOnOff(0, kDynGeomFrameChanged);
}

// Besides the frame, this brings the light colour along for models that take it from the room's
// grid, since the sample depends on the new position.
void eDynamicModel::UpdateLocalToWorld()
{
    eDynamicGeom::UpdateLocalToWorld();
    if ((GetDynamicGeomFlags() & kDynModelGridColor) == 0) {
        return;
    }
    const eDynamicGeom* const parent = GetParent();
    // An attached model takes over its parent's colour, so that the two do not drift apart. This
    // holds for a parent of exactly this class that does not have kDynGeomCullAlone set.
    if (parent != nullptr && parent->IsExactlyA(eDynamicModel::Type()) &&
        (parent->GetDynamicGeomFlags() & kDynGeomCullAlone) == 0) {
        SetLightColor(parent->GetLightColor());
        return;
    }
    // Without a room or a light grid the sample stays white, and the colour eases towards full
    // brightness.
    eColor sample(255, 255, 255, 255);
    bool snap = false;
    const eRoom* const room = GetPrimaryRoom();
    const cBase* const grid = room != nullptr ? room->GetLightGrid() : nullptr;
    if (grid != nullptr && grid->IsA(eLightGrid::Type())) {
        static_cast<const eLightGrid*>(grid)->Lookup(room->GetFrame(), room->GetBox(), GetStoredLocalToWorld().origin,
            &sample);
        // Models in the dark are never lit below this.
        sample.SetColor(std::max<uint8_t>(sample.GetRed(), 100), std::max<uint8_t>(sample.GetGreen(), 100),
            std::max<uint8_t>(sample.GetBlue(), 100));
        // Read only when there is a grid: a request to snap waits until a real sample can be had,
        // instead of being spent on the default white.
        snap = (GetDynamicGeomFlags() & kDynModelSnapColor) != 0;
    }
    eColor light = GetLightColor();
    light.SetColor(ApproachLight(light.GetRed(), sample.GetRed(), snap),
        ApproachLight(light.GetGreen(), sample.GetGreen(), snap), ApproachLight(light.GetBlue(), sample.GetBlue(), snap));
    SetLightColor(light);
    if (snap) {
        // The snap is good for one update; after it the colour eases again.
        SetDynamicGeomFlagsOnOff(0, kDynModelSnapColor);
    }
}

// ---- Node frames ----

int eDynamicModel::GetSubObjectIndex(cName name, int start) const
{
    // Gives -1 without a mesh, a value the copying GetSubObjectToWorld accepts and answers with
    // the model's frame.
    const eDynamicMesh* const mesh = GetMesh();
    return mesh != nullptr ? mesh->GetNodeIndex(name, start) : -1;
}

// The node must be in range here. The pointer leads into the frame array and is no longer good
// once Reset or Empty resizes it; the overload below copies and tests instead.
const mOCS* eDynamicModel::GetSubObjectToWorld(int node) const { return &m_nodeFrames[node]; }

void eDynamicModel::GetSubObjectToWorld(int node, mOCS* out) const
{
    // Geometry attached to a node keeps asking after a reset has taken the node away.
    if (node < 0 || node >= m_nodeFrames.GetSize()) {
        *out = GetLocalToWorld();
        return;
    }
    *out = m_nodeFrames[node];
}

// Writes the frame directly and marks the model as changed. An Update that then poses the nodes
// works their frames out anew, so the given frame does not outlast it.
void eDynamicModel::SetSubObjectToWorld(int node, const mOCS& frame)
{
    m_nodeFrames[node] = frame;
    SetDynamicGeomFlagsOnOff(kDynGeomFrameChanged, 0);
}
