#pragma once

// eImage: the pixels of an image file decoded to 8-bit red, green, blue and alpha, rows
// top first, ready to upload as a device texture. The file's bytes come from outside:
// anything that is not a whole, sensibly sized PNG fails with a log line. Owns its
// pixels; one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>

class eImage {
public:
    static constexpr int kMinSide = 32; // pixels; smaller images are refused
    static constexpr int kMaxSide = 8192; // pixels; larger images are refused before decoding

    // The largest side a texture may have on platform (ids 0 to 11; 256 for any other).
    static int GetMaxTextureSide(unsigned int platform);

    // Decodes the PNG in data; name (the texture's) goes into the messages. False, logged,
    // with no pixels, for a file that is not a decodable PNG, whose first image-data chunk
    // is empty or whose sides lie outside kMinSide to kMaxSide.
    bool Decode(const uint8_t* data, std::size_t size, const char* name);
    // Shrinks the image, keeping its aspect, so that neither side exceeds maxSide; logs the
    // new size. False, logged, when there is no memory for the smaller copy.
    bool FitInto(int maxSide, const char* name);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const uint8_t* GetPixels() const { return m_pixels.get(); }

private:
    struct cFree {
        void operator()(uint8_t* pixels) const;
    };

    std::unique_ptr<uint8_t, cFree> m_pixels; // width × height × 4 bytes, from malloc
    int m_width = 0;
    int m_height = 0;
};
