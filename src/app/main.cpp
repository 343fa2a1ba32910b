// Program entry point: Qt's own texts in Japanese, the services that connect
// the lower libraries to the open document, then the start-up routine, which
// either hands the command line over to a running instance or shows the main
// window.
#include "shell/modMain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's own dialogs (file dialogs, their overwrite question) speak the
// program's language.
void installQtTranslation(QApplication &app)
{
    static QTranslator translator;
    if (translator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEL"));
    QApplication::setApplicationDisplayName(modMain::AppTitle());
    installQtTranslation(app);
    modMain::InstallProjectServices();

    if (!modMain::Main(QApplication::arguments().mid(1)))
        return 0;
    return QApplication::exec();
}
