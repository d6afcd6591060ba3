#pragma once

// The input of the font-text target, read by the target and written by the seed writer:
// one print's options, the numbers and strings it substitutes and its text.
//   byte 0     the print's flags (eFontDraw::eFlags, the low six bits)
//   byte 1     how many numbers follow (at most kMaxNumbers)
//   byte 2     the wrapping width, in steps of 4 font units
//   byte 3     the anchor (eSprite::eOrigin, 0 to 9)
//   numbers    4-byte floats
//   texts      UTF-16 little-endian units: the text, then each string, each ended by a zero
//              unit (the last may run to the end); a string of the one unit 0xFFFF stands
//              for a null entry of the list

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace fuzz {

struct FontTextInput {
    static constexpr size_t kHeaderSize = 4;
    static constexpr uint8_t kMaxNumbers = 8;
    static constexpr size_t kMaxStrings = 8;
    static constexpr char16_t kNullString = 0xFFFF;

    uint8_t flags = 0;
    uint8_t origin = 0;
    uint8_t widthSteps = 0;
    std::vector<float> numbers;
    std::u16string text;
    std::vector<std::optional<std::u16string>> strings; // nullopt: a null entry

    // False when the bytes are too short for their header and numbers.
    bool Decode(const uint8_t* data, size_t size)
    {
        if (size < kHeaderSize) {
            return false;
        }
        flags = data[0] & 0x3F;
        const size_t count = data[1] % (kMaxNumbers + 1);
        widthSteps = data[2];
        origin = data[3] % 10;
        size_t at = kHeaderSize;
        if (size < at + count * sizeof(float)) {
            return false;
        }
        numbers.resize(count);
        for (float& number : numbers) {
            std::memcpy(&number, data + at, sizeof(float));
            at += sizeof(float);
        }
        std::vector<std::u16string> parts(1);
        for (; at + 1 < size; at += 2) {
            const char16_t unit = char16_t(data[at] | data[at + 1] << 8);
            if (unit != 0) {
                parts.back() += unit;
            } else if (parts.size() <= kMaxStrings) {
                parts.emplace_back();
            } else {
                break;
            }
        }
        text = parts[0];
        for (size_t i = 1; i < parts.size(); ++i) {
            strings.push_back(parts[i] == std::u16string(1, kNullString) ? std::nullopt : std::optional(parts[i]));
        }
        return true;
    }

    std::string Encode() const
    {
        std::string bytes = {char(flags), char(numbers.size()), char(widthSteps), char(origin)};
        for (const float number : numbers) {
            bytes.append(reinterpret_cast<const char*>(&number), sizeof(number));
        }
        const auto append = [&](const std::u16string& units) {
            for (const char16_t unit : units) {
                bytes += char(unit & 0xFF);
                bytes += char(unit >> 8);
            }
        };
        append(text);
        for (const std::optional<std::u16string>& string : strings) {
            append(std::u16string(1, u'\0'));
            append(string.value_or(std::u16string(1, kNullString)));
        }
        return bytes;
    }
};

} // namespace fuzz
