#pragma once

// cLeakCheck: whether AddressSanitizer's leak checker runs in this build, under either
// compiler's spelling (g++ defines __SANITIZE_ADDRESS__, clang answers
// __has_feature(address_sanitizer)). Code that tells the checker about memory it hands out
// itself (the pools' ranges) tests C_LEAK_CHECK, 1 or 0, and includes the checker's
// interface only where it is 1.

#if defined(__SANITIZE_ADDRESS__)
#define C_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define C_LEAK_CHECK 1
#endif
#endif

#if !defined(C_LEAK_CHECK)
#define C_LEAK_CHECK 0
#endif

#if C_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif
