/*
 * Answers questions about an entity and carries out small services for it: vectors and aiming
 * angles, category tests, script values, partial controllers, trigger queries, sounds, the hose
 * stream's next position and rumble. Script values are reached in two steps: the template maps an
 * enumeration entry to a set and an index, and those select a slot in the entity's own arrays, or
 * in the template for constants. A place that cannot be found reads as a default and swallows
 * writes, so callers need no check first. The hose functions share the linked target, its node and
 * the last position found, which has to be refreshed as the target moves.
 */
#include "gcKernel/entity/gcEntity.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/entity/controller/gcPartialEntityControllerTemplate.h"
#include "gcKernel/entity/gcEntityRumbleConfig.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcRunningMap.h"
#include "gcKernel/script/gcTrigger.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/particle/eFireParticleSysWaterHose.h"
#include "eRuntime/sound/eLumoSound.h"
#include "eRuntime/sound/eLumoSoundHandle.h"
#include "eRuntime/sound/eLumoSoundMgr.h"

#include "mAlgebra/mEquation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;

// A template's lookup of the set keyed by an enumeration (FindVariablesIndex and its kin).
using gcFindSetIndex = int (gcEntityTemplate::*)(const cHandleT<gcEnumeration>&) const;

// The set of entry's enumeration in the template (-1: none, or no template) and the value's
// index in it (-1 unless the set exists and the enumeration holds the entry).
void FindSetEntry(const gcEntityTemplate* entityTemplate, gcFindSetIndex findSet, const gcEnumEntryRef& entry,
                  int* outSet, int* outIndex)
{
    *outSet = entityTemplate != nullptr ? (entityTemplate->*findSet)(entry.handle) : -1;
    const gcEnumeration* const enumeration = entry.Get();
    // The set is reported even when the entry itself is unusable, so callers have to judge by the
    // index: it is 0 or more just when both the set and the entry were found.
    const bool valid = *outSet >= 0 && enumeration != nullptr && enumeration->IsValid(entry.sub, 0);
    *outIndex = valid ? entry.sub.GetIndex() : -1;
}

// The value at (set, index) of sets, null when either lies outside: a set the template
// grew or an enumeration that grew since the entity's reset names nothing.
template <class V>
V* ValueAt(cArray<cArray<V>>& sets, int set, int index)
{
    if (set < 0 || set >= sets.GetSize() || index < 0 || index >= sets[set].GetSize()) {
        return nullptr;
    }
    // The pointer leads into the array's own storage, so it is meant for use at once; resizing the
    // sets would leave it dangling.
    return &sets[set][index];
}

// How many of the template's categories, walked in order, are among the count entries, the
// walk ending once enough are found; 0 without a template or entries.
int CountCategoriesAmong(const gcEntityTemplate* entityTemplate, int count, const gcEnumEntryRef* entries, int enough)
{
    if (entityTemplate == nullptr || count <= 0) {
        return 0;
    }
    const cArray<gcEnumEntryRef>& categories = entityTemplate->GetCategories();
    int found = 0;
    // With categories A, B, C, entries C and A and enough 2, A counts, B does not, and C brings
    // the count to 2 and ends the walk.
    for (int i = 0; i < categories.GetSize() && found < enough; ++i) {
        found += std::find(entries, entries + count, categories[i]) != entries + count ? 1 : 0;
    }
    return found;
}

// Adapter with the plain signature the trigger query takes as its callback. The cast is unchecked,
// which holds because QueryTriggers passes the entity itself as the object to test.
bool HasAnyCategoryOf(const cBase& entity, int count, const gcEnumEntryRef* entries)
{
    return static_cast<const gcEntity&>(entity).HasAnyCategory(count, entries);
}

} // namespace

// ---- Vectors ----

void gcEntity::GetVecToEntity(const gcEntity* target, mVec3* out) const
{
    // Points from this entity to the target and keeps the full distance as its length. The target
    // must not be null.
    out->Sub(target->GetLocalToWorld().origin, GetLocalToWorld().origin);
}

