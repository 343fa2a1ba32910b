// The message box: answers from the script with what was shown recorded,
// failures of the script reported through the handler, and the real
// QMessageBox driven by key presses.
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"
#include "platform/ui/TextWrap.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

ui::script::FailureHandler failTest()
{
    return [](const QString &message) { ADD_FAILURE() << message.toStdString(); };
}

// Sets the application's title for one test.
class ApplicationTitle
{
public:
    explicit ApplicationTitle(const QString &title) : m_previous(QCoreApplication::applicationName())
    {
        QCoreApplication::setApplicationName(title);
    }
    ~ApplicationTitle() { QCoreApplication::setApplicationName(m_previous); }

private:
    QString m_previous;
};

// Catches a box whose arguments are recorded wrongly (title, icon or default
// button lost), or whose scripted answer does not come back.
TEST(MsgBox, ScriptedAnswersComeBackAndWhatWasShownIsRecorded)
{
    const ApplicationTitle appTitle(QStringLiteral("Zel"));
    struct Case
    {
        const char *name;
        QString prompt;
        int32_t buttons;
        QString title;
        int32_t answer;
        QString shownTitle;
        int32_t buttonSet, icon, defaultButton;
    };
    const Case cases[] = {
        {"a delete question defaulting to No, titled by the application",
         QStringLiteral("選択された範囲を削除してもよろしいですか?"),
         ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, QString(), ui::vbNo, QStringLiteral("Zel"),
         ui::vbYesNo, ui::vbExclamation, ui::vbDefaultButton2},
        {"a three-way question answered Cancel",
         QStringLiteral(
             "指定されたポイントに複数の種類が存在します。\r\n反転している種類の寸法を表示しますか?"),
         ui::vbYesNoCancel | ui::vbExclamation, QString(), ui::vbCancel, QStringLiteral("Zel"),
         ui::vbYesNoCancel, ui::vbExclamation, ui::vbDefaultButton1},
        {"an error box with its own caption", QStringLiteral("プリンタが設定されていません。"),
         ui::vbOKOnly | ui::vbCritical, QStringLiteral("印刷"), ui::vbOK, QStringLiteral("印刷"),
         ui::vbOKOnly, ui::vbCritical, ui::vbDefaultButton1},
        {"a retry question answered Retry", QStringLiteral("ディスクがいっぱいです。"),
         ui::vbRetryCancel | ui::vbExclamation, QString(), ui::vbRetry, QStringLiteral("Zel"),
         ui::vbRetryCancel, ui::vbExclamation, ui::vbDefaultButton1},
        {"an information question defaulting to Yes", QStringLiteral("出力したExcelファイルを表示しますか?"),
         ui::vbYesNo | ui::vbInformation, QString(), ui::vbYes, QStringLiteral("Zel"), ui::vbYesNo,
         ui::vbInformation, ui::vbDefaultButton1},
        {"a plain box with no arguments but the prompt",
         QStringLiteral("データに問題点は見つかりませんでした。"), ui::vbOKOnly, QString(), ui::vbOK,
         QStringLiteral("Zel"), ui::vbOKOnly, 0, ui::vbDefaultButton1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptGuard script(failTest());
        script.expect(ui::Answer::msgBox(c.answer, c.prompt.left(5)));
        const int32_t result = c.title.isNull() && c.buttons == ui::vbOKOnly
                                   ? ui::MsgBox(c.prompt)
                                   : ui::MsgBox(c.prompt, c.buttons, c.title);
        EXPECT_EQ(result, c.answer);
        const ui::ShownCalls shown = script.shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, ui::DialogKind::MsgBox);
        EXPECT_EQ(shown[0].prompt, c.prompt);
        EXPECT_EQ(shown[0].title, c.shownTitle);
        EXPECT_EQ(shown[0].buttonSet(), c.buttonSet);
        EXPECT_EQ(shown[0].icon(), c.icon);
        EXPECT_EQ(shown[0].defaultButton(), c.defaultButton);
    }
}

// A box taken from the recorded calls is the caller's own: it stays whole
// after the list it came from is gone and more boxes are recorded (a
// reference into a returned list read freed memory).
TEST(MsgBox, ABoxTakenFromTheRecordedCallsOutlivesTheList)
{
    ui::ScriptGuard script(failTest());
    script.expect(ui::Answer::msgBox(ui::vbOK)).expect(ui::Answer::msgBox(ui::vbOK));
    ui::MsgBox(QStringLiteral("最初の知らせ"), ui::vbOKOnly | ui::vbCritical);
    const ui::Shown &first = script.shown().front();
    ui::MsgBox(QStringLiteral("次の知らせ"), ui::vbOKOnly);

    EXPECT_EQ(first.prompt, QStringLiteral("最初の知らせ"));
    EXPECT_EQ(first.icon(), ui::vbCritical);
    EXPECT_EQ(script.shown().back().prompt, QStringLiteral("次の知らせ"));
    EXPECT_THROW(script.shown().at(2), std::out_of_range);
}

