// The structure walker of project files on hand-made bytes: what a well-formed
// file yields, and that damaged and hostile files end in a clear error.
#include "ContainerBytes.h"

#include "platform/VbError.h"
#include "projectfile/ContainerParser.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace container;

namespace {

struct RecordingSink : ContainerSink
{
    QString appName, version, name;
    int16_t count = -1;
    std::vector<TableDef> tables;
    std::vector<std::vector<QVariant>> records;

    void header(const QString &a, const QString &v, const QString &n) override
    {
        appName = a;
        version = v;
        name = n;
    }
    void tableCount(int16_t c) override { count = c; }
    void beginTable(const TableDef &t) override { tables.push_back(t); }
    void record(const std::vector<QVariant> &values) override { records.push_back(values); }
};

void parse(const QByteArray &bytes, ContainerSink &sink)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ContainerInput in(buffer);
    parseContainer(in, sink);
}

const QByteArray Meisai("\x96\xbe\x8d\xd7"); // "明細" in code page 932
const QByteArray Hiragana("\x82\xa0");       // "あ"

// One table with two indexes (the second on a descending field), six fields of
// different types, and two records: one with values, one with Null and empty
// markers.
ContainerBytes fixture()
{
    ContainerBytes b;
    b.shortText("ZEL").shortText("3.20.0002").shortText(Meisai + Hiragana);
    b.int16(1);
    b.shortText(Meisai).byte(2);
    b.shortText("MainKey").int16(1).shortText("RecNum").byte(0);
    b.shortText("SubKey").int16(2).shortText("Name").byte(0).shortText("V").byte(1);
    b.int16(6);
    b.field("RecNum", 1, 4, 4).field("Name", 2, 10, 50).field("V", 1, 7, 8);
    b.field("Flag", 1, 1, 1).field("Memo", 2, 12, 0).field("D", 1, 8, 8);
    b.int32(2);
    b.byte(1).int32(7).byte(1).shortText(Hiragana).byte(1).dbl(1.5);
    b.byte(1).byte(5).byte(1).longText("xyz").byte(1).shortText("2024/01/02 3:04:05");
    b.byte(2).byte(0).byte(2).byte(2).byte(2).byte(0);
    return b;
}

} // namespace

// A hand-made file read field by field: catches any slip in byte order,
// length prefixes, marker meaning or index-field flags.
TEST(ContainerParser, readsAHandMadeFileExactly)
{
    RecordingSink sink;
    parse(fixture().data(), sink);

    EXPECT_EQ(sink.appName, QStringLiteral("ZEL"));
    EXPECT_EQ(sink.version, QStringLiteral("3.20.0002"));
    EXPECT_EQ(sink.name, QStringLiteral("明細あ"));
    ASSERT_EQ(sink.count, 1);
    ASSERT_EQ(sink.tables.size(), 1u);
    const TableDef &t = sink.tables[0];
    EXPECT_EQ(t.name, QStringLiteral("明細"));
    ASSERT_EQ(t.indexes.size(), 2u);
    EXPECT_EQ(t.indexes[0].name, QStringLiteral("MainKey"));
    ASSERT_EQ(t.indexes[1].fields.size(), 2u);
    EXPECT_FALSE(t.indexes[1].fields[0].descending);
    EXPECT_TRUE(t.indexes[1].fields[1].descending);
    EXPECT_EQ(t.indexes[1].fields[1].name, QStringLiteral("V"));
    ASSERT_EQ(t.fields.size(), 6u);
    EXPECT_EQ(t.fields[1].name, QStringLiteral("Name"));
    EXPECT_EQ(t.fields[1].attributes, 2);
    EXPECT_EQ(t.fields[1].type, TypeText);
    EXPECT_EQ(t.fields[1].size, 50);
    EXPECT_EQ(t.recordCount, 2);

    ASSERT_EQ(sink.records.size(), 2u);
    const auto &r1 = sink.records[0];
    EXPECT_EQ(r1[0].toInt(), 7);
    EXPECT_EQ(r1[1].toString(), QStringLiteral("あ"));
    EXPECT_EQ(r1[2].toDouble(), 1.5);
    EXPECT_EQ(r1[3], QVariant(true)); // any non-zero byte is True
    EXPECT_EQ(r1[4].toString(), QStringLiteral("xyz"));
    EXPECT_EQ(r1[5].toString(), QStringLiteral("2024/01/02 3:04:05"));

    const auto &r2 = sink.records[1];
    EXPECT_EQ(r2[0], QVariant(0)); // empty marker on a number: 0
    EXPECT_FALSE(r2[1].isValid()); // Null stays Null
    EXPECT_EQ(r2[2], QVariant(0.0));
    EXPECT_EQ(r2[3], QVariant(false));     // empty marker on a Boolean: False
    EXPECT_EQ(r2[4], QVariant(QString())); // empty marker on a Memo: empty text, not Null
    EXPECT_TRUE(r2[4].isValid());
    EXPECT_FALSE(r2[5].isValid());
}

// Every prefix of a valid file is a truncated file: each must end in an
// error, never in a crash or a read past the end (caught under sanitizers).
TEST(ContainerParser, refusesEveryTruncationOfAValidFile)
{
    const QByteArray whole = fixture().data();
    for (qsizetype n = 0; n < whole.size(); ++n) {
        RecordingSink sink;
        try {
            parse(whole.left(n), sink);
            ADD_FAILURE() << "a file cut to " << n << " bytes was accepted";
        } catch (const VbError &e) {
            EXPECT_TRUE(e.number() == VbErr::InputPastEndOfFile || e.number() == VbErr::BadFileFormat)
                << n << ": " << e.what();
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
}

namespace {

// A file of some hundred kilobytes: one table with a field of every number
// type, a Text, a Memo and a Boolean, whose texts change length from record
// to record, so that values of every type start at every offset of the
// reader's buffer and many cross from one filling of it to the next.
struct LargeFile
{
    static constexpr int Records = 3000;
    QByteArray bytes;
    LargeFile()
    {
        ContainerBytes b;
        b.shortText("ZEL").shortText("3.20.0002").shortText("x").int16(1);
        b.shortText("T").byte(0).int16(8);
        b.field("B", 1, 2, 1).field("I", 1, 3, 2).field("L", 1, 4, 4).field("S", 1, 6, 4);
        b.field("D", 1, 7, 8).field("Name", 2, 10, 255).field("Memo", 2, 12, 0).field("F", 1, 1, 1);
        b.int32(Records);
        for (int r = 0; r < Records; ++r) {
            b.byte(1).byte(uint8_t(r % 250 + 1));
            b.byte(1).int16(int16_t(-r - 1));
            b.byte(1).int32(r * 100003 + 1);
            b.byte(1).single(float(r) + 0.25f);
            b.byte(1).dbl(r * 1.5 + 0.125);
            b.byte(1).shortText(QByteArray(r % 37 + 1, char('a' + r % 26)));
            b.byte(1).longText(QByteArray(r * 7 % 61 + 1, char('A' + r % 26)));
            b.byte(1).byte(1);
        }
        bytes = b.data();
    }
};

} // namespace

// Catches a read that takes a value from the buffer while part of it is
// still in the file (a number or text cut at a refill), or that skips or
// repeats bytes there.
TEST(ContainerParser, readsValuesThatCrossFromOneBufferFillToTheNext)
{
    const LargeFile file;
    ASSERT_GT(file.bytes.size(), 3 * 65536);
    RecordingSink sink;
    parse(file.bytes, sink);
    ASSERT_EQ(sink.records.size(), size_t(LargeFile::Records));
    for (int r = 0; r < LargeFile::Records; ++r) {
        const auto &v = sink.records[size_t(r)];
        ASSERT_EQ(v[0], QVariant(r % 250 + 1)) << r;
        ASSERT_EQ(v[1], QVariant(-r - 1)) << r;
        ASSERT_EQ(v[2], QVariant(r * 100003 + 1)) << r;
        ASSERT_EQ(v[3], QVariant(float(r) + 0.25f)) << r;
        ASSERT_EQ(v[4], QVariant(r * 1.5 + 0.125)) << r;
        ASSERT_EQ(v[5].toString(), QString(r % 37 + 1, QLatin1Char(char('a' + r % 26)))) << r;
        ASSERT_EQ(v[6].toString(), QString(r * 7 % 61 + 1, QLatin1Char(char('A' + r % 26)))) << r;
        ASSERT_EQ(v[7], QVariant(true)) << r;
    }
}

// A large file cut just before, at and after a refill of the buffer, and in
// the middle of later ones: catches a read in place that trusts the bytes
// in the buffer without the file's end.
TEST(ContainerParser, refusesALargeFileCutAroundTheBufferFills)
{
    const LargeFile file;
    for (const qsizetype cut : {qsizetype(65535), qsizetype(65536), qsizetype(65537),
                                qsizetype(65536 * 2 + 3), file.bytes.size() - 9, file.bytes.size() - 1}) {
        RecordingSink sink;
        try {
            parse(file.bytes.left(cut), sink);
            ADD_FAILURE() << "a file cut to " << cut << " bytes was accepted";
        } catch (const VbError &e) {
            EXPECT_TRUE(e.number() == VbErr::InputPastEndOfFile || e.number() == VbErr::BadFileFormat)
                << cut << ": " << e.what();
        }
    }
}

namespace {

// One table "T" with the given index and field definitions and record bytes.
ContainerBytes oneTable(const std::function<void(ContainerBytes &)> &indexes,
                        const std::function<void(ContainerBytes &)> &fields, int32_t records,
                        const std::function<void(ContainerBytes &)> &data)
{
    ContainerBytes b;
    b.shortText("ZEL").shortText("3.20.0002").shortText("p").int16(1).shortText("T");
    indexes(b);
    fields(b);
    b.int32(records);
    data(b);
    return b;
}

void noIndex(ContainerBytes &b)
{
    b.byte(0);
}
void oneLongField(ContainerBytes &b)
{
    b.int16(1).field("A", 0, 4, 4);
}
void nothing(ContainerBytes &) {}

struct HostileCase
{
    const char *name;
    ContainerBytes bytes;
    int32_t error;
};

} // namespace

// Hostile counts, lengths, names and types: each is refused up front with a
// numbered error before any allocation or loop that size would drive.
TEST(ContainerParser, refusesHostileDefinitionsAndValues)
{
    const HostileCase cases[] = {
        {"negative table count", ContainerBytes().shortText("ZEL").shortText("v").shortText("p").int16(-1),
         VbErr::BadFileFormat},
        {"table count larger than the file can hold",
         ContainerBytes().shortText("ZEL").shortText("v").shortText("p").int16(32767).int32(0),
         VbErr::BadFileFormat},
        {"record count larger than the file can hold",
         oneTable(noIndex, oneLongField, std::numeric_limits<int32_t>::max(), nothing), VbErr::BadFileFormat},
        {"negative record count", oneTable(noIndex, oneLongField, -5, nothing), VbErr::BadFileFormat},
        {"zero fields",
         oneTable(
             noIndex, [](ContainerBytes &b) { b.int16(0); }, 0, nothing),
         VbErr::BadFileFormat},
        {"negative field count",
         oneTable(
             noIndex, [](ContainerBytes &b) { b.int16(-3); }, 0, nothing),
         VbErr::BadFileFormat},
        {"currency field",
         oneTable(
             noIndex, [](ContainerBytes &b) { b.int16(1).field("A", 0, 5, 8); }, 0, nothing),
         VbErr::BadFileFormat},
        {"unknown type code",
         oneTable(
             noIndex, [](ContainerBytes &b) { b.int16(1).field("A", 0, 99, 8); }, 0, nothing),
         VbErr::BadFileFormat},
        {"text size 0",
         oneTable(
             noIndex, [](ContainerBytes &b) { b.int16(1).field("A", 0, 10, 0); }, 0, nothing),
         VbErr::BadFileFormat},
        {"text size 256",
         oneTable(
             noIndex, [](ContainerBytes &b) { b.int16(1).field("A", 0, 10, 256); }, 0, nothing),
         VbErr::BadFileFormat},
        {"duplicate field names differing in case",
         oneTable(
             noIndex, [](ContainerBytes &b) { b.int16(2).field("A", 0, 4, 4).field("a", 0, 4, 4); }, 0,
             nothing),
         VbErr::BadFileFormat},
        {"empty field name",
         oneTable(
             noIndex, [](ContainerBytes &b) { b.int16(1).field("", 0, 4, 4); }, 0, nothing),
         VbErr::BadFileFormat},
        {"field name with a control character",
         oneTable(
             noIndex, [](ContainerBytes &b) { b.int16(1).field("A\nB", 0, 4, 4); }, 0, nothing),
         VbErr::BadFileFormat},
        {"field name that is no valid code page 932",
         oneTable(
             noIndex, [](ContainerBytes &b) { b.int16(1).field("\x82", 0, 4, 4); }, 0, nothing),
         VbErr::BadFileFormat},
        {"index on a field the table lacks",
         oneTable([](ContainerBytes &b) { b.byte(1).shortText("K").int16(1).shortText("B").byte(0); },
                  oneLongField, 0, nothing),
         VbErr::BadFileFormat},
        {"index with no fields",
         oneTable([](ContainerBytes &b) { b.byte(1).shortText("K").int16(0); }, oneLongField, 0, nothing),
         VbErr::BadFileFormat},
        {"index with a huge field count",
         oneTable([](ContainerBytes &b) { b.byte(1).shortText("K").int16(30000); }, oneLongField, 0, nothing),
         VbErr::BadFileFormat},
        {"same field twice in one index",
         oneTable(
             [](ContainerBytes &b) {
                 b.byte(1).shortText("K").int16(2).shortText("A").byte(0).shortText("A").byte(1);
             },
             oneLongField, 0, nothing),
         VbErr::BadFileFormat},
        {"duplicate index names",
         oneTable(
             [](ContainerBytes &b) {
                 b.byte(2)
                     .shortText("K")
                     .int16(1)
                     .shortText("A")
                     .byte(0)
                     .shortText("K")
                     .int16(1)
                     .shortText("A")
                     .byte(0);
             },
             oneLongField, 0, nothing),
         VbErr::BadFileFormat},
        {"memo length beyond the end of the file",
         oneTable(
             noIndex, [](ContainerBytes &b) { b.int16(1).field("M", 0, 12, 0); }, 1,
             [](ContainerBytes &b) {
                 b.byte(1).int32(0x7fffffff).bytes({1, 2, 3});
             }),
         VbErr::InputPastEndOfFile},
        {"negative memo length",
         oneTable(
             noIndex, [](ContainerBytes &b) { b.int16(1).field("M", 0, 12, 0); }, 1,
             [](ContainerBytes &b) {
                 b.byte(1).int32(-1).bytes({1, 2, 3});
             }),
         VbErr::BadFileFormat},
        {"not-a-number double",
         oneTable(
             noIndex, [](ContainerBytes &b) { b.int16(1).field("D", 0, 7, 8); }, 1,
             [](ContainerBytes &b) { b.byte(1).dbl(std::numeric_limits<double>::quiet_NaN()); }),
         VbErr::BadFileFormat},
    };
    for (const HostileCase &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        try {
            parse(c.bytes.data(), sink);
            ADD_FAILURE() << "accepted";
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), c.error) << e.what();
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("ファイル"))) << e.what();
        }
        EXPECT_TRUE(sink.records.empty());
    }
}

// Duplicate table names (in any letter case) would make the database refuse
// the second table half way through the expansion; the walker says so first.
TEST(ContainerParser, refusesATableDefinedTwice)
{
    ContainerBytes b;
    b.shortText("ZEL").shortText("v").shortText("p").int16(2);
    b.shortText("Tab").byte(0).int16(1).field("A", 0, 4, 4).int32(0);
    b.shortText("TAB").byte(0).int16(1).field("A", 0, 4, 4).int32(0);
    RecordingSink sink;
    try {
        parse(b.data(), sink);
        ADD_FAILURE() << "accepted";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), VbErr::BadFileFormat);
        EXPECT_TRUE(e.description().contains(QStringLiteral("「TAB」"))) << e.what();
    }
    EXPECT_EQ(sink.tables.size(), 1u);
}
