/*
 * Owns the program's configuration: one object each for the core, engine, network and game
 * settings, in the classes that suit the current platform. Initialize, LoadPlatform and Create go
 * through Replace, which deletes the current configuration and builds another with default
 * members; the first two then try to load it. Reading ends in Reset, which puts back any member
 * whose class does not fit the platform. If a read fails, OnReadFailed rebuilds all four members.
 */
#include "gcKernel/settings/gcConfiguration.h"

#include "gcKernel/settings/gcConfig.h"

#include "nwLink/config/nwLinkConfig.h"

#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/system/eConfigPS2.h"
#include "eRuntime/system/eConfigPS3.h"
#include "eRuntime/system/eConfigPSP.h"
#include "eRuntime/system/eConfigXbox.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/platform/cConfigGC.h"
#include "cFoundation/platform/cConfigPC.h"
#include "cFoundation/platform/cConfigPS2.h"
#include "cFoundation/platform/cConfigPSP.h"
#include "cFoundation/platform/cConfigWii.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cSetPlatform.h"
#include "cFoundation/text/cStr.h"

#include <iterator>

template class cReflected<gcConfiguration, cObject>;

gcConfiguration* gcConfiguration::s_pInstance = nullptr;

namespace {

using cTypeFunc = const cType* (*)();

// The configuration classes a platform takes, by platform id.
struct cPlatformClasses {
    cTypeFunc core;
    cTypeFunc engine;
    cTypeFunc network;
};

// Indexed by platform id, so the row order is fixed. Platforms without a class of their own use
// the base classes.
const cPlatformClasses kPlatforms[cNumPlatforms] = {
    {&cConfigPC::Type, &eConfigBase::Type, &nwConfigBase::Type},
    {&cConfigGC::Type, &eConfigBase::Type, &nwConfigBase::Type},
    {&cConfigBase::Type, &eConfigXbox::Type, &nwConfigBase::Type},
    {&cConfigPS2::Type, &eConfigPS2::Type, &nwConfigPS2::Type},
    {&cConfigPSP::Type, &eConfigPSP::Type, &nwConfigPSP::Type},
    {&cConfigBase::Type, &eConfigBase::Type, &nwConfigBase::Type},
    {&cConfigBase::Type, &eConfigPS3::Type, &nwConfigBase::Type},
    {&cConfigBase::Type, &eConfigBase::Type, &nwConfigBase::Type},
    {&cConfigWii::Type, &eConfigBase::Type, &nwConfigBase::Type},
    {&cConfigBase::Type, &eConfigBase::Type, &nwConfigBase::Type},
    {&cConfigBase::Type, &eConfigBase::Type, &nwConfigBase::Type},
    {&cConfigBase::Type, &eConfigBase::Type, &nwConfigBase::Type},
};
constexpr cPlatformClasses kOtherPlatform = {&cConfigBase::Type, &eConfigBase::Type, &nwConfigBase::Type};

// An id past the table gets the base classes.
const cPlatformClasses& ClassesOf(unsigned int platform)
{
    return platform < std::size(kPlatforms) ? kPlatforms[platform] : kOtherPlatform;
}

// member holds an object of exactly the class type, made anew (pool, owner) when it did not.
template <class T>
void HoldClass(cBasePtrT<T>& member, const cType* type, cMemPool* pool, cBase* owner)
{
    const T* const held = member.Get();
    // Compares the exact type, so a base or derived class does not pass: an eConfigBase is
    // replaced when the platform asks for eConfigXbox. An object that fits is kept with its
    // values.
    if (held == nullptr || held->GetType() != type) {
        member = static_cast<T*>(type->New(pool, owner));
    }
}

} // namespace

gcConfiguration::gcConfiguration(cBase* owner)
    : cReflected(owner)
    , m_core(this)
    , m_engine(this)
    , m_network(this)
    , m_game(this)
{
    // Becomes the current configuration before its members are made, so code they run while being
    // built already finds this one.
    s_pInstance = this;
    const unsigned int platform = cGetCurrentPlatform();
    const cPlatformClasses& classes = ClassesOf(platform);
    const char* const shortName = cGetPlatformName(platform);
    // A platform without a name gives an empty one rather than a null pointer.
    SetName(shortName != nullptr ? shortName : "");
    SetGUID(kGUID);
    cMemPool* const pool = PoolFor(nullptr);
    HoldClass(m_core, classes.core(), pool, this);
    HoldClass(m_engine, classes.engine(), pool, this);
    HoldClass(m_network, classes.network(), pool, this);
    // The game settings have the same class on every platform and need no entry in the table.
    m_game = gcConfig::New(pool, this);
}

// The members go in reverse order of declaration: game, network, engine, core.
gcConfiguration::~gcConfiguration()
{
    if (s_pInstance == this) {
        s_pInstance = nullptr;
    }
}

// Copies the base and the four members but leaves s_pInstance alone, so assigning does not change
// which configuration is current.
gcConfiguration& gcConfiguration::operator=(const gcConfiguration& source)
{
    cObject::operator=(source);
    m_core = source.m_core;
    m_engine = source.m_engine;
    m_network = source.m_network;
    m_game = source.m_game;
    return *this;
}

