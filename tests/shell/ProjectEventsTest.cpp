// The recent-file list and the shortening of paths for the status bar and
// the File menu.
#include "ShellFixture.h"

#include "platform/ui/MsgBox.h"
#include "shell/frmAbout.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

namespace {

class RecentFiles : public ShellFixture
{
};

// Without this, reopening a listed file would duplicate it, drop the wrong
// entry, or treat paths that differ in letter case as one.
TEST_F(RecentFiles, OpenedPathsMoveToTheTopAndTheSixthDropsTheOldest)
{
    frmMain *w = window();
    auto stored = [this] {
        QStringList list;
        for (int n = 1; n <= 5; ++n)
            list << ini().FileHistry(n);
        return list;
    };
    const QString a = QStringLiteral("/p/a.zel"), b = QStringLiteral("/p/b.zel"),
                  c = QStringLiteral("/p/c.zel"), d = QStringLiteral("/p/d.zel"),
                  e = QStringLiteral("/p/e.zel"), f = QStringLiteral("/p/f.zel");
    const struct
    {
        const char *name;
        QString opened;
        QStringList expected;
    } steps[] = {
        {"first file", a, {a, {}, {}, {}, {}}},
        {"second file", b, {b, a, {}, {}, {}}},
        {"third file", c, {c, b, a, {}, {}}},
        {"the first entry again changes nothing", c, {c, b, a, {}, {}}},
        {"the third entry moves to the top", a, {a, c, b, {}, {}}},
        {"another letter case is another file",
         QStringLiteral("/p/A.zel"),
         {QStringLiteral("/p/A.zel"), a, c, b, {}}},
        {"fifth file", d, {d, QStringLiteral("/p/A.zel"), a, c, b}},
        {"a sixth drops the oldest", e, {e, d, QStringLiteral("/p/A.zel"), a, c}},
        {"the last entry moves to the top", c, {c, e, d, QStringLiteral("/p/A.zel"), a}},
        {"and again a new one", f, {f, c, e, d, QStringLiteral("/p/A.zel")}},
    };
    for (const auto &step : steps) {
        w->AddFileHistory(step.opened);
        EXPECT_EQ(stored(), step.expected) << step.name;
        for (int16_t n = 1; n <= 5; ++n) {
            EXPECT_EQ(w->mnuFileHistry[n]->isVisible(), !step.expected[n - 1].isEmpty())
                << step.name << " " << n;
            if (!step.expected[n - 1].isEmpty()) {
                EXPECT_EQ(w->mnuFileHistry[n]->text(), QStringLiteral("&%1 ").arg(n) + step.expected[n - 1])
                    << step.name << " " << n;
            }
        }
    }
    EXPECT_TRUE(w->mnuFileSep3->isVisible());

    // A new window builds the same menu from the settings file.
    frmMain::unload();
    frmMain *reloaded = window();
    EXPECT_EQ(reloaded->mnuFileHistry[2]->text(), QStringLiteral("&2 ") + c);
    EXPECT_TRUE(reloaded->mnuFileSep3->isVisible());
}

// The text a menu shows for a caption: "&&" shows an "&", and a single "&"
// only marks the access key that follows it.
QString shownCaption(const QString &caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// Without this, a recent file whose path holds "&" was shown without it in
// the File menu ("R&D.zel" as "RD.zel", its "D" taken for the access key),
// also after it moved down the list and in a new window.
TEST_F(RecentFiles, APathWithAnAmpersandIsShownAsItIs)
{
    frmMain *w = window();
    const QString path = QStringLiteral("/p/R&D &&.zel");
    const auto expectShown = [&](frmMain *window, int16_t n) {
        const QString caption = window->mnuFileHistry[n]->text();
        EXPECT_EQ(shownCaption(caption), QStringLiteral("%1 ").arg(n) + path) << caption.toStdString();
        EXPECT_EQ(QKeySequence::mnemonic(caption), QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + n)))
            << caption.toStdString();
    };
    w->AddFileHistory(path);
    expectShown(w, 1);
    w->AddFileHistory(QStringLiteral("/p/a.zel"));
    expectShown(w, 2);
    frmMain::unload();
    expectShown(window(), 2);
}

