// The common dialogs: the filter conversion, the colour converter, and the
// dialogs answered by the script with what they were given recorded.
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ScriptGuard.h"

#include "common/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

ui::script::FailureHandler failTest()
{
    return [](const QString &message) { ADD_FAILURE() << message.toStdString(); };
}

// Catches filters that show the wrong files: "*.*" must match names without a
// dot, several patterns must all apply, and a broken pair must not add an
// entry that matches nothing.
TEST(CommonDialogs, FilterStringsBecomeQtNameFilters)
{
    struct Case
    {
        const char *name;
        QString filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"one pair",
         QStringLiteral("Zelファイル (*.zel)|*.zel"),
         {QStringLiteral("Zelファイル (*.zel) (*.zel)")}},
        {"the open dialog's two pairs, all files as *",
         QStringLiteral("Zelファイル (*.zel)|*.zel|すべてのファイル (*.*)|*.*"),
         {QStringLiteral("Zelファイル (*.zel) (*.zel)"), QStringLiteral("すべてのファイル (*.*) (*)")}},
        {"patterns joined by semicolons, blanks around them",
         QStringLiteral("画像|*.bmp; *.dib"),
         {QStringLiteral("画像 (*.bmp *.dib)")}},
        {"a description without patterns is dropped",
         QStringLiteral("Excel|*.xls|余り"),
         {QStringLiteral("Excel (*.xls)")}},
        {"an empty pattern is dropped",
         QStringLiteral("空|;|Excel|*.xls"),
         {QStringLiteral("Excel (*.xls)")}},
        {"no filter", QString(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::qtNameFilters(c.filter), c.expected);
    }
}

// Catches a converter that swaps red and blue: the original keeps colours as &HBBGGRR.
TEST(CommonDialogs, ColoursConvertToAndFromBgrLongs)
{
    struct Case
    {
        const char *name;
        int32_t bgr;
        QColor color;
    };
    const Case cases[] = {
        {"red", 0x0000FF, QColor(255, 0, 0)},       {"green", 0x00FF00, QColor(0, 255, 0)},
        {"blue", 0xFF0000, QColor(0, 0, 255)},      {"a mixed colour", 0x123456, QColor(0x56, 0x34, 0x12)},
        {"white", 0xFFFFFF, QColor(255, 255, 255)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::colorToLong(c.color), c.bgr);
        EXPECT_EQ(ui::longToColor(c.bgr), c.color);
    }
}

// Catches options lost on the way to the dialog, and a save answer that does
// not get the default extension a typed name without one would get.
TEST(CommonDialogs, FileDialogsRecordTheirOptionsAndReturnTheScriptedPath)
{
    ui::FileDialogOptions open;
    open.filter = QStringLiteral("Zelファイル (*.zel)|*.zel|すべてのファイル (*.*)|*.*");
    open.defaultExt = QStringLiteral(".zel");
    open.initialFolder = QStringLiteral("/home/a/Documents/");
    open.flags =
        ui::cdlOFNHideReadOnly | ui::cdlOFNPathMustExist | ui::cdlOFNFileMustExist | ui::cdlOFNLongNames;

    ui::FileDialogOptions save;
    save.title = QStringLiteral("Excelファイルの保存");
    save.fileName = QStringLiteral("物件 抵抗計算書");
    save.defaultExt = QStringLiteral(".xls");
    save.flags = 2054;

    ui::ScriptGuard script(failTest());
    script.expect(ui::Answer::open(QStringLiteral("/home/a/Documents/x.zel"), QStringLiteral("開く")))
        .expect(
            ui::Answer::save(QStringLiteral("/home/a/Documents/物件 抵抗計算書"), QStringLiteral("Excel")))
        .expect(ui::Answer::save(QStringLiteral("/home/a/out.txt")))
        .expect(ui::Answer::cancel(ui::DialogKind::Open));

    EXPECT_EQ(ui::ShowOpen(open), QStringLiteral("/home/a/Documents/x.zel"));
    EXPECT_EQ(ui::ShowSave(save), QStringLiteral("/home/a/Documents/物件 抵抗計算書.xls"));
    EXPECT_EQ(ui::ShowSave(save), QStringLiteral("/home/a/out.txt")) << "a typed extension is kept";
    EXPECT_EQ(ui::ShowOpen(open), std::nullopt);

    const ui::ShownCalls shown = script.shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].kind, ui::DialogKind::Open);
    EXPECT_EQ(shown[0].title, QStringLiteral("開く"));
    EXPECT_EQ(shown[0].file.filter, open.filter);
    EXPECT_EQ(shown[0].file.initialFolder, open.initialFolder);
    EXPECT_EQ(shown[0].flags, 0x201804);
    EXPECT_EQ(shown[1].kind, ui::DialogKind::Save);
    EXPECT_EQ(shown[1].title, QStringLiteral("Excelファイルの保存"));
    EXPECT_EQ(shown[1].file.fileName, save.fileName);
    EXPECT_TRUE(shown[1].flags & ui::cdlOFNOverwritePrompt);
}

