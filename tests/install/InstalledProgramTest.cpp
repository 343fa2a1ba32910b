// The installed program (the test installs the build into a folder of its
// own, once per run): started from its folder on a project of the typical request, and the
// same start-up in this process printing every item and system to PDF. The
// program finds its master, help, template and the registry part that names
// its pictures beside itself; an installation that lacks one of them fails
// here and not at a user's start or print.
#include "common/ScopedEnv.h"
#include "common/TestSupport.h"

#include "calc/modKeisan.h"
#include "foundation/modPublic.h"
#include "output/frmInsatu.h"
#include "output/workbook/WorkbookPrinter.h"
#include "platform/ui/ScriptGuard.h"
#include "platform/win32/Registry.h"
#include "project/clsBukkenData.h"
#include "projectfile/clsFileAccess.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The prefix this run installs into: a fresh folder of the process's own, so
// that runs side by side (the whole binary and ctest) never share one.
QTemporaryDir &installPrefix()
{
    static QTemporaryDir prefix;
    return prefix;
}

// The installed program's folder, ending in "/".
QString installedFolder()
{
    return installPrefix().path() + QStringLiteral("/bin/");
}

// Installs the build as a user gets it, with `cmake --install`; an empty
// answer when it worked, else what the install printed.
QString installBuild()
{
    if (!installPrefix().isValid())
        return QStringLiteral("no temporary folder for the installation");
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(ZEL_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(ZEL_BUILD_DIR),
                   QStringLiteral("--prefix"), installPrefix().path()});
    if (!install.waitForFinished(300000) || install.exitStatus() != QProcess::NormalExit
        || install.exitCode() != 0)
        return QString::fromLocal8Bit(install.readAll());
    return {};
}

// The typical request as a project file made from the installed master:
// six systems of round ducts, the second of 30 rows (two pages of
// calculation sheet), the others of 4, each row calculated.
QString makeTypicalProject(const QString &folder)
{
    const QString database = folder + QStringLiteral("typical.mdb");
    if (!QFile::copy(installedFolder() + QStringLiteral("ZelMaster.mdb"), database))
        return {};
    QFile(database).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    {
        clsBukkenData b;
        b.OpenDatabase(database);
        b.RebuildCaches();
        clsBukkenData *shown = gBukkenData;
        gBukkenData = &b;
        for (int32_t K = 1; K <= 6; ++K) {
            b.EnsureKeitou(K);
            b.setKeitouMei(K, QStringLiteral("系統%1").arg(K));
            for (int32_t M = 1; M <= (K == 2 ? 30 : 4); ++M) {
                b.EnsureMeisai(K, M, QString::number(M), QString::number(M + 1));
                b.setKyokubuTeikouBangou(K, M, 2);
                b.setKyokubuTeikouNyuuryokuchi(K, M, 0, 0, 1000 + 10 * M);
                b.setKyokubuTeikouNyuuryokuchi(K, M, 0, 1, 300);
                b.setFuuryou(K, M, 1000 + 10 * M);
                b.setDakutoSunpou_Cyokkei(K, M, 300);
                b.setKancyou(K, M, 5000);
                b.setFuusoku(K, M, 4.0);
                b.setDakutoZaishituBangou(K, M, 1);
                modKeisan::Keisan_Meisai(K, M);
            }
            modKeisan::Keisan_TeikouKei(K);
        }
        b.CloseDatabase();
        gBukkenData = shown;
    }
    const QString file = folder + QStringLiteral("typical.zel");
    return clsFileAccess().SaveContainer(database, file, nullptr) ? file : QString();
}

// The pages of a PDF file: the page objects, whose type is "/Page" (the page
// tree's own is "/Pages").
qsizetype pdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")));
}

class InstalledProgram : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { installError() = installBuild(); }

    static QString &installError()
    {
        static QString error;
        return error;
    }

    void SetUp() override
    {
        ASSERT_TRUE(installError().isEmpty()) << "cmake --install failed:\n" << installError().toStdString();
        ASSERT_TRUE(QFileInfo(installedFolder() + QStringLiteral("zel")).isExecutable())
            << "the installation has no program";
        modMain::InstallProjectServices();
        folder = testsupport::makeTempFolder(QStringLiteral("request"));
        project = makeTypicalProject(folder);
        ASSERT_FALSE(project.isEmpty());
    }

    QString folder;
    QString project;
};

