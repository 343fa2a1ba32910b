// The help: a topic behind every help context id the windows set, pages
// whose links and pictures lead somewhere, and F1 answered in every window,
// modal dialogs included.
#include "common/TestSupport.h"
#include "foundation/modHelp.h"
#include "shell/HelpContents.h"
#include "shell/frmAbout.h"
#include "shell/frmHelp.h"
#include "shell/modHelp.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QWindow>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QString builtHelpFolder()
{
    return testsupport::binaryDir() + QStringLiteral("/data/help/");
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct IdCall
{
    QString where; // file:line
    QString argument;
    QList<int> ids;
};

// Every call that sets a help context id in src/, with the ids it can set:
// the number literals of its argument (not those it compares with), and
// those of a table the argument indexes ("kTabHelp[index]"). A call that puts back an id read before with
// modHelp::HelpContextID sets no new one and is left out.
QList<IdCall> idCallsInTheSources()
{
    static const QRegularExpression call(QStringLiteral(R"re(SetHelpContextID\s*\(([^;]*)\)\s*;)re"));
    static const QRegularExpression number(QStringLiteral(R"re((?<![\w.])\d+(?![\w.]))re"));
    static const QRegularExpression indexed(QStringLiteral(R"re((\w+)\s*\[)re"));
    static const QRegularExpression comparison(QStringLiteral(R"re((?:[<>]=?|[=!]=)\s*\d+)re"));
    static const QRegularExpression remembered(QStringLiteral(R"re((\w+)\s*=\s*modHelp::HelpContextID\s*\()re"));
    QList<IdCall> calls;
    QDirIterator it(testsupport::sourceDir() + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QStringLiteral("/foundation/modHelp.")))
            continue; // the setter itself
        const QString text = readText(path);
        QSet<QString> restored;
        for (const auto &m : remembered.globalMatch(text))
            restored.insert(m.captured(1));
        for (const auto &m : call.globalMatch(text)) {
            const QString arguments = m.captured(1);
            const qsizetype comma = arguments.indexOf(QLatin1Char(','));
            IdCall found;
            found.where = QDir(testsupport::sourceDir()).relativeFilePath(path) + QLatin1Char(':') +
                          QString::number(text.left(m.capturedStart()).count(QLatin1Char('\n')) + 1);
            found.argument = arguments.mid(comma + 1).trimmed();
            if (restored.contains(found.argument))
                continue;
            // A number compared with ("a >= 201 ? 15 : 14") is no id.
            QString choices = found.argument;
            choices.remove(comparison);
            for (const auto &n : number.globalMatch(choices))
                found.ids.append(n.captured().toInt());
            for (const auto &table : indexed.globalMatch(found.argument)) {
                const QRegularExpression init(QRegularExpression::escape(table.captured(1)) +
                                              QStringLiteral(R"re(\s*\[[^\]]*\]\s*=\s*\{([^}]*)\})re"));
                const QRegularExpressionMatch values = init.match(text);
                for (const auto &n : number.globalMatch(values.captured(1)))
                    found.ids.append(n.captured().toInt());
            }
            calls.append(found);
        }
    }
    return calls;
}