// Catches a folder without its trailing "/" (callers append file names to
// it) and font or colour answers that do not come back whole.
TEST(CommonDialogs, FolderFontAndColourAnswersComeBack)
{
    const ui::FontChoice initial{QStringLiteral("Noto Sans CJK JP"), 9.0f, false, false, false, false};
    const ui::FontChoice chosen{QStringLiteral("Noto Serif CJK JP"), 10.5f, true, true, true, false};

    ui::ScriptGuard script(failTest());
    script.expect(ui::Answer::folder(QStringLiteral("/home/a/work"), QStringLiteral("設定するフォルダ")))
        .expect(ui::Answer::cancel(ui::DialogKind::Folder))
        .expect(ui::Answer::fontChosen(chosen))
        .expect(ui::Answer::cancel(ui::DialogKind::Font))
        .expect(ui::Answer::colorChosen(0x00FF00))
        .expect(ui::Answer::cancel(ui::DialogKind::Color));

    EXPECT_EQ(ui::BrowseForFolder(QStringLiteral("設定するフォルダを選んでください。")),
              QStringLiteral("/home/a/work/"));
    EXPECT_EQ(ui::BrowseForFolder(QStringLiteral("設定するフォルダを選んでください。")), std::nullopt);
    const int32_t fontFlags = ui::cdlCFBoth | ui::cdlCFWYSIWYG | ui::cdlCFScalableOnly;
    EXPECT_EQ(fontFlags, 163843);
    EXPECT_EQ(ui::ShowFont(initial, fontFlags), chosen);
    EXPECT_EQ(ui::ShowFont(initial, fontFlags), std::nullopt);
    EXPECT_EQ(ui::ShowColor(0x0000FF, ui::cdlCCRGBInit), 0x00FF00);
    EXPECT_EQ(ui::ShowColor(0x0000FF, ui::cdlCCRGBInit), std::nullopt);

    const ui::ShownCalls shown = script.shown();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[2].font, initial);
    EXPECT_EQ(shown[2].flags, 163843);
    EXPECT_EQ(shown[4].color, 0x0000FF);
    EXPECT_EQ(shown[4].flags, ui::cdlCCRGBInit);
}

// Beeps need no answer but are counted, so a test can check that a refused
// value beeped.
TEST(CommonDialogs, BeepsAreCountedWhileAScriptIsInstalled)
{
    ui::ScriptGuard script(failTest());
    ui::Beep();
    ui::Beep();
    EXPECT_EQ(script.beeps(), 2);
}