void gcEntity::GetVecToEntityHelper(const cName& node, const gcEntity* target, const cName& targetNode,
                                    mVec3* out) const
{
    out->Sub(target->GetNodeToWorld(targetNode)->origin, GetNodeToWorld(node)->origin);
}

void gcEntity::GetVecToPoint(const cName& node, const mVec3& point, mVec3* out) const
{
    out->Sub(point, GetNodeToWorld(node)->origin);
}

// The result runs from the node to the point where a shot of the given speed would meet the
// target, not to where the target is now. The velocities are those of the whole entities; a node's
// own motion within its model is not counted.
void gcEntity::GetLeadingVecToEntity(const cName& node, const gcEntity* target, const cName& targetNode, float speed,
                                     mVec3* out) const
{
    const mVec3 from = GetNodeToWorld(node)->origin;
    mVec3 leading;
    CalcLeadingPosition(from, GetVelocity(), target->GetNodeToWorld(targetNode)->origin, target->GetVelocity(), speed,
                        &leading);
    out->Sub(leading, from);
}

// Solves |offset + relative * t| = speed * t for the time t, as a quadratic in t. Velocities are
// taken relative to the shooter, so the shot is assumed to inherit the shooter's motion. Example:
// a target 24 away moves sideways at 5, the shooter stands still and the shot flies at 13: (25 -
// 169) t² + 576 = 0 gives t = 2 or -2.
void gcEntity::CalcLeadingPosition(const mVec3& from, const mVec3& fromVelocity, const mVec3& to,
                                   const mVec3& toVelocity, float speed, mVec3* out)
{
    mVec3 offset;
    offset.Sub(to, from);
    mVec3 relative;
    relative.Sub(toVelocity, fromVelocity);
    float r1 = 0.0f;
    float r2 = 0.0f;
    // Without a real root, or with both roots in the past, no meeting exists and the target's
    // present position is the answer.
    const bool meets = mSolveQuadratic(relative.Dot(relative) - speed * speed, 2.0f * offset.Dot(relative),
                                       offset.Dot(offset), &r1, &r2) &&
                       (r1 >= 0.0f || r2 >= 0.0f);
    if (!meets) {
        *out = to;
        return;
    }
    // The first time the shot can meet the target; a negative root lies in the past.
    const float t = r1 >= 0.0f && r2 >= 0.0f ? std::min(r1, r2) : std::max(r1, r2);
    // The target's own velocity is used here, not the relative one, because the result is a place
    // in the world. In the example above it lies 5 * 2 = 10 to the side, at a distance of 26 = 13
    // * 2.
    out->AddScaled(to, toVelocity, t);
}

