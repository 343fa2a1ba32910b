// The conversion a Seek applies to each key value before it compares: for
// callers that search a copy of a table's records in memory and must find
// what a Seek on the table would find.
#pragma once

#include "platform/dao/DaoTypes.h"

#include <QVariant>

namespace dao {

// `value` as a key of `field` holds it: a whole number (halves to even) for
// Byte / Integer / Long, a Single's precision, Currency's four decimals, a
// null QVariant for Null. Errors as Seek raises them: 6 out of the field's
// range (or not finite), 3421 not convertible. Texts are not cut to the
// field's size.
QVariant SeekKeyValue(const FieldDef &field, const QVariant &value);

} // namespace dao
