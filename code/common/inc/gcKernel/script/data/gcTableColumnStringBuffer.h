#pragma once

// gcTableColumnStringBuffer: a table column of one character buffer per row, each of the
// column's buffer size when sized, holding a text of at most buffer size - 1 characters.
// Texts are narrowed to their low bytes going in and compared without regard to the case of
// A to Z. A row's buffer may be of another length than the buffer size (changing "BufferSize"
// resizes nothing; old blocks and the stream form keep their own lengths): every text that
// goes in or out stays inside both, and a buffer without a terminator reads as its whole
// length.

#include "gcKernel/script/data/gcTableColumn.h"

#include "cFoundation/container/cArray.h"

#include <cstdint>

class gcTableColumnStringBuffer : public cReflected<gcTableColumnStringBuffer, gcTableColumn> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcTableColumnStringBuffer",
        .friendlyName = "TableColumnStringBuffer", .id = 582};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // the buffer size alone
    static constexpr int kMaxBufferSize = 1024; // bytes of a buffer; a longer one fails the read

    explicit gcTableColumnStringBuffer(cBase* owner) : cReflected(owner) {}

    using gcTableColumn::Get;
    using gcTableColumn::Read;
    using gcTableColumn::Write;

    // Rows beyond rows go; then every row's buffer gets the buffer size, new bytes 0.
    void SetSize(int rows) override;
    int GetNumCells() const override { return m_Buffers.GetSize(); }
    void Set(int /*row*/, float /*value*/) override {}
    // The text narrowed into the row's buffer, cut to fit with its terminator.
    void Set(int row, const char16_t* text, bool fromScript) override;
    void Get(int row, char16_t* out, int length) const override;
    int Compare(int a, int b) const override;

    // The row count, then per row its buffer length and each byte; the buffer size is not
    // part of it. Read refuses another row count or a buffer longer than kMaxBufferSize.
    void Write(cOutStream& stream) const override;
    bool Read(cInStream& stream) override;

    // A buffer size outside 0 to kMaxBufferSize fails the read (logged).
    bool OnRead(unsigned int version);

    static const cFields& Fields();

private:
    using gcBuffer = cArray<char>;

    // The rows as a block stores them; a row count the block cannot hold or a buffer
    // longer than kMaxBufferSize fails the read (logged), with no rows left.
    static bool ReadBuffers(cArray<gcBuffer>& buffers, cReadBlock& block);

    bool HasRow(int row) const { return row >= 0 && row < m_Buffers.GetSize(); }
    // The text of row, terminated, in out (kMaxBufferSize + 1 characters); empty for a
    // row outside the column.
    void GetRowText(int row, char* out) const;

    int32_t m_nBufferSize = 0; // "BufferSize", bytes, 0 to kMaxBufferSize
    cArray<gcBuffer> m_Buffers; // one per row
};

extern template class cReflected<gcTableColumnStringBuffer, gcTableColumn>;
