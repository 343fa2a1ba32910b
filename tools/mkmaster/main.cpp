// mkmaster: builds the master database "ZelMaster.mdb" from its text sources.
//
//   mkmaster --tables <dir> [--source <dir>]... <output>
//
// The fixed tables come from <dir>/ORDER and <dir>/<name>.tbl; each source
// folder may add rows/<table>.tsv and coefficients/<table>.tbl. The database
// is built in a scratch file beside the output and renamed over it only when
// everything loaded, so a failed run leaves the previous output untouched.
#include "MasterSource.h"

#include "platform/VbError.h"
#include "platform/dao/Dao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

using namespace mkmaster;

namespace {

// Ends the process and does not return, which is why callers have no return after it. std::exit
// does not unwind the caller's locals, so any cleanup, such as removing the scratch file, must
// come before the call.
void fail(const QString &message)
{
    std::fprintf(stderr, "mkmaster: %s\n", message.toUtf8().constData());
    std::exit(1);
}

// Files of a folder with the given suffix, ordered by name.
QStringList filesOf(const QString &dir, const QString &suffix)
{
    // A folder that does not exist gives an empty list, so a source may have only `rows`, only
    // `coefficients` or neither.
    QDir d(dir);
    if (!d.exists())
        return {};
    QStringList names = d.entryList({QStringLiteral("*") + suffix}, QDir::Files, QDir::NoSort);
    // Sorted here by plain string comparison, not by the directory's order or the locale, so the
    // same sources load in the same order everywhere.
    std::sort(names.begin(), names.end());
    QStringList paths;
    for (const QString &n : names)
        paths.append(d.filePath(n));
    return paths;
}

// Sets only the columns a row carries; the others are left as AddNew made them. The positions in
// `row.fields` serve directly as column numbers, so the table's columns must stand in the order of
// its definition.
void loadRows(dao::Database &db, const SourceTable &table)
{
    if (table.rows.empty())
        return;
    auto rs = db.OpenTable(table.def.Name);
    for (const SourceRow &row : table.rows) {
        try {
            rs->AddNew();
            for (size_t c = 0; c < row.values.size(); ++c)
                rs->setValue(row.fields[c], row.values[c]);
            rs->Update();
        } catch (const VbError &e) {
            // An error can strike while the new record is still being edited, so the edit is
            // dropped before leaving.
            if (rs->EditMode() != dao::dbEditNone)
                rs->CancelUpdate();
            // Replaces the database error with one that names the source file and line, keeping
            // its text and number.
            throw SourceError(row.file, row.line,
                              QStringLiteral("%1 (%2)").arg(e.description()).arg(e.number()));
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString tablesDir;
    QStringList sources;
    QString output;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // An option given last, without its value, fits no branch and ends in the usage message,
        // as does a second output path. `--source` adds up in the order given; a repeated
        // `--tables` replaces the earlier one.
        if (a == u"--tables" && i + 1 < args.size())
            tablesDir = args.at(++i);
        else if (a == u"--source" && i + 1 < args.size())
            sources.append(args.at(++i));
        else if (!a.startsWith(u"--") && output.isEmpty())
            output = a;
        else
            fail(QStringLiteral("usage: mkmaster --tables <dir> [--source <dir>]... <output.mdb>"));
    }
    if (tablesDir.isEmpty() || output.isEmpty())
        fail(QStringLiteral("usage: mkmaster --tables <dir> [--source <dir>]... <output.mdb>"));

    // In the same folder as the output, so the rename at the end stays within one file system.
    const QString scratch = output + QStringLiteral(".building");
    try {
        // Read and check every source before the database is made.
        std::vector<SourceTable> fixed;
        // Table name to position in `fixed`. A position stays valid while the vector grows, where
        // a pointer to an element would not.
        std::map<QString, size_t> byName;
        for (const QString &name : readOrder(tablesDir)) {
            const QString path = tablesDir + u'/' + name + QStringLiteral(".tbl");
            if (!QFileInfo::exists(path))
                throw SourceError(tablesDir + QStringLiteral("/ORDER"), 0, QStringLiteral("no file ") + path);
            SourceTable t = readTableFile(path);
            // Rows files find their table by the ORDER name, so the definition must carry that
            // same name.
            if (t.def.Name != name)
                throw SourceError(
                    path, 0, QStringLiteral("defines table ") + t.def.Name + QStringLiteral(", not ") + name);
            byName[name] = fixed.size();
            fixed.push_back(std::move(t));
        }
        // The check in the other direction: without it, a definition file missing from ORDER would
        // be left out of the database without a word.
        for (const QString &path : filesOf(tablesDir, QStringLiteral(".tbl"))) {
            if (!byName.count(QFileInfo(path).completeBaseName()))
                throw SourceError(path, 0, QStringLiteral("is not listed in ORDER"));
        }
        std::vector<SourceTable> coefficients;
        for (const QString &source : sources) {
            for (const QString &path : filesOf(source + QStringLiteral("/rows"), QStringLiteral(".tsv"))) {
                const QString name = QFileInfo(path).completeBaseName();
                auto it = byName.find(name);
                if (it == byName.end())
                    throw SourceError(path, 0, QStringLiteral("names no fixed table"));
                // These rows follow the table's own data section, source by source in command-line
                // order.
                readRowsFile(path, fixed[it->second]);
            }
            for (const QString &path :
                 filesOf(source + QStringLiteral("/coefficients"), QStringLiteral(".tbl"))) {
                SourceTable t = readTableFile(path);
                if (byName.count(t.def.Name))
                    throw SourceError(path, 0, QStringLiteral("redefines the fixed table ") + t.def.Name);
                coefficients.push_back(std::move(t));
            }
        }
        // Ordered by file name without the folder, so the creation order does not hang on which
        // source a table came from; equal names keep the order of the sources.
        std::stable_sort(coefficients.begin(), coefficients.end(),
                         [](const SourceTable &a, const SourceTable &b) {
                             return QFileInfo(a.file).fileName() < QFileInfo(b.file).fileName();
                         });

        // Clears what an interrupted earlier run may have left, so that the build starts from a
        // new file.
        QFile::remove(scratch);
        QDir().mkpath(QFileInfo(output).absolutePath());
        int32_t rowCount = 0;
        {
            // The database lives only in this inner block, so it is closed and its handle released
            // before the file is renamed.
            auto db = dao::Database::Create(scratch);
            db->BeginTrans();
            // Creates one table and fills it. A failure to create belongs to no single line, so it
            // is reported for the file as a whole.
            auto build = [&](const SourceTable &t) {
                try {
                    db->CreateTable(t.def);
                } catch (const VbError &e) {
                    throw SourceError(t.file, 0,
                                      QStringLiteral("%1 (%2)").arg(e.description()).arg(e.number()));
                }
                loadRows(*db, t);
                rowCount += int32_t(t.rows.size());
            };
            for (const SourceTable &t : fixed)
                build(t);
            for (const SourceTable &t : coefficients)
                build(t);
            db->CommitTrans();
            db->Close();
        }
        // With an error code, rename reports failure without throwing. Its exception type would
        // pass both handlers below, and the scratch file would stay behind.
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(scratch.toStdU16String()),
                                std::filesystem::path(output.toStdU16String()), ec);
        if (ec)
            throw SourceError(output, 0, QString::fromStdString(ec.message()));
        std::printf("mkmaster: %s: %d tables, %d rows\n", output.toUtf8().constData(),
                    int(fixed.size() + coefficients.size()), rowCount);
    } catch (const SourceError &e) {
        // Must come before fail, which ends the process.
        QFile::remove(scratch);
        fail(e.text());
    } catch (const VbError &e) {
        QFile::remove(scratch);
        fail(QStringLiteral("%1 (%2)").arg(e.description()).arg(e.number()));
    }
    return 0;
}
