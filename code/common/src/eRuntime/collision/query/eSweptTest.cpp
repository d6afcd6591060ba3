#include "eRuntime/collision/query/eSweptTest.h"

void eSweptTest::AddIgnoreGeom(const eDynamicGeom* geom)
{
    if (m_nIgnoreCount < kMaxIgnoreGeoms) {
        m_ignoreGeoms[m_nIgnoreCount++] = geom;
    }
}