// A target at the shooter needs no lob (0 degrees, reachable); without speed nothing else is
// reached, and the sight elevation comes back. Both would otherwise divide by zero.
float gcEntity::CalcLobAngle(const mVec3& from, const mVec3& to, float speed, float gravityScale,
                             bool highTrajectory, bool sameTime, bool* ok)
{
    // The signed z component is used: gravity that pulls down is negative and therefore raises k
    // below.
    const float gravity = gcRunningMap::Get().GetGravity().z * gravityScale;
    mVec3 offset;
    offset.Sub(to, from);
    const float length = offset.Length();
    // The caller may pass null for ok when it does not care whether the target is within reach.
    const auto report = [ok](bool reached) {
        if (ok != nullptr) {
            *ok = reached;
        }
    };
    if (length == 0.0f) {
        report(true);
        return 0.0f;
    }
    // Elevation of the straight line to the target, in degrees. The clamp absorbs rounding that
    // could push the quotient just past 1, where asin yields no number.
    const float sight = std::asin(std::clamp(offset.z / length, -1.0f, 1.0f)) * kRadToDeg;
    if (speed == 0.0f) {
        report(false);
        return sight;
    }
    const float cosSight = std::cos(sight * kDegToRad);
    // k is the sine of (2 * launch angle - sight angle) from the ballistic equation. On level
    // ground with length 5, gravity -10 and speed 10, k = 0 + 5 * 10 / 100 = 0.5.
    const float k = offset.z / length - length * gravity * cosSight * cosSight / (speed * speed);
    // Beyond 1 no launch angle reaches the target at this speed; in the example that happens past
    // a length of 10. Written as a negated comparison so that a k that is not a number is refused
    // too.
    if (!(std::fabs(k) <= 1.0f)) {
        report(false);
        return sight;
    }
    float launch = std::asin(k) * kRadToDeg;
    if (highTrajectory) {
        // The sine has a second solution at 180 degrees minus the first. With k = 0.5 the flat lob
        // is (0 + 30) / 2 = 15 degrees and the high one (0 + 150) / 2 = 75.
        launch = 180.0f - launch;
    }
    float angle = (sight + launch) * 0.5f;
    if (sameTime) {
        // The horizontal part of the sight line stays; the vertical one becomes sin(angle).
        const float rise = std::sin(angle * kDegToRad);
        // Turns the two parts back into a direction of length 1. A 15 degree lob over level ground
        // has a rise of 0.259, the quotient is 0.259 / 1.033 = 0.251, and the angle becomes about
        // 14.5 degrees.
        const float quotient = rise / std::sqrt(cosSight * cosSight + rise * rise);
        angle = std::asin(std::clamp(quotient, -1.0f, 1.0f)) * kRadToDeg;
    }
    report(true);
    return angle;
}

float gcEntity::GetRadius() const
{
    // The model's radius is the lower bound; sub-geoms can only enlarge it.
    float radius = m_model.GetRadius();
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    const int configs = entityTemplate != nullptr ? entityTemplate->GetSubGeoms().GetSize() : 0;
    const mVec3& origin = GetLocalToWorld().origin;
    // The entity's sub-geoms and the template's configurations are paired by index, so the walk
    // ends with the shorter of the two lists.
    for (int i = 0; i < m_subGeoms.GetSize() && i < configs; ++i) {
        const eGeom* const geom = m_subGeoms[i];
        const gcEntityGeomConfig* const config = entityTemplate->GetSubGeoms()[i];
        if (geom == nullptr || config == nullptr) {
            continue;
        }
        // The offset is added as it stands, not turned by the node's frame.
        const int node = config->GetAttachNode().IsEmpty() ? -1 : m_model.GetSubObjectIndex(config->GetAttachNode(), 0);
        mVec3 offset = config->GetOffset();
        if (node >= 0) {
            // With a node, the offset becomes the way from the entity's origin to the node plus
            // the configured offset. A node 2 away, an offset of 1 in the same direction and a
            // geom radius of 0.5 give 3.5. Without a node the offset counts from the entity's
            // origin.
            offset.Add(m_model.GetSubObjectToWorld(node)->origin);
            offset.Sub(origin);
        }
        radius = std::max(radius, offset.Length() + geom->GetRadius());
    }
    return radius;
}

// ---- Categories ----

bool gcEntity::HasCategory(const gcEnumEntryRef& entry) const
{
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    return entityTemplate != nullptr && entityTemplate->HasCategory(entry);
}

// One match settles the answer, so the walk stops at the first. An empty list gives false.
bool gcEntity::HasAnyCategory(int count, const gcEnumEntryRef* entries) const
{
    return CountCategoriesAmong(GetTemplate(), count, entries, 1) == 1;
}

// An entry named twice needs the template to hold it twice.
bool gcEntity::HasAllCategories(int count, const gcEnumEntryRef* entries) const
{
    // The test for a positive count matters: with no entries, 0 found would equal 0 wanted and the
    // answer would be true.
    return count > 0 && CountCategoriesAmong(GetTemplate(), count, entries, count) == count;
}

// ---- Script data ----

void gcEntity::FindVariable(const gcEnumEntryRef& entry, bool, int* outSet, int* outIndex) const
{
    // The unnamed flag is not read, here or in the two lookups below; what a caller passes for it
    // has no effect.
    FindSetEntry(GetTemplate(), &gcEntityTemplate::FindVariablesIndex, entry, outSet, outIndex);
}

