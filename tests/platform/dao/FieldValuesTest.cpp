// The column types that SQLite does not enforce and the layer must: integer
// ranges, Single precision, text sizes, Boolean and Date conversions, Null
// against empty against zero, defaults, required fields and unique keys.
#include "DaoTestSupport.h"

#include <QDateTime>

using namespace dao;
using daotest::errorOf;
using daotest::field;
using daotest::index;

namespace {

class FieldValues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = Database::Create(daotest::newDatabasePath());
        TableDef t;
        t.Name = QStringLiteral("V");
        t.Fields = {field(QStringLiteral("Bool"), dbBoolean),  field(QStringLiteral("Byte"), dbByte),
                    field(QStringLiteral("Int"), dbInteger),   field(QStringLiteral("Long"), dbLong),
                    field(QStringLiteral("Single"), dbSingle), field(QStringLiteral("Double"), dbDouble),
                    field(QStringLiteral("Date"), dbDate),     field(QStringLiteral("Text5"), dbText, 5),
                    field(QStringLiteral("Memo"), dbMemo)};
        db->CreateTable(t);
        rs = db->OpenTable(QStringLiteral("V"));
    }

    // Stores one value through AddNew / Update and reads it back from disk.
    QVariant roundTrip(const QString &name, const QVariant &value)
    {
        rs->AddNew();
        rs->setValue(name, value);
        rs->Update();
        auto again = db->OpenTable(QStringLiteral("V"));
        again->MoveLast();
        return again->value(name);
    }

    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> rs;
};

struct Accepted
{
    const char *name;
    const char *field;
    QVariant in;
    QVariant out;
    QMetaType::Type type;
};

// Catches values stored in the wrong type (an Integer read back as a Long, a
// Single keeping double precision), rounding that is not to the even
// neighbour, and conversions the engine makes that the layer forgets.
TEST_F(FieldValues, storeEachTypeInItsOwnFormAndRange)
{
    const Accepted cases[] = {
        {"integerTop", "Int", 32767, QVariant::fromValue(int16_t(32767)), QMetaType::Short},
        {"integerBottom", "Int", -32768, QVariant::fromValue(int16_t(-32768)), QMetaType::Short},
        {"integerHalfDown", "Int", 2.5, QVariant::fromValue(int16_t(2)), QMetaType::Short},
        {"integerHalfUp", "Int", 3.5, QVariant::fromValue(int16_t(4)), QMetaType::Short},
        {"integerFromText", "Int", QStringLiteral(" 12 "), QVariant::fromValue(int16_t(12)),
         QMetaType::Short},
        {"byteTop", "Byte", 255, QVariant::fromValue(uint8_t(255)), QMetaType::UChar},
        {"longTop", "Long", qlonglong(2147483647), QVariant::fromValue(int32_t(2147483647)), QMetaType::Int},
        {"singlePrecision", "Single", 0.1, QVariant(0.1f), QMetaType::Float},
        {"doubleKeepsAll", "Double", 0.1, QVariant(0.1), QMetaType::Double},
        {"booleanFromNumber", "Bool", 5, QVariant(true), QMetaType::Bool},
        {"booleanFalse", "Bool", false, QVariant(false), QMetaType::Bool},
        {"booleanNeverNull", "Bool", QVariant(), QVariant(false), QMetaType::Bool},
        {"dateFromGeneralText", "Date", QStringLiteral("2024/01/02 3:04:05"),
         QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))), QMetaType::QDateTime},
        {"dateFromZero", "Date", 0, QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))),
         QMetaType::QDateTime},
        {"dateBeforeTheZeroDate", "Date", QVariant(QDateTime(QDate(1899, 12, 29), QTime(6, 0))),
         QVariant(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), QMetaType::QDateTime},
        {"textOfFiveCharacters", "Text5", QStringLiteral("あいうえお"),
         QVariant(QStringLiteral("あいうえお")), QMetaType::QString},
        {"textFromNumber", "Text5", 1.5, QVariant(QStringLiteral("1.5")), QMetaType::QString},
        {"textFromTimeOfDay", "Memo", QVariant(QDateTime(QDate(1899, 12, 30), QTime(9, 5))),
         QVariant(QStringLiteral("9:05:00")), QMetaType::QString},
        {"dateFromTimeAlone", "Date", QStringLiteral("9:05:00"),
         QVariant(QDateTime(QDate(1899, 12, 30), QTime(9, 5))), QMetaType::QDateTime},
    };
    for (const Accepted &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant got = roundTrip(QString::fromLatin1(c.field), c.in);
        EXPECT_EQ(got.metaType().id(), int(c.type));
        EXPECT_EQ(got, c.out);
    }
}

struct Refused
{
    const char *name;
    const char *field;
    QVariant in;
    int32_t error;
};

// Without these checks SQLite would store any of these values silently.
TEST_F(FieldValues, refuseValuesTheirTypeCannotHold)
{
    const Refused cases[] = {
        {"integerAboveRange", "Int", 32768, VbErr::Overflow},
        {"integerBelowRange", "Int", -32769, VbErr::Overflow},
        {"integerRoundsOutOfRange", "Int", 32767.5, VbErr::Overflow},
        {"byteNegative", "Byte", -1, VbErr::Overflow},
        {"byteAboveRange", "Byte", 256, VbErr::Overflow},
        {"longAboveRange", "Long", qlonglong(2147483648LL), VbErr::Overflow},
        {"singleAboveRange", "Single", 1e39, VbErr::Overflow},
        {"doubleNotANumber", "Double", std::nan(""), VbErr::Overflow},
        {"numberFromWords", "Long", QStringLiteral("abc"), VbErr::DbDataTypeConversion},
        {"dateFromWords", "Date", QStringLiteral("tomorrow"), VbErr::DbDataTypeConversion},
        {"textLongerThanSize", "Text5", QStringLiteral("abcdef"), VbErr::DbFieldTooSmall},
        {"japaneseLongerThanSize", "Text5", QStringLiteral("あいうえおか"), VbErr::DbFieldTooSmall},
    };
    rs->AddNew();
    for (const Refused &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { rs->setValue(QString::fromLatin1(c.field), c.in); }), c.error);
    }
}

// Null, the empty text and zero are three different stored values: a layer
// that turned Null into "" or 0 would change what the project file writes.
TEST_F(FieldValues, keepNullApartFromEmptyTextAndZero)
{
    EXPECT_TRUE(roundTrip(QStringLiteral("Text5"), QVariant()).isNull());
    const QVariant empty = roundTrip(QStringLiteral("Text5"), QStringLiteral(""));
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty, QVariant(QString()));
    const QVariant zero = roundTrip(QStringLiteral("Double"), 0.0);
    EXPECT_FALSE(zero.isNull());
    EXPECT_EQ(zero.toDouble(), 0.0);
    EXPECT_TRUE(roundTrip(QStringLiteral("Double"), QVariant()).isNull());
    EXPECT_TRUE(roundTrip(QStringLiteral("Memo"), QVariant()).isNull());
}

// Defaults are applied on AddNew, and the record checks of Update (required
// fields, zero-length texts, Null and duplicate keys) refuse the record.
TEST(FieldRules, applyDefaultsAndRefuseRecordsThatBreakTheRules)
{
    auto db = Database::Create(daotest::newDatabasePath());
    TableDef t;
    t.Name = QStringLiteral("R");
    FieldDef key = field(QStringLiteral("Key"), dbLong, 0, QStringLiteral("0"));
    FieldDef name = field(QStringLiteral("Name"), dbText, 10, QStringLiteral("\"無名\""));
    name.AllowZeroLength = false;
    FieldDef need = field(QStringLiteral("Need"), dbDouble, 0, QStringLiteral("1.5"));
    need.Required = true;
    FieldDef plain = field(QStringLiteral("Plain"), dbText, 10);
    FieldDef code = field(QStringLiteral("Code"), dbText, 10);
    t.Fields = {key, name, need, plain, code, field(QStringLiteral("Flag"), dbBoolean)};
    t.Indexes = {index(QStringLiteral("MainKey"), {{QStringLiteral("Key"), false}}, true),
                 index(QStringLiteral("CodeKey"), {{QStringLiteral("Code"), false}}, false, true)};
    db->CreateTable(t);
    auto rs = db->OpenTable(QStringLiteral("R"));

    rs->AddNew();
    EXPECT_EQ(rs->value(QStringLiteral("Key")), QVariant::fromValue(int32_t(0)));
    EXPECT_EQ(rs->value(QStringLiteral("Name")), QVariant(QStringLiteral("無名")));
    EXPECT_EQ(rs->value(QStringLiteral("Need")), QVariant(1.5));
    EXPECT_TRUE(rs->value(QStringLiteral("Plain")).isNull());
    EXPECT_EQ(rs->value(QStringLiteral("Flag")), QVariant(false)); // Booleans start False
    rs->Update();

    struct Case
    {
        const char *name;
        std::function<void(Recordset &)> fill;
        int32_t error;
    };
    const Case cases[] = {
        {"duplicatePrimaryKey", [](Recordset &) {}, VbErr::DbDuplicateKey},
        {"nullPrimaryKey", [](Recordset &r) { r.setValue(QStringLiteral("Key"), QVariant()); },
         VbErr::DbKeyNull},
        {"requiredFieldNull",
         [](Recordset &r) {
             r.setValue(QStringLiteral("Key"), 2);
             r.setValue(QStringLiteral("Need"), QVariant());
         },
         VbErr::DbFieldRequired},
        {"zeroLengthNotAllowed",
         [](Recordset &r) {
             r.setValue(QStringLiteral("Key"), 2);
             r.setValue(QStringLiteral("Name"), QStringLiteral(""));
         },
         VbErr::DbZeroLengthNotAllowed},
        {"duplicateUniqueKeyIgnoringCase",
         [](Recordset &r) {
             r.setValue(QStringLiteral("Key"), 2);
             r.setValue(QStringLiteral("Code"), QStringLiteral("ab"));
         },
         VbErr::DbDuplicateKey},
    };
    rs->AddNew();
    rs->setValue(QStringLiteral("Key"), 1);
    rs->setValue(QStringLiteral("Code"), QStringLiteral("AB"));
    rs->Update();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rs->AddNew();
        c.fill(*rs);
        EXPECT_EQ(errorOf([&] { rs->Update(); }), c.error);
        rs->CancelUpdate();
    }
    EXPECT_EQ(rs->RecordCount(), 2);

    // Several records may leave a unique non-primary key Null.
    for (int k : {3, 4}) {
        rs->AddNew();
        rs->setValue(QStringLiteral("Key"), k);
        rs->Update();
    }
    EXPECT_EQ(rs->RecordCount(), 4);
}

} // namespace
