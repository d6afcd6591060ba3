#pragma once

// cNamed: a reflected object with a short name (cName, at most 19 characters). Stores the
// name as one versioned block of its own; derived classes hear of every change through
// OnNameChanged. One thread at a time per object.

#include "cFoundation/text/cName.h"
#include "cFoundation/object/cReflected.h"

class cNamed : public cReflected<cNamed, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "cNamed", .friendlyName = "Named", .id = 2};
    static constexpr unsigned int kVersion = 1; // of the stored block
    static constexpr int kMaxGeneratedPrefix = 17; // characters kept of GenerateName's base

    // Empty name.
    explicit cNamed(cBase* owner) : cReflected(owner) {}

    const char* GetName() const { return m_name.Get(); }
    // out holds at least cName::kTextSize characters.
    void GetName(char* out) const override;
    // Takes text literally, cut at cName::kMaxLength characters.
    void SetName(const char* text);
    // base without its trailing digits, at most kMaxGeneratedPrefix characters of it,
    // and a random number 00 to 99: "Light12" gives "Light" and two digits.
    void GenerateName(const char* base);

    // After the name is read: OnNameChanged.
    bool OnRead(unsigned int version);

    // The characters names may hold.
    static const char* GetCharSet();

    // The group "General" with the one record "Name"; every named class's chain ends here.
    static const cFields& Fields();

protected:
    // After every change of the name.
    virtual void OnNameChanged() {}

private:
    cName m_name;
};

extern template class cReflected<cNamed, cBase>;
