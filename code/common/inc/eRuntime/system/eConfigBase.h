#pragma once

// eConfigBase: the engine's configuration: the fixed update rate, the initial window mode and
// resolution, the safe frame, the fixed (interface) resolution, the vertex budgets, the
// camera's field of view and clip distances, the controller dead zones, the audio channel
// counts and the collision pool sizes. The game reads one from its configuration file at
// start-up; the newest one constructed is the one Get() returns until it is destroyed, and the
// engine's subsystems read it there. Read by every thread after start-up, changed only by the
// main thread (editor, reading).

#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class cEnum;

class eConfigBase : public cReflected<eConfigBase, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eConfigBase", .friendlyName = "Engine Config", .id = 651};
    static constexpr unsigned int kVersion = 9; // of the stored block
    static constexpr unsigned int kOldestVersion = 1; // read still; see Read for what each lacks

    enum eUpdateTime : int {
        k30Hz = 0,
        k60Hz = 1,
    };

    // Entries of s_nResolutionX and s_nResolutionY.
    enum eResolution : int {
        k640x480 = 0,
        k800x600 = 1,
        k1024x768 = 2,
        k1280x1024 = 3,
        k640x360 = 4,
        k800x450 = 5,
        k1024x576 = 6,
        k1280x720 = 7,
        k1920x1080 = 8,
        k480x272 = 9,
    };
    static constexpr int kNumResolutions = 10;

    enum eImageFileFormat : int {
        kTGA = 0,
        kPNG = 1,
    };

    // Pixels, by eResolution.
    static const int s_nResolutionX[kNumResolutions];
    static const int s_nResolutionY[kNumResolutions];

    // The defaults, resolution and safe frame those of the current platform. Becomes the
    // configuration Get() returns.
    explicit eConfigBase(cBase* owner);
    ~eConfigBase() override;
    // Copies every field.
    eConfigBase& operator=(const eConfigBase& source) = default;

    // The configuration object, or null.
    static eConfigBase* Get() { return s_pInstance; }

    // The fixed step of the game's update and the longest frame it allows, in seconds; both
    // follow the update time of the configuration last reset.
    static cTimeValue GetUpdateTime() { return s_updateTime; }
    static double GetMaxFrameTime() { return s_fMaxFrameTime; }
    // True when there is no configuration or it runs at 30Hz.
    static bool Is30Hz();

    // True on the platforms whose window size is chosen at start-up: the pc (0) and the pcr (5).
    static bool IsResolutionEnabled();

    // "Safe Frame X" and "Safe Frame Y": the margins of the screen the interface keeps clear.
    int GetSafeFrameX() const { return m_nSafeFrameX; }
    int GetSafeFrameY() const { return m_nSafeFrameY; }
    // "Fullscreen": whether the window opens in full screen.
    bool IsFullscreen() const { return m_bFullscreen; }
    // "Fixed Resolution Enabled" and "Preserve Aspect": whether the interface draws at the
    // virtual size of "Fixed Resolution", and whether that size keeps the screen's aspect.
    bool IsFixedResolutionEnabled() const { return m_bFixedResolutionEnabled; }
    bool IsPreserveAspect() const { return m_bPreserveAspect; }
    // "Restrict Anchor": whether the interface anchors inside the fixed resolution.
    bool IsRestrictAnchor() const { return m_bRestrictAnchor; }

    // "Horizontal FOV Initial" (degrees), "Near Cull" and "Far Cull" (the camera's initial
    // near and far planes) and "Far Clip" (the far distance of its projection).
    float GetHorizontalFOVInitial() const { return m_fHorizontalFOVInitial; }
    float GetNearCull() const { return m_fNearCull; }
    float GetFarCull() const { return m_fFarCull; }
    float GetFarClip() const { return m_fFarClip; }

    // The size of "Resolution" and of "Fixed Resolution".
    void GetResolution(int* width, int* height) const;
    void GetOrthoResolution(int* width, int* height) const;
    // The size of entry resolution.
    static void GetResolution(eResolution resolution, int* width, int* height);
    // The first entry of that size; entry 0 when none is.
    static eResolution FindResolution(int width, int height);

    eImageFileFormat GetImageFileFormat() const { return m_imageFileFormat; }
    void SetImageFileFormat(eImageFileFormat format) { m_imageFileFormat = format; }
    // "TGA" or "PNG"; "???" for a value outside the table.
    const char* GetImageFileFormatName() const;

    // "Thumbstick Dead Zone" and "Analog Button Dead Zone" (raw units of the controller
    // channels) and "Simulated Pointer Speed Factor" (pointer units per frame at full stick).
    uint8_t GetThumbstickDeadZone() const { return m_nThumbstickDeadZone; }
    uint8_t GetAnalogButtonDeadZone() const { return m_nAnalogButtonDeadZone; }
    float GetSimulatedPointerSpeedFactor() const { return m_fSimulatedPointerSpeedFactor; }

    // "Max Skinned Vertices": vertices of each dynamic vertex cache.
    int GetMaxSkinnedVertices() const { return m_nMaxSkinnedVertices; }

    // "Max Dynamic Vertices": the vertices the vertex stream holds.
    int GetMaxDynamicVertices() const { return m_nMaxDynamicVertices; }

    // Sizes the physics pools are made with.
    int GetCollisionTreeNodes() const { return m_nCollisionTreeNodes; }
    int GetCollisionPairs() const { return m_nCollisionPairs; }
    int GetMaxContacts() const { return m_nMaxContacts; }
    // Bytes of the physics memory pool, as physics computes it from the configuration: the
    // answer of the sizer physics sets while the library loads; 0 without one.
    static int GetPhysicsMemPoolSize();
    using PhysicsMemPoolSizer = int (*)();
    static void SetPhysicsMemPoolSizer(PhysicsMemPoolSizer sizer) { s_physicsMemPoolSizer = sizer; }

    // With full, the base's reset first; then the update time and the longest frame follow
    // "Update Time".
    void Reset(cMemPool* pool, bool full) override;

    // Versions 1 to 9, fields missing from older ones keeping their values; then Reset
    // without the base's. False, with the block skipped and the object as it was, for
    // another version, when the base's block fails or for a resolution outside the table.
    bool Read(cFile& file, cMemPool* pool) override;
    // False for a resolution or fixed resolution outside the table.
    bool OnRead(unsigned int version);

    // "Video", "Orthomatrix", "Buffers", "Camera", "Input", "Audio", "Physics"; the block
    // holds the fields in declaration order.
    static const cFields& Fields();

