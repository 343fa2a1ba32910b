#include "common/TestSupport.h"

#include <QDir>
#include <QUuid>

namespace testsupport {

QString sourceDir()
{
    return QStringLiteral(ZEL_SOURCE_DIR);
}

QString binaryDir()
{
    return QStringLiteral(ZEL_BINARY_DIR);
}

QString makeTempFolder(const QString &name)
{
    const QString path = QDir::homePath() + QStringLiteral("/work/") + name + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::Id128).left(8) + QLatin1Char('/');
    QDir().mkpath(path);
    return path;
}

} // namespace testsupport
