// Definitions shared by the database layer: the field type codes, attribute
// bits and the plain structures that describe a table (fields and indexes).
//
// The type codes and attribute bits keep the numbers that the project file
// stores, so a definition can be written to a file and read back unchanged.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace dao {

// Field type codes.
enum DataType : int16_t {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

// Table attribute bits. Tables with any bit of dbSystemMask are the layer's
// own catalogue (or, in files from elsewhere, the engine's system tables).
inline constexpr int32_t dbHiddenObject = 0x00000001;
inline constexpr int32_t dbSystemObject = static_cast<int32_t>(0x80000002u);
inline constexpr int32_t dbSystemMask = static_cast<int32_t>(0x80000002u);

// Field attribute bits. They are stored and reported unchanged; the layer
// itself gives none of them a behaviour.
inline constexpr int32_t dbFixedField = 0x0001;
inline constexpr int32_t dbVariableField = 0x0002;
inline constexpr int32_t dbAutoIncrField = 0x0010;
inline constexpr int32_t dbUpdatableField = 0x0020;

// The locale string that new project databases are created with.
inline const QString dbLangJapanese = QStringLiteral(";LANGID=0x0411;CP=932;COUNTRY=0");

struct FieldDef
{
    QString Name;
    int32_t Attributes = 0;
    int16_t Type = dbText;
    // Text and Binary: the maximum length (characters / bytes), 1..255; 0 on
    // creation means 255. Other types report their fixed size (Boolean 1,
    // Byte 1, Integer 2, Long 4, Currency 8, Single 4, Double 8, Date 8) and
    // Memo / LongBinary 0, whatever was asked for.
    int32_t Size = 0;
    // The default as an expression text: "" for none, a number ("0", "1.5"),
    // a quoted text ("""abc""" or "'abc'"), True / False, Null, Date() or Now().
    QString DefaultValue;
    bool AllowZeroLength = false;
    bool Required = false;
};

struct IndexField
{
    QString Name;
    bool Descending = false;
};

struct IndexDef
{
    QString Name;
    // A primary index is always unique; it reports Unique true.
    bool Primary = false;
    bool Unique = false;
    // Kept and reported; records with Null keys are still part of the index.
    bool IgnoreNulls = false;
    // Key fields of a primary or required index may not be Null (error 3058).
    bool Required = false;
    std::vector<IndexField> Fields;
};

struct TableDef
{
    QString Name;
    int32_t Attributes = 0;
    std::vector<FieldDef> Fields;
    std::vector<IndexDef> Indexes;

    // Position of the field or index of exactly that name, -1 when none.
    int fieldIndex(const QString &name) const;
    int indexIndex(const QString &name) const;
    // True for the layer's own (system) tables.
    bool isSystem() const { return (Attributes & dbSystemMask) != 0; }
};

// Modes of Recordset::EditMode().
enum EditModeEnum : int16_t {
    dbEditNone = 0,
    dbEditInProgress = 1,
    dbEditAdd = 2,
};

} // namespace dao
