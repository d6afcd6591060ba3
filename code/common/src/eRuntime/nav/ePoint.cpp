#include "eRuntime/nav/ePoint.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<ePoint, cObject>;
template class cReflected<ePointGroup, cGroup>;

ePoint& ePoint::operator=(const ePoint& source)
{
    cObject::operator=(source);
    m_frame = source.m_frame;
    m_displayColor = source.m_displayColor;
    return *this;
}

const cPropertyGroup* ePoint::Properties()
{
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::Field<&ePoint::m_displayColor>(cPropertyKind_Color, "Display Color", ""),
    });
    return &s_general;
}

void ePoint::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_frame.Write(block);
        m_displayColor.Write(block);
    });
}

bool ePoint::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        m_frame.Read(block);
        m_displayColor.Read(block);
        return true;
    });
}
