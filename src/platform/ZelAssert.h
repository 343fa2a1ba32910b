// The soft assert for programmer errors: a condition that holds whenever the
// program is correct (a hook installed at start-up, an index inside its
// array). When it fails, the failure is reported through the installed
// handler and the given action recovers (return, break, a default value), so a
// user's session goes on; the test binaries install a handler that fails the
// running test.
//
//     ZEL_ASSERT(hook, return false);
//     ZEL_ASSERT(row >= 1, row = 1);
#pragma once

namespace zel {

// Called with the failed condition's text and where it stands.
using AssertHandler = void (*)(const char *condition, const char *file, int line);

// Installs the handler and returns the one it replaces. The default handler
// writes a warning to the log.
AssertHandler setAssertHandler(AssertHandler handler);

// Reports a failed condition through the installed handler.
void assertFailed(const char *condition, const char *file, int line);

} // namespace zel

#define ZEL_ASSERT(cond, action)                                                                             \
    if (cond) {                                                                                              \
    } else {                                                                                                 \
        ::zel::assertFailed(#cond, __FILE__, __LINE__);                                                      \
        action;                                                                                              \
    }                                                                                                        \
    do {                                                                                                     \
    } while (false)
