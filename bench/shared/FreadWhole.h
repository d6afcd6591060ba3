#pragma once

// The peers' way of reading a file whole: the C library's fread into memory left
// uninitialised, as our file system reads into memory of its own.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

struct FreadBytes {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0; // bytes read; 0 when the file could not be read
};

inline FreadBytes FreadWhole(const char* path)
{
    FreadBytes bytes;
    std::FILE* const in = std::fopen(path, "rb");
    if (in == nullptr) {
        return bytes;
    }
    if (std::fseek(in, 0, SEEK_END) == 0) {
        const long size = std::ftell(in);
        if (size > 0 && std::fseek(in, 0, SEEK_SET) == 0) {
            bytes.data = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(size));
            bytes.size = std::fread(bytes.data.get(), 1, static_cast<size_t>(size), in);
        }
    }
    std::fclose(in);
    return bytes;
}