// A dialog opened without a script under the offscreen platform must not
// wait for a user: it reports and gives Cancel.
TEST(CommonDialogs, WithoutAScriptOnAScreenlessPlatformDialogsReportAndCancel)
{
    QStringList reports;
    const ui::script::FailureHandler previous =
        ui::script::setFailureHandler([&](const QString &m) { reports.append(m); });
    EXPECT_EQ(ui::ShowOpen({}), std::nullopt);
    EXPECT_EQ(ui::BrowseForFolder(QStringLiteral("設定するフォルダを選んでください。")), std::nullopt);
    ui::script::setFailureHandler(previous);
    EXPECT_EQ(reports.size(), 2);
}

} // namespace

namespace {

// What whenShown saw of the dialogs of one case; its timers end with it.
struct Shown
{
    QObject timers;
    bool stillOpen = false; // a dialog the drive left open
};

// Runs `drive` on the modal dialog once it is shown; a dialog still open a
// minute later (a guard against a drive that does not close it, however
// slow the machine) is rejected and reported.
template <typename Drive> void whenShown(Shown &shown, Drive drive)
{
    QTimer::singleShot(0, &shown.timers, [drive] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            drive(dialog);
    });
    QTimer::singleShot(60000, &shown.timers, [&shown] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            shown.stillOpen = true;
            dialog->reject();
        }
    });
}

// The real save dialog: the filter descriptions shown as given, the initial
// folder, and the default extension added to a typed name.
TEST(CommonDialogs, TheRealSaveDialogShowsTheFiltersAndAddsTheDefaultExtension)
{
    const bool previouslyAllowed = ui::script::setRealDialogsAllowed(true);
    const QString folder = testsupport::makeTempFolder(QStringLiteral("save"));
    ui::FileDialogOptions options;
    options.filter = QStringLiteral("Zelファイル (*.zel)|*.zel|すべてのファイル (*.*)|*.*");
    options.defaultExt = QStringLiteral(".zel");
    options.initialFolder = folder;
    options.flags = 0x208006;

    QStringList filterTexts;
    QString title;
    Shown shown;
    whenShown(shown, [&](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        if (!dialog)
            return;
        title = dialog->windowTitle();
        if (auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
            for (int i = 0; i < combo->count(); ++i)
                filterTexts.append(combo->itemText(i));
        }
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(QStringLiteral("計算"));
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, which checks the name
    });
    const std::optional<QString> path = ui::ShowSave(options);
    ui::script::setRealDialogsAllowed(previouslyAllowed);

    EXPECT_FALSE(shown.stillOpen);
    EXPECT_EQ(path, folder + QStringLiteral("計算.zel"));
    EXPECT_EQ(title, QStringLiteral("名前を付けて保存"));
    EXPECT_EQ(filterTexts,
              (QStringList{QStringLiteral("Zelファイル (*.zel)"), QStringLiteral("すべてのファイル (*.*)")}));
}

// The real folder browser gives the folder with a trailing "/", and nothing
// when cancelled.
TEST(CommonDialogs, TheRealFolderBrowserGivesTheFolderWithATrailingSlash)
{
    const bool previouslyAllowed = ui::script::setRealDialogsAllowed(true);
    const QString folder = testsupport::makeTempFolder(QStringLiteral("browse"));

    Shown shown;
    whenShown(shown, [](QWidget *widget) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget))
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, which checks the name
    });
    const std::optional<QString> chosen =
        ui::BrowseForFolder(QStringLiteral("設定するフォルダを選んでください。"), folder);
    whenShown(shown, [](QWidget *widget) {
        if (auto *dialog = qobject_cast<QDialog *>(widget))
            dialog->reject();
    });
    const std::optional<QString> cancelled =
        ui::BrowseForFolder(QStringLiteral("設定するフォルダを選んでください。"), folder);
    ui::script::setRealDialogsAllowed(previouslyAllowed);

    EXPECT_FALSE(shown.stillOpen);
    EXPECT_EQ(chosen, folder);
    EXPECT_EQ(cancelled, std::nullopt);
}

} // namespace