// The anchors a page defines (<a name="…"> or id="…").
QSet<QString> anchorsOf(const QString &html)
{
    static const QRegularExpression anchor(QStringLiteral(R"re((?:name|id)\s*=\s*"([^"]+)")re"));
    QSet<QString> anchors;
    for (const auto &m : anchor.globalMatch(html))
        anchors.insert(m.captured(1));
    return anchors;
}

// "file#anchor" of the help folder exists, with the anchor when one is named.
bool leadsSomewhere(const QString &folder, const QString &target, QString &why)
{
    const auto [file, anchor] = splitHelpFile(target);
    if (!QFile::exists(folder + file)) {
        why = QStringLiteral("no file ") + file;
        return false;
    }
    if (!anchor.isEmpty() && !anchorsOf(readText(folder + file)).contains(anchor)) {
        why = QStringLiteral("no anchor ") + anchor + QStringLiteral(" in ") + file;
        return false;
    }
    return true;
}

} // namespace

// Without this, a window whose id has no topic would open the help at its
// first page, and the user would not find the window's description.
TEST(Help, EveryIdTheWindowsSetHasATopic)
{
    const QList<IdCall> calls = idCallsInTheSources();
    ASSERT_GT(calls.size(), 20) << "the scan of the sources found too few calls to be working";
    HelpContents contents;
    ASSERT_TRUE(contents.load(testsupport::sourceDir() + QStringLiteral("/data/help/"))) << contents.error().toStdString();
    QSet<int> ids{3}; // the contents and keyword topic
    for (const IdCall &c : calls) {
        EXPECT_FALSE(c.ids.isEmpty()) << c.where.toStdString() << ": the ids of \"" << c.argument.toStdString()
                                      << "\" cannot be read; write them as numbers or a table of numbers";
        for (const int id : c.ids)
            ids.insert(id);
    }
    for (const int id : ids) {
        const int topic = contents.topicFor(id);
        ASSERT_GE(topic, 0) << "help context id " << id << " has no topic";
        QString why;
        EXPECT_TRUE(leadsSomewhere(contents.folder(), contents.pages()[topic].file, why))
            << "help context id " << id << ": " << why.toStdString();
    }
}

// Two windows share some ids; each must reach its own page, not the other
// window's.
TEST(Help, AWindowThatSharesAnIdOpensItsOwnPage)
{
    HelpContents contents;
    ASSERT_TRUE(contents.load(testsupport::sourceDir() + QStringLiteral("/data/help/")));
    const struct
    {
        int id;
        const char *window;
        const char *page;
    } cases[] = {
        {12, "frmファイルのプロパティ", "properties.html"},
        {12, "frmKyokubuTeikouSettei", "fitting.html#userlist"},
        {14, "frmKyokubuTeikouSettei", "fitting.html#standard"},
        {14, "frmCanvasChamberDataEdit", "chamber.html"},
        {32, "frmKyokubuTeikouSettei", "datacheck.html"},
        {32, "frmCanvasTextEdit", "textedit.html"},
    };
    for (const auto &c : cases) {
        const int topic = contents.topicFor(c.id, QString::fromUtf8(c.window));
        ASSERT_GE(topic, 0) << c.id << " in " << c.window;
        EXPECT_EQ(contents.pages()[topic].file, QString::fromUtf8(c.page)) << c.id << " in " << c.window;
    }
}

// Without this, a renamed page or picture would leave a link of the help
// that shows nothing, and an outside link would need a web browser.
TEST(Help, EveryLinkAndPictureOfTheBuiltHelpLeadsSomewhere)
{
    const QString folder = builtHelpFolder();
    HelpContents contents;
    ASSERT_TRUE(contents.load(folder)) << contents.error().toStdString();
    static const QRegularExpression link(QStringLiteral(R"re(<(?:a|link)\s[^>]*href\s*=\s*"([^"]+)")re"));
    static const QRegularExpression picture(QStringLiteral(R"re(<img\s[^>]*src\s*=\s*"([^"]+)")re"));
    const QStringList pages = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    for (const QString &page : pages) {
        const QString html = readText(folder + page);
        EXPECT_GE(contents.topicOfFile(page), 0) << page.toStdString() << " is in no contents entry";
        for (const auto &m : link.globalMatch(html)) {
            QString target = m.captured(1);
            if (target.startsWith(QLatin1Char('#')))
                target = page + target;
            EXPECT_FALSE(target.contains(QStringLiteral("://"))) << page.toStdString() << ": outside link " << target.toStdString();
            QString why;
            EXPECT_TRUE(leadsSomewhere(folder, target, why)) << page.toStdString() << ": " << why.toStdString();
        }
        for (const auto &m : picture.globalMatch(html))
            EXPECT_TRUE(QFile::exists(folder + m.captured(1))) << page.toStdString() << ": no picture " << m.captured(1).toStdString();
    }
    EXPECT_FALSE(contents.keywords().isEmpty());
}

class HelpKey : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modHelp::HelpFile = builtHelpFolder() + QStringLiteral("contents.xml");
        modHelp::InstallHelpKey();
        ASSERT_TRUE(contents.load(builtHelpFolder()));
    }
    void TearDown() override
    {
        frmHelp::unload();
        modHelp::HelpFile.clear();
    }

    HelpContents contents;
};

// Without this, F1 in a modal dialog did nothing (it was a key of the main
// window only), and a help window opened over a modal dialog would be
// blocked by it: readable but impossible to click.
TEST_F(HelpKey, F1InAModalDialogOpensItsTopicInAHelpWindowTheUserCanUse)
{
    frmAbout about;
    int shownTopic = -1;
    bool keywordTabTaken = false;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != &about) {
            ADD_FAILURE() << "the about box is not the modal dialog";
            return;
        }
        QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_F1);
        frmHelp *help = frmHelp::existing();
        if (help && help->isVisible()) {
            shownTopic = help->currentTopic();
            // A click in the help window while the dialog still runs.
            QTabBar *tabs = help->tabNavigation->tabBar();
            const QPoint at = tabs->mapTo(help, tabs->tabRect(1).center());
            QTest::mouseClick(help->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            keywordTabTaken = help->tabNavigation->currentIndex() == 1;
        }
        about.cmdOK->click();
    });
    about.exec();

    EXPECT_EQ(shownTopic, contents.topicFor(50));
    EXPECT_TRUE(keywordTabTaken) << "the help window was blocked by the modal dialog";
    // The help stays open after the dialog closed.
    ASSERT_NE(frmHelp::existing(), nullptr);
    EXPECT_TRUE(frmHelp::existing()->isVisible());
}

// Without this, the help asked for in the main window was a window of its
// own, and the main window's next click hid it behind: it belongs to the
// window it was asked from, stays above it, and stays open when that window
// closes.
TEST_F(HelpKey, TheHelpStaysAboveTheWindowItWasAskedFrom)
{
    QWidget main;
    modHelp::SetHelpContextID(&main, 8);
    main.show();
    QApplication::setActiveWindow(&main);
    QTest::keyClick(&main, Qt::Key_F1);
    frmHelp *help = frmHelp::existing();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->currentTopic(), contents.topicFor(8));
    ASSERT_NE(help->windowHandle(), nullptr);
    EXPECT_EQ(help->windowHandle()->transientParent(), main.windowHandle());
    // X11 window managers keep only these above the window they belong to.
    EXPECT_TRUE(help->windowType() == Qt::Dialog || help->windowType() == Qt::Tool);

    main.hide();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->parentWidget(), nullptr);
}

// Without this, F1 in a control or in a window without an id of its own (a
// message box, say) opened nothing: the topic is the nearest one above it.
TEST_F(HelpKey, F1InAControlOrAnOwnedWindowOpensTheTopicOfTheWindowAboveIt)
{
    QDialog owner;
    modHelp::SetHelpContextID(&owner, 40);
    auto *button = new QPushButton(QStringLiteral("ok"), &owner);
    QDialog owned(&owner);

    const struct
    {
        const char *name;
        QWidget *target;
    } cases[] = {{"a button of the dialog", button}, {"a window the dialog owns", &owned}};
    for (const auto &c : cases) {
        frmHelp::unload();
        QTest::keyClick(c.target, Qt::Key_F1);
        ASSERT_NE(frmHelp::existing(), nullptr) << c.name;
        EXPECT_EQ(frmHelp::existing()->currentTopic(), contents.topicFor(40)) << c.name;
    }
}

// A megabyte pasted into the keyword box was cut to the box's 32,767
// characters without a word: what the box cannot hold is told.
TEST_F(HelpKey, APasteLongerThanTheKeywordBoxHoldsIsCutAndTold)
{
    frmHelp *help = frmHelp::instance(modHelp::HelpFile);
    ASSERT_NE(help, nullptr);
    help->tabNavigation->setCurrentIndex(1);
    help->txtKeyword->clear();
    help->txtKeyword->setFocus();
    ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("入力できるのは 32767 文字までです。")));
    QApplication::clipboard()->setText(QString(1 << 20, QChar(u'あ')));
    QTest::keyClick(help->txtKeyword, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(help->txtKeyword->text(), QString(32767, QChar(u'あ')));
    EXPECT_EQ(script.shown().size(), 1u);
}

