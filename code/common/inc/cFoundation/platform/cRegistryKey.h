#pragma once

// cRegistryKey: one key of the current user's settings, named by its path below a root
// key and opened afresh by every operation, so that it always works on the settings as
// they stand. It reads and writes named values: 32-bit numbers, floats and booleans (all
// stored as DWORDs of exactly 4 bytes), texts and binary blocks. The settings are kept by
// the foundation's settings store in place of the Windows registry. One thread at a time
// per key object; different key objects may be used on different threads. The product
// path belongs to the main thread: set it before keys are used elsewhere.

#include "cFoundation/text/cStr.h"

#include <cstdint>

struct osSettingsKey;

// An open key of the settings store, opaque to its users; null when not open. It names a
// key by path, so using one after the key was deleted fails rather than crashing.
using HKEY = const osSettingsKey*;

// The current user's root key: always open, never closed.
extern const HKEY HKEY_CURRENT_USER;

class cRegistryKey {
public:
    // The product's key below "Software": company and title joined by '\'. It is
    // "Tarnwick Studios\QV: Emberlake" when the library loads.
    static cStr s_sPath;

    // Sets s_sPath to "company\title"; a null or empty company is "Tarnwick Studios", a
    // null or empty title "QV: Emberlake". Keys constructed afterwards use the new path.
    static void SetProductPath(const char* company, const char* title);

    // The key "Software\<s_sPath>\<relativePath>" below HKEY_CURRENT_USER (each part only
    // when it is not empty), opened if it exists; never created here. While the configuration
    // object (cConfigBase::Get) is a cConfigPC or derived from it, s_sPath is first set
    // again from its company and title names (SetProductPath); the path stays after it.
    explicit cRegistryKey(const char* relativePath);
    // The key at path (null: root itself) below root, opened if it exists.
    cRegistryKey(const char* path, HKEY root);
    // A copy and an assigned key take the path and root only; they hold no open handle
    // until their next operation opens one.
    cRegistryKey(const cRegistryKey& other);
    cRegistryKey& operator=(const cRegistryKey& other);
    ~cRegistryKey();

    // Closes the handle if one is open.
    void Close();
    // The open handle; null when the key was not opened.
    operator HKEY() const { return m_key; }

    // Every Read, Write and Delete opens the key again first; Read and Delete never make
    // it, Write makes it and its missing parents. Each returns false, leaving value or
    // buffer untouched, when the key cannot be opened or made, when name is null or empty
    // (Delete: see there), or when the value does not exist as the kind read.

    // A DWORD of exactly 4 bytes. long reads the 4 bytes as a signed 32-bit number,
    // unsigned long as an unsigned one; float takes them as its bit pattern.
    bool Read(const char* name, int& value);
    bool Read(const char* name, unsigned int& value);
    bool Read(const char* name, long& value);
    bool Read(const char* name, unsigned long& value);
    bool Read(const char* name, float& value);
    // A DWORD of exactly 4 bytes; value becomes whether it is nonzero.
    bool Read(const char* name, bool& value);
    // A text that fits size bytes with its terminator.
    bool Read(const char* name, char* buffer, int size);
    // A binary block of exactly size bytes.
    bool Read(const char* name, void* buffer, int size);

    // A text with its terminator; a null text is refused.
    bool Write(const char* name, const char* text);
    // A DWORD of the value's 4 bytes: a long or unsigned long keeps its low 32 bits; a
    // float its bit pattern.
    bool Write(const char* name, int value);
    bool Write(const char* name, unsigned int value);
    bool Write(const char* name, long value);
    bool Write(const char* name, unsigned long value);
    bool Write(const char* name, float value);
    // A DWORD of 0 or 1.
    bool Write(const char* name, bool value);
    // A binary block of size bytes (size >= 0).
    bool Write(const char* name, const void* data, int size);

    // The sub keys, by index from 0 in the order they were made, the key opened again first.
    // Found puts the name into outName, a buffer of size characters; End: no sub key of that
    // index, or the key cannot be opened; NameTooLong: its name and terminator do not fit.
    enum class EnumResult {
        Found,
        End,
        NameTooLong,
    };
    EnumResult EnumKey(int index, char* outName, int size);

    // Deletes the named value; a null or empty name deletes the key's unnamed value.
    bool Delete(const char* name);
    // Deletes the named sub key with everything below it. True when it is gone or never
    // existed; false, stopping at once, when this key cannot be opened or a key below
    // the sub key cannot be deleted.
    bool DeleteRecursive(const char* name);

private:
    // Each closes any open handle first.
    bool Open();
    bool Create();

    // Reads a DWORD and stores it in value as its type says.
    template <typename T>
    bool ReadDwordAs(const char* name, T& value);
    bool WriteDword(const char* name, uint32_t value);

    cStr m_sPath; // below m_root
    HKEY m_key = nullptr; // the open handle, or null
    HKEY m_root;
};
