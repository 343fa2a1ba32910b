// An error told in words of its own, raised by any layer (also those built
// without widgets) and reported by the application's error guard.
#pragma once

#include "platform/VbError.h"

#include <QString>

#include <utility>

namespace ui {

// An error told in words of its own instead of as a run-time error: what was
// being done and what became of the change, then the error's text. It keeps
// the error's number for whoever catches it as the error it is.
class ToldError : public VbError
{
public:
    ToldError(const VbError &error, QString told)
        : VbError(error.number(), error.description()), m_told(std::move(told))
    {
    }
    const QString &told() const noexcept { return m_told; }

private:
    QString m_told;
};

} // namespace ui
