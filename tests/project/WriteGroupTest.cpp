// The grouped writes of an operation when their one commit fails, as on a
// full or failing disk: the operation raises the error as a failed single
// write does, stores nothing of itself, and the project goes on with what is
// stored.
#include "ProjectFixture.h"

#include "common/FailingCommits.h"
#include "common/QtWarnings.h"
#include "platform/dao/Database.h"
#include "platform/MsgBoxCall.h"
#include "platform/ToldError.h"
#include "platform/VbError.h"
#include "platform/ui/ScriptGuard.h"
#include "common/TestSupport.h"
#include "project/WriteGroup.h"
#include "project/clsBukkenData.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <new>
#include <optional>

using namespace projecttest;

namespace {

// Without this, the commit's error was swallowed at the end of the
// operation: the user was told nothing, the screen showed a change the file
// did not hold, and the transaction stayed open, so that every later write
// waited for a commit that never came.
TEST(WriteGroup, AnOperationWhoseCommitFailsRaisesItsErrorAndStoresNothingOfIt)
{
    const struct
    {
        const char *name;
        std::function<void(clsBukkenData &)> operation;
    } cases[] = {
        {"inserting a row", [](clsBukkenData &b) { b.InsertMeisai(1, 1); }},
        {"deleting rows", [](clsBukkenData &b) { b.DeleteMeisai(1, 1, 2); }},
        {"deleting a system", [](clsBukkenData &b) { b.DeleteKeitou(1); }},
        {"pasting rows", [](clsBukkenData &b) { b.TextToMeisai(1, 2, b.MeisaiToText(1, 3)); }},
    };
    ScopedFailingCommits commits;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = copyOfTestMaster();
        auto b = openProject(path);
        fillRows(*b, 1, {1, 2, 3});

        commits.setFailing(true);
        EXPECT_NE(errorOf([&] { c.operation(*b); }), 0);
        commits.setFailing(false);

        EXPECT_FALSE(b->Database()->InTransaction());
        EXPECT_EQ(layout(*b, 1), QStringLiteral("1=1.1 2=1.2 3=1.3")) << "the project reads what is stored";
        b->setBikou(1, 3, QStringLiteral("after"));
        b->CloseDatabase();
        b = openProject(path);
        EXPECT_EQ(layout(*b, 1), QStringLiteral("1=1.1 2=1.2 3=after")) << "a later write is committed";
    }
}

// Without this, a commit failing while another error leaves the operation
// ended the program: an error thrown out of a destructor during unwinding.
// The operation's own error is the one raised.
TEST(WriteGroup, AnErrorOfTheOperationIsRaisedWhenItsCommitFailsToo)
{
    ScopedFailingCommits commits;
    auto b = openProject(copyOfTestMaster());
    fillRows(*b, 1, {1});
    commits.setFailing(true);
    EXPECT_EQ(errorOf([&] { b->InsertMeisai(1, 0); }), int32_t(VbErr::SubscriptOutOfRange));
    commits.setFailing(false);
    EXPECT_FALSE(b->Database()->InTransaction());
}

// Without this, a commit that failed on a disk that then stopped
// answering left the project reading what it had before with only the log
// saying so: putting it back in step with what is stored failed, and the
// user, told of the commit's error alone, took the screen for the file.
TEST(WriteGroup, aRecoveryThatFailsAfterAFailedCommitIsToldWithTheCommitsErrorAndLogged)
{
    ScopedFailingCommits disk;
    auto b = openProject(copyOfTestMaster());
    fillRows(*b, 1, {1, 2, 3});
    QtWarnings warnings;
    disk.setFailing(true, ScopedFailingCommits::After::NothingAnswers);
    std::optional<VbError> raised;
    try {
        b->InsertMeisai(1, 1);
    } catch (const VbError &e) {
        raised = e;
    }
    disk.setFailing(false);
    disk.setStatementsFailing(false);
    ASSERT_TRUE(raised.has_value());
    const QString commitsOwn = VbError::standardDescription(raised->number());
    EXPECT_TRUE(raised->description().startsWith(commitsOwn)) << raised->description().toStdString();
    EXPECT_TRUE(raised->description().contains(
        QStringLiteral("画面の表示は保存されている内容と異なる可能性があります。")))
        << raised->description().toStdString();
    const QStringList logged = QtWarnings::take();
    ASSERT_EQ(logged.size(), 1) << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("after a commit that failed ("))) << logged[0].toStdString();
    EXPECT_TRUE(logged[0].contains(QStringLiteral("could not be read back as stored"))) << logged[0].toStdString();
}

