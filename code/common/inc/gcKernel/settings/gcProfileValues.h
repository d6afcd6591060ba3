#pragma once

// gcProfileValues: what a profile holds for one kind of the designer's variable sets, its
// options or its save-game values: the numbers of each float set and the texts of each string
// set, one array per set, as long as the set. With them the stream form profile files and
// save games share (the numbers, the texts, then the tables kept beside them) and its reader,
// which changes neither the values nor a table unless the whole form reads and checks out.
// A plain value held by its gcProfile; main thread only.

#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/data/gcStringSet.h"
#include "gcKernel/script/data/gcTableTemplate.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/text/cStrW.h"

class cInStream;
class cOutStream;

class gcProfileValues {
public:
    static constexpr int kTextSize = cStrW::kSize; // wide characters of a text, its terminator included
    static constexpr int kMaxSets = 50; // of either kind a stream may hold: the most a designer lists
    static constexpr int kMaxTables = 50;
    static constexpr int kMaxValues = gcEnumeration::kMaxIndexedEntries; // of one set a stream may hold

    using gcTables = cArray<cHandleT<gcTableTemplate>>;

    // One array per set holding the set's initial values: a float set's numbers, a string
    // set's strings (empty where the reference does not resolve); an empty slot gets none.
    void Reset(const cBaseArrayT<gcFloatSet>& numberSets, const cBaseArrayT<gcStringSet>& textSets);

    int GetNumNumberSets() const { return m_numbers.GetSize(); }
    int GetNumTextSets() const { return m_texts.GetSize(); }
    // 0 outside the arrays.
    int GetNumNumbers(int set) const;
    float GetNumber(int set, int index) const;
    // "" outside the arrays.
    const char16_t* GetText(int set, int index) const;
    // Nothing outside the arrays.
    void SetNumber(int set, int index, float value);
    void SetText(int set, int index, const char16_t* text);

    // The numbers (a 32-bit count of sets, then per set a 32-bit count and the floats), the
    // texts (the same, wide strings), then the tables: a 32-bit count and per handle a bit
    // telling whether it resolves, followed by the table's own stream form when it does.
    // Counts and floats in their compact forms.
    void Write(cOutStream& out, const gcTables& tables) const;
    // Mirrors Write. A value is taken where these arrays have its set and index, read and
    // dropped where not; a present table is read by the table of its handle. The tables end
    // at a present one whose handle does not resolve: its form cannot be stepped over, so
    // the stream is left inside it. False (logged), with the values and every table as they
    // were, for a count outside its range, a table whose form does not fit it, or a stream
    // that runs out.
    bool Read(cInStream& in, const gcTables& tables);
    // Read without taking anything: the same checks and log lines, every table left as it
    // is. Values have no part in it: a form reads or not whatever values take it.
    static bool Check(cInStream& in, const gcTables& tables);

    bool operator==(const gcProfileValues& other) const;

private:
    // The form into outValues (null: dropped) and the tables; the tables read are given back
    // as they were when the read fails or without outValues.
    static bool ReadForm(cInStream& in, const gcTables& tables, gcProfileValues* outValues);

    cArray<cArray<float>> m_numbers; // per float set, per entry
    cArray<cArray<cStrW>> m_texts; // per string set, per entry
};
