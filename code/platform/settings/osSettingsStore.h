#pragma once

// osSettingsStore: the current user's settings, in place of the registry below
// HKEY_CURRENT_USER. Keys are named by paths of names joined by '\', matched without
// regard to ASCII case and kept in the spelling that made them. A product's key
// "Software\<company>\<title>" and everything below it live in one file,
// <root>/<company>/<title>/settings.reg (see osSettingsFile), read again each time a key
// of it is opened and replaced after every change, so an opening sees what other
// processes wrote and settings outlive the process. Keys above a product's key cannot be
// opened, the user's root aside. A value is a DWORD of exactly 4 bytes, a text or a
// binary block. Any thread may use a store: one lock guards all of its state.

#include "settings/osSettingsNode.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// An open key: the names of its path below the user's root, as spelled when it was
// opened, and its product's settings file. Made by OpenKey and freed by CloseKey. It
// names a key rather than holding one: once its key is deleted, every use fails until a
// key of that path is made again.
struct osSettingsKey {
    std::vector<std::string> path;
    std::string file; // empty for the user's root
};

// The user's root key, open for the life of the process; closing it does nothing.
extern const osSettingsKey osSettingsUserRoot;

class osSettingsStore {
public:
    enum class EnumResult {
        Found,
        End, // no sub key of that index, or the key cannot be opened
        NameTooLong, // the sub key exists, but its name and terminator do not fit the buffer
    };

    // rootFolder holds the company folders. Null or empty: $XDG_CONFIG_HOME when it is an
    // absolute path, else $HOME/.config, looked up at each opening.
    explicit osSettingsStore(const char* rootFolder = nullptr);
    osSettingsStore(const osSettingsStore&) = delete;
    osSettingsStore& operator=(const osSettingsStore&) = delete;

    // The process-wide store behind cRegistryKey.
    static osSettingsStore& GetDefault();

    // Opens the key at path below root (null or empty: root itself); with create, makes
    // it and its missing parents. Null when root is null or names a key that no longer
    // exists, a name in the path is empty, the key does not exist and create is false, or
    // it cannot be made.
    const osSettingsKey* OpenKey(const osSettingsKey* root, const char* path, bool create);
    // Null and the user's root are left alone.
    static void CloseKey(const osSettingsKey* key);

    // Values of an open key. A null or empty name is the key's unnamed value. Each read
    // fails, leaving the output untouched, unless the value exists with the kind read.
    bool ReadDword(const osSettingsKey* key, const char* name, uint32_t* outValue);
    // Also fails unless the text and its terminator fit size bytes.
    bool ReadText(const osSettingsKey* key, const char* name, char* outText, int size);
    // Also fails unless the block holds exactly size bytes.
    bool ReadBinary(const osSettingsKey* key, const char* name, void* outData, int size);

    // Each change is written to the file before it returns; false when it cannot be (the
    // settings then stay as they were).
    bool WriteDword(const osSettingsKey* key, const char* name, uint32_t value);
    bool WriteText(const osSettingsKey* key, const char* name, const char* text);
    bool WriteBinary(const osSettingsKey* key, const char* name, const void* data, int size);
    bool DeleteValue(const osSettingsKey* key, const char* name);
    // Deletes the key at path below key; fails when it does not exist or has sub keys.
    bool DeleteKey(const osSettingsKey* key, const char* path);

    // The name of the index-th sub key (from 0, in the order they were made) into
    // outName, a buffer of size characters.
    EnumResult EnumKey(const osSettingsKey* key, int index, char* outName, int size);

private:
    struct Document {
        osSettingsNode root; // the product's key
        bool exists = false; // the file, and with it the product's key, exists
    };

    std::string GetRootFolder() const;
    std::string GetProductFile(const std::vector<std::string>& path) const;
    Document* Reload(const std::string& file);
    Document* FindDocument(const std::string& file);
    osSettingsNode* FindNode(const osSettingsKey* key);
    const osSettingsValue* FindValue(const osSettingsKey* key, const char* name, osSettingsKind kind);
    bool Commit(const std::string& file);
    template <typename Edit>
    bool Change(const osSettingsKey* key, Edit edit);

    const std::string m_rootFolder; // empty: from the environment
    std::mutex m_lock;
    std::map<std::string, Document> m_documents; // by file path; guarded by m_lock
};
