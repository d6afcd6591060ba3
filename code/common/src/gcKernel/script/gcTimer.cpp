/*
 * Runs countdown timers from one shared, fixed-size array of active entries. Activate puts a timer
 * into the array and UpdateAll advances each active one by the frame time, applying script events
 * as it starts, runs, stops and completes. Being listed and being active are separate flags:
 * stopping clears only the active one, and the entry leaves the array in a sweep after the pass.
 * That keeps indices steady while event handlers start and stop timers.
 */
#include "gcKernel/script/gcTimer.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

template class cReflected<gcTimer, cObject>;
template class cReflected<gcTimerGroup, cGroup>;

const cEnum* cGetEnum(gcTimer::gcFlags)
{
    static const cEnumTable s_table("Transitions", {
        {"Looping", gcTimer::kFlag_Looping},
        {"Initially Active", gcTimer::kFlag_InitiallyActive},
    });
    return &s_table;
}

gcTimer::gcTimer(cBase* owner) : cReflected(owner) {}

// The array holds plain pointers, so a listed timer has to take itself out before its memory goes.
// No OnStopped is applied here.
gcTimer::~gcTimer()
{
    if (!IsListed()) {
        return;
    }
    for (int i = 0; i < s_nActive; ++i) {
        if (s_pActive[i] == this) {
            RemoveFromActiveList(i);
            return;
        }
    }
}

gcTimer& gcTimer::operator=(const gcTimer& source)
{
    cObject::operator=(source);
    m_OnStarted = source.m_OnStarted;
    m_OnUpdated = source.m_OnUpdated;
    m_OnStopped = source.m_OnStopped;
    m_OnCompleted = source.m_OnCompleted;
    // The run-time bits tell whether this very object is in the array and running, so they stay
    // its own; the other bits come from the source.
    m_flags = (m_flags & kRunTimeFlags) | (source.m_flags & ~kRunTimeFlags);
    m_timeAlive = source.m_timeAlive;
    m_easyLength = source.m_easyLength;
    m_normalLength = source.m_normalLength;
    m_length = source.m_length;
    m_bAdjustWithDifficulty = source.m_bAdjustWithDifficulty;
    return *this;
}

bool gcTimer::ReadFlags(uint32_t& flags, cReadBlock& block)
{
    uint32_t stored = 0;
    block.Read(stored);
    // Stored run-time bits are ignored: taking them over could mark a timer as listed that has no
    // entry in the array.
    flags = (flags & kRunTimeFlags) | (stored & ~kRunTimeFlags);
    return true;
}

const cFields& gcTimer::Fields()
{
    const auto lengthRange = [](cPropertyDesc& record) { record.Range(0.0, 10000.0); };
    const auto difficultyLength = [](cPropertyDesc& record) {
        record.Range(0.0, 10000.0).ApplicableIf<&gcTimer::IsAdjustedWithDifficulty>();
    };
    // The 10 matches the rows below, group start included, and the 2 the groups General and
    // Events. StoredAt numbers do not follow row order: the length is the second row but has
    // number 4.
    static const cFieldTable<10, 2> s_fields("General", cNamed::Properties(), {
        cField<&gcTimer::m_flags>(cPropertyDesc::Accessors<&gcTimer::SetFlag, &gcTimer::GetFlag>(cPropertyKind_Bool,
                                       "Flags", nullptr)
                                       .Enum(cGetEnum(kFlag_Looping)))
            .ReadBy<&gcTimer::ReadFlags>()
            .StoredAt(0),
        cField<&gcTimer::m_length>(cPropertyKind_Time, "Timer length", "Length of timer").Shown(lengthRange).StoredAt(4),
        cField<&gcTimer::m_bAdjustWithDifficulty>(cPropertyKind_Bool, "Adjust With Difficulty",
            "Scale the length of the timer according to the difficulty level")
            .Since(2)
            .StoredAt(1),
        cField<&gcTimer::m_easyLength>(cPropertyKind_Time, "Easy length", "Length of timer")
            .Shown(difficultyLength)
            .Since(2)
            .StoredAt(2),
        cField<&gcTimer::m_normalLength>(cPropertyKind_Time, "Normal length", "Length of timer")
            .Shown(difficultyLength)
            .Since(2)
            .StoredAt(3),
        cGroupStart("Events"),
        cField<&gcTimer::m_OnStarted>(gcPropertyKind_Event, "OnStarted", "Applied when a the timer is started")
            .StoredAt(5),
        cField<&gcTimer::m_OnUpdated>(gcPropertyKind_Event, "OnUpdated", "Applied when a the timer is updated")
            .StoredAt(6),
        cField<&gcTimer::m_OnStopped>(gcPropertyKind_Event, "OnStopped", "Applied when a the countdown is stopped")
            .StoredAt(7),
        cField<&gcTimer::m_OnCompleted>(gcPropertyKind_Event, "OnCompleted", "Applied when a the countdown is completed")
            .StoredAt(8),
    });
    return s_fields;
}

void gcTimer::SetFlag(int bits, bool on)
{
    // Run-time bits are masked out, so a property edit cannot change whether the timer is listed
    // or active.
    const uint32_t mask = static_cast<uint32_t>(bits) & ~kRunTimeFlags;
    m_flags = on ? (m_flags | mask) : (m_flags & ~mask);
}