void gcEntity::FindConstant(const gcEnumEntryRef& entry, bool, int* outSet, int* outIndex) const
{
    FindSetEntry(GetTemplate(), &gcEntityTemplate::FindConstantsIndex, entry, outSet, outIndex);
}

void gcEntity::FindTimeSinceSet(const gcEnumEntryRef& entry, bool, int* outSet, int* outIndex) const
{
    FindSetEntry(GetTemplate(), &gcEntityTemplate::FindTimeSinceSetIndex, entry, outSet, outIndex);
}

// An entry without a slot reads as 0, which cannot be told from a stored 0; HasVariables tells
// whether the set exists at all. The const_cast just lets the shared lookup serve a const entity,
// and nothing is written through it.
float gcEntity::GetVariable(const gcEnumEntryRef& entry) const
{
    int set = -1;
    int index = -1;
    FindVariable(entry, false, &set, &index);
    const float* const value = ValueAt(const_cast<cArray<cArray<float>>&>(m_variables), set, index);
    return value != nullptr ? *value : 0.0f;
}

// A value for an entry the entity has no slot for is dropped without a report.
void gcEntity::SetVariable(const gcEnumEntryRef& entry, float value)
{
    int set = -1;
    int index = -1;
    FindVariable(entry, false, &set, &index);
    if (float* const slot = ValueAt(m_variables, set, index)) {
        *slot = value;
    }
}

bool gcEntity::HasVariables(const cHandleT<gcEnumeration>& enumeration) const
{
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    return entityTemplate != nullptr && entityTemplate->FindVariablesIndex(enumeration) >= 0;
}

// Constants are read from the template and have no copy in the entity, so entities with the same
// template read the same values.
float gcEntity::GetConstant(const gcEnumEntryRef& entry) const
{
    int set = -1;
    int index = -1;
    FindConstant(entry, false, &set, &index);
    // An index of 0 or more also proves that a template exists and that the set is not negative,
    // which the lines below rely on.
    if (index < 0) {
        return 0.0f;
    }
    const cBaseArrayT<gcFloatSet>& constants = GetTemplate()->GetConstants();
    const gcFloatSet* const values = set < constants.GetSize() ? constants[set] : nullptr;
    return values != nullptr ? values->GetValue(index) : 0.0f;
}

bool gcEntity::HasConstants(const cHandleT<gcEnumeration>& enumeration) const
{
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    return entityTemplate != nullptr && entityTemplate->FindConstantsIndex(enumeration) >= 0;
}

// An entry without a slot yields a default time value.
cTimeValue gcEntity::GetTimeSince(const gcEnumEntryRef& entry) const
{
    int set = -1;
    int index = -1;
    FindTimeSinceSet(entry, false, &set, &index);
    const cTimeValue* const time = ValueAt(const_cast<cArray<cArray<cTimeValue>>&>(m_timeSinceSets), set, index);
    return time != nullptr ? *time : cTimeValue();
}

void gcEntity::SetTimeSince(const gcEnumEntryRef& entry, cTimeValue time)
{
    int set = -1;
    int index = -1;
    FindTimeSinceSet(entry, false, &set, &index);
    if (cTimeValue* const slot = ValueAt(m_timeSinceSets, set, index)) {
        *slot = time;
    }
}

bool gcEntity::HasTimeSinceSet(const cHandleT<gcEnumeration>& enumeration) const
{
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    return entityTemplate != nullptr && entityTemplate->FindTimeSinceSetIndex(enumeration) >= 0;
}

