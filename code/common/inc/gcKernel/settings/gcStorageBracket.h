#pragma once

// gcStorageBracket: the scope of one load or save of the save storage: it raises the
// storage's nesting counter of its kind while it lasts and begins and ends the storage's
// load or save at the outermost scope (eMemCard::BeginLoad and EndLoad, BeginSave and
// EndSave). Deletions and existence tests take none. Main thread only.

#include "eRuntime/system/eMemCard.h"

#include <cstdint>

class gcStorageBracket {
public:
    enum gcKind : int {
        kLoad,
        kSave,
    };

    explicit gcStorageBracket(gcKind kind);
    ~gcStorageBracket();
    gcStorageBracket(const gcStorageBracket&) = delete;
    gcStorageBracket& operator=(const gcStorageBracket&) = delete;

    // One load of size bytes into buffer (untouched unless it succeeds), or one save, each
    // in a bracket of its own; the storage's status after it. The version is not checked.
    static eMemCard::eStatus Load(const char* directory, const char* file, void* buffer, int32_t size);
    static eMemCard::eStatus Save(const eMemCard::eSaveParams& params);

private:
    gcKind m_kind;
};
