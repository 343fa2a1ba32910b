// Small builders shared by the database layer's tests.
#pragma once

#include "common/TestSupport.h"
#include "platform/VbError.h"
#include "platform/dao/Dao.h"

#include <gtest/gtest.h>

#include <functional>

namespace daotest {

// Attributes and Required keep FieldDef's own defaults, so a test that needs others sets them on
// the result. A size of 0 leaves the choice to the engine: a dbText field made with 0 reads back
// as 255.
inline dao::FieldDef field(const QString &name, int16_t type, int32_t size = 0,
                           const QString &defaultValue = {})
{
    dao::FieldDef f;
    f.Name = name;
    f.Type = type;
    f.Size = size;
    f.DefaultValue = defaultValue;
    f.AllowZeroLength = true;
    return f;
}

// IgnoreNulls and Required are left for the caller to set; the order of the fields is kept, as
// comparisons go position by position.
inline dao::IndexDef index(const QString &name, std::vector<dao::IndexField> fields, bool primary = false,
                           bool unique = false)
{
    dao::IndexDef x;
    x.Name = name;
    x.Primary = primary;
    x.Unique = unique || primary; // the engine reports a primary index as unique
    x.Fields = std::move(fields);
    return x;
}

inline QString newDatabasePath(const QString &folderName = QStringLiteral("dao"))
{
    // Joined without a separator, so the folder path must already end in one. No file is made
    // here, since Database::Create refuses a path that exists.
    return testsupport::makeTempFolder(folderName) + QStringLiteral("test.mdb");
}

using testsupport::errorOf;

} // namespace daotest
