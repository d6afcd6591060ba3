#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cSetPlatform.h"

template class cReflected<eConfigBase, cBase>;

const int eConfigBase::s_nResolutionX[kNumResolutions] = {640, 800, 1024, 1280, 640, 800, 1024, 1280, 1920, 480};
const int eConfigBase::s_nResolutionY[kNumResolutions] = {480, 600, 768, 1024, 360, 450, 576, 720, 1080, 272};

eConfigBase* eConfigBase::s_pInstance = nullptr;
eConfigBase::PhysicsMemPoolSizer eConfigBase::s_physicsMemPoolSizer = nullptr;

namespace {

// The two update rates: the tick step and the longest frame, 1/29.97 and 1/59.94 seconds.
constexpr int k30HzStep = cTimeValue::TICKS_PER_SECOND / 30;
constexpr int k60HzStep = cTimeValue::TICKS_PER_SECOND / 60;
constexpr double k30HzMaxFrameTime = 0.033366700033366704;
constexpr double k60HzMaxFrameTime = 0.016683350016683352;

struct cSize {
    int width;
    int height;
};

// The screen a platform starts on.
cSize DefaultResolution(unsigned int platform)
{
    switch (platform) {
    case 4:
        return {480, 272};
    case 6:
    case 7:
        return {720, 480};
    case 9:
        return {1280, 720};
    case 10:
    case 11:
        return {1920, 1080};
    default:
        return {640, 480};
    }
}

// The border a platform's televisions may hide.
cSize DefaultSafeFrame(unsigned int platform)
{
    switch (platform) {
    case 0:
    case 5:
    case 9:
        return {0, 0};
    case 1:
    case 8:
        return {48, 40};
    case 4:
        return {2, 2};
    default:
        return {48, 36};
    }
}

bool IsInTable(eConfigBase::eResolution resolution)
{
    return resolution >= 0 && resolution < eConfigBase::kNumResolutions;
}

bool IsResolutionEditable(const cBase& /*object*/)
{
    return eConfigBase::IsResolutionEnabled();
}

} // namespace

cTimeValue eConfigBase::s_updateTime = k30HzStep;
double eConfigBase::s_fMaxFrameTime = k30HzMaxFrameTime;

eConfigBase::eConfigBase(cBase* owner)
    : cReflected(owner)
    , m_updateTime(k30Hz)
    , m_nMaxDynamicVertices(65536)
    , m_nMaxSkinnedVertices(20000)
    , m_bFullscreen(false)
    , m_imageFileFormat(kTGA)
    , m_bFixedResolutionEnabled(false)
    , m_bPreserveAspect(true)
    , m_bRestrictAnchor(true)
    , m_fHorizontalFOVMinimum(7.0f)
    , m_fHorizontalFOVInitial(75.0f)
    , m_fNearCull(0.05f)
    , m_fFarCull(600.0f)
    , m_fFarClip(1024.0f)
    , m_nThumbstickDeadZone(25)
    , m_nAnalogButtonDeadZone(10)
    , m_fSimulatedPointerSpeedFactor(0.12f)
    , m_nVOChannels(2)
    , m_n2DChannels(6)
    , m_n3DChannels(22)
    , m_nCollisionTreeNodes(500)
    , m_nCollisionPairs(1000)
    , m_nMaxContacts(1000)
{
    const unsigned int platform = cGetCurrentPlatform();
    const cSize screen = DefaultResolution(platform);
    m_resolution = FindResolution(screen.width, screen.height);
    m_fixedResolution = m_resolution;
    const cSize safeFrame = DefaultSafeFrame(platform);
    m_nSafeFrameX = safeFrame.width;
    m_nSafeFrameY = safeFrame.height;
    s_pInstance = this;
}

eConfigBase::eConfigBase(const eConfigBase& source) : cReflected(source.GetOwner())
{
    *this = source;
}

// A copy destroyed while the configuration lives must not take Get() with it.
eConfigBase::~eConfigBase()
{
    if (s_pInstance == this) {
        s_pInstance = nullptr;
    }
}

bool eConfigBase::Is30Hz()
{
    return s_pInstance == nullptr || s_pInstance->m_updateTime == k30Hz;
}