cConfigBase* gcConfiguration::GetCoreConfig() const
{
    return m_core.Get();
}

eConfigBase* gcConfiguration::GetEngineConfig() const
{
    return m_engine.Get();
}

nwConfigBase* gcConfiguration::GetNetworkConfig() const
{
    return m_network.Get();
}

gcConfig* gcConfiguration::GetGameConfig() const
{
    return m_game.Get();
}

// Prefers the given pool, then the one this object lives in, then the global pool, which covers a
// configuration not allocated from a pool.
cMemPool* gcConfiguration::PoolFor(cMemPool* pool) const
{
    if (pool == nullptr) {
        pool = cMemPool::GetPoolFromPtr(this);
    }
    return pool != nullptr ? pool : cMemPool::GetGlobalPool();
}

gcConfiguration* gcConfiguration::Replace()
{
    // The old one goes first, so two never exist at once through this path and pointers to the old
    // members end here. If the allocation then fails, no configuration is current.
    Uninitialize();
    gcConfiguration* const configuration = New(cMemPool::GetGlobalPool(), nullptr);
    if (configuration == nullptr) {
        cLogError_("gcConfiguration: no memory for the configuration.");
    }
    return configuration;
}

// False also covers a failed load, after which the new configuration stays current.
bool gcConfiguration::Initialize()
{
    gcConfiguration* const configuration = Replace();
    return configuration != nullptr && configuration->Load();
}

// Like Initialize, but a failed load keeps the defaults and marks them platform specific. The
// result is false then, though a configuration with defaults is in place.
bool gcConfiguration::LoadPlatform()
{
    gcConfiguration* const configuration = Replace();
    if (configuration == nullptr) {
        return false;
    }
    if (configuration->Load()) {
        return true;
    }
    cLogWarn_("gcConfiguration: [%s] does not yet exist. Using defaults.", configuration->GetName());
    configuration->ForcePlatformSpecific(true);
    cStr filename;
    configuration->GetFilename(&filename);
    // Marked dirty only when no file exists; a file that is there but failed to load does not
    // cause the mark.
    if (!cFileSystem::Exists(filename)) {
        configuration->SetDirty();
    }
    return false;
}

gcConfiguration* gcConfiguration::Create()
{
    return Replace();
}

void gcConfiguration::Uninitialize()
{
    // The destructor clears s_pInstance, so a second call deletes null, which does nothing.
    delete s_pInstance;
}

// First makes the members fit the current platform, then resets each one. The order matters: a
// member read from a block with another platform's class is replaced before its Reset runs.
void gcConfiguration::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cReflected::Reset(pool, full);
    }
    pool = PoolFor(pool);
    const cPlatformClasses& classes = ClassesOf(cGetCurrentPlatform());
    HoldClass(m_core, classes.core(), pool, this);
    HoldClass(m_engine, classes.engine(), pool, this);
    HoldClass(m_network, classes.network(), pool, this);
    HoldClass(m_game, gcConfig::Type(), pool, this);
    for (cBase* const member : {static_cast<cBase*>(m_core.Get()), static_cast<cBase*>(m_engine.Get()),
                                static_cast<cBase*>(m_network.Get()), static_cast<cBase*>(m_game.Get())}) {
        // A member is null when its allocation failed, and is passed over.
        if (member != nullptr) {
            member->Reset(pool, full);
        }
    }
}

// The order game last, core first is the stored layout; ReadMembers must keep the same one.
void gcConfiguration::WriteMembers(cWriteBlock& block) const
{
    m_core.Write(block);
    m_engine.Write(block);
    m_network.Write(block);
    m_game.Write(block);
}

bool gcConfiguration::ReadMembers(cReadBlock& block)
{
    // Stops at the first member that fails, so later ones may be unread; OnReadFailed covers that
    // state.
    return m_core.Read(block) && m_engine.Read(block) && m_network.Read(block) && m_game.Read(block);
}

bool gcConfiguration::OnRead(unsigned int /*version*/)
{
    Reset(nullptr, false);
    return true;
}

// A read that fails part of the way leaves no member half read: all four start again from
// their defaults.
void gcConfiguration::OnReadFailed()
{
    // Cleared first because HoldClass keeps an object of the right class, and a half-read one
    // would pass that test. Reset then finds four empty members and makes new ones.
    m_core = nullptr;
    m_engine = nullptr;
    m_network = nullptr;
    m_game = nullptr;
    Reset(nullptr, false);
}

const cFields& gcConfiguration::Fields()
{
    using T = gcConfiguration;
    // The four member rows serve the editor; the fifth stores all four together through
    // WriteMembers and ReadMembers.
    static const cFieldTable<5> s_fields("General", cNamed::Properties(), {
        cProperty(cPropertyDesc::SubObject<&T::m_core>("Core Configuration", "")),
        cProperty(cPropertyDesc::SubObject<&T::m_engine>("Engine Configuration", "")),
        cProperty(cPropertyDesc::SubObject<&T::m_network>("Network Configuration", "")),
        cProperty(cPropertyDesc::SubObject<&T::m_game>("GameCore Configuration", "")),
        cStoredForm<&T::WriteMembers, &T::ReadMembers>(),
    });
    return s_fields;
}
