/*
 * Runs a private CUPS scheduler with one cups-pdf queue, so that tests can print for real and look
 * at the PDF that comes out. The constructor checks the machine, writes a configuration into a
 * temporary folder, starts cupsd and adds the queue; a missing requirement ends up in
 * m_unavailable, a start that goes wrong in m_failure. Once a job is sent, waitForJob finds its
 * PDF by the job number, and pdfPages, renderPdf and inkBox measure the result. The destructor
 * stops the scheduler and removes the output of its own jobs.
 */
#include "PrintQueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

#include <cmath>
#include <QThread>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace outputtest {

namespace {

const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// May be absent: backendOutFolder then keeps its default, whereas a missing kBackend or kPpd makes
// start() give up.
const QString kBackendConfig = QStringLiteral("/etc/cups/cups-pdf.conf");
// How long a scheduler may take to answer once started.
constexpr int kStartTimeoutMs = 180000;

// Searches PATH first, then the sbin folders, which an ordinary PATH often leaves out although
// cupsd and lpadmin tend to live there. An empty result means not found.
QString findTool(const QString &name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    return path;
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    return true;
}

// Where cups-pdf puts the files of the current user's jobs: its "Out"
// setting, with ${HOME} and ${USER} as the backend expands them.
QString backendOutFolder()
{
    // The value used when the configuration cannot be read or has no "Out" line; if there are
    // several such lines, the last one wins.
    QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
    QFile file(kBackendConfig);
    if (file.open(QIODevice::ReadOnly)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.startsWith(QStringLiteral("Out ")))
                out = line.mid(4).trimmed();
        }
    }
    // Home and name come from the password database, not from HOME or USER, which a test may have
    // redirected. For a user with home /root, "${HOME}/PDF" becomes "/root/PDF". Without an entry
    // the result is empty, and the destructor then leaves output files alone.
    const passwd *user = ::getpwuid(::geteuid());
    if (!user)
        return {};
    out.replace(QStringLiteral("${HOME}"), QFile::decodeName(user->pw_dir));
    out.replace(QStringLiteral("${USER}"), QFile::decodeName(user->pw_name));
    return QDir::cleanPath(out);
}

