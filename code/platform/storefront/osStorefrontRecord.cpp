/*
 * Keeps an account's unlocked achievements in memory and turns them into lines of text and back.
 * Reading is strict and all or nothing: lines are split into words, numbers are checked for range,
 * and the result is built in a separate record that replaces this one only at the end. Unlock and
 * FromText apply the same key rule, uniqueness and limit, so what one session stores the next can
 * load.
 */
#include "storefront/osStorefrontRecord.h"

#include <cstring>
#include <limits>
#include <sstream>

namespace {

constexpr const char* kHeader = "QVStorefront";

// The blank-separated words of line; empty words (two blanks in a row) make it bad.
bool SplitWords(const std::string& line, std::vector<std::string>* out)
{
    out->clear();
    size_t start = 0;
    // The test is <= so that a trailing blank is caught: for "a " the second round starts at 2,
    // the line's size, and finds an empty word. An empty line fails likewise, so success means at
    // least one word.
    while (start <= line.size()) {
        const size_t end = std::min(line.find(' ', start), line.size());
        if (end == start) {
            return false;
        }
        out->push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

// A decimal number of up to maximum, digits only.
bool ParseNumber(const std::string& text, uint64_t maximum, uint64_t* out)
{
    // The largest 64-bit value has 20 digits; leading zeros count towards that limit too.
    if (text.empty() || text.size() > 20) {
        return false;
    }
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so value cannot wrap. With a maximum of 4294967295 and
        // 429496729 read so far, a last digit 5 gives the bound 429496729 and passes; a 6 gives
        // 429496728 and is refused.
        if (value > (maximum - digit) / 10) {
            return false;
        }
        value = value * 10 + digit;
    }
    *out = value;
    return true;
}

} // namespace

bool osStorefrontRecord::IsValidKey(const char* key)
{
    if (key == nullptr) {
        return false;
    }
    const size_t length = std::strlen(key);
    if (length < 1 || length > static_cast<size_t>(kMaxKeyLength)) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        const char c = key[i];
        // With no blank or line end allowed, a key stays one word in the file form.
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

const osStorefrontRecord::osAchievement* osStorefrontRecord::Find(const char* key) const
{
    for (const osAchievement& achievement : m_achievements) {
        // Compares with a std::string, so key must not be null. The pointer returned points into
        // the vector and may dangle once another achievement is added.
        if (achievement.key == key) {
            return &achievement;
        }
    }
    return nullptr;
}

bool osStorefrontRecord::Unlock(const char* key, uint32_t time)
{
    if (!IsValidKey(key)) {
        return false;
    }
    // Looked up before the limit is tested, so a full record still accepts a key it already holds.
    if (Find(key) != nullptr) {
        return true;
    }
    if (GetNumUnlocked() >= kMaxAchievements) {
        return false;
    }
    m_achievements.push_back({key, time});
    return true;
}

std::string osStorefrontRecord::ToText() const
{
    std::ostringstream text;
    text << kHeader << ' ' << kVersion << '\n';
    text << "user " << m_nUserId << '\n';
    for (const osAchievement& achievement : m_achievements) {
        text << "achievement " << achievement.key << ' ' << achievement.unlockTime << '\n';
    }
    return text.str();
}

bool osStorefrontRecord::FromText(const std::string& text, std::string* outReason)
{
    const auto refuse = [&](const std::string& reason) {
        *outReason = reason;
        return false;
    };
    // A full record fits well within this: 256 lines of at most 87 bytes, with 41 for the header
    // and user lines, make 22313 bytes.
    if (text.size() > kMaxFileSize) {
        return refuse("the file is larger than it can be");
    }
    osStorefrontRecord staged;
    bool hasUser = false;
    int lineNumber = 0;
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        // Without this a file cut off inside a number could pass, with a time of 1700 read as 17.
        if (end == std::string::npos) {
            return refuse("the last line is not ended");
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber);
        if (!SplitWords(line, &words)) {
            return refuse(where + " is not words separated by single blanks");
        }
        uint64_t number = 0;
        if (lineNumber == 1) {
            // ParseNumber lets 0 through, so the value itself is compared with the version as
            // well.
            if (words.size() != 2 || words[0] != kHeader || !ParseNumber(words[1], kVersion, &number) ||
                number != static_cast<uint64_t>(kVersion)) {
                return refuse("the header is not \"QVStorefront 1\"");
            }
        } else if (words[0] == "user" && words.size() == 2) {
            // The user line may stand anywhere after the header, but only once.
            if (hasUser || !ParseNumber(words[1], std::numeric_limits<uint64_t>::max(), &number)) {
                return refuse(where + " is a second or bad user");
            }
            staged.m_nUserId = number;
            hasUser = true;
        } else if (words[0] == "achievement" && words.size() == 3) {
            if (!IsValidKey(words[1].c_str()) || staged.Find(words[1].c_str()) != nullptr ||
                !ParseNumber(words[2], std::numeric_limits<uint32_t>::max(), &number)) {
                return refuse(where + " is a bad or repeated achievement");
            }
            if (staged.GetNumUnlocked() >= kMaxAchievements) {
                return refuse("more than " + std::to_string(kMaxAchievements) + " achievements");
            }
            staged.m_achievements.push_back({words[1], static_cast<uint32_t>(number)});
        } else {
            return refuse(where + " is not a user or achievement line");
        }
    }
    // Also catches empty text, for which the loop never runs and the header is never tested.
    if (!hasUser) {
        return refuse("no user line");
    }
    *this = std::move(staged);
    return true;
}
