/*
 * Saves and restores a link between navigation meshes; Read depends on taking the fields in the
 * order Write puts them out.
 */
#include "eRuntime/nav/eNavPortal.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

void eNavPortal::Write(cWriteBlock& block) const
{
    navMesh.Write(block);
    block.Write(edge);
    block.Write(tri);
    block.Write(linkedTri);
}

void eNavPortal::Read(cReadBlock& block)
{
    navMesh.Read(block);
    block.Read(edge);
    block.Read(tri);
    block.Read(linkedTri);
}