bool eConfigBase::IsResolutionEnabled()
{
    const unsigned int platform = cGetCurrentPlatform();
    return platform == 0 || platform == 5;
}

void eConfigBase::GetResolution(int* width, int* height) const
{
    GetResolution(m_resolution, width, height);
}

void eConfigBase::GetOrthoResolution(int* width, int* height) const
{
    GetResolution(m_fixedResolution, width, height);
}

// The editor stores any value its records are given; one outside the table reads as entry 0,
// the entry FindResolution falls back on.
void eConfigBase::GetResolution(eResolution resolution, int* width, int* height)
{
    const int entry = IsInTable(resolution) ? resolution : k640x480;
    *width = s_nResolutionX[entry];
    *height = s_nResolutionY[entry];
}

eConfigBase::eResolution eConfigBase::FindResolution(int width, int height)
{
    for (int entry = 0; entry < kNumResolutions; ++entry) {
        if (s_nResolutionX[entry] == width && s_nResolutionY[entry] == height) {
            return static_cast<eResolution>(entry);
        }
    }
    return k640x480;
}

const char* eConfigBase::GetImageFileFormatName() const
{
    return cGetEnum(eImageFileFormat {})->GetEntryName(m_imageFileFormat);
}

int eConfigBase::GetPhysicsMemPoolSize()
{
    return s_physicsMemPoolSizer != nullptr ? s_physicsMemPoolSizer() : 0;
}

void eConfigBase::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cReflected::Reset(pool, full);
    }
    const bool is60Hz = m_updateTime == k60Hz;
    s_updateTime = is60Hz ? k60HzStep : k30HzStep;
    s_fMaxFrameTime = is60Hz ? k60HzMaxFrameTime : k30HzMaxFrameTime;
}

void eConfigBase::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(static_cast<int>(m_updateTime));
        block.Write(m_nMaxDynamicVertices);
        block.Write(m_nMaxSkinnedVertices);
        block.Write(m_bFullscreen);
        block.Write(static_cast<int>(m_resolution));
        block.Write(m_nSafeFrameX);
        block.Write(m_nSafeFrameY);
        block.Write(static_cast<int>(m_imageFileFormat));
        block.Write(m_bFixedResolutionEnabled);
        block.Write(m_bPreserveAspect);
        block.Write(m_bRestrictAnchor);
        block.Write(static_cast<int>(m_fixedResolution));
        block.Write(m_fHorizontalFOVMinimum);
        block.Write(m_fHorizontalFOVInitial);
        block.Write(m_fNearCull);
        block.Write(m_fFarCull);
        block.Write(m_fFarClip);
        block.Write(m_nThumbstickDeadZone);
        block.Write(m_nAnalogButtonDeadZone);
        block.Write(m_fSimulatedPointerSpeedFactor);
        block.Write(m_nVOChannels);
        block.Write(m_n2DChannels);
        block.Write(m_n3DChannels);
        block.Write(m_nCollisionTreeNodes);
        block.Write(m_nCollisionPairs);
        block.Write(m_nMaxContacts);
    });
}

// The block is read into a copy, taken only when the whole of it was good.
bool eConfigBase::Read(cFile& file, cMemPool* pool)
{
    eConfigBase staged(*this);
    if (!ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) { return staged.ReadFields(block); })) {
        return false;
    }
    *this = staged;
    Reset(pool, false);
    return true;
}

namespace {

template <class E>
void ReadEnum(cReadBlock& block, E& out)
{
    int value = 0;
    block.Read(value);
    out = static_cast<E>(value);
}

} // namespace

