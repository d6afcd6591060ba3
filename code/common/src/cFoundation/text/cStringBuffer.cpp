/*
 * Appends text to a caller's fixed buffer, dropping what does not fit; each append continues where
 * the last one stopped.
 */
#include "cFoundation/text/cStringBuffer.h"

#include <cassert>

template <typename Char>
cStringBufferT<Char>::cStringBufferT(Char* buffer, int size) : m_current(buffer), m_end(buffer + size)
{
    assert(size >= 1 && "cStringBuffer: a buffer needs room for its terminator");
}

template <typename Char>
cStringBufferT<Char>& cStringBufferT<Char>::operator<<(Char c)
{
    if (HasRoom()) {
        *m_current++ = c;
    }
    Terminate();
    return *this;
}

template <typename Char>
cStringBufferT<Char>& cStringBufferT<Char>::operator<<(const Char* text)
{
    if (text == nullptr) {
        return *this;
    }
    for (; *text != 0 && HasRoom(); ++text) {
        *m_current++ = *text;
    }
    Terminate();
    return *this;
}

// Construction writes nothing to the buffer, so calling this first appends after text already
// there instead of over it.
template <typename Char>
void cStringBufferT<Char>::SkipToEnd()
{
    while (*m_current != 0 && HasRoom()) {
        ++m_current;
    }
    // Cuts the text here if the scan ran out of room before finding a terminator.
    Terminate();
}

template class cStringBufferT<char>;
template class cStringBufferT<char16_t>;