// A paste whose second line is damaged, into system 1 at row 7: the first
// line is written before the damaged one stops the paste.
QString pasteWithADamagedLine(clsBukkenData &b)
{
    return QStringLiteral("M7") + b.MeisaiToText(1, 1).mid(2) + QStringLiteral("M8\r");
}

// Without this, when an error stopped an operation and the commit of its
// writes failed too, the log said only "the writes of a failed operation
// were not committed", naming no table, record or field; and when the
// project could then not be read back as stored, only the log said so: the
// user, told of the operation's own error, took the screen for the file.
TEST(WriteGroup, aCommitThatFailsBehindAnotherErrorLogsTheLostWritesAndTellsAFailedReadBack)
{
    const struct
    {
        const char *name;
        ScopedFailingCommits::After after;
        bool told; // the user is told that the screen may not show what is stored
    } cases[] = {
        {"the project reads what is stored again", ScopedFailingCommits::After::DiskAnswers, false},
        {"the disk answers no more", ScopedFailingCommits::After::NothingAnswers, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScopedFailingCommits disk;
        auto b = newProject();
        fillRows(*b, 1, {1});
        const QString text = pasteWithADamagedLine(*b);
        ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        if (c.told)
            script.expect(ui::Answer::msgBox(
                ui::vbOK, QStringLiteral("画面の表示は保存されている内容と異なる可能性があります。")));
        QtWarnings warnings;
        disk.setFailing(true, c.after);
        EXPECT_EQ(errorOf([&] { b->TextToMeisai(1, 0, text); }), int32_t(VbErr::InvalidProcedureCall))
            << "the operation's own error is the one raised";
        disk.setFailing(false);
        disk.setStatementsFailing(false);
        EXPECT_EQ(script.shown().size(), c.told ? 1u : 0u);

        const QStringList logged = QtWarnings::take();
        const QString lost =
            QStringLiteral("writes that could not be stored were lost (the commit of an operation that an error stopped): ");
        QStringList lostTables;
        for (const QString &line : logged)
            if (line.startsWith(lost))
                lostTables << line.mid(lost.size()).section(QLatin1Char(','), 0, 0);
        EXPECT_EQ(lostTables, (QStringList{QStringLiteral("明細"), QStringLiteral("明細Index")}))
            << logged.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const QString &line) {
            return line.startsWith(lost + QStringLiteral("明細, record ")) &&
                   line.contains(QStringLiteral(": RecNum, DakutoZaishituBangou, "));
        })) << "the fields of the new row are named: " << logged.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                                [](const QString &line) {
                                    return line.contains(QStringLiteral("could not be read back as stored"));
                                }),
                  c.told ? 1 : 0);
    }
}

// Without this, a pass over rows (recalculate-all) stopped by an error whose
// kept row writes could not be stored either logged "rows kept by a stopped
// pass were not written", without the rows or their fields.
TEST(HeldRowWrites, thatAnErrorStopsAndThatCannotBeStoredAreNamedInTheLog)
{
    ScopedFailingCommits disk;
    auto b = newProject();
    fillRows(*b, 1, {1, 2});
    const int32_t record = b->MeisaiRecNum(1, 2);
    QtWarnings warnings;
    EXPECT_EQ(errorOf([&] {
                  clsBukkenData::HeldRowWrites held(*b);
                  b->setBikou(1, 2, QStringLiteral("held"));
                  disk.setStatementsFailing(true);
                  throw VbError(VbErr::Overflow);
              }),
              int32_t(VbErr::Overflow));
    disk.setStatementsFailing(false);
    const QStringList logged = QtWarnings::take();
    ASSERT_EQ(logged.size(), 1) << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(logged[0].startsWith(
        QStringLiteral("writes that could not be stored were lost (rows kept by a pass that an error stopped): "
                       "明細, record %1: Bikou -- ")
            .arg(record)))
        << logged[0].toStdString();
    EXPECT_EQ(b->Bikou(1, 2), QStringLiteral("1.2")) << "the row reads as stored";
}

