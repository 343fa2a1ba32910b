// Program entry point: the start-up services that every window relies on, then
// the main window.
#include "calc/KeisanBukkenData.h"
#include "foundation/LabelProject.h"
#include "foundation/modStartup.h"
#include "platform/win32/Shell.h"
#include "project/clsBukkenData.h"
#include "projectfile/InstallDocumentServices.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include <QApplication>
#include <QDir>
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

// Connects the lower libraries to the open document: the label helpers and the
// calculation read the project through gBukkenData, the document life cycle
// reaches the project file operations.
void installProjectServices()
{
    static modPublic::LabelProjectOf<clsBukkenData> labels(gBukkenData);
    modPublic::setLabelProject(&labels);
    modKeisan::InstallKeisan();
    projectfile::InstallDocumentServices();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEL"));
    QApplication::setApplicationDisplayName(modMain::AppTitle());
    installQtTranslation(app);

    const QString programFolder = win32::ProgramFolder();
    QDir::setCurrent(programFolder);
    modStartup::Start(programFolder);
    installProjectServices();

    frmMain::instance()->show();
    return QApplication::exec();
}
