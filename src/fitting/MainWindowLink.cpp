#include "fitting/MainWindowLink.h"

#include "platform/ZelAssert.h"

#include <utility>

namespace fitting {

namespace {

MainWindowLink *installedLink = nullptr;

} // namespace

MainWindowLink &mainWindow()
{
    // A call before the main window (or, without one, a MainWindowLink that
    // answers "no window") is installed is a programmer error; the link that
    // does nothing stands in.
    static MainWindowLink none;
    ZEL_ASSERT(installedLink, return none);
    return *installedLink;
}

MainWindowLink *setMainWindowLink(MainWindowLink *link)
{
    return std::exchange(installedLink, link);
}

} // namespace fitting
