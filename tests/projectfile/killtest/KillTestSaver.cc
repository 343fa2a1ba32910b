// Helper of scripts/kill-test.
//   projectfile_killtest prepare <folder>   two databases A and B of different content
//   projectfile_killtest save <folder> <n>  saves A, B, A ... into <folder>/project.zel, n times (0: forever)
//   projectfile_killtest check <folder>     the project file must open and hold all of A or all of B
// "check" exits 0 when the file is whole, 1 when it is missing or broken,
// and prints which content it found.
#include "platform/VbError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "projectfile/clsFileAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Builds two databases with the same tables but different content, saves them in turn over one
// project file, and reads that file back to see which content it holds. "prepare" has to run
// first, because "save" takes its sources from the A.db and B.db it leaves in the folder. Writing
// and checking share one rule: record n holds n, the tag followed by n, and n times a factor
// chosen by the tag, so a single foreign record is enough to show a mixture. A change to that rule
// or to this record count must reach both makeDatabase and contentOf.
constexpr int Rows = 20000;

void makeDatabase(const QString &path, const QString &tag)
{
    // Lets "prepare" be repeated in the same folder; a missing file is no problem, as the result
    // is ignored.
    QFile::remove(path);
    auto db = dao::Database::Create(path);
    db->BeginTrans();
    dao::TableDef info;
    info.Name = QStringLiteral("Information");
    for (const char *name : {"AppName", "Version", "Name"}) {
        dao::FieldDef f;
        f.Name = QString::fromLatin1(name);
        f.Type = dao::dbText;
        f.Size = 255;
        info.Fields.push_back(f);
    }
    db->CreateTable(info);
    auto rs = db->OpenTable(info.Name);
    rs->AddNew();
    rs->setValue(0, QStringLiteral("ZEL"));
    rs->setValue(1, QStringLiteral("3.20.0002"));
    rs->setValue(2, tag);
    rs->Update();
    rs->Close();

    dao::TableDef rows;
    rows.Name = QStringLiteral("明細");
    dao::FieldDef num;
    num.Name = QStringLiteral("RecNum");
    num.Type = dao::dbLong;
    dao::FieldDef text;
    text.Name = QStringLiteral("Tag");
    text.Type = dao::dbText;
    text.Size = 50;
    dao::FieldDef value;
    value.Name = QStringLiteral("Value");
    value.Type = dao::dbDouble;
    rows.Fields = {num, text, value};
    dao::IndexDef key;
    key.Name = QStringLiteral("MainKey");
    key.Primary = key.Unique = true;
    key.Fields = {{QStringLiteral("RecNum"), false}};
    rows.Indexes = {key};
    db->CreateTable(rows);
    auto r = db->OpenTable(rows.Name);
    for (int i = 1; i <= Rows; ++i) {
        r->AddNew();
        r->setValue(0, i);
        r->setValue(1, tag + QString::number(i));
        // Record 3 is "A3" with 4.5 in A and "B3" with 7.5 in B. Multiples of one half are exact
        // in a double, so the check can compare them with !=.
        r->setValue(2, i * (tag == QStringLiteral("A") ? 1.5 : 2.5));
        r->Update();
    }
    r->Close();
    db->CommitTrans();
    db->Close();
}

// Which content the project file holds: "A", "B", or an empty text when it
// cannot be opened or mixes the two.
QString contentOf(const QString &folder, QString &problem)
{
    clsFileAccess access;
    // The unpacked copy lies beside the project file and is removed only after a full match.
    const QString expanded = folder + QStringLiteral("check.db");
    try {
        if (!access.LoadContainer(folder + QStringLiteral("project.zel"), expanded, nullptr)) {
            problem = QStringLiteral("the project file cannot be opened");
            return {};
        }
        auto db = dao::Database::Open(expanded, true, true);
        auto info = db->OpenTable(QStringLiteral("Information"));
        info->MoveFirst();
        const QString tag = info->value(2).toString();
        auto rs = db->OpenTable(QStringLiteral("明細"));
        // Reading in RecNum order lets the running count serve as the expected record number.
        rs->setIndex(QStringLiteral("MainKey"));
        int count = 0;
        rs->MoveFirst();
        while (!rs->Eof()) {
            ++count;
            const double expected = count * (tag == QStringLiteral("A") ? 1.5 : 2.5);
            if (rs->value(0).toInt() != count || rs->value(1).toString() != tag + QString::number(count) ||
                rs->value(2).toDouble() != expected) {
                problem = QStringLiteral("record %1 does not belong to %2").arg(count).arg(tag);
                return {};
            }
            rs->MoveNext();
        }
        // Catches a table that ends early although each record read so far matched, and one with
        // records beyond the last expected.
        if (count != Rows) {
            problem = QStringLiteral("%1 records instead of %2").arg(count).arg(Rows);
            return {};
        }
        rs->Close();
        info->Close();
        db->Close();
        QFile::remove(expanded);
        return tag;
    } catch (const VbError &e) {
        // A database error while opening or reading counts as broken content, so "check" reports
        // it and exits 1.
        problem = QString::fromUtf8(e.what());
        return {};
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: %s prepare|save|check <folder> [count]\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(args[2]).absolutePath() + QLatin1Char('/');
    const QString command = args[1];
    if (command == QStringLiteral("prepare")) {
        makeDatabase(folder + QStringLiteral("A.db"), QStringLiteral("A"));
        makeDatabase(folder + QStringLiteral("B.db"), QStringLiteral("B"));
        return 0;
    }
    if (command == QStringLiteral("save")) {
        // Text that is no number reads as 0 and so also saves forever; a negative count saves
        // nothing.
        const int count = args.size() > 3 ? args[3].toInt() : 0;
        clsFileAccess access;
        for (int i = 0; count == 0 || i < count; ++i) {
            const QString source = folder + (i % 2 == 0 ? QStringLiteral("A.db") : QStringLiteral("B.db"));
            if (!access.SaveContainer(source, folder + QStringLiteral("project.zel"), nullptr)) {
                std::fprintf(stderr, "save %d refused\n", i);
                return 1;
            }
            std::printf("%d\n", i);
            // Without the flush, numbers written to a pipe would stay buffered and be lost when
            // the process is killed. Each number appears only after its save succeeded.
            std::fflush(stdout);
        }
        return 0;
    }
    if (command == QStringLiteral("check")) {
        QString problem;
        const QString tag = contentOf(folder, problem);
        if (tag.isEmpty()) {
            std::printf("BROKEN: %s\n", problem.toUtf8().constData());
            return 1;
        }
        std::printf("%s\n", tag.toUtf8().constData());
        return 0;
    }
    // An unknown command exits 2 like wrong usage, distinct from the 1 of a broken file.
    return 2;
}
