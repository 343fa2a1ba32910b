// The cover: the addressee, the project name, the company and the date the
// print dialog chose.
#include "PrintProject.h"

#include "output/PrintItemCover.h"
#include "platform/Vb.h"

using namespace outputtest;

namespace {

const QString kCover = QStringLiteral("表紙");

TEST(CoverDate, theDateByTheChoiceOfTheDialog)
{
    // The current day is passed in, so the expected text does not depend on when the test runs.
    const QDate today(2026, 12, 14);
    struct Case
    {
        const char *name;
        int32_t choice;
        // Year, month and day are stored as text and are used for choice 1 only. The era year is
        // counted from the era's first year: 2012 - 1988 = 24 and 2026 - 2018 = 8. 30 April 2019
        // is still 平成 31, as 令和 begins the next day, and "04" prints as 4. Month 13 gives an empty
        // text, not an error.
        QString year, month, day, expected;
    } cases[] = {
        {"today", 0, {}, {}, {}, QStringLiteral("令和 8 年 12 月 14 日")},
        {"a stored date", 1, QStringLiteral("2012"), QStringLiteral("4"), QStringLiteral("3"),
         QStringLiteral("平成 24 年 4 月 3 日")},
        {"the last day of an era", 1, QStringLiteral("2019"), QStringLiteral("04"), QStringLiteral("30"),
         QStringLiteral("平成 31 年 4 月 30 日")},
        {"no date", 2, QStringLiteral("2012"), QStringLiteral("4"), QStringLiteral("3"), QString()},
        {"a stored date that is none", 1, QStringLiteral("2012"), QStringLiteral("13"), QStringLiteral("3"),
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clsPrintItem表紙::DateText(c.choice, c.year, c.month, c.day, today), c.expected);
    }
}

class Cover : public PrintProject
{
};

TEST_F(Cover, theCoverShowsTheProjectsTextsAndItsDate)
{
    b->setTeisyutusaki(QStringLiteral("○○設計事務所"));
    b->setBukkenName(QStringLiteral("△△ビル新築工事"));
    b->setJisyamei(QString());
    // Choice 1 takes the stored date, whose parts 1, 2 and 3 are year, month and day.
    b->setDateClassID(1);
    b->setInsatuDate(1, QStringLiteral("2012"));
    b->setInsatuDate(2, QStringLiteral("4"));
    b->setInsatuDate(3, QStringLiteral("3"));
    ItemRun run;
    // The cover needs no system, so the list is empty, and the cover is the only sheet in the
    // output.
    ASSERT_TRUE(run.run({PrintItemKind表紙}, {}));
    EXPECT_EQ(run.sheetNames(), QStringList{kCover});
    EXPECT_EQ(run.at(kCover, 1).toString(), QStringLiteral("○○設計事務所"));
    EXPECT_EQ(run.at(kCover, 2).toString(), QStringLiteral("△△ビル新築工事"));
    EXPECT_EQ(run.at(kCover, 3).toString(), QStringLiteral("平成 24 年 4 月 3 日"));
    // An empty company name must leave marker 4 blank.
    EXPECT_EQ(run.at(kCover, 4).toString(), QString());
}

} // namespace
