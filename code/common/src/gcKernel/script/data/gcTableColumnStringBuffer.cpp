/*
 * Keeps one character buffer per row, sized from the edited m_nBufferSize. Set copies text into a
 * row, while Get and Compare go through GetRowText, which makes a terminated copy on the stack.
 * Rows come from a stored block through ReadBuffers or from a stream through Read, and both hold
 * each length to kMaxBufferSize, on which the stack copies depend.
 */
#include "gcKernel/script/data/gcTableColumnStringBuffer.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

#include <algorithm>

template class cReflected<gcTableColumnStringBuffer, gcTableColumn>;

const cFields& gcTableColumnStringBuffer::Fields()
{
    static const cFieldTable<2> s_fields("General", gcTableColumn::Properties(), {
        cField<&gcTableColumnStringBuffer::m_nBufferSize>(cPropertyKind_Int, "BufferSize", "")
            .Shown([](cPropertyDesc& record) { record.Range(0, kMaxBufferSize); }),
        cField<&gcTableColumnStringBuffer::m_Buffers>().Since(2).ReadBy<&gcTableColumnStringBuffer::ReadBuffers>(),
    });
    return s_fields;
}

// The block holds a row count, then a length and the bytes for each row. A bad length drops the
// rows read so far, so a failure there leaves an empty array.
bool gcTableColumnStringBuffer::ReadBuffers(cArray<gcBuffer>& buffers, cReadBlock& block)
{
    int rows = 0;
    buffers.Clear();
    if (!block.ReadCount(gcBuffer::kStoredSize, cArrayStorage::kMaxCount, "gcTableColumnStringBuffer", "rows", &rows)) {
        return false;
    }
    buffers.SetSize(rows, gcBuffer());
    for (int i = 0; i < buffers.GetSize(); ++i) {
        int length = 0;
        if (!block.ReadCount(1, kMaxBufferSize, "gcTableColumnStringBuffer", "buffer bytes", &length)) {
            buffers.Clear();
            return false;
        }
        buffers[i].SetSize(length, '\0');
        // An empty buffer has no element 0 to take the address of, so null goes with its size of
        // 0.
        block.Read(buffers[i].GetSize(), buffers[i].GetSize() > 0 ? &buffers[i][0] : nullptr);
    }
    // Fails when SetSize gave a different number of rows than the block announced.
    return buffers.GetSize() == rows;
}

void gcTableColumnStringBuffer::SetSize(int rows)
{
    m_Buffers.SetSize(rows, gcBuffer());
    // Rows that already exist are resized as well, so a changed m_nBufferSize takes effect here.
    for (int i = 0; i < m_Buffers.GetSize(); ++i) {
        m_Buffers[i].SetSize(m_nBufferSize, '\0');
    }
}

void gcTableColumnStringBuffer::Set(int row, const char16_t* text, bool /*fromScript*/)
{
    if (!HasRow(row)) {
        return;
    }
    gcBuffer& buffer = m_Buffers[row];
    // The two sizes can differ, since a read gives a row the stored length: with m_nBufferSize 32
    // and a row of 8, room is 8.
    const int room = std::min(m_nBufferSize, buffer.GetSize());
    if (room > 0) {
        cStrCopy(&buffer[0], text, room);
    }
}

// The caller's out must hold kMaxBufferSize + 1 characters. The terminator is added here because a
// row's bytes may fill its buffer without one; a missing or empty row gives empty text.
void gcTableColumnStringBuffer::GetRowText(int row, char* out) const
{
    out[0] = '\0';
    if (HasRow(row) && m_Buffers[row].GetSize() > 0) {
        const gcBuffer& buffer = m_Buffers[row];
        const int length = std::min(buffer.GetSize(), kMaxBufferSize);
        std::copy_n(&buffer[0], length, out);
        out[length] = '\0';
    }
}

void gcTableColumnStringBuffer::Get(int row, char16_t* out, int length) const
{
    // The smaller limit wins: a length of 64 with a buffer size of 16 copies within 16. If either
    // is 0, the base column answers.
    const int bound = std::min(length, m_nBufferSize);
    if (bound < 1) {
        gcTableColumn::Get(row, out, length);
        return;
    }
    char text[kMaxBufferSize + 1];
    GetRowText(row, text);
    CopyText(out, bound, text);
}

int gcTableColumnStringBuffer::Compare(int a, int b) const
{
    char textA[kMaxBufferSize + 1];
    char textB[kMaxBufferSize + 1];
    GetRowText(a, textA);
    GetRowText(b, textB);
    return cStrCompare(textA, textB, true);
}

void gcTableColumnStringBuffer::Write(cOutStream& stream) const
{
    WriteCount(stream, m_Buffers.GetSize());
    for (int i = 0; i < m_Buffers.GetSize(); ++i) {
        const gcBuffer& buffer = m_Buffers[i];
        stream.Write(buffer.GetSize(), 32, true);
        for (int k = 0; k < buffer.GetSize(); ++k) {
            stream.Write(buffer[k], 8, true);
        }
    }
}

bool gcTableColumnStringBuffer::Read(cInStream& stream)
{
    if (!ReadCount(stream, m_Buffers.GetSize())) {
        return false;
    }
    for (int i = 0; i < m_Buffers.GetSize(); ++i) {
        int length = 0;
        stream.Read(length, 32, true);
        // Checked before SetSize, so a corrupt length neither goes negative nor sizes a huge
        // buffer. Rows before the refused one already hold their new bytes.
        if (length < 0 || length > kMaxBufferSize) {
            cLogError_("gcTableColumnStringBuffer: a stream buffer of [%i] bytes; at most [%i] are read.", length,
                       kMaxBufferSize);
            return false;
        }
        gcBuffer& buffer = m_Buffers[i];
        buffer.SetSize(length, '\0');
        for (int k = 0; k < buffer.GetSize(); ++k) {
            stream.Read(buffer[k], 8, true);
        }
    }
    return true;
}

bool gcTableColumnStringBuffer::OnRead(unsigned int /*version*/)
{
    if (m_nBufferSize < 0 || m_nBufferSize > kMaxBufferSize) {
        cLogError_("gcTableColumnStringBuffer: a buffer size of [%i] is outside 0 to [%i].", m_nBufferSize,
                   kMaxBufferSize);
        // With size 0, SetSize makes empty rows and Get takes the base column's path, so the bad
        // value is not used after the failure.
        m_nBufferSize = 0;
        return false;
    }
    return true;
}
