#pragma once

// cStrW: a wide text (16-bit units, char16_t) held in place in a buffer of 256
// characters (at most 255 and the terminator), never on the heap; text that does not
// fit is cut. A value type that copies all 256 characters; one thread at a time per
// string. Formats follow the wide rules of cString.h: %s takes a wide text.

#include "cFoundation/text/cFixedText.h"

class cStrW : public cFixedText<char16_t> {
public:
    cStrW() = default;
    // Formats by printf rules; a null format gives the empty text.
    explicit cStrW(const char16_t* format, ...);

    // Replaces the text by the formatted one; a null format gives the empty text.
    void Set(const char16_t* format, ...);
    // Formats after the current text and returns the text; a null format changes nothing.
    char16_t* Append(const char16_t* format, ...);
};
