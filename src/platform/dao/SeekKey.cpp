/*
 * Hands the conversion to detail::toFieldValue, whose errors reach the caller unchanged.
 */
#include "platform/dao/SeekKey.h"

#include "platform/dao/detail/Values.h"

namespace dao {

QVariant SeekKeyValue(const FieldDef &field, const QVariant &value)
{
    return detail::toFieldValue(field, value, false);
}

} // namespace dao