// Catches a script that answers calls out of order or loses one of several.
TEST(MsgBox, SeveralQuestionsTakeTheirAnswersInOrder)
{
    ui::ScriptGuard script(failTest());
    script.expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("変換します")))
        .expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("削除")));
    EXPECT_EQ(ui::MsgBox(QStringLiteral("最新の形式に変換します。"), ui::vbYesNo), ui::vbYes);
    EXPECT_EQ(ui::MsgBox(QStringLiteral("削除しますか?"), ui::vbYesNo), ui::vbNo);
    EXPECT_TRUE(script.remaining().empty());
}

// The default and Escape of each set, as on Windows: a default past the last
// button falls back to the first; Escape gives Cancel where there is one, OK
// for an OK-only box, and nothing for Yes/No and Abort/Retry/Ignore.
TEST(MsgBox, DefaultAndEscapeAnswersFollowTheButtonSet)
{
    struct Case
    {
        const char *name;
        int32_t buttons;
        int32_t defaultResult;
        int32_t escapeResult;
    };
    const Case cases[] = {
        {"OK only", ui::vbOKOnly, ui::vbOK, ui::vbOK},
        {"OK only with a second default that does not exist", ui::vbOKOnly | ui::vbDefaultButton2, ui::vbOK,
         ui::vbOK},
        {"OK Cancel, second default", ui::vbOKCancel | ui::vbDefaultButton2, ui::vbCancel, ui::vbCancel},
        {"Abort Retry Ignore, third default", ui::vbAbortRetryIgnore | ui::vbDefaultButton3, ui::vbIgnore, 0},
        {"Yes No Cancel, first default", ui::vbYesNoCancel, ui::vbYes, ui::vbCancel},
        {"Yes No Cancel, third default", ui::vbYesNoCancel | ui::vbDefaultButton3, ui::vbCancel,
         ui::vbCancel},
        {"Yes No, second default", ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, ui::vbNo, 0},
        {"Yes No, third default that does not exist", ui::vbYesNo | ui::vbDefaultButton3, ui::vbYes, 0},
        {"Retry Cancel, first default", ui::vbRetryCancel | ui::vbCritical, ui::vbRetry, ui::vbCancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::msgBoxDefaultResult(c.buttons), c.defaultResult);
        EXPECT_EQ(ui::msgBoxEscapeResult(c.buttons), c.escapeResult);
    }
}

// Each way a call can go against the script must be reported (and the call
// must still return the box's default answer, so the code under test goes on
// predictably). The handler here collects the reports instead of failing.
TEST(MsgBox, CallsTheScriptDidNotExpectAreReported)
{
    struct Case
    {
        const char *name;
        std::vector<ui::Answer> script;
        int32_t buttons;
        int32_t expectedResult;
        const char *reportContains;
    };
    const QString prompt = QStringLiteral("選択したデータを削除します。");
    const Case cases[] = {
        {"nothing was expected", {}, ui::vbYesNo | ui::vbDefaultButton2, ui::vbNo, "unexpected message box"},
        {"an open dialog was expected",
         {ui::Answer::open(QStringLiteral("/tmp/a.zel"))},
         ui::vbYesNo,
         ui::vbYes,
         "expected open dialog"},
        {"another text was expected",
         {ui::Answer::msgBox(ui::vbYes, QStringLiteral("上書きしますか"))},
         ui::vbYesNo | ui::vbDefaultButton2,
         ui::vbYes,
         "expected text"},
        {"the answer is not one of the box's buttons",
         {ui::Answer::msgBox(ui::vbCancel)},
         ui::vbYesNo | ui::vbDefaultButton2,
         ui::vbNo,
         "is not a button"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList reports;
        int32_t result = 0;
        {
            ui::ScriptGuard script([&](const QString &m) { reports.append(m); });
            for (const ui::Answer &a : c.script)
                script.expect(a);
            result = ui::MsgBox(prompt, c.buttons);
        }
        EXPECT_EQ(result, c.expectedResult);
        ASSERT_EQ(reports.size(), 1) << reports.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(reports[0].contains(QLatin1String(c.reportContains))) << reports[0].toStdString();
    }
}

// Catches a script whose unanswered entries pass silently: a question the
// code should have asked but did not.
TEST(MsgBox, AnswersLeftAtTheEndOfTheScopeAreReported)
{
    QStringList reports;
    {
        ui::ScriptGuard script([&](const QString &m) { reports.append(m); });
        script.expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("マスターデータを変更しますか?")));
    }
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("マスターデータを変更しますか?")));
    EXPECT_FALSE(ui::script::installed());
}

