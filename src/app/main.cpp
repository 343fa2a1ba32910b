// Program entry point: Qt's own texts in Japanese, the services that connect
// the lower libraries to the open document, then the start-up routine, which
// either hands the command line over to a running instance or shows the main
// window.
#include "platform/ui/Application.h"
#include "shell/modMain.h"

int main(int argc, char **argv)
{
    // Errors that escape an event handler are reported and the program goes on.
    ui::Application app(argc, argv);
    // The name titles message boxes. No display name is set: on X11 Qt would
    // append it to every window caption ("系統の登録 — ZEL").
    QApplication::setApplicationName(modMain::AppTitle());
    modMain::InstallQtTranslations();
    modMain::InstallProjectServices();

    if (!modMain::Main(QApplication::arguments().mid(1)))
        return 0;
    return QApplication::exec();
}
