/*
 * Saves and loads a fixed array of kSize characters, whole in blocks and as text in streams. The
 * template bodies stand here, so another character type needs its own instantiation line at the
 * end.
 */
#include "cFoundation/text/cFixedText.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

template <typename Char>
void cFixedText<Char>::Write(cWriteBlock& block) const
{
    block.Write(kSize, m_text);
}

template <typename Char>
void cFixedText<Char>::Read(cReadBlock& block)
{
    block.Read(kSize, m_text);
    m_text[kSize - 1] = 0; // a damaged file must not leave the text unterminated
}

template <typename Char>
void cFixedText<Char>::Write(cOutStream& stream) const
{
    stream.Write(m_text);
}

template <typename Char>
void cFixedText<Char>::Read(cInStream& stream)
{
    stream.Read(m_text, kSize);
}

template class cFixedText<char>;
template class cFixedText<char16_t>;
