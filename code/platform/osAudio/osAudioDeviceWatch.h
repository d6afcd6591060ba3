#pragma once

// osAudioDeviceWatch: tells a listener about output devices that come and go, in place of
// the multimedia device enumerator's endpoint notifications. It watches SDL's events: the
// loss of an output device the engine has open means the default device has changed. One
// listener at a time; it is called on the thread that delivers the SDL event.

class osAudioDeviceListener;
union SDL_Event;

class osAudioDeviceWatch {
public:
    osAudioDeviceWatch() = default;
    ~osAudioDeviceWatch();
    osAudioDeviceWatch(const osAudioDeviceWatch&) = delete;
    osAudioDeviceWatch& operator=(const osAudioDeviceWatch&) = delete;

    // Replaces any listener registered before.
    void RegisterEndpointNotificationCallback(osAudioDeviceListener* listener);
    void UnregisterEndpointNotificationCallback(osAudioDeviceListener* listener);

private:
    static int Watch(void* self, SDL_Event* event);

    osAudioDeviceListener* m_listener = nullptr; // set and cleared with the event watch
};