bool eConfigBase::ReadFields(cReadBlock& block)
{
    const unsigned int version = block.GetVersion();
    ReadEnum(block, m_updateTime);
    block.Read(m_nMaxDynamicVertices);
    block.Read(m_nMaxSkinnedVertices);
    block.Read(m_bFullscreen);
    ReadEnum(block, m_resolution);
    block.Read(m_nSafeFrameX);
    block.Read(m_nSafeFrameY);
    if (version >= 9) {
        ReadEnum(block, m_imageFileFormat);
    }
    if (version >= 4) {
        block.Read(m_bFixedResolutionEnabled);
        block.Read(m_bPreserveAspect);
        block.Read(m_bRestrictAnchor);
        ReadEnum(block, m_fixedResolution);
    }
    block.Read(m_fHorizontalFOVMinimum);
    block.Read(m_fHorizontalFOVInitial);
    block.Read(m_fNearCull);
    block.Read(m_fFarCull);
    block.Read(m_fFarClip);
    block.Read(m_nThumbstickDeadZone);
    block.Read(m_nAnalogButtonDeadZone);
    if (version >= 4) {
        block.Read(m_fSimulatedPointerSpeedFactor);
    }
    if (version >= 2) {
        block.Read(m_nVOChannels);
        block.Read(m_n2DChannels);
        block.Read(m_n3DChannels);
    }
    if (version >= 3) {
        block.Read(m_nCollisionTreeNodes);
        block.Read(m_nCollisionPairs);
        block.Read(m_nMaxContacts);
    }
    if (!IsInTable(m_resolution) || !IsInTable(m_fixedResolution)) {
        cLogWarn_("eConfigBase: resolution %d or fixed resolution %d is not in the table.",
            static_cast<int>(m_resolution), static_cast<int>(m_fixedResolution));
        return false;
    }
    return true;
}

const cEnum* cGetEnum(eConfigBase::eUpdateTime)
{
    static const cEnumTable s_table("Update Time", {
        {"30Hz", eConfigBase::k30Hz},
        {"60Hz", eConfigBase::k60Hz},
    });
    return &s_table;
}

// The names are laid out in columns; their blanks are part of them.
const cEnum* cGetEnum(eConfigBase::eResolution)
{
    static const cEnumTable s_table("Resolution", {
        {"640x480   (4:3)", eConfigBase::k640x480},
        {"800x600   (4:3)", eConfigBase::k800x600},
        {"1024x768  (4:3)", eConfigBase::k1024x768},
        {"1280x1024 (5:4)", eConfigBase::k1280x1024},
        {"640x360   (16:9)", eConfigBase::k640x360},
        {"800x450   (16:9)", eConfigBase::k800x450},
        {"1024x576  (16:9)", eConfigBase::k1024x576},
        {"1280x720  (16:9)", eConfigBase::k1280x720},
        {"1920x1080 (16:9)", eConfigBase::k1920x1080},
        {"480x272   (PSP)", eConfigBase::k480x272},
    });
    return &s_table;
}

const cEnum* cGetEnum(eConfigBase::eImageFileFormat)
{
    static const cEnumTable s_table("Image File Format", {
        {"TGA", eConfigBase::kTGA},
        {"PNG", eConfigBase::kPNG},
    });
    return &s_table;
}

