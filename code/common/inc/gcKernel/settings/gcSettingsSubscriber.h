#pragma once

// gcSettingsSubscriber: what the profile and save-game subscribers share: attached, they are
// in their ring of the current game settings (the ring kind K); their rows are identified by
// index + 1 over the rows T::GetRowCount gives. Main thread only.

#include "gcKernel/script/gcScriptClass.h"
#include "gcKernel/settings/gcGameSettings.h"

#include "cFoundation/object/cListSubscriber.h"

#include <cstdint>

template <class T, gcGameSettings::gcSubscription K>
class gcSettingsSubscriber : public gcScriptClass<T, cListSubscriber> {
public:
    using gcScriptClass<T, cListSubscriber>::gcScriptClass;
    // Leaves its ring, so that no ring keeps a subscriber that is gone.
    ~gcSettingsSubscriber() override { Leave(); }

    // Marks it attached and joins the ring of the current settings, taking their rows.
    void Attach() override
    {
        cListSubscriber::Attach();
        if (gcGameSettings* const settings = gcGameSettings::Get()) {
            settings->Subscribe(K, this);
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
    void Leave()
    {
        if (gcGameSettings* const settings = gcGameSettings::Get()) {
            settings->Unsubscribe(K, this);
            return;
        }
        cListSubscriber* alone = this; // no settings: only its neighbours let go
        this->UnlinkFrom(alone);
    }
};
