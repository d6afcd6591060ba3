/*
 * Reports success for opening and updating without playing anything; closing resets the position
 * record, which is null if its nothrow allocation failed.
 */
#include "eRuntime/render/device/eMoviePlatform.h"

#include <new>

eMoviePlatform::eMoviePlatform() : m_pPosition(new (std::nothrow) Position {}) {}

bool eMoviePlatform::Open(const char* /*name*/)
{
    return true;
}

bool eMoviePlatform::Update(cTimeValue* /*step*/)
{
    return true;
}

void eMoviePlatform::Close()
{
    if (m_pPosition != nullptr) {
        *m_pPosition = Position {};
    }
}
