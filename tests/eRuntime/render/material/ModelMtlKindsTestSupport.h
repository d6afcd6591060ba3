#pragma once

// For the tests of the concrete model materials: the model-material block written by hand
// (so a test can give it any version), and a round trip of any material through an outer
// block of a data file in a fresh data folder.

#include "eRuntime/render/material/eModelMtl.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"

// An eModelMtl block of version around material's geometry-material block and the colours.
inline void WriteModelBlock(cFile& file, const eModelMtl& material, unsigned int version, uint32_t diffuse = 0xFFFFFFFFu,
                            uint32_t emissive = 0)
{
    cWriteBlock model(file, version);
    material.eGeomMtl::Write(file);
    model.Write(diffuse);
    model.Write(emissive);
}

class ModelMtlFiles {
public:
    // What target.Read returns for what write(file) put into the file; the reader must end
    // where the writer did.
    template <class Write>
    bool ReadWritten(eMaterial& target, Write&& write, cMemPool* pool)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("kind.mtl"), write,
            [&](cFile& file) { return target.Read(file, pool); });
    }
    bool ReadInto(eMaterial& target, const eMaterial& source, cMemPool* pool)
    {
        return ReadWritten(target, [&](cFile& file) { source.Write(file); }, pool);
    }

private:
    TemporaryDataFolder m_folder;
};
