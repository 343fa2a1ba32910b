#include "fitting/MainWindowLink.h"

namespace fitting {

namespace {

MainWindowLink *installedLink = nullptr;

} // namespace

MainWindowLink &mainWindow()
{
    // Stands in while no main window is installed: every call does nothing.
    static MainWindowLink none;
    return installedLink ? *installedLink : none;
}

void setMainWindowLink(MainWindowLink *link)
{
    installedLink = link;
}

} // namespace fitting
