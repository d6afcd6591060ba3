/*
 * Holds the game's video, input, audio and physics settings and makes one configuration reachable
 * to the whole program. The constructor picks defaults by platform and registers the object; Reset
 * publishes the chosen update rate in statics. Read loads into an unregistered copy, takes it over
 * when the block was good and then calls Reset. The table in Fields drives both the editor's rows
 * and the stored block, whose orders differ.
 */
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cSetPlatform.h"

template class cReflected<eConfigBase, cBase>;

// The two arrays are read in parallel with an eResolution as index, so a new size needs an entry
// at the same place in both, besides its enum value and its name in cGetEnum.
const int eConfigBase::s_nResolutionX[kNumResolutions] = {640, 800, 1024, 1280, 640, 800, 1024, 1280, 1920, 480};
const int eConfigBase::s_nResolutionY[kNumResolutions] = {480, 600, 768, 1024, 360, 450, 576, 720, 1080, 272};

// Set by the ordinary constructor and cleared by the destructor of that same object; copies leave
// it alone.
eConfigBase* eConfigBase::s_pInstance = nullptr;
eConfigBase::PhysicsMemPoolSizer eConfigBase::s_physicsMemPoolSizer = nullptr;

namespace {

// The two update rates: the tick step and the longest frame, 1/29.97 and 1/59.94 seconds.
constexpr int k30HzStep = cTimeValue::TICKS_PER_SECOND / 30;
// Whole ticks per step, at the round rates of 30 and 60, whereas the longest frames below follow
// the slightly slower 29.97 and 59.94.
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
    // The size is a wish, not yet an entry: the constructor looks it up in the resolution table,
    // which decides what the platform really starts with.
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

// An enum read from a file or set by the editor can hold any number, negative ones included, so
// both ends are tested before it is used as an index.
bool IsInTable(eConfigBase::eResolution resolution)
{
    return resolution >= 0 && resolution < eConfigBase::kNumResolutions;
}

// Gives the static platform test the object parameter that ApplicableIf passes; the object plays
// no part.
bool IsResolutionEditable(const cBase& /*object*/)
{
    return eConfigBase::IsResolutionEnabled();
}

} // namespace

// Starts at the 30 Hz values, in agreement with the constructor's default and with Is30Hz when no
// configuration exists.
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
    // A size missing from the table becomes k640x480: the 720x480 of platforms 6 and 7 has no
    // entry, so they start at 640x480.
    m_resolution = FindResolution(screen.width, screen.height);
    m_fixedResolution = m_resolution;
    const cSize safeFrame = DefaultSafeFrame(platform);
    m_nSafeFrameX = safeFrame.width;
    m_nSafeFrameY = safeFrame.height;
    // The configuration built last this way becomes the current one, replacing an earlier one.
    s_pInstance = this;
}

// Copies the fields without registering the object, so a temporary copy, such as the one in Read,
// does not become the current configuration.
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

// Asks the configuration's own field and not s_updateTime, so after an edit the two can differ
// until Reset runs. Without a configuration the answer is 30 Hz.
bool eConfigBase::Is30Hz()
{
    return s_pInstance == nullptr || s_pInstance->m_updateTime == k30Hz;
}

// Also decides, through IsResolutionEditable, whether the editor offers the Fullscreen and
// Resolution rows.
bool eConfigBase::IsResolutionEnabled()
{
    const unsigned int platform = cGetCurrentPlatform();
    return platform == 0 || platform == 5;
}

void eConfigBase::GetResolution(int* width, int* height) const
{
    GetResolution(m_resolution, width, height);
}

// Answers from the fixed resolution whether or not m_bFixedResolutionEnabled is set; a caller that
// cares must test the flag itself.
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

// Both sides must match an entry exactly. The fallback looks the same as a true match for 640x480,
// so the result does not tell whether the size was found.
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
    // The empty enum value serves to select the right cGetEnum overload; the name comes from the
    // member.
    return cGetEnum(eImageFileFormat {})->GetEntryName(m_imageFileFormat);
}

