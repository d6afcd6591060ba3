/*
 * Builds text in a buffer that the caller owns, cutting what does not fit instead of writing past
 * the end. Additions made here go through Append, which keeps length and terminator in step, and
 * they return the object so that calls chain. gcCallText uses this to write one call: its
 * constructor opens the parenthesis, Next goes before each argument and End closes it.
 */
#include "gcKernel/script/gcText.h"

#include "gcKernel/script/gcExpression.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/text/cString.h"

#include <cassert>
#include <cstdarg>
#include <cstring>

gcText::gcText(char* buffer, int size) : m_buffer(buffer), m_size(size), m_length(0)
{
    assert(buffer != nullptr && size >= 1 && "gcText: a buffer of at least one character");
    // Text already in the buffer is kept and continued; without a terminator within size it counts
    // as empty.
    const void* const end = std::memchr(buffer, '\0', static_cast<std::size_t>(size));
    if (end == nullptr) {
        buffer[0] = '\0';
    } else {
        m_length = static_cast<int>(static_cast<const char*>(end) - buffer);
    }
}

gcText& gcText::Append(const char* text)
{
    if (text == nullptr) {
        return *this;
    }
    // One character is kept for the terminator: size 8 with 5 used leaves 2, so "xyz" adds "xy"
    // and sets m_cut, which later calls leave set.
    const int room = m_size - 1 - m_length;
    const int length = cStrLength(text);
    const int taken = length < room ? length : room;
    std::memcpy(m_buffer + m_length, text, static_cast<std::size_t>(taken));
    m_length += taken;
    m_buffer[m_length] = '\0';
    m_cut = m_cut || taken < length;
    return *this;
}

gcText& gcText::AppendF(const char* format, ...)
{
    char piece[kLineSize];
    va_list args;
    va_start(args, format);
    const int written = cStrVFormat(piece, kLineSize, format, args);
    va_end(args);
    if (written >= 0) {
        Append(piece);
    }
    return *this;
}

gcText& gcText::AppendNumber(float value)
{
    return AppendF("%.3f", static_cast<double>(value));
}

gcText& gcText::AppendOperand(const gcExpression* operand)
{
    if (operand == nullptr) {
        return Append("0");
    }
    operand->GetTextRecursive(*this);
    return *this;
}

gcText& gcText::AppendReference(const cHandle& handle)
{
    return Append(handle.GetName());
}

gcCallText::gcCallText(gcText& out, const char* verb, gcEmptyForm empty) : m_out(out), m_empty(empty)
{
    m_out.Append(".").Append(verb).Append("(");
}

gcText& gcCallText::Next()
{
    return m_out.Append(m_count++ == 0 ? " " : ", ");
}

// Two arguments give "( a, b )"; none gives "()", or two blanks between the parentheses with
// kBlanks.
void gcCallText::End()
{
    m_out.Append(m_count > 0 ? " )" : m_empty == kBlanks ? "  )" : ")");
}
