// A project database for the tests: a fresh copy of the small test master
// (build/data/fixture/ZelMaster.mdb), opened as a project with its caches
// built and the modified flag cleared.
#pragma once

#include "common/TestSupport.h"
#include "platform/VbError.h"
#include "project/clsBukkenData.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace projecttest {

// The build's path of the test master (binaryDir() + "/data/fixture/ZelMaster.mdb"),
// compiled in so that it does not depend on the test's environment.
inline QString testMasterPath()
{
    return QString::fromUtf8(ZEL_TEST_MASTER_DATABASE);
}

// A copy of the test master in a fresh folder; returns its path.
inline QString copyOfTestMaster(const QString &name = QStringLiteral("project"))
{
    const QString path = testsupport::makeTempFolder(name) + QStringLiteral("work.mdb");
    if (!QFile::copy(testMasterPath(), path))
        ADD_FAILURE() << "cannot copy the test master " << testMasterPath().toStdString();
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Opens the database at path as a project (caches rebuilt, not modified).
inline std::unique_ptr<clsBukkenData> openProject(const QString &path)
{
    auto b = std::make_unique<clsBukkenData>();
    b->OpenDatabase(path);
    b->RebuildCaches();
    b->setChanged(false);
    return b;
}

inline std::unique_ptr<clsBukkenData> newProject()
{
    return openProject(copyOfTestMaster());
}

using testsupport::errorOf;

// Rows of system K, each marked with the remark "<K>.<n>" (n = the label).
inline void fillRows(clsBukkenData &b, int32_t K, std::initializer_list<int32_t> rows)
{
    for (int32_t M : rows)
        b.setBikou(K, M, QStringLiteral("%1.%2").arg(K).arg(M));
}

// The row positions of system K with their remarks, "M=remark" joined by
// blanks, visible rows and then parked rows up to 400.
inline QString layout(clsBukkenData &b, int32_t K)
{
    QStringList parts;
    for (int32_t M = 1; M <= 400; ++M)
        if (b.MeisaiUmu(K, M))
            parts.append(QStringLiteral("%1=%2").arg(M).arg(b.Bikou(K, M)));
    return parts.join(QLatin1Char(' '));
}

} // namespace projecttest
