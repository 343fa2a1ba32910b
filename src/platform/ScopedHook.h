// A hook changed for a while: the function given is installed while the
// object lives, and the one it replaced comes back when it ends. This is how
// code other than the program's start-up (a test, a run that watches a call)
// changes a hook, so that it never leaves the hook changed or removed for
// whatever runs after it in the process.
#pragma once

#include "platform/Hook.h"

#include <utility>

namespace zel {

template <typename Signature> class ScopedHook;

template <typename R, typename... Args> class [[nodiscard]] ScopedHook<R(Args...)>
{
public:
    using Function = typename Hook<R(Args...)>::Function;

    // An empty function removes the hook's function for the while.
    ScopedHook(Hook<R(Args...)> &hook, Function function)
        : m_hook(hook), m_previous(hook.install(std::move(function)))
    {
    }
    ~ScopedHook() { m_hook.install(std::move(m_previous)); }
    ScopedHook(const ScopedHook &) = delete;
    ScopedHook &operator=(const ScopedHook &) = delete;

    // The function this one replaced (empty when there was none): an
    // observer passes the call on to it.
    const Function &previous() const { return m_previous; }

private:
    Hook<R(Args...)> &m_hook;
    Function m_previous;
};

template <typename R, typename... Args, typename F>
ScopedHook(Hook<R(Args...)> &, F) -> ScopedHook<R(Args...)>;

} // namespace zel
