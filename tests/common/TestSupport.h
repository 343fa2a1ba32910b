// Small helpers shared by the test binaries.
#pragma once

#include <QString>

namespace testsupport {

// The source tree's root (for shipped data files that a test reads).
QString sourceDir();
// The build tree's root (for files the build generates, such as the master database).
QString binaryDir();
// A fresh folder under the test's private HOME; ends with "/".
QString makeTempFolder(const QString &name);

} // namespace testsupport