int eConfigBase::GetPhysicsMemPoolSize()
{
    // The size comes from a function installed by others; until one is set the answer is 0.
    return s_physicsMemPoolSizer != nullptr ? s_physicsMemPoolSizer() : 0;
}

// Publishes the update rate: a change of m_updateTime reaches s_updateTime and s_fMaxFrameTime
// here and not before. The base's Reset runs just for a full reset. The statics are shared, so
// calling this on any configuration, current or not, overwrites them.
void eConfigBase::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cReflected::Reset(pool, full);
    }
    const bool is60Hz = m_updateTime == k60Hz;
    s_updateTime = is60Hz ? k60HzStep : k30HzStep;
    s_fMaxFrameTime = is60Hz ? k60HzMaxFrameTime : k30HzMaxFrameTime;
}

// The block is read by the table into a copy, taken only when the whole of it was good.
bool eConfigBase::Read(cFile& file, cMemPool* pool)
{
    // Starting from the present values lets fields that an older block lacks keep them.
    eConfigBase staged(*this);
    // The qualified call goes to the base's Read; calling this override on the copy would make
    // another copy and recurse without end.
    if (!staged.cReflected::Read(file, pool)) {
        return false;
    }
    *this = staged;
    // Runs after the assignment so that the statics follow the update rate just read, and without
    // the full reset, which is not wanted for values fresh from the file.
    Reset(pool, false);
    return true;
}

