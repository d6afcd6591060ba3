/*
 * Keeps a profile's numbers and texts as lists of sets, fills them from the settings' sets, and
 * moves them to and from a stream. The stream holds the number sets, the text sets and then the
 * tables, each group led by its count. Read and Check share ReadForm; Read works on a copy of the
 * values and takes it over only on success. Tables have no such copy: they are read in place, and
 * their earlier content is saved first so that a failed read or a mere check can restore it.
 */
#include "gcKernel/settings/gcProfileValues.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cLog.h"

#include <cstdint>
#include <vector>

namespace {

// Used for writing and reading alike; a different width on one side would shift everything after
// the first count.
constexpr int kCountBits = 32;

// A count of the stream, 0 to max; else logged and false.
bool ReadCount(cInStream& in, int max, const char* what, int* outCount)
{
    int count = 0;
    in.Read(count, kCountBits, true);
    // Tested before the range, since a count from an exhausted stream means nothing.
    if (in.HasBufferOverflowed()) {
        cLogError_("gcProfileValues: the stream ends before the count of %s.", what);
        return false;
    }
    if (count < 0 || count > max) {
        cLogError_("gcProfileValues: [%d] %s, outside 0 to %d.", count, what, max);
        return false;
    }
    *outCount = count;
    return true;
}

void WriteValue(cOutStream& out, float value)
{
    out.Write(value, true);
}

void WriteValue(cOutStream& out, const cStrW& text)
{
    out.Write(text.Get());
}

void ReadValue(cInStream& in, float& outValue)
{
    in.Read(outValue, true);
}

void ReadValue(cInStream& in, cStrW& outText)
{
    // The size limits the read to the text's own buffer.
    in.Read(outText.Get(), gcProfileValues::kTextSize);
}

template <class V>
void WriteLists(cOutStream& out, const cArray<cArray<V>>& lists)
{
    // The sets {1, 2} and {} are written as 2, 2, 1.0, 2.0, 0: the number of sets, then each set's
    // size and values.
    out.Write(lists.GetSize(), kCountBits, true);
    for (int set = 0; set < lists.GetSize(); ++set) {
        const cArray<V>& values = lists[set];
        out.Write(values.GetSize(), kCountBits, true);
        for (int i = 0; i < values.GetSize(); ++i) {
            WriteValue(out, values[i]);
        }
    }
}

// The values go where lists has their set and index; the others, and all of them without
// lists, are read and dropped.
template <class V>
bool ReadLists(cInStream& in, cArray<cArray<V>>* lists, const char* what)
{
    int sets = 0;
    if (!ReadCount(in, gcProfileValues::kMaxSets, what, &sets)) {
        return false;
    }
    for (int set = 0; set < sets; ++set) {
        int count = 0;
        if (!ReadCount(in, gcProfileValues::kMaxValues, "values of a set", &count)) {
            return false;
        }
        // Sizes come from the current lists, not from the stream. If the stream has three values
        // for a set of two, the third is read and dropped; if it has one, the second keeps its
        // present value.
        cArray<V>* const kept = lists != nullptr && set < lists->GetSize() ? &(*lists)[set] : nullptr;
        const int keptCount = kept != nullptr ? kept->GetSize() : 0;
        V value {};
        // The overflow test ends the loop early when a large count meets a short stream.
        for (int i = 0; i < count && !in.HasBufferOverflowed(); ++i) {
            ReadValue(in, value);
            if (i < keptCount) {
                (*kept)[i] = value;
            }
        }
        if (in.HasBufferOverflowed()) {
            cLogError_("gcProfileValues: the stream ends inside set [%d] of %s.", set, what);
            return false;
        }
    }
    return true;
}

// The stream forms of the tables a read has reached, as they were before it, to give back
// when a later part of the read fails.
class gcTablesBefore {
public:
    void Keep(gcTableTemplate& table)
    {
        // The first pass has no buffer and only measures the form; the second writes into a vector
        // of that size.
        cOutStream measure(nullptr, 0, false);
        table.Write(measure);
        std::vector<uint8_t> form(static_cast<size_t>(measure.NumBytesWritten()));
        cOutStream out(form.data(), static_cast<int>(form.size()), false);
        table.Write(out);
        // The table is held by pointer and must still exist when GiveBack runs.
        m_kept.push_back({&table, std::move(form)});
    }

