#pragma once

// eFireParticleSys: the base of the fire, smoke, steam, gas-jet and water particle systems:
// a geometry made from an eFireParticleSysTemplate that registers itself with
// g_FireParticleSysMgr while it lives and is updated and culled by the manager, not by the
// world's rooms. It holds what every kind shares: the opacity its owner fades it by, the
// emit switch, its manager slot, the fade-by-distance cull into one draw record, the start
// in mid-life from the template's pre-warmed instance, the random tolerances, the system's
// own random sequence every draw of its kind comes from (seeded by the manager when the
// system is made, never copied from another) and the back-to-front order of particle
// records. Owned by its creator (a flame, a script spawn) or, once its Update returns
// false, deleted by the manager. Main thread only, except that
// a template's pre-warmed instance is built and run on the thread that reads the template.

#include "eRuntime/geom/eGeom.h"

#include "cFoundation/system/cRandomSequence.h"
#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

class eFireParticleSysTemplate;

class eFireParticleSys : public cReflected<eFireParticleSys, eGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSys", .friendlyName = "Fire Particle Sys",
        .id = 665, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of its own empty block: instances are not saved

    // Takes its random seed from the manager and registers with it (not while an
    // eFireParticleSysMgr::UnlistedScope lives on this thread, nor when the manager is full).
    explicit eFireParticleSys(cBase* owner);
    // Unregisters.
    ~eFireParticleSys() override;
    // The geometry's copy, the opacity and the emit switch. The manager slot and the random
    // sequence stay this system's own: a copy draws particles of its own.
    eFireParticleSys& operator=(const eFireParticleSys& source);

    // The geometry cull flags become the template's material's, 0 without one. Every kind
    // calls it first from its own Reset, which sizes its particle state from the template.
    void Reset(cMemPool* pool, bool full) override;

    // The world's form: the short form with camera, frustum and bins; the rest is unused.
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
              unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const override;
    // Queues one depth-sorted draw record with the template's material, faded by the
    // camera's distance (0 in an orthographic view) as the template says; nothing while
    // the opacity is 0 or less or without a template or material.
    virtual void Cull(const eCamera& camera, const mFrustum& frustum, eCameraBins* bins) const;

    // Advances the simulation by seconds; false once the system has finished, and the
    // manager deletes it then.
    virtual bool Update(float seconds) = 0;

    // Starts this fresh (reset) system as a clone of its template's pre-warmed instance,
    // placed at frame; nothing when the template has none.
    void InitializeMidLife(const mOCS& frame);
    // Takes over source's running state and stands at frame. Here the opacity and the emit
    // switch (the random sequence stays this system's own); the emitter kinds copy their
    // particles too, and a kind that keeps nothing to take over overrides it with nothing
    // at all. source is of this system's kind.
    virtual void Clone(const eFireParticleSys& source, const mOCS& frame);
    // Whether the system holds the particle records its template asks for: false when a
    // reset or a take-over found no room for them (the system then shows nothing). A kind
    // that keeps no records always does.
    virtual bool HasParticleRoom() const { return true; }

    // 0 to 1, written by the owner every frame; 0 hides the system without deleting it.
    virtual float GetOpacity() const { return m_fOpacity; }
    void SetOpacity(float opacity) { m_fOpacity = opacity; }
    // Whether an emitter kind may spawn new particles; live ones keep running.
    bool GetEmitEnable() const { return m_bEmitEnabled; }
    void SetEmitEnabled(bool enabled) { m_bEmitEnabled = enabled; }

    // The system's slot in the manager's table; -1 while not registered.
    int GetMgrIdx() const { return m_nMgrIdx; }
    void SetMgrIdx(int index) { m_nMgrIdx = index; }

    // The sequence every random draw of this system comes from, as it stands.
    const cRandomSequence& GetRandomSequence() const { return m_random; }

    // The template the system was made from; null without one or for a geometry template
    // of another family.
    const eFireParticleSysTemplate* GetFireTemplate() const;

    // The camera the systems sort and fade by: its position and its horizontal forward
    // direction (unit, or zero for a camera looking straight up or down), written by the fire
    // manager once per update on the main thread.
    static mVec3 s_vCamPos;
    static mVec3 s_vCamForward;

