// The one exception type of the program. Run-time errors keep the numbers that
// the rest of the program tests for (6 overflow, 62 input past end, 3021 no
// current record ...); database errors travel as the same type.
#pragma once

#include <QString>

#include <cstdint>
#include <exception>

namespace VbErr {
// Every error number the program raises or catches, in one table.
inline constexpr int32_t InvalidProcedureCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t BadFileNameOrNumber = 52;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t BadFileMode = 54;
inline constexpr int32_t FileAlreadyOpen = 55;
inline constexpr int32_t DeviceIOError = 57;
inline constexpr int32_t FileAlreadyExists = 58;
inline constexpr int32_t DiskFull = 61;
inline constexpr int32_t InputPastEndOfFile = 62;
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t PathFileAccessError = 75;
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t ObjectNotSet = 91; // an object (a table cursor, a database) is not set
inline constexpr int32_t InvalidUseOfNull = 94;
inline constexpr int32_t BadFileFormat = 321;
inline constexpr int32_t CollectionKeyExists = 457; // a keyed collection already holds the key
inline constexpr int32_t ElementNotFound = 35601; // a keyed control collection has no such key
// Database engine errors.
inline constexpr int32_t DbNoCurrentRecord = 3021;
inline constexpr int32_t DbDuplicateKey = 3022;
inline constexpr int32_t DbCouldNotOpen = 3051;
inline constexpr int32_t DbFileLocked = 3045;
inline constexpr int32_t DbItemNotFound = 3265;
inline constexpr int32_t DbObjectExists = 3010;
inline constexpr int32_t DbObjectNotFound = 3011;
inline constexpr int32_t DbFieldTooSmall = 3163;
inline constexpr int32_t DbDataTypeConversion = 3421;
inline constexpr int32_t DbZeroLengthNotAllowed = 3315;
inline constexpr int32_t DbFieldRequired = 3314;
inline constexpr int32_t DbUpdateWithoutEdit = 3020;
inline constexpr int32_t DbInvalidOperation = 3219;
inline constexpr int32_t DbNotIndexed = 3015;
inline constexpr int32_t DbNotADatabase = 3343;
inline constexpr int32_t DbEngineError = 3000;
inline constexpr int32_t DbNoCurrentIndex = 3019;
inline constexpr int32_t DbFileNotFound = 3024;
inline constexpr int32_t DbReadOnly = 3027;
inline constexpr int32_t DbNoTransaction = 3034;
inline constexpr int32_t DbKeyNull = 3058;
inline constexpr int32_t DbRecordDeleted = 3167;
inline constexpr int32_t DbDatabaseExists = 3204;
inline constexpr int32_t DbOperationNotSupported = 3251;
inline constexpr int32_t DbInvalidFieldType = 3259;
inline constexpr int32_t DbFieldInIndex = 3280;
inline constexpr int32_t DbPrimaryKeyExists = 3283;
inline constexpr int32_t DbInvalidName = 3125;
inline constexpr int32_t DbTableInUse = 3211;
inline constexpr int32_t DbNoFields = 3264;
// A value too large for an Integer / Long / Byte field raises Overflow (6),
// as the language's own conversions do.
} // namespace VbErr

class VbError : public std::exception
{
public:
    // Description defaults to the standard text of the number.
    explicit VbError(int32_t number, QString description = {});

    int32_t number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

    // The standard Japanese text of an error number ("" when unknown).
    static QString standardDescription(int32_t number);

    // A write refused at the file-size limit of the process (as `ulimit -f`
    // sets one), not for want of room on the disk, which may have plenty:
    // the number of a full disk, which callers test for a write that found
    // no room, with words that say what stopped it.
    static VbError beyondFileSizeLimit();

private:
    int32_t m_number;
    QString m_description;
    QByteArray m_what;
};
