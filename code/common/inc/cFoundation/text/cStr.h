#pragma once

// cStr: a narrow text held in place in a buffer of 256 characters (at most 255 and the
// terminator), never on the heap; text that does not fit is cut. A value type that
// copies all 256 bytes; one thread at a time per string.

#include "cFoundation/text/cFixedText.h"

class cStr : public cFixedText<char> {
public:
    cStr() = default;
    // Formats by printf rules; a null format gives the empty text.
    explicit cStr(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Replaces the text by the formatted one; a null format gives the empty text.
    void Set(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Formats after the current text and returns the text; a null format changes nothing.
    char* Append(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