// Without this, a project saved in a folder whose name the settings file's
// code page cannot hold ("Müller") was recorded as "M?ller": the save made a
// second recent entry, and after a restart the recent file said that the
// file was not found and the file dialogs started in no folder.
TEST_F(RecentFiles, AProjectInAFolderTheSettingsCodePageCannotNameReopensAfterARestart)
{
    const struct
    {
        const char *name;
        QString folder;
        int32_t airVolume;
    } cases[] = {
        {"a letter outside the code page", QStringLiteral("Müller"), 100},
        {"a wave dash that the code page folds", QStringLiteral("1〜2"), 200},
        {"Japanese of the code page", QStringLiteral("設計"), 300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(docs + c.folder));
        const QString path = makeSavedProject(c.folder + QStringLiteral("/a.zel"), c.airVolume);
        int entries = 0;
        for (int32_t n = 1; n <= 5; ++n)
            entries += ini().FileHistry(n) == path ? 1 : 0;
        EXPECT_EQ(ini().FileHistry(1), path);
        EXPECT_EQ(entries, 1);

        frmMain::unload();
        frmMain *w = window();
        EXPECT_EQ(modPublic::DocumentFolder, docs + c.folder + QLatin1Char('/'));
        w->mnuFileHistry[1]->trigger();
        ASSERT_TRUE(gBukkenData->IsOpen());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("a.zel - ZEL"));
        EXPECT_EQ(gBukkenData->Fuuryou(1, 1), c.airVolume);
        EXPECT_EQ(ini().LastOpenFile_FullPath(), path);
    }
}

// Without this, a long path would overflow the status bar or the menu, a
// root-folder file would lose its "/", or a long extension would be kept
// while the name is cut to nothing.
TEST(AbridgePath, ShortensFolderThenNameToTheWidth)
{
    QWidget frm;
    const QFontMetrics metrics(frm.font());
    auto width = [&](const QString &text) {
        return static_cast<float>(metrics.horizontalAdvance(text) * 15);
    };
    const struct
    {
        const char *name;
        QString path;
        QString expected; // the limit is the width of this text
    } cases[] = {
        {"fits whole", QStringLiteral("/a/b.zel"), QStringLiteral("/a/b.zel")},
        {"folders become dots", QStringLiteral("/home/user/projects/2024/building/abcdefgh.zel"),
         QStringLiteral("/.../abcdefgh.zel")},
        {"then the base name is cut before the extension", QStringLiteral("/home/user/projects/abcdefgh.zel"),
         QStringLiteral("/.../abcd...zel")},
        {"a drive letter stays", QStringLiteral("C:\\Users\\someone\\Documents\\duct\\abcdefgh.zel"),
         QStringLiteral("C:\\...\\abcdefgh.zel")},
        {"a file in the root keeps its single separator", QStringLiteral("/abcdefghijklmnop.zel"),
         QStringLiteral("/abcdef...zel")},
        {"an extension of six characters is part of the name",
         QStringLiteral("/home/user/projects/abcdefgh.backup"), QStringLiteral("/.../abcdefghb...")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frmMain::GetAbridgePathName(c.path, &frm, width(c.expected)), c.expected) << c.name;
    // Narrower than anything: the one-character form.
    EXPECT_EQ(frmMain::GetAbridgePathName(QStringLiteral("/home/u/abcdefgh.zel"), &frm, 1),
              QStringLiteral("/.../a...zel"));
}

// Without this, the about box shows a version in another form or another
// version than the project's (a revision "0010" as 0008), or the
// system-information button fails silently without its program.
TEST_F(RecentFiles, TheAboutBoxShowsTheVersionAndSaysWhenThereIsNoSystemInformation)
{
    EXPECT_EQ(frmAbout::VersionText(1, 2, 3), QStringLiteral("Version 1.02.0003"));
    EXPECT_EQ(frmAbout::VersionText(3, 21, 1), QStringLiteral("Version 3.21.0001"));
    EXPECT_EQ(frmAbout::VersionText(3, 8, 10), QStringLiteral("Version 3.08.0010"));
    frmAbout about(window());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("バージョン情報"));
    // The project's version is written as the about box shows it.
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version ") + QString::fromUtf8(ZEL_PROJECT_VERSION));
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("現時点ではシステム情報を使用できません")));
    about.cmdSysInfo->click();
}

} // namespace
