#ifndef TARNHAL_BASE_ASSERT_H
#define TARNHAL_BASE_ASSERT_H

// Assertions of the debug configuration (TarnhalD). The release configuration
// compiles them away, so a failed check there takes the ordinary code path.

#include <cstdio>
#include <cstdlib>

#ifdef TARNHAL_DEBUG
#define K_ASSERT(cond)                                                                             \
    ((cond) ? (void)0                                                                              \
            : (std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", #cond, __FILE__,   \
                            __LINE__),                                                             \
               std::abort()))
#else
#define K_ASSERT(cond) ((void)0)
#endif

#endif
