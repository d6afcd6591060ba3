#pragma once

// eRoomEnvironment: the look of the space a camera is in: fog, sky and weather, with the
// time a camera takes to fade from one environment to the next. Rooms and room sets
// reference it by handle; it references its sky. The cull culls its sky once per pass (its
// visit stamp, which the cull sets on a const environment). Loaded on the loader thread,
// used on the main thread.

#include "cFoundation/object/cObject.h"
#include "cFoundation/system/cTimeValue.h"
#include "eRuntime/system/eResourceGroup.h"
#include "eRuntime/view/eColor.h"

#include <cstdint>

class eCamera;
class eCameraBins;
class eSky;
class mFrustum;

class eRoomEnvironment : public cReflected<eRoomEnvironment, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eRoomEnvironment", .friendlyName = "Room Environment", .id = 565,
        .dataDirectory = "RoomEnvironments", .fileExtension = "re", .flags = 0};
    static constexpr unsigned int kVersion = 2; // of the environment's block, the only one read

    explicit eRoomEnvironment(cBase* owner);
    eRoomEnvironment(const eRoomEnvironment&) = delete;
    // Every field, the visit stamp included.
    eRoomEnvironment& operator=(const eRoomEnvironment& source) = default;

    // Stored, visited (the sky) and shown in "General" and then "Fog" (the class's group,
    // whose parent "General" follows the name's group) from one table.
    static const cFields& Fields();

    // Once per cull id: the stamp becomes cullId and the sky, when it resolves, is culled.
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins) const;

    cTimeValue GetFadeTime() const { return m_fadeTime; }
    void SetFadeTime(cTimeValue time) { m_fadeTime = time; }
    bool IsFogEnabled() const { return m_bEnableFog; }
    void SetFogEnabled(bool on) { m_bEnableFog = on; }
    float GetFogNear() const { return m_fFogNear; }
    float GetFogFar() const { return m_fFogFar; }
    void SetFogRange(float nearDistance, float farDistance)
    {
        m_fFogNear = nearDistance;
        m_fFogFar = farDistance;
    }
    eColor GetFogColor() const { return m_fogColor; }
    void SetFogColor(eColor color) { m_fogColor = color; }
    const cHandleT<eSky>& GetSky() const { return m_sky; }
    void SetSky(cHandleT<eSky> sky) { m_sky = sky; }
    bool IsWeatherEnabled() const { return m_bEnableWeather; }
    void SetWeatherEnabled(bool on) { m_bEnableWeather = on; }
    uint32_t GetVisitStamp() const { return m_nVisitStamp; }

private:
    cTimeValue m_fadeTime; // 0 to 20 seconds
    bool m_bEnableFog = false;
    float m_fFogNear = 50.0f; // metres, 0 to 10000
    float m_fFogFar = 400.0f; // metres, 0 to 10000
    eColor m_fogColor {0u};
    cHandleT<eSky> m_sky;
    bool m_bEnableWeather = false;
    mutable uint32_t m_nVisitStamp = 0; // the last pass that culled the sky; not stored
};

class eRoomEnvironmentGroup
    : public eResourceGroup<eRoomEnvironmentGroup, eRoomEnvironment, 566, "eRoomEnvironmentGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<eRoomEnvironment, cObject>;
extern template class cReflected<eRoomEnvironmentGroup, cGroup>;
