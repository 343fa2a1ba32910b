// The files an output reads and writes: a workbook another program has open
// is not overwritten, a lock file a LibreOffice left behind does not keep a
// file from being written, and a template that is not a workbook is named in
// the message that ends the output.
#include "PrintDialogFixture.h"

#include "platform/ui/MsgBox.h"

#include <QProcess>
#include <QSysInfo>
#include <QUrl>

using namespace outputtest;

namespace {

// A LibreOffice lock file beside the file, as LibreOffice writes it: the
// user's name, the system user, the computer, the time and the profile.
void writeLock(const QString &path, const QString &host, const QString &profile)
{
    const QFileInfo info(path);
    QFile lock(info.dir().filePath(QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#')));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lock.write((QStringLiteral("利用者,user,") + host + QStringLiteral(",16.12.2026 10:20,")
                + QUrl::fromLocalFile(profile).toString() + QLatin1Char(';'))
                   .toUtf8());
}

// A process that the system lists as a running LibreOffice of a profile: a
// shell under LibreOffice's program name, with the profile option on its
// command line.
class FakeLibreOffice
{
public:
    explicit FakeLibreOffice(const QString &profile)
    {
        const QString program = testsupport::makeTempFolder(QStringLiteral("office")) + QStringLiteral("soffice.bin");
        EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/sh"), program));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_process.start(program, {QStringLiteral("-c"), QStringLiteral("sleep 60; true"), QStringLiteral("soffice"),
                                  QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString()});
        EXPECT_TRUE(m_process.waitForStarted());
    }
    ~FakeLibreOffice()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

// Catches a workbook open in LibreOffice overwritten by an output: the file
// itself can be read, and only the lock file beside it tells that it is open.
// A lock file that plainly is a left-over (it names this computer and no
// LibreOffice of its profile runs here) does not count; one that cannot be
// checked does.
TEST(OutputFiles, aFileLibreOfficeMarksAsOpenIsInUseAndALeftOverLockIsNot)
{
    const QString folder = testsupport::makeTempFolder(QStringLiteral("inuse"));
    const QString running = folder + QStringLiteral("profile-running");
    const QString gone = folder + QStringLiteral("profile-gone");
    const FakeLibreOffice office(running);
    const QString here = QSysInfo::machineHostName();
    const struct
    {
        const char *name;
        QString host, profile; // of the lock file; no host: no lock file
        bool free;
    } cases[] = {
        {"no lock file", QString(), QString(), true},
        {"open in a LibreOffice running here", here, running, false},
        {"left over by a LibreOffice no longer running", here, gone, true},
        {"open on another computer", QStringLiteral("other-") + here, gone, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + QString::fromUtf8(c.name) + QStringLiteral(".xlsx");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        if (!c.host.isEmpty())
            writeLock(path, c.host, c.profile);
        EXPECT_EQ(frmInsatu::IsFileFree(path), c.free);
    }

    // A lock file that does not read as one may well be meant.
    const QString garbled = folder + QStringLiteral("garbled.xlsx");
    QFile(garbled).open(QIODevice::WriteOnly);
    QFile lock(folder + QStringLiteral(".~lock.garbled.xlsx#"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("?");
    lock.close();
    EXPECT_FALSE(frmInsatu::IsFileFree(garbled));
}

// The chosen workbook open in LibreOffice: the output stops with the
// message, the file keeps what it held and the dialog stays open.
TEST_F(PrintDialog, aWorkbookOpenInLibreOfficeIsNotOverwritten)
{
    makeSystems(1);
    QFile old(destination);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("what LibreOffice shows");
    old.close();
    writeLock(destination, QStringLiteral("other-") + QSysInfo::machineHostName(), destination + QStringLiteral("p"));
    openDialog();
    form->cmdPrintItemAllSelect_Click();
    {
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::save(destination));
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("' は既に開いていますので出力できません。")));
        form->cmdExcelOut->click();
        EXPECT_TRUE(ui::script::shown().back().prompt.startsWith(QStringLiteral("'") + destination));
    }
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("what LibreOffice shows"));
    EXPECT_FALSE(form->Unloaded());
}

// Catches the box " (321)" without a word: a template that is not a
// workbook is named, with what is wrong with it, and the run leaves nothing.
TEST_F(PrintDialog, aTemplateThatIsNoWorkbookIsNamedInTheMessage)
{
    makeSystems(1);
    frmInsatu::TemplateFolder = testsupport::makeTempFolder(QStringLiteral("template"));
    const QString templatePath = frmInsatu::TemplateFolder + frmInsatu::TemplateFileName;
    QFile bad(templatePath);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a workbook");
    bad.close();
    openDialog();
    form->cmdPrintItemAllSelect_Click();
    {
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::save(destination));
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("ではないか、壊れているため読み込めません。")));
        form->cmdExcelOut->click();
        const ui::Shown told = ui::script::shown().back();
        EXPECT_TRUE(told.prompt.startsWith(QStringLiteral("'") + templatePath + QStringLiteral("' はExcelブック")))
            << told.prompt.toStdString();
        EXPECT_TRUE(told.prompt.contains(QStringLiteral("ファイルを確認して下さい。")));
        EXPECT_EQ(told.icon(), ui::vbCritical);
    }
    EXPECT_FALSE(QFile::exists(destination));
    EXPECT_EQ(runFilesLeft(), QStringList());
}

} // namespace
