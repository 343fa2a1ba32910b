#include "shell/modMain.h"

#include "calc/KeisanBukkenData.h"
#include "drawing/editor/EditorCanvasHost.h"
#include "drawing/editor/frmCanvasMain.h"
#include "foundation/FormPlacement.h"
#include "foundation/LabelProject.h"
#include "foundation/modPublic.h"
#include "foundation/modStartup.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "platform/win32/Files.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Shell.h"
#include "project/clsBukkenData.h"
#include "projectfile/InstallDocumentServices.h"
#include "shell/frmCredit.h"
#include "shell/frmMain.h"
#include "shell/modHelp.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

namespace modMain {

namespace {

constexpr int kSplashMilliseconds = 2000;

// A running instance did not answer the hand-over: asks whether this start
// opens its window (with its file, when it has one) after all. Yes opens it.
bool openOwnWindowWithoutAnswer(const QString &file)
{
    const QString title = AppTitle();
    const QString prompt =
        file.isEmpty()
            ? QStringLiteral("起動中の%1が応答しません。\r\n\r\n"
                             "新しいウィンドウで%1を起動しますか?\r\n"
                             "「いいえ」を選ぶと、起動しないで終了します。")
                  .arg(title)
            : QStringLiteral("起動中の%1が応答しないため、次のファイルを渡せませんでした。\r\n\r\n%2\r\n\r\n"
                             "このファイルを新しいウィンドウで開きますか?\r\n"
                             "「いいえ」を選ぶと、ファイルを開かないで終了します。")
                  .arg(title, file);
    return ui::MsgBox(prompt, ui::vbYesNo | ui::vbExclamation) == ui::vbYes;
}

} // namespace

QString AppTitle()
{
    return QStringLiteral("ZEL");
}

QString GetCommandLineFile(const QString &commandLine)
{
    // A file's name may begin or end with blanks: the command line as given
    // comes first, as one argument names it.
    if (win32::FileExists(commandLine))
        return commandLine;
    QString text = commandLine.trimmed();
    if (text.isEmpty())
        return {};
    if (win32::FileExists(text))
        return text;
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        text = text.mid(1, text.size() - 2);
    } else {
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            text = text.left(blank);
    }
    return win32::FileExists(text) ? text : QString();
}

void InstallProjectServices()
{
    ui::installMsgBox();
    static modPublic::LabelProjectOf<clsBukkenData> labels(gBukkenData);
    modPublic::setLabelProject(&labels);
    modKeisan::InstallKeisan();
    projectfile::InstallDocumentServices();
    // One host for the drawing model: the renderer's label texts, the
    // editing code's row services and the editor's display.
    InstallEditorCanvasHost();
    InstallCanvasEditor();
}

void InstallCanvasEditor()
{
    // Closing the editor hands the system back, which makes the main window
    // show its rows.
    frmCanvasMain::KeitouReturned = [](int16_t K) {
        if (frmMain::isLoaded())
            frmMain::instance()->ReselectKeitou(K);
    };
    frmCanvasMain::KeitouRenamed = [](int position, const QString &title) {
        if (frmMain::isLoaded())
            frmMain::instance()->cmbKeitou->setItemText(position, title);
    };
    frmCanvasMain::HelpHomePage = [] {
        if (frmMain::isLoaded())
            frmMain::instance()->mnuHelpHomepage_Click();
    };
    frmCanvasMain::HelpAbout = [](QWidget *) {
        if (frmMain::isLoaded())
            frmMain::instance()->mnuHelpAbout_Click();
    };
}

bool InstallQtTranslations()
{
    static QTranslator translator;
    if (!translator.isEmpty())
        return true;
    if (!translator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(&translator);
    return true;
}

bool IsJapaneseLocale()
{
    return QLocale::system().language() == QLocale::Japanese;
}

QString JapaneseLocaleSetting()
{
    // The system locale is that of the first of these that is set; where
    // that is Japanese, LANGUAGE, a list of languages, named another first.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (value.isEmpty())
            continue;
        if (QLocale(value).language() != QLocale::Japanese)
            return QString::fromLatin1(name) + QStringLiteral("=ja_JP.UTF-8");
        if (!qEnvironmentVariable("LANGUAGE").isEmpty())
            return QStringLiteral("LANGUAGE=ja");
        break;
    }
    return QStringLiteral("LANG=ja_JP.UTF-8");
}

