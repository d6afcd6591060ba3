#pragma once

// cConfigGC: the foundation configuration of the gc family: the common settings, the
// maker's publisher code and the game code of each territory. cConfigWii shares it.

#include "cFoundation/platform/cConfigBase.h"

class cConfigGC : public cReflected<cConfigGC, cConfigBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "cConfigGC", .friendlyName = "Foundation Config (gc)", .id = 655};
    static constexpr unsigned int kVersion = 1; // of the stored block
    static constexpr int kCompanyIdSize = 3; // bytes: 2 characters and the terminator
    static constexpr int kGameIdSize = 5; // bytes: 4 characters and the terminator

    // The territories of the game codes.
    enum cGameId : int {
        kAmerica = 0,
        kEurope = 1,
        kJapan = 2,
    };
    static constexpr int kNumGameIds = 3;

    // The maker's codes.
    explicit cConfigGC(cBase* owner);

    // The base's groups, then "GC".
    static const cFields& Fields();

private:
    // The company id and the game ids.
    void WriteIds(cWriteBlock& block) const;
    bool ReadIds(cReadBlock& block);
    const char* GetCompanyId() const { return m_companyId; }
    // At most 2 characters of id.
    void SetCompanyId(const char* id);
    // The empty text outside the territories.
    const char* GetGameId(int territory) const;
    // At most 4 characters of id; nothing outside the territories.
    void SetGameId(int territory, const char* id);

    char m_companyId[kCompanyIdSize];
    char m_gameIds[kNumGameIds][kGameIdSize]; // by cGameId
};

// The table "GC Game Id".
const cEnum* cGetEnum(cConfigGC::cGameId);

extern template class cReflected<cConfigGC, cConfigBase>;
