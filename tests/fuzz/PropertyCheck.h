#pragma once

#include <cstdio>
#include <cstdlib>

// A property a fuzz target checks beyond not crashing: when it fails, says which and stops,
// so that libFuzzer keeps the input.
#define PROPERTY(holds)                                                                                                \
    do {                                                                                                               \
        if (!(holds)) {                                                                                                \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #holds, __FILE__, __LINE__);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