// Finds the next partial controller after the given one, or the first when it is null. To visit
// all matches, pass each result back in until null is returned; passing that null on would start
// over from the front. A null type accepts every kind of partial controller.
gcPartialEntityController* gcEntity::GetPartialController(const gcEnumEntryRef& entry,
                                                          gcPartialEntityController* after, const cType* type,
                                                          bool) const
{
    if (entry.handle == cHandleT<gcEnumeration>()) {
        return nullptr;
    }
    // An entry with an empty sub part stands for its whole enumeration: any identifier from that
    // enumeration matches.
    const bool anyEntry = entry.sub.IsEmpty();
    const cType* const wanted = type != nullptr ? type : gcPartialEntityController::Type();
    int i = 0;
    if (after != nullptr) {
        while (i < m_partialControllers.GetSize() && m_partialControllers[i] != after) {
            ++i;
        }
        // Steps past the found controller. When it is not in the list, the index ends beyond the
        // size, so the search below does not run and null is returned.
        ++i;
    }
    for (; i < m_partialControllers.GetSize(); ++i) {
        gcPartialEntityController* const controller = m_partialControllers[i];
        const gcPartialEntityControllerTemplate* const controllerTemplate =
            controller != nullptr ? controller->GetTemplate() : nullptr;
        if (controllerTemplate == nullptr || !controller->IsA(wanted)) {
            continue;
        }
        const gcEnumEntryRef& identifier = controllerTemplate->GetIdentifier();
        if (anyEntry ? identifier.handle == entry.handle : identifier == entry) {
            return controller;
        }
    }
    return nullptr;
}

// ---- Trigger volumes ----

void gcEntity::QueryTriggers(const mVec3& from, const mVec3& to, unsigned int mode, const gcTrigger* only)
{
    const eWorld* const world = m_model.GetWorld();
    // Silent unless the entity has asked for trigger queries, is in a world and is controlled on
    // this machine, so a copy controlled elsewhere runs no query here.
    if ((m_nFlags & kQueriesTriggers) == 0 || world == nullptr || !IsLocallyControlled()) {
        return;
    }
    const unsigned int mask = m_nPlayerIndex >= 0 ? gcTrigger::kPlayerQueryMask : unsigned(gcTrigger::kEntities);
    gcTrigger::Query(*world, from, to, static_cast<gcTrigger::gcQueryMode>(mode), mask, only, *this,
                     &HasAnyCategoryOf);
}

void gcEntity::QueryTriggersHere(unsigned int mode, const gcTrigger* only)
{
    // The origin is copied so that both end points stay the same even if the entity's frame
    // changes during the query.
    const mVec3 here = GetLocalToWorld().origin;
    QueryTriggers(here, here, mode, only);
}

// ---- Sounds ----

bool gcEntity::PlaySoundA(int slot, const eSoundData& sound)
{
    // False means that nothing was played: a bad slot or an inactive entity. True means the sound
    // was handed to the sound manager, even if no handle could be kept.
    if (slot < 0 || slot >= kNumSoundSlots || !IsActive()) {
        return false;
    }
    // A slot holds one sound, so the previous one is stopped and its reference given back before
    // the handle can be overwritten.
    StopSound(slot);
    eLumoSoundHandle played;
    g_LumoSoundMgr.PlaySound(&sound, GetLocalToWorld().origin, 0.0f, &played, 0);
    // The reference fails when the voice already ended and went back to its pool.
    if (played.AddRef(this)) {
        m_pSounds[slot] = played;
    }
    return true;
}

void gcEntity::StopSound(int slot)
{
    if (slot < 0 || slot >= kNumSoundSlots) {
        return;
    }
    // The order matters: stopping and releasing go through the handle, so it is reset last.
    m_pSounds[slot].Stop(0.0f);
    m_pSounds[slot].Release();
    m_pSounds[slot].Reset();
}

// ---- The hose stream ----

eFireParticleSysWaterHose* gcEntity::GetHoseStream() const
{
    // Just the first particle geom is looked at; a hose stream at a later place is not found.
    eGeom* const first = m_particles.GetSize() > 0 ? m_particles[0] : nullptr;
    return first != nullptr && first->IsA(eFireParticleSysWaterHose::Type())
               ? static_cast<eFireParticleSysWaterHose*>(first)
               : nullptr;
}

void gcEntity::SetNextProjectile(const cName& node, gcEntity* target)
{
    eFireParticleSysWaterHose* const stream = GetHoseStream();
    if (stream == nullptr) {
        return;
    }
    // Both members are set before the update, because the update reads them to find the position.
    m_hNextProjectile = cHandleT<gcEntity>(target);
    m_nextProjectileNode = node;
    UpdateNextProjectile();
}

void gcEntity::ClearNextProjectile()
{
    m_hNextProjectile = cHandleT<gcEntity>();
    m_nextProjectileNode = cName();
    if (eFireParticleSysWaterHose* const stream = GetHoseStream()) {
        stream->SetNextPos(nullptr);
    }
}

bool gcEntity::FindNextProjectilePos(mVec3* out) const
{
    // A target that no longer resolves gives false and leaves the output untouched.
    const gcEntity* const target = m_hNextProjectile.Get();
    if (target == nullptr) {
        return false;
    }
    const int node = m_nextProjectileNode.IsEmpty() ? -1 : target->GetModel().GetSubObjectIndex(m_nextProjectileNode, 0);
    mOCS frame;
    target->GetModel().GetSubObjectToWorld(node, &frame);
    *out = frame.origin;
    return true;
}

void gcEntity::UpdateNextProjectile()
{
    // An empty handle means no link was made. That differs from a link whose target has since
    // gone, which fails below and is cleared along with the stream's position.
    if (m_hNextProjectile == cHandleT<gcEntity>()) { // not linked
        return;
    }
    if (!FindNextProjectilePos(&m_vNextProjectilePos)) {
        ClearNextProjectile();
        return;
    }
    if (eFireParticleSysWaterHose* const stream = GetHoseStream()) {
        stream->SetNextPos(&m_vNextProjectilePos);
    }
}

// ---- Rumble ----

void gcEntity::CalcRumble(const gcEntityRumbleConfig* config, const gcPlayer* player) const
{
    const int controller = player->GetController();
    const cTimeValue lifeTime = config->GetLifeTime();
    // A life time of zero means no limit. Otherwise the rumble ends once the entity has been alive
    // longer than that.
    if (controller < 0 || controller >= eInputJoystick::kNumSlots || (lifeTime != cTimeValue() && m_tAlive > lifeTime)) {
        return;
    }
    float controllerIntensity = config->GetControllerIntensity();
    float cameraIntensity = config->GetCameraIntensity();
    if (lifeTime != cTimeValue()) {
        // Signed arithmetic lets the elapsed time go below zero before the start delay is over;
        // the clamp then keeps the fade at 1. With a delay of 10, a life time of 50 and 30 ticks
        // alive, the fade is 1 - 20 / 50 = 0.6.
        const float elapsed = static_cast<float>(int(m_tAlive) - int(config->GetStartDelay()));
        const float fade = 1.0f - std::clamp(elapsed / static_cast<float>(int(lifeTime)), 0.0f, 1.0f);
        controllerIntensity *= fade;
        cameraIntensity *= fade;
    }
    gcCamera* const camera = player->GetCamera();
    const gcEntity* const playerEntity = Cast(player->GetEntity().Get());
    // Measured from the player's active entity, else from the camera. With neither, the distance
    // stays 0 and a positive radius gives full strength.
    float distance = 0.0f;
    if (playerEntity != nullptr && playerEntity->IsActive()) {
        distance = playerEntity->GetLocalToWorld().origin.Distance(GetLocalToWorld().origin);
    } else if (camera != nullptr) {
        distance = camera->GetEngineCamera().GetCameraToWorld().origin.Distance(GetLocalToWorld().origin);
    }
    // A radius of 0 reaches no one (the quotient would be 0 / 0 at the entity itself).
    const float radius = config->GetRadius();
    // Falls off linearly to nothing at the radius: a distance of 4 with radius 10 leaves 0.6.
    const float reach = radius > 0.0f ? 1.0f - std::clamp(distance / radius, 0.0f, 1.0f) : 0.0f;
    eInputJoystick::AccumulateRumble(controller, reach * controllerIntensity);
    if (camera != nullptr) {
        camera->AddShake(reach * cameraIntensity);
    }
}
