#pragma once

// gcSettingsSubscriber: what the profile and save-game subscribers share: attached, they are
// in their ring (kind K) of the game settings current then, and leave that ring, whichever
// settings are current later; their rows are identified by index + 1 over the rows
// T::GetRowCount gives. Main thread only.

#include "gcKernel/settings/gcGameSettings.h"

#include "cFoundation/object/cListSubscriber.h"
#include "cFoundation/object/cReflected.h"

#include <cstdint>

template <class T, gcGameSettings::gcSubscription K>
class gcSettingsSubscriber : public cReflected<T, cListSubscriber> {
public:
    using cReflected<T, cListSubscriber>::cReflected;
    // Leaves its ring, so that no ring keeps a subscriber that is gone.
    ~gcSettingsSubscriber() override { Leave(); }

    // Marks it attached and joins the ring of the current settings, taking their rows.
    void Attach() override
    {
        cListSubscriber::Attach();
        if (gcGameSettings* const settings = gcGameSettings::Get(); settings != nullptr && !this->IsLinked()) {
            settings->Subscribe(K, this);
            m_joined.value = settings;
        }
    }
    // Leaves the ring, then clears its rows and selection.
    void Detach() override
    {
        Leave();
        cListSubscriber::Detach();
    }
    // -1 for the null item, else item - 1.
    int GetIndex(void* item) const override
    {
        return item != nullptr ? static_cast<int>(reinterpret_cast<uintptr_t>(item) - 1) : -1;
    }
    // index + 1 inside the rows of the current settings, else null.
    void* GetItem(int index) const override
    {
        const gcGameSettings* const settings = gcGameSettings::Get();
        return gcGameSettings::ProfileGetId(index, settings != nullptr ? T::GetRowCount(*settings) : 0);
    }

private:
    // Settings that go unlink their subscribers first, so a linked subscriber's settings
    // are still there; one the settings took in directly is in the current settings' ring.
    void Leave()
    {
        gcGameSettings* const settings = m_joined.value != nullptr ? m_joined.value : gcGameSettings::Get();
        if (this->IsLinked() && settings != nullptr) {
            settings->Unsubscribe(K, this);
        }
        m_joined.value = nullptr;
    }

    gcOwnState<gcGameSettings*> m_joined; // whose ring it is in
};
