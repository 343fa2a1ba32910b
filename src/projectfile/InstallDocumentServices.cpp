#include "projectfile/InstallDocumentServices.h"

#include "project/DocumentServices.h"
#include "projectfile/clsBFileVersionUp.h"
#include "projectfile/clsFileAccess.h"

namespace projectfile {

void InstallDocumentServices()
{
    // Each operation gets an object of its own, as the classes keep no state.
    DocumentServices::ReadHeader = [](const QString &path, QString &app, QString &version, QString &name,
                                      bool &readOnly) {
        return clsFileAccess().ReadHeader(path, app, version, name, readOnly);
    };
    DocumentServices::LoadContainer = [](const QString &container, const QString &database,
                                         QProgressBar *bar) {
        return clsFileAccess().LoadContainer(container, database, bar);
    };
    DocumentServices::SaveContainer = [](const QString &database, const QString &target, QProgressBar *bar) {
        return clsFileAccess().SaveContainer(database, target, bar);
    };
    DocumentServices::CheckVersion = [](const QString &version, const QString &fileName, bool isMaster) {
        return clsBFileVersionUp().CheckVersion(version, fileName, isMaster);
    };
    DocumentServices::UpgradeFile = [](const QString &master, const QString &work, const QString &version,
                                       QProgressBar *bar) {
        return clsBFileVersionUp().UpgradeFile(master, work, version, bar);
    };
}

} // namespace projectfile