bool Main(const QStringList &arguments)
{
    return Main(arguments, win32::ProgramFolder(),
                HandOverServerName(AppTitle() + QStringLiteral("|frmMain")));
}

bool Main(const QStringList &arguments, const QString &programFolder, const QString &serverName)
{
    // The arguments joined: a path with blanks given without quotes comes
    // as several arguments. One argument stays as it is, blanks at its ends
    // included.
    QString commandLine = arguments.join(QLatin1Char(' '));
    // A relative path names a file of the folder the program was started in;
    // the running instance and this one after its change of folder only find
    // it by its full path.
    const QString file = GetCommandLineFile(commandLine);
    commandLine = file.isEmpty() ? commandLine.trimmed() : QFileInfo(file).absoluteFilePath();
    switch (HandOver(serverName, commandLine)) {
    case HandOverResult::Taken:
        return false;
    case HandOverResult::NoAnswer:
        // The channel's name stays the running instance's: this window
        // takes no hand-overs.
        if (!openOwnWindowWithoutAnswer(file.isEmpty() ? QString() : commandLine))
            return false;
        break;
    case HandOverResult::NoInstance:
        if (QString error; !StartHandOverServer(serverName, &error)) {
            // The program works without it; the user is told what a later
            // start will then do, which would otherwise look like a fault.
            ui::MsgBox(QStringLiteral("起動中の%1にファイルを渡す仕組みを開始できませんでした。\r\n"
                                      "この後に%1を起動すると、このウィンドウには切り替わらず、"
                                      "新しい%1がファイルを開きます。\r\n\r\n")
                               .arg(AppTitle()) +
                           serverName + QStringLiteral("\r\n") + error,
                       ui::vbOKOnly | ui::vbExclamation);
        }
        break;
    }

    QDir::setCurrent(programFolder);
    // The start is one action of the user's: its settings writes wait once
    // for a lock another window holds, though the window is painted (and its
    // events run) between the master copy's refresh and the project's open.
    const win32::ProfileAction start;
    modStartup::Start(programFolder);
    if (modStartup::SettingsNotKept) {
        // Projects are opened and saved as ever; only what the program keeps
        // for the user is not kept. Said once: the later writes fail quietly.
        ui::MsgBox(QStringLiteral("設定を保存するフォルダー '") + modPublic::UserDataFolder +
                       QStringLiteral("' に書き込めません。\r\n") + AppTitle() +
                       QStringLiteral("はこのまま使えますが、設定 (最近使ったファイル、ウィンドウの位置など) "
                                      "は保存されません。\r\n"
                                      "物件ファイルの保存には影響しません。"),
                   ui::vbOKOnly | ui::vbExclamation);
    }
    modHelp::HelpFile = programFolder + QStringLiteral("help/contents.xml");
    modHelp::InstallHelpKey();

    auto *splash = new frmCredit;
    splash->show();
    splash->repaint();
    QElapsedTimer t0;
    t0.start();

    frmMain *window = frmMain::instance();
    window->setCommandLine(commandLine);
    window->show();
    window->Form_FirstActivate();

    // The splash stays at least two seconds. Meanwhile the windows paint
    // (the main window is not left black); the user's keys and clicks wait
    // until the splash has gone.
    const qint64 left = kSplashMilliseconds - t0.elapsed();
    if (left > 0) {
        QEventLoop wait;
        QTimer::singleShot(int(left), &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        // A start that took longer than the splash's time (a loaded or slow
        // machine) still paints the main window once before the splash goes,
        // instead of uncovering a window that has never been drawn.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    delete splash;
    // The main window was placed before any window had a frame, so without
    // its own: now that the desktop has framed it, the whole frame is put
    // inside the work area.
    if (frmMain::isLoaded())
        FormPlacement::FitInWorkArea(frmMain::instance());
    return frmMain::isLoaded();
}

} // namespace modMain