    // In reverse order, so that a table named twice ends as it first was.
    void GiveBack()
    {
        // For a table in slots 0 and 1, the second form already contains the result of the first
        // read. Going backwards restores that one first and the true original last.
        for (auto kept = m_kept.rbegin(); kept != m_kept.rend(); ++kept) {
            cInStream in(kept->form.data(), static_cast<int>(kept->form.size()));
            kept->table->Read(in);
        }
    }

private:
    struct gcKept {
        gcTableTemplate* table;
        std::vector<uint8_t> form;
    };
    std::vector<gcKept> m_kept;
};

// The tables of the stream into the tables of their handles; false at a form that does not
// fit its table or a stream that runs out.
bool ReadTables(cInStream& in, const gcProfileValues::gcTables& tables, gcTablesBefore* outBefore)
{
    int count = 0;
    if (!ReadCount(in, gcProfileValues::kMaxTables, "tables", &count)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        bool present = false;
        in.Read(present);
        // A slot stored without a table has no form behind its flag, so the table there now keeps
        // its content.
        if (!present) {
            continue;
        }
        gcTableTemplate* const table = i < tables.GetSize() ? tables[i].Get() : nullptr;
        if (table == nullptr) {
            cLogWarn_("gcProfileValues: stored table [%d] has no table; the tables after it are not read.", i);
            // The form's length is not in the stream, so it cannot be skipped to reach the next
            // table. Stopping here is not a failure: the tables read so far stay accepted.
            break;
        }
        // Must come before the read, because a read that fails may already have changed part of
        // the table.
        outBefore->Keep(*table);
        if (!table->Read(in) || in.HasBufferOverflowed()) {
            cLogError_("gcProfileValues: stored table [%d] does not read.", i);
            return false;
        }
    }
    // Catches a stream that ends at a presence flag, where no table read would notice it.
    if (in.HasBufferOverflowed()) {
        cLogError_("gcProfileValues: the stream ends inside the tables.");
        return false;
    }
    return true;
}

template <class V>
bool SameLists(const cArray<cArray<V>>& a, const cArray<cArray<V>>& b)
{
    if (a.GetSize() != b.GetSize()) {
        return false;
    }
    for (int set = 0; set < a.GetSize(); ++set) {
        if (a[set].GetSize() != b[set].GetSize()) {
            return false;
        }
        for (int i = 0; i < a[set].GetSize(); ++i) {
            // Numbers compare exactly, without tolerance, and a set holding a NaN differs even
            // from itself.
            if (!(a[set][i] == b[set][i])) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

void gcProfileValues::Reset(const cBaseArrayT<gcFloatSet>& numberSets, const cBaseArrayT<gcStringSet>& textSets)
{
    m_numbers.SetSize(numberSets.GetSize(), {});
    for (int set = 0; set < numberSets.GetSize(); ++set) {
        const gcFloatSet* const source = numberSets[set];
        cArray<float>& values = m_numbers[set];
        // A null set becomes an empty one, so later sets keep their numbers and the loop below
        // never touches the null source.
        values.SetSize(source != nullptr ? source->GetSize() : 0, 0.0f);
        for (int i = 0; i < values.GetSize(); ++i) {
            values[i] = source->GetValue(i);
        }
    }
    m_texts.SetSize(textSets.GetSize(), {});
    for (int set = 0; set < textSets.GetSize(); ++set) {
        const gcStringSet* const source = textSets[set];
        cArray<cStrW>& texts = m_texts[set];
        texts.SetSize(source != nullptr ? source->GetSize() : 0, cStrW());
        for (int i = 0; i < texts.GetSize(); ++i) {
            // The sets hold string keys; the text found now is copied, and a key without a string
            // gives an empty text.
            const gcString* const string = gcStringTable::Find(source->GetValue(i));
            cStrCopy(texts[i].Get(), string != nullptr ? string->Get() : u"", kTextSize);
        }
    }
}

int gcProfileValues::GetNumNumbers(int set) const
{
    // Returning 0 for a set out of range lets GetNumber and SetNumber check set and index with a
    // single comparison against this size.
    return set >= 0 && set < m_numbers.GetSize() ? m_numbers[set].GetSize() : 0;
}

float gcProfileValues::GetNumber(int set, int index) const
{
    return index >= 0 && index < GetNumNumbers(set) ? m_numbers[set][index] : 0.0f;
}

const char16_t* gcProfileValues::GetText(int set, int index) const
{
    const bool inside = set >= 0 && set < m_texts.GetSize() && index >= 0 && index < m_texts[set].GetSize();
    // Points into the stored text, so it shows later changes and must not be kept across a Reset
    // or Read.
    return inside ? m_texts[set][index].Get() : u"";
}

void gcProfileValues::SetNumber(int set, int index, float value)
{
    if (index >= 0 && index < GetNumNumbers(set)) {
        m_numbers[set][index] = value;
    }
}

void gcProfileValues::SetText(int set, int index, const char16_t* text)
{
    if (set >= 0 && set < m_texts.GetSize() && index >= 0 && index < m_texts[set].GetSize()) {
        cStrCopy(m_texts[set][index].Get(), text != nullptr ? text : u"", kTextSize);
    }
}

void gcProfileValues::Write(cOutStream& out, const gcTables& tables) const
{
    WriteLists(out, m_numbers);
    WriteLists(out, m_texts);
    out.Write(tables.GetSize(), kCountBits, true);
    for (int i = 0; i < tables.GetSize(); ++i) {
        const gcTableTemplate* const table = tables[i].Get();
        // The flag is written for empty handles too, so that stored tables stay lined up with
        // their slots.
        out.Write(table != nullptr);
        if (table != nullptr) {
            table->Write(out);
        }
    }
}

bool gcProfileValues::Read(cInStream& in, const gcTables& tables)
{
    // Starts from the current values, not empty ones, because ReadLists fills only existing places
    // and leaves the rest as they are.
    gcProfileValues staged(*this);
    if (!ReadForm(in, tables, &staged)) {
        return false;
    }
    *this = staged;
    return true;
}

bool gcProfileValues::Check(cInStream& in, const gcTables& tables)
{
    // With no values to fill, lists are read and dropped, but tables are really read and then
    // given back. They must therefore be writable for the length of the check.
    return ReadForm(in, tables, nullptr);
}

bool gcProfileValues::ReadForm(cInStream& in, const gcTables& tables, gcProfileValues* outValues)
{
    if (!ReadLists(in, outValues != nullptr ? &outValues->m_numbers : nullptr, "number sets") ||
        !ReadLists(in, outValues != nullptr ? &outValues->m_texts : nullptr, "text sets")) {
        return false;
    }
    gcTablesBefore before;
    const bool read = ReadTables(in, tables, &before);
    // Also restores after a successful read when only checking. If the lists failed above, no
    // table has been reached and there is nothing to restore.
    if (!read || outValues == nullptr) {
        before.GiveBack();
    }
    return read;
}

bool gcProfileValues::operator==(const gcProfileValues& other) const
{
    // Tables are not compared; they live outside this object, behind the handles passed to Read
    // and Write.
    return SameLists(m_numbers, other.m_numbers) && SameLists(m_texts, other.m_texts);
}