bool eConfigBase::OnRead(unsigned int /*version*/)
{
    // Files are held to a stricter rule than the editor: GetResolution puts up with a value
    // outside the table, but a stored one, in either field, makes this return false.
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

// The rows stand in the editor's order; the block holds the fields in declaration order.
const cFields& eConfigBase::Fields()
{
    using T = eConfigBase;
    // The 32 entries are 26 fields and 6 group headings. StoredAt gives each field its place in
    // the block, 0 to 25 with none used twice, so rows can move in the editor without changing the
    // format: Max Dynamic Vertices is shown under Buffers yet stored second. Since names the first
    // version that has a field; a new one needs the next free place, its own version and a larger
    // table.
    static const cFieldTable<32, 7> s_fields("Video", cBase::Properties(), {
        cField<&T::m_updateTime>(cPropertyKind_Enum, "Update Time", "Delta time between frames").StoredAt(0),
        cField<&T::m_bFullscreen>(cPropertyKind_Bool, "Fullscreen", "Initially fullscreen")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&IsResolutionEditable>(); }).StoredAt(3),
        cField<&T::m_resolution>(cPropertyKind_Enum, "Resolution", "Initial Resolution")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&IsResolutionEditable>(); }).StoredAt(4),
        cField<&T::m_nSafeFrameX>(cPropertyKind_Int, "Safe Frame X", "")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 128.0); }).StoredAt(5),
        cField<&T::m_nSafeFrameY>(cPropertyKind_Int, "Safe Frame Y", "")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 128.0); }).StoredAt(6),
        cField<&T::m_imageFileFormat>(cPropertyKind_Enum, "Image File Format",
            "Specifies the file type to use for source image files.").Since(9).StoredAt(7),
        cGroupStart("Orthomatrix"),
        cField<&T::m_bFixedResolutionEnabled>(cPropertyKind_Bool, "Fixed Resolution Enabled", "").Since(4).StoredAt(8),
        cField<&T::m_bPreserveAspect>(cPropertyKind_Bool, "Preserve Aspect", "")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&eConfigBase::IsFixedResolutionEnabled>(); })
            .Since(4).StoredAt(9),
        cField<&T::m_bRestrictAnchor>(cPropertyKind_Bool, "Restrict Anchor",
            "Used by UI to restrict anchoring to the desired resolution")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&eConfigBase::IsPreserveAspect>(); }).Since(4).StoredAt(10),
        cField<&T::m_fixedResolution>(cPropertyKind_Enum, "Fixed Resolution", "")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&eConfigBase::IsFixedResolutionEnabled>(); })
            .Since(4).StoredAt(11),
        cGroupStart("Buffers"),
        cField<&T::m_nMaxDynamicVertices>(cPropertyKind_Int, "Max Dynamic Vertices", "")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 65536.0); }).StoredAt(1),
        cField<&T::m_nMaxSkinnedVertices>(cPropertyKind_Int, "Max Skinned Vertices", "")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 65536.0); }).StoredAt(2),
        cGroupStart("Camera"),
        cField<&T::m_fHorizontalFOVMinimum>(cPropertyKind_Float, "Horizontal FOV Minimum", "")
            .Shown([](cPropertyDesc& d) { d.Range(1.0, 89.0, 2); }).StoredAt(12),
        cField<&T::m_fHorizontalFOVInitial>(cPropertyKind_Float, "Horizontal FOV Initial", "")
            .Shown([](cPropertyDesc& d) { d.Range(1.0, 120.0, 2); }).StoredAt(13),
        cField<&T::m_fNearCull>(cPropertyKind_Float, "Near Cull", "")
            .Shown([](cPropertyDesc& d) { d.Range(0.001, 5.0, 2); }).StoredAt(14),
        cField<&T::m_fFarCull>(cPropertyKind_Float, "Far Cull", "")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 2048.0, 2); }).StoredAt(15),
        cField<&T::m_fFarClip>(cPropertyKind_Float, "Far Clip", "")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 2048.0, 2); }).StoredAt(16),
        cGroupStart("Input"),
        cField<&T::m_nThumbstickDeadZone>(cPropertyKind_SmallInt, "Thumbstick Dead Zone", "")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 64.0); }).StoredAt(17),
        cField<&T::m_nAnalogButtonDeadZone>(cPropertyKind_SmallInt, "Analog Button Dead Zone", "")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 64.0); }).StoredAt(18),
        cField<&T::m_fSimulatedPointerSpeedFactor>(cPropertyKind_Float, "Simulated Pointer Speed Factor", "")
            .Shown([](cPropertyDesc& d) { d.Range(0.01, 6.0, 2); }).Since(4).StoredAt(19),
        cGroupStart("Audio"),
        cField<&T::m_nVOChannels>(cPropertyKind_Int, "VO Channels", "Number of VO channels")
            .Shown([](cPropertyDesc& d) { d.Range(1.0, 32.0); }).Since(2).StoredAt(20),
        cField<&T::m_n2DChannels>(cPropertyKind_Int, "2D Channels", "Number of 2D channels")
            .Shown([](cPropertyDesc& d) { d.Range(1.0, 32.0); }).Since(2).StoredAt(21),
        cField<&T::m_n3DChannels>(cPropertyKind_Int, "3D Channels", "Number of 3D channels")
            .Shown([](cPropertyDesc& d) { d.Range(1.0, 32.0); }).Since(2).StoredAt(22),
        cGroupStart("Physics"),
        cField<&T::m_nCollisionTreeNodes>(cPropertyKind_Int, "Collision Tree Nodes",
            "Number of nodes to preallocate to store collision tree")
            .Shown([](cPropertyDesc& d) { d.Range(1.0, 10000.0); }).Since(3).StoredAt(23),
        cField<&T::m_nCollisionPairs>(cPropertyKind_Int, "Collision Pairs",
            "Number of pairs of potentially colliding objects")
            .Shown([](cPropertyDesc& d) { d.Range(1.0, 100000.0); }).Since(3).StoredAt(24),
        cField<&T::m_nMaxContacts>(cPropertyKind_Int, "Max Contacts", "Maximum number of contacts")
            .Shown([](cPropertyDesc& d) { d.Range(1.0, 10000.0); }).Since(3).StoredAt(25),
    });
    return s_fields;
}
