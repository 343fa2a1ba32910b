#include "projectfile/InstallDocumentServices.h"

#include "project/DocumentServices.h"
#include "projectfile/clsBFileVersionUp.h"
#include "projectfile/clsFileAccess.h"

namespace projectfile {

void InstallDocumentServices()
{
    // Each operation gets an object of its own, as the classes keep no state.
    DocumentServices::ReadHeader.install(
        [](const QString &path, QString &app, QString &version, QString &name, bool &readOnly) {
            return clsFileAccess().ReadHeader(path, app, version, name, readOnly);
        });
    DocumentServices::SaveContainer.install(
        [](const QString &database, const QString &target, ui::Progress *bar) {
            return clsFileAccess().SaveContainer(database, target, bar);
        });
    DocumentServices::CheckVersion.install(
        [](const QString &version, const QString &fileName, bool isMaster) {
            return clsBFileVersionUp().CheckVersion(version, fileName, isMaster);
        });
    DocumentServices::LoadProjectFile.install([](const QString &container, const QString &master,
                                                 const QString &work, const QString &version, ui::Progress *bar) {
        return clsBFileVersionUp().LoadProjectFile(container, master, work, version, bar);
    });
}

} // namespace projectfile
