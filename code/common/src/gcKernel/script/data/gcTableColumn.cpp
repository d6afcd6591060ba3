/*
 * Gives a table column its defaults: reads answer with an empty value, and streaming writes and
 * reads nothing. Typed columns fall back on these Get overloads for rows they do not hold, and
 * frame their streams with WriteCount and ReadCount.
 */
#include "gcKernel/script/data/gcTableColumn.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cGUID.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcTableColumn, cBase>;

void gcTableColumn::Write(cOutStream& /*stream*/) const {}

bool gcTableColumn::Read(cInStream& /*stream*/)
{
    return true;
}

void gcTableColumn::Get(int /*row*/, cGUID& out) const
{
    out = cGUID();
}

void gcTableColumn::Get(int /*row*/, gcStringRef& out) const
{
    out.Empty();
}

// A length of 0 or less leaves out untouched, so out is written only where it has room.
void gcTableColumn::Get(int /*row*/, char16_t* out, int length) const
{
    if (length > 0) {
        out[0] = u'\0';
    }
}

float gcTableColumn::Get(int /*row*/) const
{
    return 0.0f;
}

void gcTableColumn::GetName(char* out) const
{
    if (out != nullptr) {
        cStrCopy(out, GetType()->GetFriendlyName(), kNameSize);
    }
}

void gcTableColumn::CopyText(char16_t* out, int length, const char* text)
{
    if (length > 0) {
        cStrCopy(out, text, length);
    }
}

void gcTableColumn::WriteCount(cOutStream& stream, int count)
{
    stream.Write(count, 32, true);
}

// The column is not resized to the stream: with 10 cells, a count of 12 is logged and refused
// before a cell is read.
bool gcTableColumn::ReadCount(cInStream& stream, int expected)
{
    int count = 0;
    stream.Read(count, 32, true);
    if (count != expected) {
        cLogError_("gcTableColumn: a stream of [%i] cells or rows for a column of [%i].", count, expected);
        return false;
    }
    return true;
}