bool gcTimer::Activate(bool activate, bool reset)
{
    if (!activate) {
        if (IsActive()) {
            Apply(m_OnStopped, 0.0f, 0.0f); // its handlers still see the timer active
            m_flags &= ~kFlag_Active;
        }
        return true;
    }
    // On a timer that is already running, a reset only sets the elapsed time back: OnStarted is
    // not applied again.
    if (reset) {
        m_timeAlive = 0;
    }
    // A timer stopped earlier in the same pass is still listed, so a restart reuses its entry and
    // does not add a second one.
    if (!IsListed()) {
        if (s_nActive == kMaxActive) {
            cLogWarn_("gcTimer: [%s] not started: %d timers run already.", GetName(), kMaxActive);
            return false;
        }
        s_pActive[s_nActive++] = this;
        m_flags |= kFlag_Listed;
    }
    if (!IsActive()) {
        m_flags |= kFlag_Active;
        Apply(m_OnStarted, m_timeAlive.GetSeconds(), GetScaledLength().GetSeconds());
    }
    return true;
}

// A length of its own for the difficulty wins unscaled; zero means none is given. With a timer
// length of 10 s and an easy scale of 1.5, an easy length of 12 gives 12 s and one of 0 gives 15
// s. Difficulties other than 0 use the normal values.
cTimeValue gcTimer::GetDifficultyLength() const
{
    const bool easy = sm_nDifficulty == 0;
    const cTimeValue own = easy ? m_easyLength : m_normalLength;
    if (own > 0) {
        return own;
    }
    const float scale = easy ? sm_fDifficultyScaleEasy : sm_fDifficultyScaleNormal;
    return cTimeValue::FromSeconds(m_length.GetSeconds() * scale);
}

void gcTimer::UpdateAll(cTimeValue frameTime)
{
    // The count is read again after each update: a timer a handler starts is advanced in
    // this pass too.
    for (int i = 0; i < s_nActive; ++i) {
        gcTimer* const timer = s_pActive[i];
        if (timer->IsActive()) {
            timer->Update(frameTime);
        }
    }
    // Sweeping inside the loop would move the last entry into a slot already passed, and that
    // timer would miss its update.
    RemoveAllInactive();
}

void gcTimer::Update(cTimeValue frameTime)
{
    if (frameTime == 0) {
        return;
    }
    m_timeAlive += frameTime;
    const cTimeValue length = GetScaledLength();
    // Reaching the length exactly is still an update. With 1 s and frames of 0.25 s, the fourth
    // frame applies OnUpdated at 1.0 and the fifth, at 1.25, completes.
    if (m_timeAlive <= length) {
        Apply(m_OnUpdated, m_timeAlive.GetSeconds(), length.GetSeconds());
        return;
    }
    if (GetFlag(kFlag_Looping)) {
        m_timeAlive = 0; // the time beyond the length is dropped
    } else {
        // OnStopped therefore comes before OnCompleted, whose handlers see the timer inactive and
        // can start it again. The elapsed time is kept, so a restart without reset completes on
        // the next frame that has time in it.
        Activate(false, false);
    }
    Apply(m_OnCompleted, 0.0f, GetScaledLength().GetSeconds());
}

void gcTimer::DeactivateAll(const cMemPool* pool)
{
    const cMemAllocator* const allocator = pool->GetAllocator();
    for (int i = 0; i < s_nActive; ++i) {
        gcTimer* const timer = s_pActive[i];
        // Picks the timers whose own memory lies in the pool's allocator; the others keep running.
        // As in Activate, OnStopped comes before the flag is cleared.
        if (timer->IsActive() && allocator->Contains(timer)) {
            timer->Apply(timer->m_OnStopped, 0.0f, 0.0f);
            timer->m_flags &= ~kFlag_Active;
        }
    }
    RemoveAllInactive();
}

void gcTimer::Apply(gcEvent& event, float param1, float param2)
{
    // Most timers leave most events empty: the run's records are built only for a script.
    if (event.IsEmpty() || !gcEvent::IsEventEnabled()) {
        return;
    }
    gcEventParams params(this, nullptr, nullptr);
    gcEventStackData data(param1, param2);
    event.Apply(params, data);
}

// Fills the gap with the last entry, so order is not kept. Removing index 1 of 5 lowers the count
// to 4, moves entry 4 to slot 1 and clears slot 4; removing the last entry only clears its slot.
void gcTimer::RemoveFromActiveList(int index)
{
    --s_nActive;
    m_flags &= ~kFlag_Listed;
    if (index < s_nActive) {
        s_pActive[index] = s_pActive[s_nActive];
    }
    s_pActive[s_nActive] = nullptr;
}

void gcTimer::RemoveAllInactive()
{
    int i = 0;
    while (i < s_nActive) {
        gcTimer* const timer = s_pActive[i];
        if (timer->IsActive()) {
            ++i;
        } else {
            timer->RemoveFromActiveList(i); // slot i holds the last entry now: looked at again
        }
    }
}
