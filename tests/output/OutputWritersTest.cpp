// The files the print dialog's outputs write where the user chose them (the
// PDF of 印刷 on the PDF printer, the workbook of Excel出力, both of
// 印刷とExcel出力), under a real file-size limit, on a real full disk and in
// a folder the system refuses writes to: a failure leaves a file that was
// there byte for byte as it was and nothing beside it, half-written or
// temporary, and its one message names the file and the cause; a success
// says nothing of a failure, gives a new file the permissions of a new file
// of the user's and keeps those of a file it replaces.
#include "PrintDialogFixture.h"

#include "common/FileSizeLimit.h"
#include "common/SmallDisk.h"

#include "platform/ui/MsgBox.h"

#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace outputtest;

namespace {

const QString kQuestion = QStringLiteral("出力したExcelファイルを表示しますか?");
const QString kPdfDialogTitle = QStringLiteral("印刷結果を名前を付けて保存");

// An output button and the files it writes: the workbook it asks for, and
// the PDF that printing on the PDF printer asks for.
struct Writer
{
    const char *name;
    QPushButton *frmInsatu::*button;
    bool workbook;
    bool pdf;
};

const Writer kWriters[] = {
    {"PdfPrint", &frmInsatu::cmdPrint, false, true},
    {"ExcelOut", &frmInsatu::cmdExcelOut, true, false},
    {"PrintAndExcelOut", &frmInsatu::cmdPrintAndExcelOut, true, true},
};

enum class Cause { SizeLimit, FullDisk, NoPermission };

struct Failure
{
    Writer writer;
    Cause cause;
};

void PrintTo(const Writer &w, std::ostream *os)
{
    *os << w.name;
}

const char *causeName(Cause cause)
{
    switch (cause) {
    case Cause::SizeLimit:
        return "SizeLimit";
    case Cause::FullDisk:
        return "FullDisk";
    case Cause::NoPermission:
        return "NoPermission";
    }
    return "";
}

void PrintTo(const Failure &f, std::ostream *os)
{
    *os << f.writer.name << " " << causeName(f.cause);
}

// The program's own text of each cause.
QString causeText(Cause cause)
{
    switch (cause) {
    case Cause::SizeLimit:
        return QStringLiteral("ファイルのサイズが、このプログラムに許された上限を超えました。");
    case Cause::FullDisk:
        return QStringLiteral("ディスクの空き容量が不足しています。");
    case Cause::NoPermission:
        return QStringLiteral("書き込みできません。");
    }
    return {};
}

int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything in the folder, hidden files included.
QStringList entriesOf(const QString &into)
{
    return QDir(into).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

class OutputWriters : public PrintDialog
{
protected:
    static QString workbookIn(const QString &into) { return into + QStringLiteral("出力.xlsx"); }
    static QString pdfIn(const QString &into) { return into + QStringLiteral("印刷.pdf"); }
    // The files the writer makes in the folder.
    static QStringList filesIn(const Writer &w, const QString &into)
    {
        QStringList files;
        if (w.workbook)
            files << workbookIn(into);
        if (w.pdf)
            files << pdfIn(into);
        return files;
    }

    // Runs the writer's button over every item and system, its files in the
    // folder `into`, as the user answers the save dialogs; a failure is expected
    // when `told` names its text, else the question that ends a workbook's
    // success is answered いいえ. A file-size limit of `limit` bytes holds
    // from the start of the run (the settings stored) to its end; a run that
    // fails before it prints does not ask for the PDF. Returns the message
    // boxes shown.
    std::vector<ui::Shown> output(const Writer &w, const QString &into, const QString &told = QString(),
                                  rlim_t limit = 0, bool printed = true)
    {
        openDialogForEverything(xlsx::pdfPrinterName());
        std::optional<testsupport::ScopedFileSizeLimit> limited;
        if (limit > 0)
            QObject::connect(form.get(), &frmInsatu::RunStarted, form.get(), [&] { limited.emplace(limit); });
        ui::ScriptGuard script(failOnUnexpected());
        if (w.workbook)
            script.expect(ui::Answer::save(workbookIn(into)));
        if (w.pdf && printed)
            script.expect(ui::Answer::save(pdfIn(into), kPdfDialogTitle));
        if (!told.isEmpty())
            script.expect(ui::Answer::msgBox(ui::vbOK, told));
        else if (w.workbook)
            script.expect(ui::Answer::msgBox(ui::vbNo, kQuestion));
        (form.get()->*w.button)->click();
        limited.reset();
        std::vector<ui::Shown> boxes;
        for (const ui::Shown &shown : script.shown())
            if (shown.kind == ui::DialogKind::MsgBox)
                boxes.push_back(shown);
        return boxes;
    }

    // The writer's files as a first output makes them, by name.
    std::map<QString, QByteArray> firstOutput(const Writer &w)
    {
        const QString into = testsupport::makeTempFolder(QStringLiteral("first"));
        output(w, into);
        std::map<QString, QByteArray> files;
        for (const QString &path : filesIn(w, into))
            files[QFileInfo(path).fileName()] = bytesOf(path);
        return files;
    }
};

class OutputWritersSucceeding : public OutputWriters, public ::testing::WithParamInterface<Writer>
{
};

// A new file gets the permissions the umask gives a new file (0640 under
// 027); a replaced file keeps its own (0604). Without this the workbook was
// the working copy's copy, 0600, new or replacing, and a replaced workbook
// was deleted before its copy was made.
TEST_P(OutputWritersSucceeding, SayNothingOfFailureAndGiveTheFileItsPermissions)
{
    const Writer &w = GetParam();
    makeSystems(1);
    const mode_t umaskBefore = ::umask(027);
    const auto restoreUmask = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
    const QString into = testsupport::makeTempFolder(QStringLiteral("roomy"));

    EXPECT_EQ(output(w, into).size(), w.workbook ? 1u : 0u) << "the question alone";
    for (const QString &path : filesIn(w, into)) {
        EXPECT_EQ(modeOf(path), 0640) << path.toStdString();
        ASSERT_TRUE(::chmod(QFile::encodeName(path).constData(), 0604) == 0);
    }

    const std::vector<ui::Shown> replacing = output(w, into);
    EXPECT_EQ(replacing.size(), w.workbook ? 1u : 0u) << "the question alone";
    QStringList names;
    for (const QString &path : filesIn(w, into)) {
        names << QFileInfo(path).fileName();
        EXPECT_EQ(modeOf(path), 0604) << path.toStdString();
    }
    names.sort();
    EXPECT_EQ(entriesOf(into), names);
    if (w.workbook) {
        EXPECT_NO_THROW(sheetsOf(workbookIn(into)));
    }
    if (w.pdf) {
        EXPECT_TRUE(bytesOf(pdfIn(into)).trimmed().endsWith("%%EOF"));
    }
    EXPECT_EQ(runFilesLeft(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Writers, OutputWritersSucceeding, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer> &c) { return std::string(c.param.name); });

class OutputWritersFailing : public OutputWriters, public ::testing::WithParamInterface<Failure>
{
};

// Without this, 印刷 on the PDF printer under the limit or on a full disk
// said only 「プリンタ 'PDF に保存' に印刷できませんでした。 (57)」 and left a
// cut PDF, or cut the one it replaced; Excel出力 on a full disk said that
// the working copy could not be copied, without the cause, and deleted the
// workbook it was to replace first; under the limit the workbook's
// writing said 「パス名が無効です。」. Each writer, on a new file and over
// the file a first output made: one error box, naming the file refused (the
// working copy, the first file of a run beyond the limit) and the cause, no
// question; the folder holds what it held, byte for byte, and the run left
// no work file.
TEST_P(OutputWritersFailing, LeaveTheFolderAsItWasAndNameTheFileAndTheCause)
{
    const Writer &w = GetParam().writer;
    const Cause cause = GetParam().cause;
    const bool root = ::geteuid() == 0;
    if (cause == Cause::FullDisk && !root)
        GTEST_SKIP() << "a full disk is a tmpfs, which only the superuser mounts";
    makeSystems(1);
    const std::map<QString, QByteArray> first = firstOutput(w);
    ASSERT_EQ(first.size(), size_t(filesIn(w, QString()).size()));

    // The cases' folders, on a disk of their own where one is needed.
    std::optional<testsupport::SmallDisk> disk;
    if (cause != Cause::SizeLimit && root) {
        disk.emplace(QStringLiteral("1m"));
        ASSERT_TRUE(disk->mounted());
    }
    const QString base = disk ? disk->folder() : testsupport::makeTempFolder(QStringLiteral("outputs"));
    const QString fresh = base + QStringLiteral("new/"), existing = base + QStringLiteral("existing/");
    ASSERT_TRUE(QDir().mkpath(fresh) && QDir().mkpath(existing));
    for (const auto &[name, bytes] : first) {
        QFile file(existing + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    rlim_t limit = 0;
    switch (cause) {
    case Cause::SizeLimit:
        // Half the smallest file: every file of the writer is cut.
        limit = RLIM_INFINITY;
        for (const auto &[name, bytes] : first)
            limit = std::min(limit, rlim_t(bytes.size() / 2));
        break;
    case Cause::FullDisk:
        disk->fill();
        break;
    case Cause::NoPermission:
        // The superuser writes in any folder: the disk refuses it.
        if (disk)
            ASSERT_TRUE(disk->makeReadOnly());
        else
            for (const QString &into : {fresh, existing})
                ASSERT_EQ(::chmod(QFile::encodeName(into).constData(), 0555), 0);
        break;
    }
    const QStringList before = entriesOf(existing);

    for (const QString &into : {fresh, existing}) {
        SCOPED_TRACE(into == fresh ? "a new file" : "over the file of a first output");
        // Beyond the limit, the workbook's working copy, saved before the
        // pages are printed, is the first file of the run refused; a PDF is
        // written before the workbook's copy.
        const bool workCopyRefused = cause == Cause::SizeLimit && w.workbook;
        const std::vector<ui::Shown> boxes = output(w, into, causeText(cause), limit, !workCopyRefused);
        const QString refused =
            workCopyRefused ? OutputRunFiles::Folder() + workName() + QStringLiteral(" 抵抗計算書.xlsx")
            : w.pdf         ? pdfIn(into)
                            : workbookIn(into);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].prompt.contains(QLatin1Char('\'') + refused + QLatin1Char('\'')))
            << boxes[0].prompt.toStdString();
        EXPECT_EQ(boxes[0].icon(), ui::vbCritical);
        EXPECT_EQ(entriesOf(into), into == fresh ? QStringList() : before);
        if (into == existing) {
            for (const auto &[name, bytes] : first)
                EXPECT_TRUE(bytesOf(into + name) == bytes) << name.toStdString() << " was changed";
        }
        EXPECT_EQ(runFilesLeft(), QStringList());
        EXPECT_TRUE(opened.isEmpty());
    }
}

std::vector<Failure> failures()
{
    std::vector<Failure> cases;
    for (const Writer &w : kWriters)
        for (const Cause cause : {Cause::SizeLimit, Cause::FullDisk, Cause::NoPermission})
            cases.push_back({w, cause});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(WritersAndCauses, OutputWritersFailing, ::testing::ValuesIn(failures()),
                         [](const ::testing::TestParamInfo<Failure> &c) {
                             return std::string(c.param.writer.name) + causeName(c.param.cause);
                         });

} // namespace