// Under the offscreen platform nobody can answer: without a script the call
// must report and return at once instead of hanging the test.
TEST(MsgBox, WithoutAScriptOnAScreenlessPlatformTheDefaultIsReturnedAndReported)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QStringList reports;
    const ui::script::FailureHandler previous =
        ui::script::setFailureHandler([&](const QString &m) { reports.append(m); });
    const int32_t result = ui::MsgBox(QStringLiteral("終了しますか?"), ui::vbYesNo | ui::vbDefaultButton2);
    ui::script::setFailureHandler(previous);
    EXPECT_EQ(result, ui::vbNo);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("終了しますか?")));
}

// The real QMessageBox: Japanese captions, the application's title, and the
// default and Escape mapping through actual key presses. A box still open
// after the keys is closed by a guard timer and fails the case.
TEST(MsgBox, TheRealBoxAnswersKeysAsWindowsDoes)
{
    const ApplicationTitle appTitle(QStringLiteral("Zel"));
    const bool previouslyAllowed = ui::script::setRealDialogsAllowed(true);
    struct Case
    {
        const char *name;
        int32_t buttons;
        std::vector<Qt::Key> keys;
        int32_t expected;
        QStringList captions;
    };
    const Case cases[] = {
        {"Enter on Yes/No takes the second default",
         ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2,
         {Qt::Key_Return},
         ui::vbNo,
         {QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}},
        {"Escape on Yes/No does nothing, then Enter takes the first default",
         ui::vbYesNo,
         {Qt::Key_Escape, Qt::Key_Return},
         ui::vbYes,
         {QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}},
        {"Escape on Yes/No/Cancel is Cancel",
         ui::vbYesNoCancel,
         {Qt::Key_Escape},
         ui::vbCancel,
         {QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"), QStringLiteral("キャンセル")}},
        {"Escape on an OK box is OK",
         ui::vbOKOnly | ui::vbCritical,
         {Qt::Key_Escape},
         ui::vbOK,
         {QStringLiteral("OK")}},
        {"Enter on Retry/Cancel takes Retry",
         ui::vbRetryCancel,
         {Qt::Key_Return},
         ui::vbRetry,
         {QStringLiteral("再試行(&R)"), QStringLiteral("キャンセル")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString title;
        QStringList captions;
        bool stillOpen = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            for (QAbstractButton *button : box->buttons())
                captions.append(button->text());
            for (Qt::Key key : c.keys)
                QTest::keyClick(box, key);
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                stillOpen = true;
                box->done(0);
            }
        });
        guard.start(3000);

        const int32_t result = ui::MsgBox(QStringLiteral("よろしいですか?"), c.buttons);
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(title, QStringLiteral("Zel"));
        captions.sort();
        QStringList expectedCaptions = c.captions;
        expectedCaptions.sort();
        EXPECT_EQ(captions, expectedCaptions);
    }
    ui::script::setRealDialogsAllowed(previouslyAllowed);
}

// The real box with a long Japanese text: its lines break where phrases
// end, so no word is split ("作成されませ" / "ん。"), and the box is as wide
// as its longest line, so nothing is cut at its edge. A box still open is
// closed by a guard timer and fails the case.
TEST(MsgBox, ALongJapaneseTextBreaksBetweenPhrasesAndTheBoxGrowsToIt)
{
    const bool previouslyAllowed = ui::script::setRealDialogsAllowed(true);
    const QString prompt =
        QStringLiteral("描画データが保存されていないため、系統図と入力チェックリストのアイソメ図は作成されません。"
                       "このまま印刷を続けますか?描画データを保存するには、アイソメ図を開いてから閉じてください。\r\n"
                       "（続ける場合、アイソメ図の部分は空白のまま印刷されます。）");
    QStringList lines;
    int labelWidth = 0;
    int widestLine = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (label) {
            lines = label->text().split(QLatin1Char('\n'));
            labelWidth = label->contentsRect().width();
            for (const QString &line : lines)
                widestLine = std::max(widestLine, label->fontMetrics().horizontalAdvance(line));
        }
        box->done(0);
    });
    QTimer guard;
    guard.setSingleShot(true);
    bool stillOpen = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            stillOpen = true;
            box->done(0);
        }
    });
    guard.start(3000);
    ui::MsgBox(prompt, ui::vbYesNo | ui::vbExclamation);
    ui::script::setRealDialogsAllowed(previouslyAllowed);

    EXPECT_FALSE(stillOpen);
    ASSERT_GT(lines.size(), 2) << "the text is longer than one line of the box";
    EXPECT_EQ(lines.join(QString()), QString(prompt).remove(QStringLiteral("\r\n")));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString joined = lines[i - 1] + lines[i];
        EXPECT_TRUE(ui::mayBreakBefore(joined, lines[i - 1].size()))
            << "broken inside a word: " << lines[i - 1].toStdString() << " / " << lines[i].toStdString();
    }
    EXPECT_LE(widestLine, labelWidth) << "a line is cut at the box's edge";
}

} // namespace
