// An upward call: a lower layer calls a function that a higher layer installs
// at start-up (the calculation of a row for the project model, the project
// file operations for the document life cycle, …). Every such call has this
// one shape. Calling a hook that nobody installed is a programmer error: a
// soft assert, and the call gives the result type's default value.
#pragma once

#include "platform/ZelAssert.h"

#include <functional>
#include <utility>

namespace zel {

template <typename Signature> class Hook;

template <typename R, typename... Args> class Hook<R(Args...)>
{
public:
    using Function = std::function<R(Args...)>;

    // Installs the function (an empty one removes it); returns the one it replaces.
    Function install(Function function) { return std::exchange(m_function, std::move(function)); }
    bool installed() const { return bool(m_function); }

    R operator()(Args... args) const
    {
        ZEL_ASSERT(m_function, return R());
        return m_function(std::forward<Args>(args)...);
    }

private:
    Function m_function;
};

} // namespace zel
