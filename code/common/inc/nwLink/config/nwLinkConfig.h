#pragma once

// The network configurations: nwConfigBase, the settings the network library reads (protocol
// version, port, reliable buffer size, lock step) and those of an online game service this
// platform lacks, and its two platform variants nwConfigPS2 and nwConfigPSP. The game
// configuration owns one of them and saves it; the newest one constructed is the one Get()
// returns until it is destroyed. Main thread only.

#include "cFoundation/object/cReflected.h"

#include <cstdint>

class nwConfigBase : public cReflected<nwConfigBase, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "nwConfigBase", .friendlyName = "Network Config", .id = 652};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read
    static constexpr int kTextFieldSize = 32; // bytes of the stored title name and secret key
    static constexpr int kPoolBaseSize = 77824; // bytes of the library pool before the buffers
    static constexpr int kDefaultReliableBufferSize = 16384; // bytes per connection

    // The defaults. Becomes the configuration Get() returns.
    explicit nwConfigBase(cBase* owner);
    ~nwConfigBase() override;
    nwConfigBase& operator=(const nwConfigBase& source) = default;

    // The configuration object, or null.
    static nwConfigBase* Get() { return s_pInstance; }

    int GetVersion() const { return m_nVersion; }
    unsigned short GetPort() const { return m_nPort; }
    int GetReliableBufferSize() const { return m_nReliableBufferSize; } // bytes per connection
    bool IsLockStep() const { return m_bLockStep; }
    // "Mem Pool Size": stored and shown, but the library pool is sized by GetMemPoolSize.
    int GetGamespyMemPoolSize() const { return m_nMemPoolSize; }
    // Bytes of the library pool: kPoolBaseSize and two reliable buffers.
    unsigned int GetMemPoolSize() const;

    // The online game service's texts, copied to at most 31 characters.
    void SetGamespyTitleName(const char* name);
    const char* GetGamespyTitleName() const { return m_titleName; }
    void SetGamespySecretKey(const char* key);
    const char* GetGamespySecretKey() const { return m_secretKey; }
    // The online game service is never enabled on this platform.
    static bool IsGamespyEnabled() { return false; }

    // After a read: the stored texts terminated.
    bool OnRead(unsigned int version);

    // "General" and "Gamespy".
    static const cFields& Fields();

protected:
    // Copies text into a field of size bytes, cut to size - 1 characters and terminated.
    static void CopyText(char* field, int size, const char* text);

private:
    int32_t m_nVersion; // protocol version, 0 to 5000
    uint16_t m_nPort; // of the server, 1 to 65535
    int32_t m_nReliableBufferSize; // bytes per connection, 0 to 131072
    bool m_bLockStep;
    int32_t m_nMemPoolSize; // bytes, 0 to 524288
    char m_titleName[kTextFieldSize];
    char m_secretKey[kTextFieldSize];

    static nwConfigBase* s_pInstance;
};

extern template class cReflected<nwConfigBase, cBase>;

// The ps2 variant: nine reserved bytes of its own in the stored form, zero when written and
// ignored when read.
class nwConfigPS2 : public cReflected<nwConfigPS2, nwConfigBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "nwConfigPS2", .friendlyName = "Network Config (ps2)", .id = 663};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kReservedFieldSize = 8; // bytes after the first reserved byte

    using cReflected::cReflected;

    static nwConfigPS2* Get() { return static_cast<nwConfigPS2*>(nwConfigBase::Get()); }

    // Nothing but the reserved bytes, written as zeros and stepped over when read.
    static const cFields& Fields();

private:
    void WriteReserved(cWriteBlock& block) const;
    bool ReadReserved(cReadBlock& block);
};

extern template class cReflected<nwConfigPS2, nwConfigBase>;

// The psp variant: the development network's name and key, offered only on the psp target.
class nwConfigPSP : public cReflected<nwConfigPSP, nwConfigBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "nwConfigPSP", .friendlyName = "Network Config (psp)", .id = 664};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kSSIDFieldSize = 32; // bytes
    static constexpr int kSSIDKeyFieldSize = 64; // bytes

    explicit nwConfigPSP(cBase* owner);

    static nwConfigPSP* Get() { return static_cast<nwConfigPSP*>(nwConfigBase::Get()); }

    // Copied to at most the field's size - 1 characters.
    void SetDevSSID(const char* ssid);
    const char* GetDevSSID() const { return m_devSSID; }
    void SetDevSSID_Key(const char* key);
    const char* GetDevSSID_Key() const { return m_devSSIDKey; }

    // After a read: the stored texts terminated.
    bool OnRead(unsigned int version);

    // "PSP".
    static const cFields& Fields();

private:
    char m_devSSID[kSSIDFieldSize];
    char m_devSSIDKey[kSSIDKeyFieldSize];
};

extern template class cReflected<nwConfigPSP, nwConfigBase>;