// Without this, "ダンパー" in the keyword index led only to the drawing
// palette's page: the words of the kinds of fittings that the fitting
// dialog's page explains must lead there too, as the user reaches them,
// typed into the keyword box and opened from the keyword list.
TEST_F(HelpKey, KeywordsOfTheKindsOfFittingsLeadToTheFittingDialogsPage)
{
    frmHelp *help = frmHelp::instance(modHelp::HelpFile);
    ASSERT_NE(help, nullptr);
    const int fittingPage = contents.topicOfFile(QStringLiteral("fitting.html"));
    ASSERT_GE(fittingPage, 0);
    const QString fittingTitle = contents.pages()[fittingPage].title;

    for (const char *word : {"ダンパー", "エルボ", "ベンド", "えび曲がり", "分岐", "合流", "拡大", "縮小", "変形",
                             "吹出口", "吸込口", "管入口", "管出口", "チャンバー", "オリフィス", "フレキシブルダクト",
                             "消音エルボ", "ファン"}) {
        const QString keyword = QString::fromUtf8(word);
        SCOPED_TRACE(word);
        // From the contents page, so that only the keyword can bring up the fitting page.
        ASSERT_TRUE(help->ShowTopic(3));
        ASSERT_NE(help->currentTopic(), fittingPage);
        help->tabNavigation->setCurrentIndex(1);
        help->txtKeyword->clear();
        help->txtKeyword->setFocus();
        // Typed through the input method, as Japanese words are.
        QInputMethodEvent typed;
        typed.setCommitString(keyword);
        QApplication::sendEvent(help->txtKeyword, &typed);
        QTreeWidgetItem *item = help->tvwKeyword->currentItem();
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->text(0), keyword) << "not in the keyword index";
        // A keyword of one page opens it; one of several lists the pages under it.
        QTreeWidgetItem *toFitting = item->childCount() == 0 ? item : nullptr;
        for (int i = 0; i < item->childCount(); ++i)
            if (item->child(i)->text(0) == fittingTitle)
                toFitting = item->child(i);
        ASSERT_NE(toFitting, nullptr) << "the fitting dialog's page is not among its pages";
        help->tvwKeyword->setCurrentItem(toFitting);
        help->tvwKeyword->setFocus();
        QTest::keyClick(help->tvwKeyword, Qt::Key_Return);
        EXPECT_EQ(help->currentTopic(), fittingPage);
        EXPECT_TRUE(help->txtTopic->source().path().endsWith(QStringLiteral("/fitting.html")))
            << help->txtTopic->source().toString().toStdString();
    }
}
