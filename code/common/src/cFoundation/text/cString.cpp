/*
 * Measures, copies, compares, searches, folds, formats and converts narrow and char16_t texts.
 * Narrow formatting ends in vsnprintf; wide formatting runs through WideFormatter, which parses
 * each conversion, takes its argument and sends the result to a WideOutput. Appending finds the
 * end of the old text and formats behind it with the cStrVFormat overload of the same width. The
 * functions that take a buffer size count the terminator in it and write nothing when it is below
 * 1. No state is kept between calls.
 */
#include "cFoundation/text/cString.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>

// Every function exists for both character widths; each is written once here as a
// template over the character type, and the public functions pick the instance.

namespace {

// A character's value as an unsigned number, for ordering and differences.
int UnitOf(char c)
{
    // Goes through unsigned char so that bytes from 0x80 up sort after ASCII even where char is
    // signed: 0xE9 counts as 233, not -23.
    return static_cast<unsigned char>(c);
}

int UnitOf(char16_t c)
{
    return c;
}

template <typename Char>
Char FoldLower(Char c)
{
    // Folds the 26 ASCII letters and leaves other units as they are, so the result does not depend
    // on the locale.
    return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <typename Char>
Char FoldUpper(Char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<Char>(c - 'a' + 'A') : c;
}

template <typename Char>
int FoldedUnit(Char c, bool ignoreCase)
{
    return UnitOf(ignoreCase ? FoldLower(c) : c);
}

// A wide character whose low byte is zero would end the narrow text; it becomes '?'.
char NarrowUnit(char16_t c)
{
    // The high byte is dropped: 0x0141 becomes 0x41, 'A', while 0x0100 has a zero low byte and
    // becomes '?'.
    const char low = static_cast<char>(c & 0xFF);
    return low != '\0' ? low : '?';
}

char16_t WidenUnit(char c)
{
    // The byte is sign-extended: 0xE9 becomes 0xFFE9, not 0x00E9. NarrowUnit takes the low byte
    // and so gets 0xE9 back.
    return static_cast<char16_t>(static_cast<signed char>(c));
}

template <typename To, typename From>
To ConvertUnit(From c)
{
    if constexpr (std::is_same_v<To, From>) {
        return c;
    } else if constexpr (std::is_same_v<To, char>) {
        return NarrowUnit(c);
    } else {
        return WidenUnit(c);
    }
}

template <typename Char>
int Length(const Char* text)
{
    // A null text counts as empty.
    if (text == nullptr) {
        return 0;
    }
    int length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

// Length of the text in a buffer of size characters; size when it is not terminated.
template <typename Char>
int LengthWithin(const Char* text, int size)
{
    int length = 0;
    // The bound is tested before the read, so a full buffer without a terminator is not read past
    // its end.
    while (length < size && text[length] != 0) {
        ++length;
    }
    return length;
}

template <typename To, typename From>
void CopyAll(To* dst, const From* src)
{
    // A null source gives an empty text. There is no bound here: dst must hold the length of src
    // plus the terminator.
    if (src == nullptr) {
        dst[0] = 0;
        return;
    }
    int i = 0;
    for (; src[i] != 0; ++i) {
        dst[i] = ConvertUnit<To>(src[i]);
    }
    dst[i] = 0;
}

template <typename To, typename From>
void CopyWithin(To* dst, const From* src, int size)
{
    if (size < 1) {
        return;
    }
    int i = 0;
    if (src != nullptr) {
        // Stops one short of size to leave room for the terminator: "hello" into size 4 gives
        // "hel". A null source skips the loop and leaves an empty text.
        for (; i < size - 1 && src[i] != 0; ++i) {
            dst[i] = ConvertUnit<To>(src[i]);
        }
    }
    dst[i] = 0;
}

template <typename Char>
bool IsNullOrEmpty(const Char* text)
{
    return text == nullptr || text[0] == 0;
}

// The shared null and empty rules of the comparisons: true when they decide, with the
// result in outResult.
template <typename Char>
bool CompareByNullRules(const Char* a, const Char* b, int* outResult)
{
    // Must come first: null and "" are equal here, and the null tests below would order them.
    if (IsNullOrEmpty(a) && IsNullOrEmpty(b)) {
        *outResult = 0;
    } else if (a == nullptr) {
        *outResult = -1;
    } else if (b == nullptr) {
        *outResult = 1;
    } else {
        // Both are non-null and at least one has text; an empty one is then ordered by its
        // terminator.
        return false;
    }
    return true;
}

// Difference of the (folded) characters where a and b first differ, or where one ends,
// or at the last of limit characters (limit <= 0: none). Neither may be null.
template <typename Char>
int DifferenceAtStop(const Char* a, const Char* b, int limit, bool ignoreCase)
{
    for (int i = 0;; ++i) {
        const int ca = FoldedUnit(a[i], ignoreCase);
        const int cb = FoldedUnit(b[i], ignoreCase);
        // Stopping at the first difference or at a shared terminator keeps i from running past the
        // end of the shorter text. "abc" and "abd" give 'c' - 'd' = -1; with limit 2 they stop at
        // the equal 'b' and give 0.
        if (ca != cb || ca == 0 || (limit > 0 && i == limit - 1)) {
            return ca - cb;
        }
    }
}

template <typename Char>
int Compare(const Char* a, const Char* b, bool ignoreCase)
{
    int result = 0;
    if (CompareByNullRules(a, b, &result)) {
        return result;
    }
    const int difference = DifferenceAtStop(a, b, 0, ignoreCase);
    // The two modes agree in sign but not in size: "a" against "d" gives -3 when case is ignored
    // and -1 when it is not.
    if (ignoreCase) {
        return difference;
    }
    return (difference > 0) - (difference < 0);
}

template <typename Char>
int NCompare(const Char* a, const Char* b, int n, bool ignoreCase)
{
    int result = 0;
    if (CompareByNullRules(a, b, &result)) {
        return result;
    }
    // The null rules above apply whatever n is, and n <= 0 compares the texts to their end.
    return DifferenceAtStop(a, b, n, ignoreCase);
}

template <typename Char>
bool StartsWith(const Char* text, const Char* prefix, bool ignoreCase)
{
    for (; *prefix != 0; ++text, ++prefix) {
        // The end of text needs no test of its own: its terminator differs from every remaining
        // prefix character, so the loop returns there.
        if (FoldedUnit(*text, ignoreCase) != FoldedUnit(*prefix, ignoreCase)) {
            return false;
        }
    }
    return true;
}

template <typename Char>
const Char* Find(const Char* haystack, const Char* needle, bool ignoreCase)
{
    if (haystack == nullptr || needle == nullptr) {
        return nullptr;
    }
    // An empty needle is found at the start even of an empty haystack, for which the loop below
    // would give null.
    if (needle[0] == 0) {
        return haystack;
    }
    // Each position starts a fresh comparison, so a partial match hides nothing: "aab" is found in
    // "aaab" at index 1.
    for (const Char* start = haystack; *start != 0; ++start) {
        if (StartsWith(start, needle, ignoreCase)) {
            return start;
        }
    }
    return nullptr;
}

template <typename Char>
const Char* FindChar(const Char* text, int c)
{
    if (text == nullptr) {
        return nullptr;
    }
    const Char wanted = static_cast<Char>(c);
    for (;; ++text) {
        // Tested before the end check, so that looking for 0 finds the terminator, as strchr does.
        if (*text == wanted) {
            return text;
        }
        if (*text == 0) {
            return nullptr;
        }
    }
}

template <typename Char>
void Cat(Char* dst, const Char* src, int size)
{
    if (src == nullptr || size < 1) {
        return;
    }
    // size is that of the whole buffer, not of the free part. With "abc" in size 8, 5 places are
    // left: four characters and the terminator.
    const int used = LengthWithin(dst, size);
    // When used equals size there is no terminator to append behind, and dst stays as it is.
    if (used < size) {
        CopyWithin(dst + used, src, size - used);
    }
}

template <typename Char>
Char* VAppend(Char* dst, int size, const Char* format, va_list args)
{
    if (format == nullptr || size < 1) {
        return dst;
    }
    const int used = LengthWithin(dst, size);
    if (used < size) {
        // A failed format empties only the part that starts at dst + used, so the old text
        // survives.
        cStrVFormat(dst + used, size - used, format, args);
    }
    return dst;
}

// The two folds used here turn one unit into one unit and never into zero, so the length stays the
// same.
template <typename Char>
void FoldInPlace(Char* text, Char (*fold)(Char))
{
    if (text == nullptr) {
        return;
    }
    for (; *text != 0; ++text) {
        *text = fold(*text);
    }
}

template <typename Char>
int AtoI(const Char* text)
{
    if (text == nullptr || text[0] == 0) {
        return 0;
    }
    const bool negative = text[0] == '-';
    if (negative) {
        ++text;
    }
    if (text[0] == 0) {
        return 0;
    }
    uint32_t value = 0;
    for (; *text != 0; ++text) {
        // One character that is not a digit makes the whole result 0, spaces, '+' and trailing
        // text included: "12a" gives 0, not 12.
        if (*text < '0' || *text > '9') {
            return 0;
        }
        // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967297" gives
        // 1.
        value = value * 10u + static_cast<uint32_t>(*text - '0');
    }
    return static_cast<int>(negative ? 0u - value : value);
}

template <typename Char>
int ItoA(int value, Char* dst)
{
    // The magnitude in unsigned arithmetic, so the most negative value is written in full.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // Ten places are enough: the largest magnitude is 2147483648.
    Char reversed[10];
    int digits = 0;
    // The body runs at least once, so 0 is written as "0". Digits come out lowest first: -42
    // stores '2', '4', and the loop below writes them back to front after the sign.
    do {
        reversed[digits++] = static_cast<Char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);

    int written = 0;
    if (value < 0) {
        dst[written++] = '-';
    }
    while (digits > 0) {
        dst[written++] = reversed[--digits];
    }
    // The longest result, "-2147483648", takes 11 characters and the terminator, so dst needs 12
    // places; the returned count leaves the terminator out.
    dst[written] = 0;
    return written;
}

} // namespace

// Wide formatting. The C library has no printf for char16_t, so wide formats are
// walked here: literal characters are copied; each conversion is parsed and its
// argument taken from the list by the conversion's C type; texts (%s, %ls) and
// characters (%c, %lc) are copied as wide units, and numbers are printed by snprintf
// from a narrow copy of the conversion, then widened.
namespace {

constexpr int kNumberTextSize = 512; // one printed number, terminator included
constexpr int kMaxField = 99999; // widths and precisions beyond this are clamped

enum class Modifier { None, Char, Short, Long, LongLong, Size, Max, PtrDiff, LongDouble };

// Indexed by the value of Modifier, so both lists must keep the same order; the assertion below
// checks only that their lengths agree.
constexpr const char* kModifierText[] = {"", "hh", "h", "l", "ll", "z", "j", "t", "L"};
static_assert(std::size(kModifierText) == static_cast<size_t>(Modifier::LongDouble) + 1);

// The flags form a C string: there are five different ones, so the sixth place stays zero and ends
// it for strchr and strlen.
struct Conversion {
    char flags[6] = {}; // any of "-+ #0", each at most once
    int width = -1; // characters; -1: none
    int precision = -1; // -1: none
    Modifier modifier = Modifier::None;
    char type = 0; // the conversion character, ASCII
};

bool IsOneOf(char16_t c, const char* set)
{
    // Zero is excluded because strchr would find the terminator of set. The range test keeps the
    // cast from changing the unit: 0x0130 would otherwise pass for '0'.
    return c != 0 && c < 0x80 && std::strchr(set, static_cast<char>(c)) != nullptr;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool HasFlag(const Conversion& conversion, char flag)
{
    return std::strchr(conversion.flags, flag) != nullptr;
}

void AddFlag(Conversion* conversion, char flag)
{
    // Dropping repeats is what keeps a format such as "%-----d" within the flags array.
    if (!HasFlag(*conversion, flag)) {
        conversion->flags[std::strlen(conversion->flags)] = flag;
    }
}

int ClampField(long long value)
{
    return value < kMaxField ? static_cast<int>(value) : kMaxField;
}

// Where formatted units go: at most size - 1 of them, then the terminator.
class WideOutput {
public:
    // size must be at least 1, or m_last would lie before dst; cStrVFormat checks this before it
    // builds the formatter.
    WideOutput(char16_t* dst, int size) : m_start(dst), m_next(dst), m_last(dst + size - 1) {}

    void Put(char16_t c)
    {
        // Units beyond the room are dropped without an error, and the formatting runs on to the
        // end of the format.
        if (m_next < m_last) {
            *m_next++ = c;
        }
    }

    void PutBlanks(int count)
    {
        // A count of zero or less writes nothing, so callers can pass width minus length
        // unchecked.
        for (; count > 0; --count) {
            Put(u' ');
        }
    }

    void PutNarrow(const char* text)
    {
        for (; *text != '\0'; ++text) {
            // Zero-extended, where WidenUnit extends the sign.
            Put(static_cast<unsigned char>(*text));
        }
    }

    int Finish()
    {
        *m_next = 0;
        // Counts the units kept, not those wanted: "hello" into size 4 gives 3, the same result as
        // the narrow cStrVFormat.
        return static_cast<int>(m_next - m_start);
    }

    // Empties the output, so a rejected format leaves no half-written text behind.
    int Fail()
    {
        *m_start = 0;
        return -1;
    }

private:
    char16_t* m_start;
    char16_t* m_next;
    char16_t* m_last; // the terminator's place when the output is full
};

// Formats one wide format with its own copy of the argument list.
class WideFormatter {
public:
    // Arguments are read from a copy, so the caller's list does not advance, and the caller must
    // still end its own. The copy is ended in the destructor, once, since the class cannot be
    // copied.
    WideFormatter(char16_t* dst, int size, va_list args) : m_out(dst, size) { va_copy(m_args, args); }
    ~WideFormatter() { va_end(m_args); }
    WideFormatter(const WideFormatter&) = delete;
    WideFormatter& operator=(const WideFormatter&) = delete;

    int Run(const char16_t* format)
    {
        for (const char16_t* p = format; *p != 0;) {
            if (*p != u'%') {
                m_out.Put(*p++);
                continue;
            }
            Conversion conversion;
            p = Parse(p + 1, &conversion);
            // Parsing has to come before Emit because a '*' takes its argument from the list ahead
            // of the value.
            if (p == nullptr || !Emit(conversion)) {
                return m_out.Fail();
            }
        }
        return m_out.Finish();
    }

private:
    // Reads the conversion after its '%'; returns the position after it, or null when
    // the format ends inside it.
    const char16_t* Parse(const char16_t* p, Conversion* out)
    {
        // Leading zeros are taken here as a flag, so "%05d" gives the flag '0' and the width 5.
        for (; IsOneOf(*p, "-+ #0"); ++p) {
            AddFlag(out, static_cast<char>(*p));
        }
        if (*p == u'*') {
            ++p;
            // Held as long long because the most negative int has no positive counterpart in int.
            // A width of -8 from the list means left-aligned in 8, as in C.
            const long long width = va_arg(m_args, int);
            if (width < 0) {
                AddFlag(out, '-');
            }
            out->width = ClampField(width < 0 ? -width : width);
        } else if (IsDigit(*p)) {
            out->width = ReadField(&p);
        }
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                ++p;
                const int precision = va_arg(m_args, int);
                // A negative precision from the list counts as none, as in C.
                out->precision = precision < 0 ? -1 : ClampField(precision);
            } else {
                // A '.' without digits gives precision 0, so "%.s" writes no characters.
                out->precision = ReadField(&p);
            }
        }
        p = ParseModifier(p, &out->modifier);
        // The type must be ASCII to fit the char it is kept in; any other unit fails the format
        // just as its end does.
        if (*p == 0 || *p >= 0x80) {
            return nullptr;
        }
        out->type = static_cast<char>(*p);
        return p + 1;
    }

    static int ReadField(const char16_t** ioP)
    {
        long long value = 0;
        for (; IsDigit(**ioP); ++*ioP) {
            // Clamping after each digit keeps value small however many digits follow: 123456
            // reaches 12345 * 10 + 6 and becomes 99999.
            value = ClampField(value * 10 + (**ioP - u'0'));
        }
        return static_cast<int>(value);
    }

    static const char16_t* ParseModifier(const char16_t* p, Modifier* out)
    {
        switch (*p) {
        case u'h':
            *out = p[1] == u'h' ? Modifier::Char : Modifier::Short;
            return p[1] == u'h' ? p + 2 : p + 1;
        case u'l':
            *out = p[1] == u'l' ? Modifier::LongLong : Modifier::Long;
            return p[1] == u'l' ? p + 2 : p + 1;
        case u'z': *out = Modifier::Size; return p + 1;
        case u'j': *out = Modifier::Max; return p + 1;
        case u't': *out = Modifier::PtrDiff; return p + 1;
        case u'L': *out = Modifier::LongDouble; return p + 1;
        default: return p;
        }
    }

    bool Emit(const Conversion& conversion)
    {
        switch (conversion.type) {
        case '%':
            // Takes no argument; flags and width have no effect.
            m_out.Put(u'%');
            return true;
        case 'c':
        case 's':
            return EmitWide(conversion);
        case 'd':
        case 'i':
            return EmitSigned(conversion);
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            return EmitUnsigned(conversion);
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            return EmitFloat(conversion);
        case 'p':
            // The modifier is tested first, so a rejected conversion takes nothing from the list.
            return conversion.modifier == Modifier::None && EmitNumber(conversion, va_arg(m_args, void*));
        default:
            return false; // %n and unknown conversions
        }
    }

    // %c and %s, with or without 'l': wide units, padded to the width.
    bool EmitWide(const Conversion& conversion)
    {
        if (conversion.modifier != Modifier::None && conversion.modifier != Modifier::Long) {
            return false;
        }
        char16_t single = 0;
        const char16_t* text = &single;
        int count = 1;
        if (conversion.type == 'c') {
            // A char16_t passed through "..." arrives promoted to int and must be read as one.
            single = static_cast<char16_t>(va_arg(m_args, int));
        } else {
            // Plain %s means wide text here, with or without 'l'; a narrow text must not be passed
            // for it.
            text = va_arg(m_args, const char16_t*);
            if (text == nullptr) {
                text = u"(null)";
            }
            // Without a precision the limit is -1, which count never reaches, so the text runs to
            // its terminator. "%.2s" of "abc" counts 2.
            for (count = 0; text[count] != 0 && count != conversion.precision; ++count) {
            }
        }
        // Zero or less when the text fills the width or no width is set, and then nothing is
        // padded. "%5s" of "abc" gets 2 blanks.
        const int padding = conversion.width - count;
        const bool leftAligned = HasFlag(conversion, '-');
        if (!leftAligned) {
            m_out.PutBlanks(padding);
        }
        for (int i = 0; i < count; ++i) {
            m_out.Put(text[i]);
        }
        if (leftAligned) {
            m_out.PutBlanks(padding);
        }
        return true;
    }

    bool EmitSigned(const Conversion& conversion)
    {
        switch (conversion.modifier) {
        case Modifier::None:
        case Modifier::Char:
        // Types shorter than int arrive as int. The kept "hh" or "h" makes snprintf cut the value
        // back: 300 under "%hhd" prints 44.
        case Modifier::Short: return EmitNumber(conversion, va_arg(m_args, int));
        case Modifier::Long: return EmitNumber(conversion, va_arg(m_args, long));
        case Modifier::LongLong: return EmitNumber(conversion, va_arg(m_args, long long));
        case Modifier::Size: return EmitNumber(conversion, va_arg(m_args, std::make_signed_t<size_t>));
        case Modifier::Max: return EmitNumber(conversion, va_arg(m_args, intmax_t));
        case Modifier::PtrDiff: return EmitNumber(conversion, va_arg(m_args, ptrdiff_t));
        // 'L' has no integer form, so the format is refused.
        case Modifier::LongDouble: break;
        }
        return false;
    }

    bool EmitUnsigned(const Conversion& conversion)
    {
        switch (conversion.modifier) {
        case Modifier::None:
        case Modifier::Char:
        case Modifier::Short: return EmitNumber(conversion, va_arg(m_args, unsigned));
        case Modifier::Long: return EmitNumber(conversion, va_arg(m_args, unsigned long));
        case Modifier::LongLong: return EmitNumber(conversion, va_arg(m_args, unsigned long long));
        case Modifier::Size: return EmitNumber(conversion, va_arg(m_args, size_t));
        case Modifier::Max: return EmitNumber(conversion, va_arg(m_args, uintmax_t));
        case Modifier::PtrDiff: return EmitNumber(conversion, va_arg(m_args, std::make_unsigned_t<ptrdiff_t>));
        case Modifier::LongDouble: break;
        }
        return false;
    }

    bool EmitFloat(const Conversion& conversion)
    {
        switch (conversion.modifier) {
        case Modifier::None:
        // A float arrives as double, and 'l' changes nothing for it.
        case Modifier::Long: return EmitNumber(conversion, va_arg(m_args, double));
        case Modifier::LongDouble: return EmitNumber(conversion, va_arg(m_args, long double));
        default: return false;
        }
    }

    // Prints value by the narrow form of the conversion, which keeps its own modifier,
    // so snprintf reads value as the type it was taken with.
    template <typename T>
    bool EmitNumber(const Conversion& conversion, T value)
    {
        // Large enough because fields are clamped to five digits: '%', 5 flags, 5 for the width, 6
        // for the precision with its dot, 2 for the modifier and the type make 20, plus the
        // terminator.
        char format[32];
        int used = std::snprintf(format, sizeof(format), "%%%s", conversion.flags);
        // -1 means the field was absent and must stay out of the format. Flag '0', width 8,
        // precision 3 and type 'f' build "%08.3f".
        if (conversion.width >= 0) {
            used += std::snprintf(format + used, sizeof(format) - used, "%d", conversion.width);
        }
        if (conversion.precision >= 0) {
            used += std::snprintf(format + used, sizeof(format) - used, ".%d", conversion.precision);
        }
        std::snprintf(format + used, sizeof(format) - used, "%s%c",
            kModifierText[static_cast<size_t>(conversion.modifier)], conversion.type);

        char text[kNumberTextSize];
        // Only a negative result is a failure; a longer print is cut to 511 characters.
        if (std::snprintf(text, sizeof(text), format, value) < 0) {
            return false;
        }
        m_out.PutNarrow(text);
        return true;
    }

    WideOutput m_out;
    va_list m_args;
};

} // namespace

int cStrVFormat(char16_t* dst, int size, const char16_t* format, va_list args)
{
    // There is no room even for a terminator, so dst is left untouched.
    if (size < 1) {
        return -1;
    }
    if (format == nullptr) {
        dst[0] = 0;
        return -1;
    }
    WideFormatter formatter(dst, size, args);
    return formatter.Run(format);
}

int cStrLength(const char* text)
{
    return Length(text);
}

int cStrLength(const char16_t* text)
{
    return Length(text);
}

void cStrCopy(char* dst, const char* src)
{
    CopyAll(dst, src);
}

void cStrCopy(char16_t* dst, const char16_t* src)
{
    CopyAll(dst, src);
}

void cStrCopy(char* dst, const char16_t* src)
{
    CopyAll(dst, src);
}

void cStrCopy(char16_t* dst, const char* src)
{
    CopyAll(dst, src);
}

void cStrCopy(char* dst, const char* src, int size)
{
    CopyWithin(dst, src, size);
}

void cStrCopy(char16_t* dst, const char16_t* src, int size)
{
    CopyWithin(dst, src, size);
}

void cStrCopy(char* dst, const char16_t* src, int size)
{
    CopyWithin(dst, src, size);
}

void cStrCopy(char16_t* dst, const char* src, int size)
{
    CopyWithin(dst, src, size);
}

int cStrCompare(const char* a, const char* b, bool ignoreCase)
{
    return Compare(a, b, ignoreCase);
}

int cStrCompare(const char16_t* a, const char16_t* b, bool ignoreCase)
{
    return Compare(a, b, ignoreCase);
}

int cStrNCompare(const char* a, const char* b, int n, bool ignoreCase)
{
    return NCompare(a, b, n, ignoreCase);
}

int cStrNCompare(const char16_t* a, const char16_t* b, int n, bool ignoreCase)
{
    return NCompare(a, b, n, ignoreCase);
}

const char* cStrStr(const char* haystack, const char* needle, bool ignoreCase)
{
    return Find(haystack, needle, ignoreCase);
}

char* cStrStr(char* haystack, const char* needle, bool ignoreCase)
{
    // The const was added only by the call to Find; the result points into the caller's own
    // writable text.
    return const_cast<char*>(Find<char>(haystack, needle, ignoreCase));
}

const char16_t* cStrStr(const char16_t* haystack, const char16_t* needle, bool ignoreCase)
{
    return Find(haystack, needle, ignoreCase);
}

char16_t* cStrStr(char16_t* haystack, const char16_t* needle, bool ignoreCase)
{
    return const_cast<char16_t*>(Find<char16_t>(haystack, needle, ignoreCase));
}

const char* cStrChr(const char* text, int c)
{
    return FindChar(text, c);
}

char* cStrChr(char* text, int c)
{
    return const_cast<char*>(FindChar<char>(text, c));
}

const char16_t* cStrChr(const char16_t* text, int c)
{
    return FindChar(text, c);
}

char16_t* cStrChr(char16_t* text, int c)
{
    return const_cast<char16_t*>(FindChar<char16_t>(text, c));
}

void cStrCat(char* dst, const char* src, int size)
{
    Cat(dst, src, size);
}

void cStrCat(char16_t* dst, const char16_t* src, int size)
{
    Cat(dst, src, size);
}

// vsnprintf reads args itself, so a caller that needs the list again must pass a copy.
int cStrVFormat(char* dst, int size, const char* format, va_list args)
{
    if (size < 1) {
        return -1;
    }
    const int full = format != nullptr ? std::vsnprintf(dst, static_cast<size_t>(size), format, args) : -1;
    if (full < 0) {
        dst[0] = '\0';
        return -1;
    }
    // vsnprintf reports the length the full text would have; this returns what was stored. "hello"
    // into size 4 reports 5 and gives 3.
    return full < size ? full : size - 1;
}

int cStrFormat(char* dst, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = cStrVFormat(dst, size, format, args);
    va_end(args);
    return written;
}

int cStrFormat(char16_t* dst, int size, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = cStrVFormat(dst, size, format, args);
    va_end(args);
    return written;
}

char* cStrVAppend(char* dst, int size, const char* format, va_list args)
{
    return VAppend(dst, size, format, args);
}

char16_t* cStrVAppend(char16_t* dst, int size, const char16_t* format, va_list args)
{
    return VAppend(dst, size, format, args);
}

char* cStrAppend(char* dst, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VAppend(dst, size, format, args);
    va_end(args);
    return dst;
}

char16_t* cStrAppend(char16_t* dst, int size, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    VAppend(dst, size, format, args);
    va_end(args);
    return dst;
}

void cStrToLower(char* text)
{
    FoldInPlace(text, FoldLower<char>);
}

void cStrToLower(char16_t* text)
{
    FoldInPlace(text, FoldLower<char16_t>);
}

void cStrToUpper(char* text)
{
    FoldInPlace(text, FoldUpper<char>);
}

void cStrToUpper(char16_t* text)
{
    FoldInPlace(text, FoldUpper<char16_t>);
}

int cAtoI(const char* text)
{
    return AtoI(text);
}

int cAtoI(const char16_t* text)
{
    return AtoI(text);
}

int cItoA(int value, char* dst)
{
    return ItoA(value, dst);
}

int cItoA(int value, char16_t* dst)
{
    return ItoA(value, dst);
}

float cAtoF(const char* text)
{
    // Reads the number at the front and ignores what follows, unlike cAtoI: "1.5x" gives 1.5. Text
    // without a number gives 0.
    return text != nullptr ? static_cast<float>(std::strtod(text, nullptr)) : 0.0f;
}

float cAtoF(const char16_t* text)
{
    char narrow[255]; // 254 characters and the terminator
    // A null text becomes an empty one here and so gives 0; text past 254 characters is not read.
    cStrCopy(narrow, text, static_cast<int>(sizeof(narrow)));
    return cAtoF(narrow);
}

int cWCharToUTF8(char* dst, const char16_t* src, int size)
{
    if (dst == nullptr || size < 1) {
        return 0;
    }
    int written = 0;
    if (src != nullptr) {
        for (; *src != 0; ++src) {
            const unsigned c = *src;
            // Free places, the terminator's included, which is why each test below asks for one
            // more than the bytes it writes.
            const int room = size - written;
            if (c <= 0x7F && room >= 2) {
                dst[written++] = static_cast<char>(c);
            } else if (c <= 0x7FF && room >= 3) {
                // Two bytes: 0x00E9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
                dst[written++] = static_cast<char>(0xC0 | (c >> 6));
                dst[written++] = static_cast<char>(0x80 | (c & 0x3F));
            } else if (room >= 4) {
                // Three bytes: 0x20AC gives E2 82 AC. A shorter unit that lacked room above cannot
                // land here, since this branch asks for more room still.
                dst[written++] = static_cast<char>(0xE0 | (c >> 12));
                dst[written++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                dst[written++] = static_cast<char>(0x80 | (c & 0x3F));
            } else {
                // Stops at the first unit that does not fit, so no sequence is cut in the middle
                // and no later unit is written after a gap.
                break;
            }
        }
    }
    dst[written++] = '\0';
    // The count includes the terminator, unlike that of cStrFormat and cItoA: "ab" gives 3 and a
    // null src gives 1.
    return written;
}
