/*
 * Keeps a sound's settings and owns the wave record that goes with them. A new name, several
 * property edits and OnRead all lead to CreateData, which picks the best file variant for the
 * platform and language and loads it into a record in the sound pool. Reading stored settings goes
 * through a staged copy, so a refused block leaves the sound as it was. WriteSound and
 * ReadSettings describe the same byte order and must change together.
 */
#include "eRuntime/sound/eSoundData.h"

#include "eRuntime/sound/eAudioPoolId.h"
#include "eRuntime/sound/eSoundLoadData.h"
#include "eRuntime/sound/eSoundWaveData.h"
#include "eRuntime/system/eDataFilename.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cSetPlatform.h"

#include <cstring>
#include <optional>

template class cReflected<eSoundData, cObject>;

namespace {
// Shared by the path building, the editor's file filter and the log lines, so all of them speak of
// the same folder.
constexpr const char* kWaveFolder = "WAVs";
constexpr const char* kWaveExtension = "wav";

// The length follows the wave: shown, never edited.
bool IsNeverEditable(const cBase& /*sound*/) { return false; }
} // namespace

// The default writer still puts a chunk in the file, because ReadSound expects one to skip after
// the settings.
ePlatformWriteTable<eSoundData> eSoundData::s_platformWrite(
    [](const eSoundData* /*sound*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

const cEnum* cGetEnum(eSoundData::ECat)
{
    static const cEnumTable s_table("Category", {
        {"Music", eSoundData::kCatMusic},
        {"SFX", eSoundData::kCatSFX},
        {"VO", eSoundData::kCatVO},
    });
    return &s_table;
}

eSoundData::eSoundData(cBase* owner) : cReflected(owner) {}

eSoundData::~eSoundData() { PlatformFree(); }

eSoundData& eSoundData::operator=(const eSoundData& source)
{
    // Without this test PlatformFree would delete the very wave that is about to be copied.
    if (this == &source) {
        return *this;
    }
    cObject::operator=(source);
    SetSettings(source.GetSettings());
    m_nInstanceCount = source.m_nInstanceCount.load();
    m_bDropped = source.m_bDropped.load();
    // Each sound frees its own wave, so the copy takes a record of its own in its sound pool.
    PlatformFree();
    // The pool is looked up from this object, not from the source. Without one the copy has the
    // settings but no wave, and a later CreateData can load it.
    cMemPool* const soundPool = source.m_pWaveData != nullptr ? FindSoundPool() : nullptr;
    if (soundPool != nullptr) {
        m_pWaveData = new (soundPool, __FILE__, __LINE__) eSoundWaveData(*source.m_pWaveData);
    }
    return *this;
}

eSoundData::eSettings eSoundData::GetSettings() const
{
    // The values are matched to eSettings by position, so this list must follow the order of its
    // declaration. Two neighbours of the same type, such as the volumes, would swap without a
    // compile error.
    return {m_length, m_fMinVolume, m_fMaxVolume, m_fMinPitchSemitone, m_fMaxPitchSemitone, m_bLooping, m_bStreamed,
            m_fOuterRadius, m_fInnerRadius, m_nMaxInstances, m_nPriority, m_eCategory, m_bPauseWithGameplay,
            m_bPlayOnController};
}

// Stores the values and nothing more: neither the forcing in SetController nor the reload in
// CreateData runs, so a caller that changes the wave's use must reload it.
void eSoundData::SetSettings(const eSettings& settings)
{
    m_length = settings.length;
    m_fMinVolume = settings.minVolume;
    m_fMaxVolume = settings.maxVolume;
    m_fMinPitchSemitone = settings.minPitchSemitone;
    m_fMaxPitchSemitone = settings.maxPitchSemitone;
    m_bLooping = settings.looping;
    m_bStreamed = settings.streamed;
    m_fOuterRadius = settings.outerRadius;
    m_fInnerRadius = settings.innerRadius;
    m_nMaxInstances = settings.maxInstances;
    m_nPriority = settings.priority;
    m_eCategory = settings.category;
    m_bPauseWithGameplay = settings.pauseWithGameplay;
    m_bPlayOnController = settings.playOnController;
}

// The rows stand in the editor's order; one form stores the settings and the platform
// chunk.
const cFields& eSoundData::Fields()
{
    // Sixteen entries: fifteen properties and the stored form. Name, Category, Looping, Streamed,
    // Pause With Gameplay and Play On Controller lead to a reload of the wave when edited;
    // volumes, pitches, priority, radii and the instance limit change their field alone.
    static const cFieldTable<16> s_fields("General", cNamed::Properties(), {
        cProperty(cPropertyDesc::Accessors<&eSoundData::SetFilename, &eSoundData::GetFilename>(
            cPropertyKind_FileName, "Name", "Wave file. ( .wav )")
            .FileFilter(kWaveFolder, kWaveExtension)),
        cProperty(cPropertyDesc::Field<&eSoundData::m_length>(cPropertyKind_Time, "Length", "Length in Seconds")
            .Range(0.0, 10000.0)
            .ApplicableIf<&IsNeverEditable>()),
        cProperty(cPropertyDesc::Field<&eSoundData::m_fMinVolume>(cPropertyKind_Float, "Min Volume", "Min Volume")
            .Range(0.0, 1.0, 2)),
        cProperty(cPropertyDesc::Field<&eSoundData::m_fMaxVolume>(cPropertyKind_Float, "Max Volume", "Max Volume")
            .Range(0.0, 1.0, 2)),
        cProperty(cPropertyDesc::Field<&eSoundData::m_fMinPitchSemitone>(cPropertyKind_Float, "Min Pitch Semitone",
            "Min Pitch Semitone")
            .Range(-1000.0, 1000.0, 2)
            .ApplicableIf<&eSoundData::IsNotPlayOnController>()),
        cProperty(cPropertyDesc::Field<&eSoundData::m_fMaxPitchSemitone>(cPropertyKind_Float, "Max Pitch Semitone",
            "Max Pitch Semitone")
            .Range(-1000.0, 1000.0, 2)
            .ApplicableIf<&eSoundData::IsNotPlayOnController>()),
        cProperty(cPropertyDesc::Field<&eSoundData::m_eCategory>(cPropertyKind_Enum, "Category",
            "Category used for volume and group pausing.")
            .OnChanged<&eSoundData::CreateData>()),
        cProperty(cPropertyDesc::Field<&eSoundData::m_bLooping>(cPropertyKind_Bool, "Looping", "Looping?")
            .ApplicableIf<&eSoundData::IsNotPlayOnController>()
            .OnChanged<&eSoundData::CreateData>()),
        cProperty(cPropertyDesc::Field<&eSoundData::m_bStreamed>(cPropertyKind_Bool, "Streamed",
            "Sound is streamed from disk")
            .ApplicableIf<&eSoundData::IsNotPlayOnController>()
            .OnChanged<&eSoundData::CreateData>()),
        cProperty(cPropertyDesc::Field<&eSoundData::m_bPauseWithGameplay>(cPropertyKind_Bool, "Pause With Gameplay",
            "Pause the sound whenever the gameplay is paused")
            .ApplicableIf<&eSoundData::IsNotPlayOnController>()
            .OnChanged<&eSoundData::CreateData>()),
        cProperty(cPropertyDesc::Field<&eSoundData::m_bPlayOnController>(cPropertyKind_Bool, "Play On Controller",
            "Attempt to play the sound on the controller speaker")
            .OnChanged<&eSoundData::SetController>()),
        cProperty(cPropertyDesc::Field<&eSoundData::m_nPriority>(cPropertyKind_Int, "Priority",
            "Priority: Bigger numbers are higher priority")
            .Range(-1000.0, 1000.0)),
        cProperty(cPropertyDesc::Field<&eSoundData::m_fOuterRadius>(cPropertyKind_Float, "Outer Radius",
            "Radius at which the sound will be cut off")
            .Range(0.0, 1000.0, 2)
            .ApplicableIf<&eSoundData::IsNotPlayOnController>()),
        cProperty(cPropertyDesc::Field<&eSoundData::m_fInnerRadius>(cPropertyKind_Float, "Inner Radius",
            "Radius at which the sound will be full volume")
            .Range(0.0, 1000.0, 2)
            .ApplicableIf<&eSoundData::IsNotPlayOnController>()),
        cProperty(cPropertyDesc::Field<&eSoundData::m_nMaxInstances>(cPropertyKind_SmallInt, "Maximum Instances",
            "0=infinite")
            .Range(0.0, 255.0)
            .ApplicableIf<&eSoundData::IsNotStreamed>()),
        cStoredForm<&eSoundData::WriteSound, &eSoundData::ReadSound>(),
    });
    return s_fields;
}

// True for a name that is not empty and holds no path. CreateData tests the path part by itself,
// since it logs that case as an error.
bool eSoundData::NamesWave() const
{
    return GetName()[0] != '\0' && !NameLeavesWaveFolder();
}

bool eSoundData::NameLeavesWaveFolder() const
{
    return eDataFileNameHoldsPath(GetName());
}

// Gives the plain variant, without platform or language, even when FindWaveFile would load a more
// specific one. A name that cannot stand for a wave gives an empty filename.
cFilename eSoundData::GetFilename() const
{
    if (!NamesWave()) {
        return cFilename();
    }
    return cFilename("%s/%s", cFile::GetDataDirectory(), GetRelativeFilename(kNoPlatform, kNoLanguage).Get());
}

void eSoundData::SetFilename(cFilename path)
{
    cStr title;
    // What cGetFilename takes from the path becomes the name. Folder and extension are put back by
    // GetRelativeFilename, so a file picked elsewhere stands for the one of that name in the wave
    // folder.
    SetName(cGetFilename(path.Get(), &title));
    CreateData();
}

// Builds the path of one variant relative to the data folder; kNoPlatform and kNoLanguage leave
// that part out of the choice. The name is not tested here, which is why callers ask NamesWave or
// NameLeavesWaveFolder.
cFilename eSoundData::GetRelativeFilename(unsigned int platform, cLanguage::cLanguages language) const
{
    return eGetRelativeDataFilename(kWaveFolder, GetName(), kWaveExtension, platform,
                                    static_cast<unsigned int>(language));
}

const char* eSoundData::GetPlatformFolder(unsigned int platform)
{
    return cGetPlatformName(platform);
}

// The index is ignored: a sound depends on one wave, whose variant follows the two dependency
// flags.
void eSoundData::GetExternalDependency(int /*index*/, cFilename* out) const
{
    const unsigned int platform = IsPlatformSpecific() ? cGetCurrentPlatform() : kNoPlatform;
    const cLanguage::cLanguages language =
        IsLanguageSpecificDependency() ? cLanguage::GetCurrentLanguage(cLanguage::kVoice) : kNoLanguage;
    *out = GetRelativeFilename(platform, language);
}

// Pitch acts as a playback rate, so a length of 3000 ticks at pitch 2.0 gives 1500, with fractions
// cut off. Pitch must not be zero, as the infinite result has no int value.
cTimeValue eSoundData::GetLength(float pitch) const
{
    return cTimeValue(static_cast<int>(static_cast<float>(m_length) * (1.0f / pitch)));
}

// Same rule as GetLength, without the rounding to whole ticks.
float eSoundData::GetLengthInSeconds(float pitch) const
{
    return m_length.GetSeconds() * (1.0f / pitch);
}

// Goes from the pool that holds this object to the sound pool registered there under kAudioPoolId.
// The result is null when the object lies in no pool or its pool has no such entry, and the
// callers then do without a wave.
cMemPool* eSoundData::FindSoundPool() const
{
    const cMemPool* const holder = cMemPool::GetPoolFromPtr(this);
    void* soundPool = nullptr;
    if (holder == nullptr || !holder->GetValue(kAudioPoolId, &soundPool)) {
        return nullptr;
    }
    return static_cast<cMemPool*>(soundPool);
}

cFilename eSoundData::FindWaveFile()
{
    const cLanguage::cLanguages language =
        cLanguage::GetSupportedVoiceLanguage(cLanguage::GetCurrentLanguage(cLanguage::kText));
    const unsigned int platform = cGetCurrentPlatform();
    struct Variant {
        unsigned int platform;
        cLanguage::cLanguages language;
    };
    // Most specific first, and the platform outranks the language: a platform file without
    // language is taken before a language file without platform.
    const Variant variants[] = {{platform, language}, {platform, kNoLanguage}, {kNoPlatform, language},
                                {kNoPlatform, kNoLanguage}};
    cFilename path;
    // A nameless sound's variants all name the data folder itself, which is no wave.
    const bool named = NamesWave();
    for (const Variant& variant : variants) {
        path = cFilename("%s/%s", cFile::GetDataDirectory(),
                         GetRelativeFilename(variant.platform, variant.language).Get());
        if (named && cFileSystem::Exists(path.Get())) {
            if (variant.language != kNoLanguage) {
                // Records that the wave found belongs to a language, so that the dependency
                // reported for this sound can be language specific too.
                ForceLanguageSpecificDependency(true);
            }
            break;
        }
    }
    return path; // the last variant when none exists
}

// Loads or reloads the wave and may be called again at any time: the record is allocated once and
// then reused. Without a sound pool it does nothing, so a sound outside such a pool keeps its
// settings and no samples.
void eSoundData::CreateData()
{
    cMemPool* const soundPool = FindSoundPool();
    if (soundPool == nullptr) {
        return;
    }
    if (m_pWaveData == nullptr) {
        m_pWaveData = new (soundPool, __FILE__, __LINE__) eSoundWaveData;
        if (m_pWaveData == nullptr) {
            return;
        }
    }
    // The old samples go before the name is tested or the file opened, so a failure leaves an
    // empty record, not the previous wave under a new name. The length keeps its old value then,
    // as eSoundLoadData writes it on success alone.
    m_pWaveData->FreeSamples();
    if (NameLeavesWaveFolder()) {
        cLogError_("eSoundData: the sound [%s] names no wave in [%s]: nothing is read.", GetName(), kWaveFolder);
        return;
    }
    eSoundLoadData(FindWaveFile().Get(), m_pWaveData, &m_length, soundPool);
}

// The pointer is cleared because the destructor frees again and CreateData takes null as the sign
// to allocate a new record.
void eSoundData::PlatformFree()
{
    delete m_pWaveData;
    m_pWaveData = nullptr;
}

void eSoundData::SetController()
{
    // Forces the values that controller playback needs, whose editor rows are disabled meanwhile
    // through IsNotPlayOnController. Switching the option off again does not bring the earlier
    // values back.
    if (m_bPlayOnController) {
        m_fMinPitchSemitone = 0.0f;
        m_fMaxPitchSemitone = 0.0f;
        m_bLooping = false;
        m_bStreamed = true;
        m_bPauseWithGameplay = true;
    }
    CreateData();
}

// The order is the file format: it must match the newest path through ReadSettings. A further
// field needs a new version and a branch there, or older blocks would be read out of step.
void eSoundData::WriteSound(cWriteBlock& block) const
{
    m_length.Write(block);
    block.Write(m_fMinVolume);
    block.Write(m_fMaxVolume);
    block.Write(m_fMinPitchSemitone);
    block.Write(m_fMaxPitchSemitone);
    block.Write(m_bLooping);
    block.Write(m_bStreamed);
    block.Write(m_fOuterRadius);
    block.Write(m_fInnerRadius);
    block.Write(m_nMaxInstances);
    block.Write(m_nPriority);
    block.Write(static_cast<int32_t>(m_eCategory));
    block.Write(m_bPauseWithGameplay);
    block.Write(m_bPlayOnController);
    s_platformWrite.Write(*this, block.GetFile());
}

// Reads blocks of older versions as well; a field that a version lacks keeps what the caller put
// in settings, unless it is derived here. A version 3 block, for example, has one volume for both
// ends, no inner radius, priority or category, but does have the instance limit. Words no longer
// used must still be read, or the fields after them would shift.
bool eSoundData::ReadSettings(cReadBlock& block, eSettings& settings)
{
    const unsigned int version = block.GetVersion();
    settings.length.Read(block);
    if (version <= 8) { // two words no longer used
        int32_t unused[2];
        block.Read(2, unused);
    }
    if (version <= 7) { // one volume, no pitch range
        block.Read(settings.minVolume);
        settings.maxVolume = settings.minVolume;
    } else {
        block.Read(settings.minVolume);
        block.Read(settings.maxVolume);
        block.Read(settings.minPitchSemitone);
        block.Read(settings.maxPitchSemitone);
    }
    block.Read(settings.looping);
    if (version == 5 || version == 6) { // a flag no longer used
        bool unused = false;
        block.Read(unused);
    }
    block.Read(settings.streamed);
    block.Read(settings.outerRadius);
    if (version >= 4) {
        block.Read(settings.innerRadius);
    } else {
        // Older blocks take a quarter of the outer radius: 40 gives an inner radius of 10.
        settings.innerRadius = settings.outerRadius * 0.25f;
    }
    if (version >= 3) {
        block.Read(settings.maxInstances);
    }
    if (version == 6 || version == 7) { // a word no longer used
        int32_t unused = 0;
        block.Read(unused);
    }
    if (version >= 7) {
        block.Read(settings.priority);
    }
    if (version >= 8) {
        int32_t category = 0;
        block.Read(category);
        // Tested before the cast, so that m_eCategory cannot receive a value outside the enum from
        // a file.
        if (category < 0 || category >= kNumCategories) {
            cLogWarn_("eSoundData: category %d is not one of the %d", category, kNumCategories);
            return false;
        }
        settings.category = static_cast<ECat>(category);
        block.Read(settings.pauseWithGameplay);
    } else {
        // Before version 8 the streamed flag decides: streamed sounds become voice, others
        // effects, and none becomes music. Voice also loses its pitch range, which these blocks do
        // not store and which would otherwise stay at the caller's values.
        settings.category = settings.streamed ? kCatVO : kCatSFX;
        if (settings.category == kCatVO) {
            settings.minPitchSemitone = 0.0f;
            settings.maxPitchSemitone = 0.0f;
        }
    }
    if (version >= 10) {
        block.Read(settings.playOnController);
    }
    return true;
}

bool eSoundData::ReadSound(cReadBlock& block)
{
    // Starts from the current settings so that fields missing from an old block keep them;
    // SetSettings runs after the last test, so a failed read changes none.
    eSettings settings = GetSettings();
    if (!ReadSettings(block, settings)) {
        return false;
    }
    // The chunk carries nothing here; what reading it allocates stays out of the pool's
    // current block.
    std::optional<cMemBlockSuspend> suspend;
    if (cMemPool* const pool = cMemPool::GetPoolFromPtr(this)) {
        suspend.emplace(pool);
    }
    if (!eSkipPlatformChunk(block.GetFile())) {
        return false;
    }
    // Ends the suspension as soon as the chunk is passed; on the early return above, the
    // optional's destructor does it.
    suspend.reset();
    if (NameLeavesWaveFolder()) {
        cLogError_("eSoundData: the sound [%s] names no wave in [%s]: the read fails.", GetName(), kWaveFolder);
        return false;
    }
    SetSettings(settings);
    return true;
}

bool eSoundData::OnRead(unsigned int /*version*/)
{
    // A wave that cannot be loaded does not fail the read: CreateData reports no result, and the
    // sound stays usable as settings without samples.
    CreateData();
    return true;
}