// The job number at the start of a file name "job_<number>-<title>.pdf".
int jobOf(const QString &fileName)
{
    // "job_4321001-Title.pdf" gives 4321001. Other names give 0, which lies below every m_firstJob
    // that start() assigns (the smallest is 1), so the destructor never takes them for its own.
    static const QRegularExpression pattern(QStringLiteral("^job_(\\d+)-.*\\.pdf$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

PrintQueue::PrintQueue()
{
    // Reached when start() failed without giving a reason of its own, such as a folder that could
    // not be made; the scheduler's log is added as far as there is one.
    if (!start() && m_unavailable.isEmpty() && m_failure.isEmpty())
        m_failure = QStringLiteral("the print queue did not start:\n") + log();
}

PrintQueue::~PrintQueue()
{
    // The scheduler has to be gone before its files are: m_root deletes the configuration and
    // spool folder after this body, when the members are destroyed. It gets 10 s to end by itself
    // before it is killed.
    if (m_scheduler.state() != QProcess::NotRunning) {
        m_scheduler.terminate();
        if (!m_scheduler.waitForFinished(10000)) {
            m_scheduler.kill();
            m_scheduler.waitForFinished(5000);
        }
    }
    QFile::remove(m_socket);
    // Set when the log did not exist before start(), so a log that was already there is kept.
    if (!m_backendLog.isEmpty())
        QFile::remove(m_backendLog);
    // m_firstJob is still 0 when start() gave up before numbering its jobs; there is nothing of
    // this queue to delete then.
    if (m_outFolder.isEmpty() || m_firstJob == 0)
        return;
    // The files of this scheduler's jobs (its job numbers are its own).
    QDir out(m_outFolder);
    for (const QString &name : out.entryList(QDir::Files)) {
        const int job = jobOf(name);
        // The block of 1000 numbers reserved in start(): with m_firstJob 4321001 it covers 4321001
        // to 4322000, and the next process id begins at 4322001.
        if (job >= m_firstJob && job < m_firstJob + 1000)
            out.remove(name);
    }
    if (m_madeOutFolder)
        QDir().rmdir(m_outFolder); // only when empty
}

// Runs a tool to its end and returns true only for a normal exit with code 0. After a non-zero
// exit the output is still filled in, which lets start() quote lpadmin's refusal; after a timeout
// or a failed launch it is left untouched.
bool PrintQueue::run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The tools' answers are read in their own words, not the test's Japanese.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this, the search for "scheduler is running" in start() would miss a translated
    // answer. The rest of the environment is kept, CUPS_SERVER included, which leads lpstat and
    // lpadmin to this scheduler.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The requirements are checked first, before anything is created, and each sets m_unavailable. The
// later steps build on one another: folders, configuration files, scheduler, an answer from it,
// and last the queue, which lpadmin can add only to a running scheduler.
bool PrintQueue::start()
{
    const QString cupsd = findTool(QStringLiteral("cupsd"));
    const QString lpadmin = findTool(QStringLiteral("lpadmin"));
    if (cupsd.isEmpty() || lpadmin.isEmpty() || findTool(QStringLiteral("lpstat")).isEmpty()) {
        m_unavailable = QStringLiteral("CUPS is not installed");
        return false;
    }
    if (!QFile::exists(kBackend) || !QFile::exists(kPpd)) {
        m_unavailable = QStringLiteral("the cups-pdf printer is not installed");
        return false;
    }
    if (findTool(QStringLiteral("pdfinfo")).isEmpty()) {
        m_unavailable = QStringLiteral("pdfinfo is not installed");
        return false;
    }
    // The scheduler runs the cups-pdf backend (readable by root alone) as
    // root only when it runs as root itself.
    if (::geteuid() != 0) {
        m_unavailable = QStringLiteral("a scheduler with the cups-pdf printer needs to run as root");
        return false;
    }
    // The same path goes into the "Listen" line below, so the scheduler and its clients meet at
    // one socket. A host name would not do, hence the test for a leading slash.
    m_socket = qEnvironmentVariable("CUPS_SERVER");
    if (!m_socket.startsWith(u'/')) {
        m_unavailable = QStringLiteral("CUPS_SERVER does not name a local socket");
        return false;
    }
    QFile::remove(m_socket);
    m_outFolder = backendOutFolder();
    // Noted before any job runs, because afterwards a folder made by the backend could not be told
    // from one that was there already.
    m_madeOutFolder = !m_outFolder.isEmpty() && !QFileInfo::exists(m_outFolder);
    const QString backendLog = QStringLiteral("/var/log/cups/cups-pdf-%1_log").arg(name());
    if (!QFileInfo::exists(backendLog))
        m_backendLog = backendLog;

    // The filters run as an unprivileged user: the folders must be open to
    // it, so they are not in the test's private (owner-only) home.
    m_root = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/zel-cups-XXXXXX"));
    if (!m_root->isValid())
        return false;
    const QString root = m_root->path();
    ::chmod(QFile::encodeName(root).constData(), 0755);
    // The mode is set after mkdir, whose own result depends on the umask. The filters need to
    // write in "tmp", so it is open to all with the sticky bit; the other folders can be read by
    // others but not written.
    for (const char *folder : {"spool", "cache", "state", "tmp"}) {
        const QString path = root + QLatin1Char('/') + QLatin1String(folder);
        if (!QDir().mkdir(path))
            return false;
        ::chmod(QFile::encodeName(path).constData(), qstrcmp(folder, "tmp") == 0 ? 01777 : 0755);
    }
    // Job numbers of their own, so that the output files of schedulers of
    // tests running side by side never share a name.
    m_firstJob = int(::getpid() % 200000) * 1000 + 1;
    // job.cache must be in place before cupsd starts, since it reads its next job number there.
    // Process id 4321 gives 4321 * 1000 + 1 = 4321001; the modulo keeps the largest start at
    // 199,999,001, within an int.
    const bool written =
        writeFile(root + QStringLiteral("/cache/job.cache"), QStringLiteral("NextJobId %1\n").arg(m_firstJob))
        && writeFile(root + QStringLiteral("/cups-files.conf"),
                     QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                    "TempDir %1/tmp\nAccessLog %1/access_log\nErrorLog %1/error_log\n"
                                    "PageLog %1/page_log\n")
                         .arg(root))
        && writeFile(root + QStringLiteral("/cupsd.conf"),
                     QStringLiteral("Listen %1\nBrowsing Off\nWebInterface No\nDefaultAuthType None\nLogLevel info\n"
                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                         .arg(m_socket));
    if (!written)
        return false;

    m_scheduler.setProcessChannelMode(QProcess::MergedChannels);
    // "-f" keeps cupsd in the foreground. Otherwise it would detach, and m_scheduler would no
    // longer stand for the process that the destructor has to stop.
    m_scheduler.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                              QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    if (!m_scheduler.waitForStarted(10000))
        return false;
    // lpstat succeeds whether or not a scheduler answers, so its words tell.
    // A scheduler started beside a parallel test run can take long to listen:
    // the wait is generous, and ends early only when the scheduler quits.
    QElapsedTimer waited;
    waited.start();
    const auto answers = [this] {
        QString output;
        return run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &output)
            && output.contains(QStringLiteral("scheduler is running"));
    };
    while (!answers()) {
        if (m_scheduler.state() == QProcess::NotRunning) {
            m_failure = QStringLiteral("the scheduler quit:\n") + QString::fromUtf8(m_scheduler.readAll()) + log();
            return false;
        }
        // Looked at between two lpstat calls, each of which may itself take up to 30 s, so the
        // real wait can exceed the limit.
        if (waited.elapsed() > kStartTimeoutMs) {
            m_failure = QStringLiteral("the scheduler did not answer within %1 s:\n").arg(kStartTimeoutMs / 1000) + log();
            return false;
        }
        QThread::msleep(100);
    }
    QString output;
    // "-E" after "-p" enables the queue and lets it accept jobs; placed before, it would ask for
    // encryption. "Label=1" makes the backend put the job number in front of the title, the form
    // of name that jobOf and waitForJob rely on.
    if (!run(lpadmin, {QStringLiteral("-p"), name(), QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                       QStringLiteral("-P"), kPpd, QStringLiteral("-o"), QStringLiteral("Label=1"), QStringLiteral("-o"),
                       QStringLiteral("printer-is-shared=false")},
             &output)) {
        m_failure = QStringLiteral("lpadmin refused the queue: ") + output;
        return false;
    }
    return true;
}

// Jobs count from 0 in the order the scheduler numbers them: with m_firstJob 4321001, number 2
// looks for "job_4321003-*.pdf". Returns the full path, or an empty string once the time is up.
QString PrintQueue::waitForJob(int number, int timeoutMs)
{
    const QString prefix = QStringLiteral("job_%1-").arg(m_firstJob + number);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        QString pending;
        run(QStringLiteral("lpstat"), {QStringLiteral("-o"), name()}, &pending);
        // A PDF may exist while the backend is still writing it, so the folder is read once the
        // queue lists no jobs. An empty queue without the file is no failure yet, and the polling
        // goes on.
        if (pending.trimmed().isEmpty()) {
            const QStringList files = QDir(m_outFolder).entryList({prefix + QStringLiteral("*.pdf")}, QDir::Files);
            if (!files.isEmpty())
                return m_outFolder + QLatin1Char('/') + files.front();
        }
        QThread::msleep(100);
    }
    return {};
}

QString PrintQueue::log() const
{
    if (!m_root)
        return {};
    QFile file(m_root->path() + QStringLiteral("/error_log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Asks pdfinfo twice: first for the page count, then for the size and rotation of pages 1 to that
// count, which it prints per page only when given a range. Without a "Pages:" line the result is
// empty.
std::vector<PdfPage> pdfPages(const QString &path)
{
    const auto pdfinfo = [&path](const QStringList &options) {
        QProcess process;
        process.start(QStringLiteral("pdfinfo"), options + QStringList{path});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    const QRegularExpressionMatch count =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(pdfinfo({}));
    if (!count.hasMatch())
        return {};
    std::vector<PdfPage> pages(size_t(count.captured(1).toInt()));
    const QString info = pdfinfo({QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), count.captured(1)});
    static const QRegularExpression size(QStringLiteral("^Page\\s+(\\d+) size:\\s+([\\d.]+) x ([\\d.]+)"),
                                         QRegularExpression::MultilineOption);
    static const QRegularExpression rotation(QStringLiteral("^Page\\s+(\\d+) rot:\\s+(\\d+)"),
                                             QRegularExpression::MultilineOption);
    // pdfinfo counts pages from 1, the vector from 0. Sizes are rounded to whole points: 595.28 x
    // 841.89 becomes 595 x 842.
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const size_t i = size_t(m.captured(1).toInt() - 1);
        if (i < pages.size())
            pages[i] = PdfPage{int(std::lround(m.captured(2).toDouble())), int(std::lround(m.captured(3).toDouble()))};
    }
    // Needs the sizes filled in above. The size is given before rotation, so a quarter turn swaps
    // the sides: 90 / 90 = 1 and 270 / 90 = 3 are odd and swap, 180 / 90 = 2 does not.
    for (auto it = rotation.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const size_t i = size_t(m.captured(1).toInt() - 1);
        if (i < pages.size() && (m.captured(2).toInt() / 90) % 2 == 1)
            std::swap(pages[i].width, pages[i].height);
    }
    return pages;
}

// The page images are written beside the PDF, under its base name, and loaded from there.
std::vector<QImage> renderPdf(const QString &path, int dpi)
{
    const QFileInfo pdf(path);
    const QString prefix = pdf.completeBaseName() + QStringLiteral("-page");
    QProcess render;
    render.setStandardErrorFile(QProcess::nullDevice()); // poppler's remarks on Qt's fonts
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), path,
                                              pdf.absolutePath() + QLatin1Char('/') + prefix});
    render.waitForFinished(60000);
    std::vector<QImage> pages;
    const QDir folder = pdf.absoluteDir();
    // pdftoppm pads page numbers to equal width (-01 to -12 for twelve pages), so sorting by name
    // gives page order.
    for (const QString &name : folder.entryList({prefix + QStringLiteral("-*.png")}, QDir::Files, QDir::Name))
        pages.emplace_back(folder.filePath(name));
    return pages;
}

// The box around the dark pixels as fractions of the page, so results compare across resolutions.
// A page without ink gives a null rectangle.
QRectF inkBox(const QImage &page)
{
    const QImage image = page.convertToFormat(QImage::Format_Grayscale8);
    // Starts inside out, so that the first ink pixel sets all four edges and a right edge still at
    // -1 means none was found.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Grey levels run from 0 (black) to 255 (white); 160 and lighter counts as paper,
            // which leaves out faint shading and the pale rims of smoothed lines.
            if (line[x] >= 160)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    // Both end pixels belong to the box, hence the + 1: ink in columns 10 to 19 of a page 100 wide
    // gives left 0.1 and width (19 + 1 - 10) / 100 = 0.1.
    return QRectF(double(left) / image.width(), double(top) / image.height(), double(right + 1 - left) / image.width(),
                  double(bottom + 1 - top) / image.height());
}

} // namespace outputtest