// Without this, the installed program could lack a library, its master or
// its pictures (it ends at once when a picture folder is missing) and only a
// user starting it would see. The program is started from its installed
// folder with the project on its command line, in a home of its own; it has
// started when it has copied its master for the user and recorded the
// project among the recent files, and it is still running after that. A
// second start in the same session gives its project to the first and ends.
TEST_F(InstalledProgram, StartsFromItsFolderAndOpensTheProjectOnItsCommandLine)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("TMPDIR"), home.path());
    // Its hand-over socket lies in the run's own runtime folder (the test
    // process's): no other running copy answers it.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("ja_JP.UTF-8"));
    environment.remove(QStringLiteral("ZEL_MACHINE_HIVE"));
    environment.remove(QStringLiteral("ZEL_USER_HIVE"));

    QProcess zel;
    zel.setProcessEnvironment(environment);
    zel.setWorkingDirectory(home.path());
    zel.setProcessChannelMode(QProcess::MergedChannels);
    zel.start(installedFolder() + QStringLiteral("zel"), {project});
    ASSERT_TRUE(zel.waitForStarted(10000)) << zel.errorString().toStdString();

    // The settings file and the user's master copy lie somewhere under the
    // private configuration folder.
    auto findUnderConfig = [&home](const QString &name) {
        QDirIterator it(home.filePath(QStringLiteral(".config")), {name}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    };
    auto recorded = [&] {
        QFile ini(findUnderConfig(QStringLiteral("Zel.ini")));
        return ini.open(QIODevice::ReadOnly) && ini.readAll().contains(QFileInfo(project).fileName().toLatin1());
    };
    QElapsedTimer waited;
    waited.start();
    while (!recorded() && zel.state() == QProcess::Running && waited.elapsed() < 60000)
        QThread::msleep(200);
    const bool opened = recorded();

    // A second start hands its command line over to the running program and
    // ends by itself. It is the one run of the program here that ends
    // normally, so a build with the sanitizers checks it for leaks too.
    QProcess second;
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(home.path());
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(installedFolder() + QStringLiteral("zel"), {project});
    const bool secondEnded = second.waitForFinished(60000);
    if (!secondEnded) {
        second.kill();
        second.waitForFinished(10000);
    }
    const bool secondSucceeded =
        secondEnded && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
    const std::string secondOutput = second.readAll().toStdString();

    // A message box left open would keep it waiting; an error ends it.
    QThread::msleep(500);
    const bool running = zel.state() == QProcess::Running;
    zel.kill();
    zel.waitForFinished(10000);
    const std::string output = zel.readAll().toStdString();

    EXPECT_TRUE(running) << "the installed program ended: " << output;
    EXPECT_TRUE(opened) << "the project was not opened: " << output;
    EXPECT_TRUE(secondSucceeded) << "a second start did not hand over and end: " << secondOutput;
    EXPECT_FALSE(findUnderConfig(QStringLiteral("ZelMaster.mdb")).isEmpty())
        << "the installed master was not found beside the program";
}

// Without this, the template or the pictures of an installation could be
// missing from where the program looks for them, and a user's print would
// fail. The program's own start-up, on the installed folder as its program
// folder (its registry part, master, help and template), opens the project
// given on the command line; File > Print prints every item and system on
// the PDF printer.
TEST_F(InstalledProgram, PrintsTheTypicalRequestToPdfWithWhatIsInstalled)
{
    const QString installed = installedFolder();
    // The temporary folder, the installation hive and the template folder
    // are put back however the test ends.
    const QByteArray temp = testsupport::makeTempFolder(QStringLiteral("temp")).toUtf8();
    const ScopedEnv tmpdir("TMPDIR", &temp);
    struct Restore
    {
        ~Restore()
        {
            frmInsatu::TemplateFolder.clear();
            win32::setHivePath(win32::HKEY_LOCAL_MACHINE, QString());
        }
    } restore;
    win32::setHivePath(win32::HKEY_LOCAL_MACHINE, installed + QStringLiteral("machine.reg"));
    frmInsatu::TemplateFolder = installed;
    const QString pdf = folder + QStringLiteral("typical.pdf");

    ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    script.expect(ui::Answer::save(pdf));
    // A hand-over channel of the test's own, named as the program names its.
    ASSERT_TRUE(modMain::Main({project}, installed,
                              modMain::HandOverServerName(QStringLiteral("install test|%1").arg(::getpid()))));
    frmMain *window = frmMain::instance();
    ASSERT_NE(window->BukkenData(), nullptr);
    EXPECT_EQ(window->BukkenData()->KeitouSuu(), 6);
    EXPECT_EQ(modPublic::Picture1Folder, installed + QStringLiteral("pictures/figures/"));

    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<frmInsatu *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the print dialog is not shown";
            return;
        }
        dialog->cmdPrintItemAllSelect_Click();
        dialog->cboPrinter->setCurrentIndex(dialog->cboPrinter->findText(xlsx::pdfPrinterName()));
        dialog->cmdPrint->click();
        if (dialog->isVisible())
            dialog->close();
    });
    window->mnuFilePrint_Click();
    frmMain::unload();
    QCoreApplication::processEvents();

    ASSERT_TRUE(QFileInfo::exists(pdf));
    // A cover, two pages of calculation sheet for system 2 and one for each
    // of the others, and the check lists.
    EXPECT_GE(pdfPages(pdf), 7);
}

} // namespace