protected:
    // The sequence to draw from. Drawing is not part of the system's state as its owner sees
    // it, so const members draw too (a draw that picks texture variants, a particle placed
    // by a const helper).
    cRandomSequence& Random() const { return m_random; }

    // A point of the box of size centred on the origin: on each axis (1 - 2r) x half the
    // size, with r drawn for x, y and z in turn.
    mVec3 DrawOffsetInBox(const mVec3& size) const;

    // value varied by up to ± tolerance per cent, a fresh draw of random each call.
    static float GetFloatWithTol(cRandomSequence& random, float value, float tolerancePercent);
    // degrees brought into [0, 360) by whole turns, at once however far they have grown (an
    // angle rate from a file is not bounded); one that is not a number gives 0.
    static float WrapDegrees(float degrees);
    // The same, never below 0.
    static float GetFloatWithTolClamp(cRandomSequence& random, float value, float tolerancePercent);
    // time varied by up to ± tolerance per cent; zero time when that is negative.
    static cTimeValue GetTimeWithTol(cRandomSequence& random, cTimeValue time, float tolerancePercent);

    // Orders records[0..count) back to front: the one farthest from s_vCamPos first. The
    // key is the squared distance to the record's position, its first three floats. An
    // in-place, non-recursive quicksort (median of three, an explicit stack of ranges,
    // selection for ranges under 9); not stable.
    template <class Record>
    static void SortBackToFront(Record* records, int count);

private:
    template <class Record>
    static float DistanceSqToCamera(const Record& record);
    template <class Record>
    static void SelectionSortBackToFront(Record* records, int first, int last);

    mutable cRandomSequence m_random; // see Random
    float m_fOpacity = 1.0f; // 0 to 1
    int32_t m_nMgrIdx = -1;
    bool m_bEmitEnabled = true;
};

extern template class cReflected<eFireParticleSys, eGeom>;

template <class Record>
float eFireParticleSys::DistanceSqToCamera(const Record& record)
{
    static_assert(std::is_trivially_copyable_v<Record> && sizeof(Record) >= 3 * sizeof(float),
                  "a particle record starts with its position");
    float position[3];
    std::memcpy(position, &record, sizeof position);
    const float dx = position[0] - s_vCamPos.x;
    const float dy = position[1] - s_vCamPos.y;
    const float dz = position[2] - s_vCamPos.z;
    return dx * dx + dy * dy + dz * dz;
}

template <class Record>
void eFireParticleSys::SelectionSortBackToFront(Record* records, int first, int last)
{
    for (int i = first; i < last; ++i) {
        int farthest = i;
        float farthestKey = DistanceSqToCamera(records[i]);
        for (int j = i + 1; j <= last; ++j) {
            const float key = DistanceSqToCamera(records[j]);
            if (key > farthestKey) {
                farthest = j;
                farthestKey = key;
            }
        }
        if (farthest != i) {
            std::swap(records[i], records[farthest]);
        }
    }
}

template <class Record>
void eFireParticleSys::SortBackToFront(Record* records, int count)
{
    constexpr int kSelectionBelow = 9;
    // Each partition pushes the larger part and goes on with the smaller, so the stack
    // never holds more than log2 of the count.
    struct Range {
        int first;
        int last;
    };
    Range stack[64];
    int depth = 0;
    int first = 0;
    int last = count - 1;
    while (true) {
        if (last - first + 1 < kSelectionBelow) {
            if (last > first) {
                SelectionSortBackToFront(records, first, last);
            }
            if (depth == 0) {
                return;
            }
            --depth;
            first = stack[depth].first;
            last = stack[depth].last;
            continue;
        }
        // The median of first, middle and last goes to last - 1 as the pivot; first and
        // last then bound the scans.
        const int middle = first + (last - first) / 2;
        if (DistanceSqToCamera(records[middle]) > DistanceSqToCamera(records[first])) {
            std::swap(records[middle], records[first]);
        }
        if (DistanceSqToCamera(records[last]) > DistanceSqToCamera(records[first])) {
            std::swap(records[last], records[first]);
        }
        if (DistanceSqToCamera(records[last]) > DistanceSqToCamera(records[middle])) {
            std::swap(records[last], records[middle]);
        }
        std::swap(records[middle], records[last - 1]);
        const float pivot = DistanceSqToCamera(records[last - 1]);
        int i = first;
        int j = last - 1;
        while (true) {
            while (DistanceSqToCamera(records[++i]) > pivot) {
            }
            while (DistanceSqToCamera(records[--j]) < pivot) {
            }
            if (i >= j) {
                break;
            }
            std::swap(records[i], records[j]);
        }
        std::swap(records[i], records[last - 1]);
        Range larger {first, i - 1};
        Range smaller {i + 1, last};
        if (smaller.last - smaller.first > larger.last - larger.first) {
            std::swap(larger, smaller);
        }
        stack[depth++] = larger;
        first = smaller.first;
        last = smaller.last;
    }
}
