// Fuzz target of the project file reader. Each input is first walked by the
// structure reader alone (fast, on memory); an input that it accepts is then
// written to a file and expanded into a real database, and its header and
// table summary are read, as opening a project would. Every refusal must be
// a VbError; anything else (a crash, a sanitizer report, an exception of
// another type, a hang) is a finding.
#include "platform/MsgBoxCall.h"
#include "platform/VbError.h"
#include "projectfile/ContainerIO.h"
#include "projectfile/ContainerParser.h"
#include "projectfile/clsFileAccess.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString workFolder()
{
    static const QString folder = [] {
        const QString shm = QStringLiteral("/dev/shm");
        const QString base = QDir(shm).exists() ? shm : QDir::tempPath();
        const QString f =
            base + QStringLiteral("/zel-fuzz-") + QString::number(::getpid()) + QLatin1Char('/');
        QDir().mkpath(f);
        return f;
    }();
    return folder;
}

void initOnce()
{
    static bool done = [] {
        static int argc = 1;
        static char name[] = "fuzz_container";
        static char *argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        ::setenv("TMPDIR", QFile::encodeName(workFolder()).constData(), 1);
        // The reader tells the user about substituted texts and refusals
        // through a message box; here nobody is there to answer, so each box
        // takes its default button, as a scripted test would.
        ui::setMsgBoxPresenter([](const QString &, int32_t buttons, const QString &) {
            return ui::msgBoxDefaultResult(buttons);
        });
        return true;
    }();
    (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    initOnce();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    bool accepted = false;
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        container::ContainerInput in(buffer);
        container::ContainerSink ignore;
        try {
            container::parseContainer(in, ignore);
            accepted = true;
        } catch (const VbError &) {
        }
    }

    const QString file = workFolder() + QStringLiteral("input.zel");
    const QString db = workFolder() + QStringLiteral("work.db");
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(bytes);
    }
    clsFileAccess access;
    QString app, version, name;
    bool readOnly = false;
    access.ReadHeader(file, app, version, name, readOnly);
    if (accepted) {
        try {
            access.LoadContainer(file, db, nullptr);
        } catch (const VbError &) {
            // Refused by the database (a duplicate key, a date that is no date ...).
        }
        QStringList names;
        std::vector<int32_t> counts;
        try {
            access.ReadTableList(file, names, counts);
        } catch (const VbError &) {
        }
    }
    return 0;
}
