// Conversion of values to and from the form a field stores, with the checks
// of the field's type (integer ranges, Single precision, text size), and the
// field defaults.
#pragma once

#include "platform/dao/DaoTypes.h"

#include <QDateTime>
#include <QVariant>

#include <sqlite3.h>

#include <cmath>

namespace dao::detail {

bool isKnownType(int16_t type);
// The size a field of this type reports (the asked size for Text / Binary).
int32_t reportedSize(int16_t type, int32_t askedSize);
// The SQLite column declaration of a field of this type.
QString columnDeclaration(int16_t type);

// The value as the field holds it (see Recordset.h for the types), or a null
// QVariant for Null. Errors: 6 out of range, 3421 not convertible, 3163 text
// longer than the field's size (only when checkSize).
QVariant toFieldValue(const FieldDef &field, const QVariant &value, bool checkSize = true);
// Whether toFieldValue gives the value back as it is without a look at it: a
// finite real for a Double field, a whole number for a Long field.
inline bool isFieldForm(const FieldDef &field, const QVariant &value)
{
    if (field.Type == dbDouble)
        return value.typeId() == QMetaType::Double && std::isfinite(*static_cast<const double *>(value.constData()));
    return field.Type == dbLong && value.typeId() == QMetaType::Int;
}

// Binds a value already in field form; a null value binds Null, or the
// Null key stand-in when forKey.
void bindFieldValue(sqlite3_stmt *stmt, int index, int16_t type, const QVariant &value, bool forKey = false);
// Reads a column in field form.
QVariant columnFieldValue(sqlite3_stmt *stmt, int column, int16_t type);

// The value an index key column holds for Null, below every number and text.
inline constexpr double nullKey = -HUGE_VAL;
inline const QString nullKeySql = QStringLiteral("-9e999");

// Dates are stored as the number of days since 1899-12-30 with the time of
// day as the fraction (negative days keep a positive time fraction).
double toOleDate(const QDateTime &value);
QDateTime fromOleDate(double days);
// The general date text under the Japanese locale: "yyyy/MM/dd", a blank and
// "H:mm:ss" when there is a time of day, only the time on the zero date.
QString generalDateText(const QDateTime &value);
// Reads "yyyy/M/d", "yyyy-M-d", either with " H:mm[:ss]", or a time alone.
bool parseGeneralDate(const QString &text, QDateTime &out);

// A field's default, read once from its DefaultValue text.
struct DefaultSpec
{
    enum Kind { None, Value, Today, Now } kind = None;
    QVariant value; // field form
};
// Error 3421 when the text is not a default that the field's type can take.
DefaultSpec parseDefault(const FieldDef &field);
QVariant evaluateDefault(const DefaultSpec &spec, const FieldDef &field);

} // namespace dao::detail
