#pragma once

// eMoviePlatform: the platform player of a movie. No video is decoded on this platform,
// so it keeps only its position record: opening always succeeds and updating changes
// nothing. Owned by its eMovie; main thread only.

#include "cFoundation/system/cTimeValue.h"

#include <cstdint>
#include <memory>


class eMoviePlatform {
public:
    // The player's position, zero while nothing plays.
    struct alignas(16) Position {
        uint32_t words[2] = {0, 0};
        cTimeValue time;
    };

    // The position record is made here; it stays null when memory runs out.
    eMoviePlatform();

    bool Open(const char* name);
    bool Update(cTimeValue* step);
    // The position back to zero.
    void Close();

    const Position* GetPosition() const { return m_pPosition.get(); }

private:
    std::unique_ptr<Position> m_pPosition;
};
