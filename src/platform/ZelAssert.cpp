/*
 * Passes failed assertions to one process-wide handler, which can be swapped atomically.
 */
#include "platform/ZelAssert.h"

#include <QtGlobal>

#include <atomic>

namespace zel {
namespace {

void logFailure(const char *condition, const char *file, int line)
{
    qWarning("SOFT ASSERT: \"%s\" in %s:%d", condition, file, line);
}

std::atomic<AssertHandler> handler{&logFailure};

} // namespace

AssertHandler setAssertHandler(AssertHandler next)
{
    // Null brings back logFailure, so the pointer that assertFailed calls is never null.
    return handler.exchange(next ? next : &logFailure);
}

void assertFailed(const char *condition, const char *file, int line)
{
    handler.load()(condition, file, line);
}

} // namespace zel
