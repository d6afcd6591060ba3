#pragma once

// The current platform of the process and its short names, and cSetPlatform, the scoped
// switch to another platform while data is written for it. The current platform is one
// value of the library, 0 ("pc") when it loads; it is set on the main thread at start-up
// and by the tools that write data for other platforms.

class cBase;

// Platform ids, 0 to cNumPlatforms - 1, used in data folders, file names and configuration.
constexpr unsigned int cNumPlatforms = 12;

unsigned int cGetCurrentPlatform();
// No check of the value.
void cSetCurrentPlatform(unsigned int platform);

// "pc", "gc", "xbox", "ps2", "psp", "pcr", "ps3", "x360", "wii", "switch", "ps4", "xb1" for
// ids 0 to 11; null for any other id.
const char* cGetPlatformName(unsigned int platform);

// The platform the command-line option "platform" names by its exact short name; 0 when the
// option is absent or names none.
unsigned int cGetPlatformFromCommandLine();

// The predicate of property records that apply to one platform only, asked each time the
// editor asks: `.ApplicableIf<&cIsCurrentPlatform<3>>()` shows a record only for the ps2.
template <unsigned int P>
bool cIsCurrentPlatform(const cBase& /*object*/)
{
    return cGetCurrentPlatform() == P;
}

class cSetPlatform {
public:
    // Makes platform current until the object is destroyed.
    explicit cSetPlatform(int platform);
    // Makes the platform that was current at construction current again.
    ~cSetPlatform();
    cSetPlatform(const cSetPlatform&) = delete;
    cSetPlatform& operator=(const cSetPlatform&) = delete;

private:
    unsigned int m_nPrevious;
};
