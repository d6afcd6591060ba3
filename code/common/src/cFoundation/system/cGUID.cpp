/*
 * Makes 64-bit identifiers of two 32-bit words and converts them to and from hexadecimal text,
 * blocks and bit streams. Generate draws from the kernel and falls back on cIRand when that fails.
 */
#include "cFoundation/system/cGUID.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cRandom.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>

namespace {

// 128 bits from the kernel's generator; false (logged) only when it is unavailable.
bool GetRandomWords(uint32_t (&words)[4])
{
    unsigned char* out = reinterpret_cast<unsigned char*>(words);
    size_t filled = 0;
    // getrandom may be interrupted by a signal or deliver fewer bytes than asked, so the loop goes
    // on from where it stopped until all 16 are there.
    while (filled < sizeof(words)) {
        const ssize_t got = getrandom(out + filled, sizeof(words) - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            cLogError_("cGUID: getrandom failed (errno %d).", errno);
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    return true;
}

} // namespace

void cGUID::Set(const char* text)
{
    unsigned int first = 0;
    unsigned int second = 0;
    if (text != nullptr) {
        // Each field takes at most eight hex digits: "0123456789ABCDEF" gives 0x01234567 and
        // 0x89ABCDEF. A field that does not match stays zero.
        std::sscanf(text, "%8X%8X", &first, &second);
    }
    Set(first, second);
}

// The buffer must hold kTextLength + 1 characters. Zero padding keeps both words eight digits
// wide, so Set can split the text again: words 1 and 2 give "0000000100000002".
char* cGUID::GetText(char* buffer) const
{
    std::snprintf(buffer, kTextLength + 1, "%08X%08X", static_cast<unsigned int>(word0),
                  static_cast<unsigned int>(word1));
    return buffer;
}

cGUID cGUID::Generate()
{
    cGUID guid;
    while (!guid.IsValid()) {
        uint32_t words[4] = {};
        if (!GetRandomWords(words)) {
            // Without the kernel's generator the local one still gives distinct values.
            for (uint32_t& word : words) {
                word = cIRand();
            }
        }
        // Folds the 128 random bits into 64. The loop draws again if the result is not valid.
        guid.Set(words[0] ^ words[2], words[1] ^ words[3]);
    }
    return guid;
}

void cGUID::Write(cWriteBlock& block) const
{
    block.Write(*this);
}

void cGUID::Read(cReadBlock& block)
{
    block.Read(*this);
}

void cGUID::Write(cOutStream& stream) const
{
    // Read takes the words in this same order and width; a change here needs the same change
    // there.
    stream.Write(static_cast<unsigned int>(word0), 32, true);
    stream.Write(static_cast<unsigned int>(word1), 32, true);
}

void cGUID::Read(cInStream& stream)
{
    unsigned int first = 0;
    unsigned int second = 0;
    stream.Read(first, 32, true);
    stream.Read(second, 32, true);
    Set(first, second);
}
