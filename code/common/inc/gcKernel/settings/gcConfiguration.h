#pragma once

// gcConfiguration: the per-platform configuration data object, holding the foundation's,
// the engine's, the network library's and the game's own configurations for the current
// platform. Start-up loads it from its data file (GUID (1, 1), "Configurations", "cfg") and
// does not run without it; at most one is current (Get). Owns its four members. Main thread
// only.

#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cObject.h"

class cConfigBase;
class eConfigBase;
class gcConfig;
class nwConfigBase;

class gcConfiguration : public cReflected<gcConfiguration, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcConfiguration",
        .friendlyName = "Configuration",
        .id = 440,
        .dataDirectory = "Configurations",
        .fileExtension = "cfg",
        .flags = 1};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read
    static constexpr cGUID kGUID {1, 1};

    // Named by the current platform's short name, with the fixed GUID and the four members
    // of the classes the platform selects, in the pool that holds the configuration.
    // Becomes the configuration Get() returns.
    explicit gcConfiguration(cBase* owner);
    // Deletes the game, network, engine and core configurations, in that order.
    ~gcConfiguration() override;
    // The cObject part and a copy of each member.
    gcConfiguration& operator=(const gcConfiguration& source);

    // Replaces the current configuration with a new one in the global pool and loads it from
    // its file; false when the file is missing or unreadable (the new one stays current,
    // with the defaults) or the allocation fails.
    static bool Initialize();
    // The same, for a reload of the game: a failed load is logged, the object marked
    // platform-specific and, when no file of its name exists, dirty. False when the load
    // failed.
    static bool LoadPlatform();
    // Replaces the current configuration with one of defaults, not loaded; null when the
    // allocation fails.
    static gcConfiguration* Create();
    // Deletes the current configuration.
    static void Uninitialize();
    static gcConfiguration* Get() { return s_pInstance; }

    cConfigBase* GetCoreConfig() const;
    eConfigBase* GetEngineConfig() const;
    nwConfigBase* GetNetworkConfig() const;
    gcConfig* GetGameConfig() const;

    // With full, the base's reset first. A core, engine or network member that is missing or
    // not of the class the current platform selects is replaced by a new one; a missing game
    // configuration too. Then each member's own reset, the game's last.
    void Reset(cMemPool* pool, bool full) override;

    // The block, version 1 only: the four members as embedded objects, read into the objects
    // held. "General".
    static const cFields& Fields();
    // After a read: Reset without the base's, in the configuration's pool.
    bool OnRead(unsigned int version);
    // After a read that fails (another version, a failing member): every member back at its
    // defaults.
    void OnReadFailed();

private:
    // The four members, core first.
    void WriteMembers(cWriteBlock& block) const;
    bool ReadMembers(cReadBlock& block);
    // pool, else the pool that holds this configuration, else the global pool.
    cMemPool* PoolFor(cMemPool* pool) const;
    // Replaces the current configuration; null when the allocation fails.
    static gcConfiguration* Replace();

    cBasePtrT<cConfigBase> m_core;
    cBasePtrT<eConfigBase> m_engine;
    cBasePtrT<nwConfigBase> m_network;
    cBasePtrT<gcConfig> m_game;

    static gcConfiguration* s_pInstance;
};

extern template class cReflected<gcConfiguration, cObject>;
