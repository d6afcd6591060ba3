#pragma once

// gcGenericSubscriber: the list subscriber, set up in data, whose rows are numbers that
// scripts add and remove. With Max Items above 0 it stores up to that many values in the
// order added and an item is the 32 bits of its value; with Max Items 0 it stores nothing
// and row i is the item i + 1. Main thread only.

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cListSubscriber.h"
#include "cFoundation/object/cReflected.h"

#include <cstdint>

class gcGenericSubscriber : public cReflected<gcGenericSubscriber, cListSubscriber> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcGenericSubscriber", .friendlyName = "Generic Subscriber", .id = 515};
    static constexpr unsigned int kVersion = 2; // written, and the only one read
    static constexpr int kMaxItems = 500;

    explicit gcGenericSubscriber(cBase* owner) : cReflected(owner) {}

    bool IsModifiable() const override { return true; }
    int GetMaxItems() const { return m_values.GetSize(); }
    // Value slots held to 0 to kMaxItems; new slots 0, the others kept.
    void SetMaxItems(int count);

    // The item that stands for value: its 32 bits.
    static void* ItemOf(float value);
    static float ValueOf(void* item);

    // Storage-less: item - 1. With storage: the first row whose value equals item's, or -1.
    int GetIndex(void* item) const override;
    // Storage-less: index + 1. With storage: the item of value index, null outside the slots.
    void* GetItem(int index) const override;
    // With storage and every slot taken, a warning and nothing else; otherwise one row more,
    // which with storage holds item's value.
    void OnAdded(void* item) override;
    // One row fewer; with storage the values after the removed row move up by one.
    void OnRemoved(void* item) override;

    // A stored count outside 0 to kMaxItems fails the read.
    bool OnRead(unsigned int version);

    static const cFields& Fields();

private:
    bool HasStorage() const { return m_values.GetSize() > 0; }
    int FindValue(float value, int rows) const;

    int32_t m_nMaxItems = 0; // the stored count of value slots
    cArray<float> m_values; // m_nMaxItems slots
};

extern template class cReflected<gcGenericSubscriber, cListSubscriber>;
