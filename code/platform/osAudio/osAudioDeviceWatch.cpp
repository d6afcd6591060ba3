/*
 * Turns SDL's audio device events into calls on one registered listener. The event watch is
 * installed exactly while m_listener is set, so Watch uses the listener without a null test.
 */
#include "osAudio/osAudioDeviceWatch.h"

#include "osAudio/osAudioCallbacks.h"

#include <SDL2/SDL.h>

osAudioDeviceWatch::~osAudioDeviceWatch()
{
    UnregisterEndpointNotificationCallback(m_listener);
}

void osAudioDeviceWatch::RegisterEndpointNotificationCallback(osAudioDeviceListener* listener)
{
    // Taking the old watch out first keeps a second registration from delivering every event
    // twice.
    UnregisterEndpointNotificationCallback(m_listener);
    m_listener = listener;
    if (m_listener != nullptr) {
        SDL_AddEventWatch(&osAudioDeviceWatch::Watch, this);
    }
}

void osAudioDeviceWatch::UnregisterEndpointNotificationCallback(osAudioDeviceListener* listener)
{
    // A listener that is not the registered one changes nothing, nor does null.
    if (listener == nullptr || listener != m_listener) {
        return;
    }
    // SDL finds the watch by function and user pointer together, so both must match the
    // registration.
    SDL_DelEventWatch(&osAudioDeviceWatch::Watch, this);
    m_listener = nullptr;
}

int osAudioDeviceWatch::Watch(void* self, SDL_Event* event)
{
    osAudioDeviceListener* const listener = static_cast<osAudioDeviceWatch*>(self)->m_listener;
    const bool output = event->adevice.iscapture == 0;
    if (event->type == SDL_AUDIODEVICEADDED && output) {
        listener->OnDeviceAdded();
    } else if (event->type == SDL_AUDIODEVICEREMOVED && output) {
        listener->OnDeviceRemoved();
        listener->OnDefaultDeviceChanged();
    }
    return 1; // the event goes on to the queue
}
