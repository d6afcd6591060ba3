#pragma once

// gcTimer: a designer's timer of a map or region. While active it counts time and runs its
// events: OnStarted when it starts, OnUpdated on every frame within its length, OnStopped
// when it stops, OnCompleted when its length has passed (then it stops, or loops from 0).
// Its length may be scaled by the game-wide difficulty. Every started timer is listed in one
// fixed static list of kMaxActive entries that UpdateAll advances once a frame; the list
// never owns a timer, and a timer leaves it at the latest when it is destroyed. Owns its four
// events. Main thread only; event handlers may start or stop any timer, this one included.
// gcTimerGroup holds the timers of one map or region.

#include "gcKernel/script/gcEvent.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

#include "eRuntime/system/eResourceGroup.h"

#include <cstdint>

class cMemPool;

class gcTimer : public cReflected<gcTimer, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcTimer", .friendlyName = "Timer", .id = 221,
        .dataDirectory = "Timers", .fileExtension = "tim", .flags = 4};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // no difficulty fields

    // The flag word. Looping and Initially Active are the designer's ("Transitions"); Active
    // and Listed are run-time state, never read from a file, copied or set from outside.
    enum gcFlags : uint32_t {
        kFlag_Active = 1,
        kFlag_Looping = 2,
        kFlag_InitiallyActive = 4,
        kFlag_Listed = 8, // in s_pActive
    };
    static constexpr uint32_t kRunTimeFlags = kFlag_Active | kFlag_Listed;

    static constexpr int kMaxActive = 200; // entries of the active-timer list

    explicit gcTimer(cBase* owner);
    // Leaves the active-timer list when it is still listed.
    ~gcTimer() override;
    // The cObject part, the events' expressions and names, the designer's flags, the times
    // and the difficulty fields; this timer's run-time flags stay its own.
    gcTimer& operator=(const gcTimer& source);

    // Starts (activate) or stops the timer; reset sets the time alive to 0 first (starting
    // only). Starting lists the timer and runs OnStarted unless it was running; stopping
    // runs OnStopped, then clears the active bit. False, logged, when the timer cannot be
    // listed because kMaxActive timers are; it then stays as it was.
    bool Activate(bool activate, bool reset);
    bool IsActive() const { return (m_flags & kFlag_Active) != 0; }
    bool IsInitiallyActive() const { return (m_flags & kFlag_InitiallyActive) != 0; }
    bool IsListed() const { return (m_flags & kFlag_Listed) != 0; }

    // Any of bits is set.
    bool GetFlag(int bits) const { return (m_flags & static_cast<uint32_t>(bits)) != 0; }
    // Sets or clears the designer's bits among bits; the run-time bits are left alone.
    void SetFlag(int bits, bool on);

    cTimeValue GetLength() const { return m_length; } // the base length, unscaled
    void SetLength(cTimeValue length) { m_length = length; }
    cTimeValue GetTimeAlive() const { return m_timeAlive; }
    void SetTimeAlive(cTimeValue time) { m_timeAlive = time; }
    // The length at the current difficulty, worked out afresh at each call.
    cTimeValue GetScaledLength() const
    {
        return !m_bAdjustWithDifficulty || sm_nDifficulty == 2 ? m_length : GetDifficultyLength();
    }

    gcEvent& GetOnStarted() { return m_OnStarted; }
    gcEvent& GetOnUpdated() { return m_OnUpdated; }
    gcEvent& GetOnStopped() { return m_OnStopped; }
    gcEvent& GetOnCompleted() { return m_OnCompleted; }

    // Advances every listed active timer by frameTime, timers started meanwhile included,
    // then unlists the inactive ones.
    static void UpdateAll(cTimeValue frameTime);
    // Stops every active timer whose memory pool holds (running OnStopped), then unlists
    // every inactive timer: afterwards no timer of pool is listed.
    static void DeactivateAll(const cMemPool* pool);

    // 0 easy, 1 normal, 2 unscaled; any other behaves as normal.
    static void SetDifficulty(int difficulty) { sm_nDifficulty = difficulty; }
    static void SetDifficultyScaleEasy(float scale) { sm_fDifficultyScaleEasy = scale; }
    static void SetDifficultyScaleNormal(float scale) { sm_fDifficultyScaleNormal = scale; }

    static const cFields& Fields();

    static inline int sm_nDifficulty = 2;
    static inline float sm_fDifficultyScaleEasy = 1.0f; // of the base length at difficulty 0
    static inline float sm_fDifficultyScaleNormal = 1.0f; // of the base length at difficulty 1

    static inline gcTimer* s_pActive[kMaxActive] = {}; // not owned; the first s_nActive are used
    static inline int s_nActive = 0;

private:
    // The scaled length of a timer adjusted with difficulty, at difficulty 0 or 1.
    cTimeValue GetDifficultyLength() const;
    // One frame: adds frameTime and runs OnUpdated, or completes.
    void Update(cTimeValue frameTime);
    // Runs event with this timer as initiator and the two numbers as <Param1>, <Param2>.
    void Apply(gcEvent& event, float param1, float param2);
    // Removes entry index (this timer): the last entry takes its slot.
    void RemoveFromActiveList(int index);
    static void RemoveAllInactive();
    // Keeps the run-time bits of the flag word in memory; the stored word brings the rest.
    static bool ReadFlags(uint32_t& flags, cReadBlock& block);

    // Whether the editor offers the easy and normal lengths.
    bool IsAdjustedWithDifficulty() const { return m_bAdjustWithDifficulty; }

    gcEvent m_OnStarted {this, "OnStarted"};
    gcEvent m_OnUpdated {this, "OnUpdated"};
    gcEvent m_OnStopped {this, "OnStopped"};
    gcEvent m_OnCompleted {this, "OnCompleted"};
    uint32_t m_flags = 0; // gcFlags
    cTimeValue m_timeAlive; // since the last start or loop
    cTimeValue m_easyLength; // used at difficulty 0 when above 0
    cTimeValue m_normalLength; // used at difficulty 1 when above 0
    cTimeValue m_length; // "Timer length"
    bool m_bAdjustWithDifficulty = false; // false: the base length always
};

const cEnum* cGetEnum(gcTimer::gcFlags);

class gcTimerGroup : public eResourceGroup<gcTimerGroup, gcTimer, 222, "gcTimerGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcTimer, cObject>;
extern template class cReflected<gcTimerGroup, cGroup>;
