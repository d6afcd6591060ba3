#pragma once

// The foundation's text functions, each for narrow text (8-bit char) and wide text
// (16-bit UCS-2 units, char16_t): length, copying, comparing, searching, appending,
// formatting, case folding and number conversion. They work on the caller's memory
// only, take no lock and never allocate, so any thread may call them on its own text.
//
// Case folding is ASCII only: 'A' to 'Z' and 'a' to 'z'; every other character is left
// as it is.
//
// Appending and formatting are bounded by the destination: a fixed array passes its
// size through the template forms, a pointer passes it as `size` (in characters, the
// terminator included). Text that does not fit is cut, and the result is always
// terminated. There are deliberately no forms that take a bare pointer without a size.
//
// Wide formats follow printf, with these rules (see cStrVFormat):
//   %s and %ls take a wide text (const char16_t*), as on the wide printf of the
//   platform this system comes from; a null text prints "(null)".
//   %c and %lc take one wide character (a char16_t, passed as int).
//   Numbers take the C types and modifiers of printf (%i, %d, %u, %x, %.2f, %02i,
//   %lld, %zu, %p ...); one number prints at most 511 characters.
//   %n, narrow text (%hs) and unknown conversions fail the whole call.

#include <cstdarg>
#include <cstddef>

// Number of characters before the terminator; 0 for null.
int cStrLength(const char* text);
int cStrLength(const char16_t* text);

// Copies src with its terminator; a null src gives the empty text. dst must hold src.
// Narrowing keeps the low byte of each wide character; a character whose low byte is
// zero (U+0100, U+0200 ...) becomes '?' so that it cannot end the text early.
// Widening takes each byte as a signed 8-bit value: bytes 0x80 to 0xFF become
// 0xFF80 to 0xFFFF.
void cStrCopy(char* dst, const char* src);
void cStrCopy(char16_t* dst, const char16_t* src);
void cStrCopy(char* dst, const char16_t* src);
void cStrCopy(char16_t* dst, const char* src);

// Copies at most size - 1 characters of src and always terminates. A null src or a
// size below 2 gives the empty text; a size below 1 writes nothing.
void cStrCopy(char* dst, const char* src, int size);
void cStrCopy(char16_t* dst, const char16_t* src, int size);
void cStrCopy(char* dst, const char16_t* src, int size);
void cStrCopy(char16_t* dst, const char* src, int size);

// Both null or empty: 0; else a null a: -1; else a null b: 1. Exact comparison returns
// -1, 0 or 1 by unsigned character order; with ignoreCase, the difference of the
// first differing folded characters.
int cStrCompare(const char* a, const char* b, bool ignoreCase);
int cStrCompare(const char16_t* a, const char16_t* b, bool ignoreCase);

// The same null and empty rules; compares at most n characters (n <= 0: no limit) and
// returns the difference of the (folded, with ignoreCase) characters where it stopped.
int cStrNCompare(const char* a, const char* b, int n, bool ignoreCase);
int cStrNCompare(const char16_t* a, const char16_t* b, int n, bool ignoreCase);

// The first occurrence of needle in haystack. Null either: null; empty needle: haystack;
// empty haystack: null.
const char* cStrStr(const char* haystack, const char* needle, bool ignoreCase);
char* cStrStr(char* haystack, const char* needle, bool ignoreCase);
const char16_t* cStrStr(const char16_t* haystack, const char16_t* needle, bool ignoreCase);
char16_t* cStrStr(char16_t* haystack, const char16_t* needle, bool ignoreCase);

// The first position holding c (compared as a character); c = 0 finds the terminator;
// null when absent or when text is null.
const char* cStrChr(const char* text, int c);
char* cStrChr(char* text, int c);
const char16_t* cStrChr(const char16_t* text, int c);
char16_t* cStrChr(char16_t* text, int c);

// Appends src after the text in dst, a buffer of size characters. A null src does
// nothing; so does a dst that is not terminated within its size.
void cStrCat(char* dst, const char* src, int size);
void cStrCat(char16_t* dst, const char16_t* src, int size);

// Formats into dst, a buffer of size characters; returns the number of characters
// written (after any cut), or -1 on failure (null format, a size below 1, a format
// error), leaving dst empty when it has room for the terminator.
int cStrVFormat(char* dst, int size, const char* format, va_list args) __attribute__((format(printf, 3, 0)));
int cStrVFormat(char16_t* dst, int size, const char16_t* format, va_list args);
int cStrFormat(char* dst, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int cStrFormat(char16_t* dst, int size, const char16_t* format, ...);

// Formats after the text in dst, a buffer of size characters, and returns dst. A null
// format changes nothing; on a format error the text in dst is kept as it was.
char* cStrVAppend(char* dst, int size, const char* format, va_list args) __attribute__((format(printf, 3, 0)));
char16_t* cStrVAppend(char16_t* dst, int size, const char16_t* format, va_list args);
char* cStrAppend(char* dst, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
char16_t* cStrAppend(char16_t* dst, int size, const char16_t* format, ...);

// The forms for fixed arrays take the bound from the array.
template <std::size_t N>
void cStrCat(char (&dst)[N], const char* src)
{
    cStrCat(dst, src, static_cast<int>(N));
}

template <std::size_t N>
void cStrCat(char16_t (&dst)[N], const char16_t* src)
{
    cStrCat(dst, src, static_cast<int>(N));
}

template <std::size_t N>
__attribute__((format(printf, 2, 3))) int cStrFormat(char (&dst)[N], const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = cStrVFormat(dst, static_cast<int>(N), format, args);
    va_end(args);
    return written;
}

template <std::size_t N>
int cStrFormat(char16_t (&dst)[N], const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = cStrVFormat(dst, static_cast<int>(N), format, args);
    va_end(args);
    return written;
}

template <std::size_t N>
__attribute__((format(printf, 2, 3))) char* cStrAppend(char (&dst)[N], const char* format, ...)
{
    va_list args;
    va_start(args, format);
    cStrVAppend(dst, static_cast<int>(N), format, args);
    va_end(args);
    return dst;
}

template <std::size_t N>
char16_t* cStrAppend(char16_t (&dst)[N], const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    cStrVAppend(dst, static_cast<int>(N), format, args);
    va_end(args);
    return dst;
}

// Fold 'A' to 'Z' to lower case / 'a' to 'z' to upper case in place; null does nothing.
void cStrToLower(char* text);
void cStrToLower(char16_t* text);
void cStrToUpper(char* text);
void cStrToUpper(char16_t* text);

// Decimal text to int: an optional leading '-', then only decimal digits (anything
// else anywhere gives 0; null, empty and a lone '-' give 0). The value wraps in
// unsigned 32-bit arithmetic.
int cAtoI(const char* text);
int cAtoI(const char16_t* text);

// Writes the decimal text of value ('-' first when negative) and its terminator into
// dst, which holds at least 12 characters; returns the characters written, terminator
// excluded.
int cItoA(int value, char* dst);
int cItoA(int value, char16_t* dst);

// The C library's decimal-to-double conversion, returned as float; null gives 0. The
// wide form first narrows at most 254 characters as cStrCopy does.
float cAtoF(const char* text);
float cAtoF(const char16_t* text);

// Encodes src as UTF-8 into dst, a buffer of size bytes, each 16-bit unit on its own
// (surrogates are not paired), stopping before the first character that does not fit.
// Returns the bytes written with the terminator; 0 (nothing written) when dst is null
// or size is below 1; 1 (dst empty) for a null or empty src.
int cWCharToUTF8(char* dst, const char16_t* src, int size);
