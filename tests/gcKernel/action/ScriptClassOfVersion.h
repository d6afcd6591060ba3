#pragma once

// tScriptClassOfVersion<T>: a script class stored through its field table that writes its
// block under an older (or a newer) version number, for the readers' tests and the fuzz
// seeds. Such a class's versions only add fields at the end, so a block of every field
// under version v is what v stores followed by fields the reader of v steps over. It reads
// as T does.

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cBase.h"

class cFile;

template <class T>
class tScriptClassOfVersion : public T {
public:
    tScriptClassOfVersion(cBase* owner, unsigned int version) : T(owner), m_version(version) {}

    void Write(cFile& file) const override
    {
        this->WriteBlock(file, m_version, [&](cWriteBlock& block) { T::Fields().Write(*this, block); });
    }

private:
    unsigned int m_version;
};
