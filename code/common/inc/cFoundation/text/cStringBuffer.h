#pragma once

// cStringBuffer / cStringBufferW: append narrow / wide text into a caller's fixed
// buffer without ever writing past its end, keeping the text terminated after each
// append; what does not fit is dropped. They do not own the buffer and write nothing
// into it until the first append. One thread at a time per buffer.

template <typename Char>
class cStringBufferT {
public:
    // size in characters, at least 1.
    cStringBufferT(Char* buffer, int size);

    cStringBufferT& operator<<(Char c);
    // A null text does nothing.
    cStringBufferT& operator<<(const Char* text);

    // Moves over text already in the buffer, to go on appending after it.
    void SkipToEnd();

private:
    void Terminate() { *m_current = 0; }
    bool HasRoom() const { return m_current < m_end - 1; }

    Char* m_current; // where the next character goes
    Char* m_end; // one past the last character of the buffer
};

using cStringBuffer = cStringBufferT<char>;
using cStringBufferW = cStringBufferT<char16_t>;

extern template class cStringBufferT<char>;
extern template class cStringBufferT<char16_t>;
