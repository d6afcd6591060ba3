#pragma once

// osStorefrontRecord: what the offline storefront keeps of its one local account: the user
// id and the unlocked achievements with their unlock times, and the file form they are kept
// in. The file is the user's own data and is read as outside data: every line is checked,
// and a bad one fails the whole read. One thread at a time.

#include <cstdint>
#include <string>
#include <vector>

class osStorefrontRecord {
public:
    static constexpr int kVersion = 1; // of the file form
    static constexpr int kMaxAchievements = 256; // kept in one record
    static constexpr int kMaxKeyLength = 63; // characters of an API key: 'A' to 'Z', '0' to '9', '_'
    static constexpr size_t kMaxFileSize = 64 * 1024; // bytes

    struct osAchievement {
        std::string key;
        uint32_t unlockTime; // seconds since 1970
    };

    // A key the record can hold.
    static bool IsValidKey(const char* key);

    uint64_t GetUserId() const { return m_nUserId; }
    void SetUserId(uint64_t id) { m_nUserId = id; }

    // The achievement called key, null when it is not unlocked.
    const osAchievement* Find(const char* key) const;
    // Unlocks key at time; false for a key the record cannot hold or a full record. An
    // achievement unlocked already keeps its time.
    bool Unlock(const char* key, uint32_t time);
    int GetNumUnlocked() const { return static_cast<int>(m_achievements.size()); }

    // The file form: "QVStorefront 1", "user <id>", then "achievement <key> <time>" per line.
    std::string ToText() const;
    // Takes text's record in place of this one; false, with the reason in outReason and this
    // record as it was, for a bad header, version, line, key, number, a repeated key or user,
    // or more than kMaxAchievements.
    bool FromText(const std::string& text, std::string* outReason);

private:
    uint64_t m_nUserId = 0;
    std::vector<osAchievement> m_achievements; // in unlock order
};
