/*
 * Converts a float rectangle to whole numbers, cutting fractions toward zero: 10.9 becomes 10.
 */
#include "eRuntime/view/eViewport.h"

#include "eRuntime/view/eRect.h"

#include "cFoundation/system/cFloatToInt.h"

eViewport::eViewport(const eRect& rect)
    : x(cTruncateToInt32(rect.x)), y(cTruncateToInt32(rect.y)), width(cTruncateToInt32(rect.width)),
      height(cTruncateToInt32(rect.height))
{
}