const cPropertyGroup* eConfigBase::Properties()
{
    static const cPropertyTable s_video("Video", cBase::Properties(), {
        cPropertyDesc::Field<&eConfigBase::m_updateTime>(cPropertyKind_Enum, "Update Time", "Delta time between frames"),
        cPropertyDesc::Field<&eConfigBase::m_bFullscreen>(cPropertyKind_Bool, "Fullscreen", "Initially fullscreen")
            .ApplicableIf<&IsResolutionEditable>(),
        cPropertyDesc::Field<&eConfigBase::m_resolution>(cPropertyKind_Enum, "Resolution", "Initial Resolution")
            .ApplicableIf<&IsResolutionEditable>(),
        cPropertyDesc::Field<&eConfigBase::m_nSafeFrameX>(cPropertyKind_Int, "Safe Frame X", "").Range(0.0, 128.0),
        cPropertyDesc::Field<&eConfigBase::m_nSafeFrameY>(cPropertyKind_Int, "Safe Frame Y", "").Range(0.0, 128.0),
        cPropertyDesc::Field<&eConfigBase::m_imageFileFormat>(
            cPropertyKind_Enum, "Image File Format", "Specifies the file type to use for source image files."),
    });
    static const cPropertyTable s_orthomatrix("Orthomatrix", &s_video, {
        cPropertyDesc::Field<&eConfigBase::m_bFixedResolutionEnabled>(cPropertyKind_Bool, "Fixed Resolution Enabled", ""),
        cPropertyDesc::Field<&eConfigBase::m_bPreserveAspect>(cPropertyKind_Bool, "Preserve Aspect", "")
            .ApplicableIf<&eConfigBase::IsFixedResolutionEnabled>(),
        cPropertyDesc::Field<&eConfigBase::m_bRestrictAnchor>(
            cPropertyKind_Bool, "Restrict Anchor", "Used by UI to restrict anchoring to the desired resolution")
            .ApplicableIf<&eConfigBase::IsPreserveAspect>(),
        cPropertyDesc::Field<&eConfigBase::m_fixedResolution>(cPropertyKind_Enum, "Fixed Resolution", "")
            .ApplicableIf<&eConfigBase::IsFixedResolutionEnabled>(),
    });
    static const cPropertyTable s_buffers("Buffers", &s_orthomatrix, {
        cPropertyDesc::Field<&eConfigBase::m_nMaxDynamicVertices>(cPropertyKind_Int, "Max Dynamic Vertices", "")
            .Range(0.0, 65536.0),
        cPropertyDesc::Field<&eConfigBase::m_nMaxSkinnedVertices>(cPropertyKind_Int, "Max Skinned Vertices", "")
            .Range(0.0, 65536.0),
    });
    static const cPropertyTable s_camera("Camera", &s_buffers, {
        cPropertyDesc::Field<&eConfigBase::m_fHorizontalFOVMinimum>(cPropertyKind_Float, "Horizontal FOV Minimum", "")
            .Range(1.0, 89.0, 2),
        cPropertyDesc::Field<&eConfigBase::m_fHorizontalFOVInitial>(cPropertyKind_Float, "Horizontal FOV Initial", "")
            .Range(1.0, 120.0, 2),
        cPropertyDesc::Field<&eConfigBase::m_fNearCull>(cPropertyKind_Float, "Near Cull", "").Range(0.001, 5.0, 2),
        cPropertyDesc::Field<&eConfigBase::m_fFarCull>(cPropertyKind_Float, "Far Cull", "").Range(0.0, 2048.0, 2),
        cPropertyDesc::Field<&eConfigBase::m_fFarClip>(cPropertyKind_Float, "Far Clip", "").Range(0.0, 2048.0, 2),
    });
    static const cPropertyTable s_input("Input", &s_camera, {
        cPropertyDesc::Field<&eConfigBase::m_nThumbstickDeadZone>(cPropertyKind_SmallInt, "Thumbstick Dead Zone", "")
            .Range(0.0, 64.0),
        cPropertyDesc::Field<&eConfigBase::m_nAnalogButtonDeadZone>(
            cPropertyKind_SmallInt, "Analog Button Dead Zone", "")
            .Range(0.0, 64.0),
        cPropertyDesc::Field<&eConfigBase::m_fSimulatedPointerSpeedFactor>(
            cPropertyKind_Float, "Simulated Pointer Speed Factor", "")
            .Range(0.01, 6.0, 2),
    });
    static const cPropertyTable s_audio("Audio", &s_input, {
        cPropertyDesc::Field<&eConfigBase::m_nVOChannels>(cPropertyKind_Int, "VO Channels", "Number of VO channels")
            .Range(1.0, 32.0),
        cPropertyDesc::Field<&eConfigBase::m_n2DChannels>(cPropertyKind_Int, "2D Channels", "Number of 2D channels")
            .Range(1.0, 32.0),
        cPropertyDesc::Field<&eConfigBase::m_n3DChannels>(cPropertyKind_Int, "3D Channels", "Number of 3D channels")
            .Range(1.0, 32.0),
    });
    static const cPropertyTable s_physics("Physics", &s_audio, {
        cPropertyDesc::Field<&eConfigBase::m_nCollisionTreeNodes>(
            cPropertyKind_Int, "Collision Tree Nodes", "Number of nodes to preallocate to store collision tree")
            .Range(1.0, 10000.0),
        cPropertyDesc::Field<&eConfigBase::m_nCollisionPairs>(
            cPropertyKind_Int, "Collision Pairs", "Number of pairs of potentially colliding objects")
            .Range(1.0, 100000.0),
        cPropertyDesc::Field<&eConfigBase::m_nMaxContacts>(cPropertyKind_Int, "Max Contacts", "Maximum number of contacts")
            .Range(1.0, 10000.0),
    });
    return &s_physics;
}
