/*
 * Describes what an entity animation consists of for the property system: the clip, its sounds,
 * playback flags and events. The field table binds each member to its label, its accessors and its
 * place in stored data. The remaining methods are the hooks that table or an editor needs, such as
 * flag access by mask, a writer for the events and text labels.
 */
#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/text/cString.h"
#include "gcKernel/script/gcPropertyKind.h"

#include <cstdio>
#include <cstring>

template class cReflected<gcEntityAnimationConfig, cBase>;

namespace {

constexpr uint32_t kMaxSounds = 16; // sounds an editor offers
constexpr uint32_t kMaxTimedEvents = 64; // timed events an editor offers

} // namespace

// The argument serves to pick this overload by its type; its value is ignored. The table is
// static, so the returned pointer stays valid after the call.
const cEnum* cGetEnum(gcEntityAnimationConfig::gcFlags)
{
    using C = gcEntityAnimationConfig;
    static const cEnumTable s_table("Flags", {
        {"Disable Gravity", "Disables gravity during animation playback.", C::kDisableGravity},
        {"Disable Collision", "Disables collision during animation playback.", C::kDisableCollision},
        {"Disable Blending In", "Disables animation transistion blending at the start of the animation.",
         C::kDisableBlendingIn},
        {"Disable Blending Out", "Disables animation transistion blending at the end of the animation.",
         C::kDisableBlendingOut},
        {"Force Meshroot Movement", "Forces meshroot movement (overrides the MoveHeading/MovePitch override).",
         C::kForceMeshrootMovement},
        {"Force Meshroot Rotation", "Forces meshroot rotation (overrides the DesiredHPR).", C::kForceMeshrootRotation},
    });
    return &s_table;
}

// Properties in declaration order; the block holds the animation, the sounds, the flags, the
// events, the timed events, then the sound channel.
const cFields& gcEntityAnimationConfig::Fields()
{
    using C = gcEntityAnimationConfig;
    // StoredAt, not the row position, fixes the place in the block: the sound channel is the third
    // row but stored at 5, and the flags are the fourth row but stored at 2. The count of 7
    // includes the group start row.
    static const cFieldTable<7, 2> s_fields("General", cBase::Properties(), {
        cField<&C::m_hAnimation>(gcPropertyKind_Handle, "Animation", "The animation to play.")
            .Shown([](cPropertyDesc& record) { record.Accepts(eAnimation::Type()); })
            .StoredAt(0),
        cField<&C::m_sounds>(cPropertyDesc::List<&C::m_sounds>(gcPropertyKind_Handle, "Sounds",
            "Sounds randomly picked to play at the start of an animation ( sound channel 0 ).", kMaxSounds)
                                  .Accepts(eSoundData::Type()))
            .StoredAt(1),
        cField<&C::m_soundChannel>(cPropertyKind_OwnedValue, "Sound Channel", "Sound channel on entity to use.")
            .StoredAt(5),
        cField<&C::m_nFlags>(
            cPropertyDesc::Accessors<&C::SetFlag, &C::GetFlag>(cPropertyKind_Bool, "Flags", nullptr)
                .Enum(cGetEnum(kDisableGravity)))
            .StoredAt(2),
        cGroupStart("Events"),
        cField<&C::m_pEvents>(cPropertyKind_SubObject, "Events", "OnStarted/OnUpdated/OnCompleted/OnStopped events.")
            .WriteBy<&C::WriteEvents>()
            .StoredAt(3),
        cField<&C::m_timedEvents>(
            cPropertyDesc::ListAccessors<&C::SetOwned<&C::m_timedEvents>, &C::GetOwned<&C::m_timedEvents>,
                &C::GetOwnedCount<&C::m_timedEvents>>(cPropertyKind_SubObject, "Timed Events",
                "Frame-specific animation events.", kMaxTimedEvents)
                .Accepts(gcAnimationEvent::Type())
                .ElementLabels<&C::GetTimedEventName>())
            .StoredAt(4),
    });
    return s_fields;
}

void gcEntityAnimationConfig::WriteEvents(const cBasePtrT<gcAnimationEvents>& events, cWriteBlock& block)
{
    // An events object that exists but is empty is passed on as null, so it is stored just like an
    // absent one.
    const gcAnimationEvents* const held = events.Get();
    block.WriteBase(held != nullptr && !held->IsEmpty() ? held : nullptr);
}

void gcEntityAnimationConfig::SetFlag(int mask, bool on)
{
    const uint32_t bits = static_cast<uint32_t>(mask);
    // Bits outside the mask keep their value: flags 5 with mask 2 on give 7, and flags 5 with mask
    // 4 off give 1.
    m_nFlags = on ? (m_nFlags | bits) : (m_nFlags & ~bits);
}

void gcEntityAnimationConfig::GetName(char* out) const
{
    if (out != nullptr) {
        cStrCopy(out, m_hAnimation.GetName(), cName::kTextSize);
    }
}

// Used as the element label of the timed events list. Unlike GetName it appends to out, so the
// caller must pass terminated text with room left for the label.
void gcEntityAnimationConfig::GetTimedEventName(int index, char* out) const
{
    if (out == nullptr) {
        return;
    }
    const gcAnimationEvent* const event = GetTimedEvent(index);
    char name[kTimedEventNameSize];
    if (event == nullptr) {
        cStrCopy(name, "<none>", kTimedEventNameSize);
    } else {
        // Ticks become seconds in floating point, since integer division would lose the fraction;
        // an event at half of TICKS_PER_SECOND reads "Time: 0.50s".
        const double seconds = double(int {event->GetTime()}) / double(cTimeValue::TICKS_PER_SECOND);
        std::snprintf(name, sizeof(name), "Time: %0.2fs", seconds);
    }
    std::strcat(out, name);
}
