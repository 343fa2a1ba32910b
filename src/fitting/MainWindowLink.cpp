#include "fitting/MainWindowLink.h"

#include "platform/ZelAssert.h"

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

void setMainWindowLink(MainWindowLink *link)
{
    installedLink = link;
}

} // namespace fitting