// Without this, only a run-time error rolled the work back: any other error
// (memory that ran out, for one) left its writes in a transaction that never
// ended, so that every later write waited in it, and the window went on
// showing the change. Whatever the work throws, nothing of it stays, the
// modified flag is as before, the window shows what is stored, and the
// error goes on.
TEST(StoreAllOrNothing, anyErrorOfTheWorkRollsItBack)
{
    const struct
    {
        const char *name;
        std::function<void()> fail;
    } cases[] = {
        {"memory that ran out", [] { throw std::bad_alloc(); }},
        {"a run-time error", [] { throw VbError(VbErr::Overflow); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto b = newProject();
        fillRows(*b, 1, {1});
        b->setChanged(false);
        int shownAgain = 0;
        bool raised = false;
        try {
            StoreAllOrNothing(
                *b, QStringLiteral("貼り付け"),
                [&] {
                    b->setBikou(1, 1, QStringLiteral("lost"));
                    c.fail();
                },
                [&] { ++shownAgain; });
        } catch (const std::exception &) {
            raised = true;
        }
        EXPECT_TRUE(raised);
        EXPECT_FALSE(b->Database()->InTransaction());
        EXPECT_EQ(b->Bikou(1, 1), QStringLiteral("1.1"));
        EXPECT_FALSE(b->Changed());
        EXPECT_EQ(shownAgain, 1);
        b->setBikou(1, 1, QStringLiteral("after"));
        EXPECT_FALSE(b->Database()->InTransaction()) << "a later write is committed at once";
    }
}

// Without this, a group inside a store whose commit failed behind another
// error, on a disk that answered no more, showed its box while the store's
// transaction was still open: a write made while the box was up joined the
// change that was then rolled back. The store that ends the transaction
// tells it, once.
TEST(StoreAllOrNothing, aGroupInsideItTellsNothingWhileItsTransactionIsOpen)
{
    ScopedFailingCommits disk;
    auto b = newProject();
    fillRows(*b, 1, {1});
    ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    QtWarnings warnings;
    QString told;
    try {
        StoreAllOrNothing(*b, QStringLiteral("貼り付け"), [&] {
            WriteGroup group(*b);
            // Held back until the group's commit, which then fails.
            b->setBikou(1, 1, QStringLiteral("held"));
            disk.setStatementsFailing(true);
            throw VbError(VbErr::Overflow);
        });
    } catch (const ui::ToldError &e) {
        told = e.told();
    }
    disk.setStatementsFailing(false);
    EXPECT_EQ(script.shown().size(), 0u);
    EXPECT_TRUE(
        told.startsWith(QStringLiteral("貼り付け中にエラーが発生しました。変更は保存されていません。")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("画面の表示は保存されている内容と異なる可能性があります。")))
        << told.toStdString();
}

// Without this, a change of the design conditions whose commit failed on a
// disk that then answered no more said only that the change was not saved:
// that the project could not be read back, and the windows might show what
// the file does not hold, was swallowed without a word, not even logged.
TEST(AllOrNothing, aProjectThatCannotBeReadBackAfterAFailedChangeIsTold)
{
    // A project opened while commits can be made to fail.
    ScopedFailingCommits disk;
    const QString path =
        testsupport::makeTempFolder(QStringLiteral("allornothing")) + QStringLiteral("work.mdb");
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_MASTER_DATABASE), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    clsBukkenData b;
    b.OpenDatabase(path);
    b.RebuildCaches();
    QtWarnings warnings;
    ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    script.expect(ui::Answer::msgBox(
        ui::vbOK, QStringLiteral("設計条件の変更中にエラーが発生しました。変更は保存されていません。")));
    disk.setFailing(true, ScopedFailingCommits::After::NothingAnswers);
    EXPECT_FALSE(
        AllOrNothing(b, QStringLiteral("設計条件の変更"), [&] { b.setBukkenName(QStringLiteral("新")); }));
    disk.setFailing(false);
    disk.setStatementsFailing(false);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.shown().at(0).prompt.contains(
        QStringLiteral("画面の表示は保存されている内容と異なる可能性があります。")))
        << script.shown().at(0).prompt.toStdString();
    const QStringList logged = QtWarnings::take();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("could not be read back as stored")))
        << logged[0].toStdString();
}

} // namespace