private:
    // A copy of source's fields that does not become the configuration Get() returns: the
    // object a read fills before it is taken.
    eConfigBase(const eConfigBase& source);

    eUpdateTime m_updateTime;
    int32_t m_nMaxDynamicVertices; // 0 to 65536
    int32_t m_nMaxSkinnedVertices; // 0 to 65536
    bool m_bFullscreen; // initially
    eResolution m_resolution; // initially
    int32_t m_nSafeFrameX; // pixels, 0 to 128
    int32_t m_nSafeFrameY;
    eImageFileFormat m_imageFileFormat; // of the source image files
    bool m_bFixedResolutionEnabled; // the interface's orthographic resolution
    bool m_bPreserveAspect;
    bool m_bRestrictAnchor; // interface anchoring kept inside the fixed resolution
    eResolution m_fixedResolution;
    float m_fHorizontalFOVMinimum; // degrees, 1 to 89
    float m_fHorizontalFOVInitial; // degrees, 1 to 120
    float m_fNearCull; // metres
    float m_fFarCull;
    float m_fFarClip;
    uint8_t m_nThumbstickDeadZone; // 0 to 64
    uint8_t m_nAnalogButtonDeadZone; // 0 to 64
    float m_fSimulatedPointerSpeedFactor;
    int32_t m_nVOChannels; // for the sound system, 1 to 32 each
    int32_t m_n2DChannels;
    int32_t m_n3DChannels;
    int32_t m_nCollisionTreeNodes;
    int32_t m_nCollisionPairs;
    int32_t m_nMaxContacts;

    static eConfigBase* s_pInstance;
    static cTimeValue s_updateTime;
    static double s_fMaxFrameTime; // seconds
    static PhysicsMemPoolSizer s_physicsMemPoolSizer;
};

// The tables "Update Time", "Resolution" and "Image File Format".
const cEnum* cGetEnum(eConfigBase::eUpdateTime);
const cEnum* cGetEnum(eConfigBase::eResolution);
const cEnum* cGetEnum(eConfigBase::eImageFileFormat);

extern template class cReflected<eConfigBase, cBase>;
