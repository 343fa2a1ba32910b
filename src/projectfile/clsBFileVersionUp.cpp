#include "projectfile/clsBFileVersionUp.h"

#include "platform/Cp932.h"
#include "platform/VbConvert.h"
#include "platform/VbError.h"
#include "platform/VbString.h"
#include "platform/dao/DaoBulk.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/win32/Files.h"
#include "platform/win32/Shell.h"
#include "projectfile/ProjectFileUi.h"
#include "projectfile/clsFileAccess.h"
#include "projectfile/clsImportDB.h"
#include "projectfile/modUtilityDB.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <unistd.h>
#include <utility>
#include <vector>

const QString clsBFileVersionUp::CurrentVersion = QStringLiteral("3.20.0002");

namespace {

const QString Oldest = QStringLiteral("3.00.1000");
const QString V1001 = QStringLiteral("3.00.1001");
const QString V1002 = QStringLiteral("3.00.1002");
const QString V1003 = QStringLiteral("3.00.1003");
const QString V31 = QStringLiteral("3.10.0001");
const QString V3201 = QStringLiteral("3.20.0001");

// Version texts compare as texts, by character code, a prefix first.
bool below(const QString &v, const QString &bound)
{
    return QString::compare(v, bound, Qt::CaseSensitive) < 0;
}
bool upTo(const QString &v, const QString &bound)
{
    return QString::compare(v, bound, Qt::CaseSensitive) <= 0;
}

// A scratch copy of a database in the user's temporary folder, deleted
// when the step that made it returns. The copy goes into the file made for
// it, which is its owner's alone from its first byte.
class ScratchCopy
{
public:
    explicit ScratchCopy(const QString &source)
    {
        m_path = dao::Database::NewFileName(win32::GetTempPath(), QString());
        if (m_path.isEmpty())
            throw win32::LastErrorAsVbError();
        const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
        const int out =
            in < 0 ? -1 : ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (out < 0)
            win32::SetLastErrorFromErrno(errno);
        const bool copied = out >= 0 && win32::CopyBetween(in, out);
        if (in >= 0)
            ::close(in);
        if (out >= 0)
            ::close(out);
        if (!copied) {
            const VbError error = win32::LastErrorAsVbError();
            dao::Database::DeleteFiles(m_path);
            throw error;
        }
    }
    ~ScratchCopy() { dao::Database::DeleteFiles(m_path); }
    ScratchCopy(const ScratchCopy &) = delete;
    ScratchCopy &operator=(const ScratchCopy &) = delete;
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// Imports tables of the same name; shows the failure message and gives False
// when the import was cancelled or left records out.
bool importTables(const QString &source, const QString &dest, const QStringList &tables, ui::Progress *bar)
{
    clsImportDB import;
    for (const QString &table : tables)
        import.AddTable(table, QString());
    const bool ran = import.ImportTables(source, dest, QString(), bar);
    if (!ran || import.RefusedRecordCount() > 0) {
        projectfile_ui::upgradeFailed();
        return false;
    }
    return true;
}

void setVersionOfEveryRecord(dao::Database &db, const QString &version)
{
    auto info = db.OpenTable(QStringLiteral("Information"));
    if (info->RecordCount() > 0) {
        info->MoveFirst();
        while (!info->Eof()) {
            info->Edit();
            info->setValue(QStringLiteral("Version"), version);
            info->Update();
            info->MoveNext();
        }
    }
    info->Close();
}

struct Rename
{
    int32_t type;
    const char16_t *oldName;
    const char16_t *newName;
};

const Rename Renames[] = {
    {18, u"長方形割込合流(合流側)", u"長方形割込合流(枝側)"},
    {19, u"長方形直角分岐(長方形→長方形直通側)", u"長方形直角分岐(長方形→長方形,直通側)"},
    {23, u"長方形直角分岐(長方形ﾎｯﾊﾟｰ付→円形,直通側)", u"長方形直角分岐(長方形→円形,長方形ﾎｯﾊﾟｰ付,直通側)"},
    {24, u"長方形直角分岐(長方形ﾎｯﾊﾟｰ付→円形,分流側)", u"長方形直角分岐(長方形→円形,長方形ﾎｯﾊﾟｰ付,分流側)"},
    {48, u"円形45ﾟ分岐(分流側)", u"円形45ﾟ取出し分岐(分流側)"},
    {73, u"ラインディフューザー(ＢＬ－Ｓ)", u"線状吸込口(ＢＬ－Ｓ形)"},
    {74, u"ラインディフューザー(ＢＬ－Ｄ)", u"線状吸込口(ＢＬ－Ｄ形)"},
    {77, u"管入口(壁付き・短管付き)", u"管入口"},
    {83, u"ラインディフューザー(ＢＬ－Ｓ)", u"線状吹出口(ＢＬ－Ｓ形)"},
    {84, u"ラインディフューザー(ＢＬ－Ｄ)", u"線状吹出口(ＢＬ－Ｄ形)"},
    {85, u"ラインディフューザー(ＢＬ－Ｔ)", u"線状吹出口(ＢＬ－Ｔ形)"},
    {86, u"ラインディフューザー(ＢＬ－Ｋ)", u"線状吹出口(ＢＬ－Ｋ形)"},
    {92, u"ノズル型吹出口", u"ノズル形吹出口"},
    {93, u"管出口(壁付き)", u"管出口"},
};

const char16_t *const OldResistanceTables[] = {
    u"抵抗_建設省_平成10年H2_40a_C2", u"抵抗_建設省_平成10年H2_40a_CA", u"抵抗_建設省_平成10年H2_40b_E2",
    u"抵抗_建設省_平成10年H2_40b_EA", u"抵抗_建設省_平成2年Z3_49",
};

const char16_t *const NewResistanceTables[] = {
    u"抵抗_建設省_平成18年H2_38a_C2",   u"抵抗_建設省_平成18年H2_38a_CA",
    u"抵抗_建設省_平成18年H2_38b_E2",   u"抵抗_建設省_平成18年H2_38b_EA",
    u"抵抗_建設省_平成18年H2_41b_CL1",  u"抵抗_建設省_平成18年H2_41b_CL2",
    u"抵抗_建設省_平成18年H2_41b_CL3",  u"抵抗_建設省_平成18年H2_41b_CL4",
    u"抵抗_建設省_平成18年H2_41b_CL5",  u"抵抗_建設省_平成18年H2_41b_CL6",
    u"抵抗_建設省_平成18年H2_41b_CL8",  u"抵抗_建設省_平成18年H2_41b_CL10",
    u"抵抗_建設省_平成18年H2_41c_TL13", u"抵抗_建設省_平成18年H2_41c_TL19",
    u"抵抗_建設省_平成18年H2_41c_TL25", u"抵抗_建設省_平成18年Z2_47",
};

QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// The whole number in five bytes of a drawing record's Data, counted from
// the 1-based byte position in its code page 932 form.
int32_t rowNumberAt(const QByteArray &data, int position)
{
    const QByteArray bytes = data.mid(position - 1, 5);
    const double value = vb::Val(cp932::decode(bytes));
    if (value >= 2147483647.0 || value <= -2147483648.0)
        return 0;
    return int32_t(value);
}

// Whether a field of the record under the reader holds what a new row
// holds: Null, 0, False or the empty text.
bool holdsNothing(const dao::TableReader &rows, int field)
{
    if (rows.IsNull(field))
        return true;
    switch (rows.Fields()[size_t(field)].Type) {
    case dao::dbText:
    case dao::dbMemo:
        return rows.Text(field).isEmpty();
    case dao::dbSingle:
    case dao::dbDouble:
        return rows.Real(field) == 0.0;
    case dao::dbBoolean:
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
        return rows.Whole(field) == 0;
    default:
        // No field of the rows has another type; one that did is kept.
        return false;
    }
}

} // namespace

bool clsBFileVersionUp::CheckVersion(const QString &Version, const QString &FileName, bool IsMaster)
{
    const QString v = vb::Trim(Version);
    if (IsMaster) {
        if (v == CurrentVersion)
            return true;
        projectfile_ui::unusableVersion(FileName, Version, true);
        return false;
    }
    if (v == CurrentVersion)
        return true;
    if (below(v, Oldest) || !upTo(v, CurrentVersion)) {
        projectfile_ui::unusableVersion(FileName, Version, false);
        return false;
    }
    if (upTo(v, V31))
        return projectfile_ui::confirmConversion(FileName, Version);
    return true;
}

bool clsBFileVersionUp::UpgradeFile(const QString &MasterPath, const QString &WorkPath,
                                    const QString &Version, ui::Progress *ProgressBar)
{
    return upgrade(MasterPath, WorkPath, Version, ProgressBar, true);
}

bool clsBFileVersionUp::LoadProjectFile(const QString &ContainerPath, const QString &MasterPath,
                                        const QString &WorkPath, const QString &Version,
                                        ui::Progress *ProgressBar)
{
    // Without a conversion step before it, the clean-up runs on the database
    // the load fills, in the load's transaction: the working database is not
    // opened a second time for it.
    const QString v = vb::Trim(Version);
    const bool cleanupFirst = !upTo(v, V1002);
    clsFileAccess::FinishLoad cleanup;
    if (cleanupFirst) {
        cleanup = [this](dao::Database &db) {
            try {
                CleanupMeisai(db);
                return true;
            } catch (const VbError &e) {
                projectfile_ui::cleanupFailed(e.description());
                return false;
            }
        };
    }
    return clsFileAccess().LoadContainer(ContainerPath, WorkPath, ProgressBar, cleanup) &&
           upgrade(MasterPath, WorkPath, Version, ProgressBar, !cleanupFirst);
}

bool clsBFileVersionUp::upgrade(const QString &MasterPath, const QString &WorkPath, const QString &Version,
                                ui::Progress *ProgressBar, bool cleanRows)
{
    const QString v = vb::Trim(Version);
    if (below(v, V1001) && !RebuildOnMaster(MasterPath, WorkPath, ProgressBar))
        return false;
    if (upTo(v, V1002) && !ReimportKyokubuTeikou(MasterPath, WorkPath, ProgressBar))
        return false;
    if (cleanRows && !CleanupMeisai(WorkPath, ProgressBar))
        return false;
    if (upTo(v, V1003) && !UpdateTeikouTables(MasterPath, WorkPath, ProgressBar))
        return false;
    if (upTo(v, V31) && !ReimportKyokubuTeikou(MasterPath, WorkPath, ProgressBar))
        return false;
    if (below(v, V3201) && !RenewKeitouInsatu(MasterPath, WorkPath, ProgressBar))
        return false;
    if (below(v, CurrentVersion) && !RenewInformation(MasterPath, WorkPath, ProgressBar))
        return false;
    return true;
}

bool clsBFileVersionUp::RebuildOnMaster(const QString &MasterPath, const QString &WorkPath,
                                        ui::Progress *ProgressBar)
{
    QStringList tables;
    {
        auto work = dao::Database::Open(WorkPath, false, true);
        for (const dao::TableDef &table : work->TableDefs()) {
            if (table.Attributes != 0)
                continue;
            if (table.Name == QStringLiteral("局部抵抗") ||
                table.Name.startsWith(QStringLiteral("局部抵抗係数_")) ||
                table.Name.startsWith(QStringLiteral("抵抗_")))
                continue;
            tables.append(table.Name);
        }
        work->Close();
    }

    ScratchCopy scratch(MasterPath);
    if (!importTables(WorkPath, scratch.path(), tables, ProgressBar))
        return false;
    // The converted copy replaces the working database, with the attributes
    // the working database had.
    const uint32_t attributes = win32::GetFileAttributes(WorkPath);
    if (!win32::CopyFile(scratch.path(), WorkPath, false))
        throw win32::LastErrorAsVbError();
    if (attributes != win32::INVALID_FILE_ATTRIBUTES)
        win32::SetFileAttributes(WorkPath, attributes);
    return true;
}

bool clsBFileVersionUp::ReimportKyokubuTeikou(const QString &MasterPath, const QString &WorkPath,
                                              ui::Progress *ProgressBar)
{
    ScratchCopy scratch(MasterPath);
    return importTables(scratch.path(), WorkPath, {QStringLiteral("局部抵抗")}, ProgressBar);
}

bool clsBFileVersionUp::UpdateTeikouTables(const QString &MasterPath, const QString &WorkPath,
                                           ui::Progress *ProgressBar)
{
    {
        auto master = dao::Database::Open(MasterPath, false, true, dao::Database::BriefUseWaitMs);
        auto work = dao::Database::Open(WorkPath, true, false);
        auto meisai = work->OpenTable(QStringLiteral("明細"));

        for (const char16_t *name : OldResistanceTables)
            modUtilityDB::DeleteTable(*work, text(name));

        const QString typeField = QStringLiteral("KyokubuTeikouBangou");
        const QString nameField = QStringLiteral("KyokubuTeikouMeisyou");
        if (meisai->RecordCount() > 0) {
            meisai->MoveFirst();
            while (!meisai->Eof()) {
                const int32_t type = meisai->value(typeField).toInt();
                for (const Rename &rename : Renames) {
                    if (rename.type == type && meisai->value(nameField).toString() == text(rename.oldName)) {
                        meisai->Edit();
                        meisai->setValue(nameField, text(rename.newName));
                        meisai->Update();
                    }
                }
                if (type >= 79 && type <= 82) {
                    meisai->Edit();
                    meisai->setValue(QStringLiteral("KyokubuTeikouNyuuryokuchi_22"), 1);
                    meisai->Update();
                } else if (type == 93) {
                    meisai->Edit();
                    meisai->setValue(QStringLiteral("KyokubuTeikouNyuuryokuchi_13"), 0);
                    meisai->Update();
                }
                meisai->MoveNext();
            }
        }
        meisai->Close();

        for (const char16_t *name : NewResistanceTables)
            modUtilityDB::CopyTable(*master, *work, text(name));
        work->Close();
        master->Close();
    }
    return ReimportKyokubuTeikou(MasterPath, WorkPath, ProgressBar);
}

bool clsBFileVersionUp::RenewKeitouInsatu(const QString &MasterPath, const QString &WorkPath,
                                          ui::Progress *ProgressBar)
{
    // The scratch copy keeps the records as the file had them.
    ScratchCopy scratch(WorkPath);
    {
        auto master = dao::Database::Open(MasterPath, false, true, dao::Database::BriefUseWaitMs);
        auto work = dao::Database::Open(WorkPath, true, false);
        modUtilityDB::DeleteTable(*work, QStringLiteral("系統"));
        modUtilityDB::DeleteTable(*work, QStringLiteral("印刷"));
        setVersionOfEveryRecord(*work, V3201);
        modUtilityDB::CopyTable(*master, *work, QStringLiteral("系統"));
        modUtilityDB::CopyTable(*master, *work, QStringLiteral("印刷"));
        work->Close();
        master->Close();
    }
    return importTables(scratch.path(), WorkPath, {QStringLiteral("系統"), QStringLiteral("印刷")},
                        ProgressBar);
}

bool clsBFileVersionUp::RenewInformation(const QString &MasterPath, const QString &WorkPath,
                                         ui::Progress *ProgressBar)
{
    ScratchCopy scratch(WorkPath);
    {
        auto master = dao::Database::Open(MasterPath, false, true, dao::Database::BriefUseWaitMs);
        auto work = dao::Database::Open(WorkPath, true, false);
        modUtilityDB::DeleteTable(*work, QStringLiteral("Information"));
        modUtilityDB::CopyTable(*master, *work, QStringLiteral("Information"));
        work->Close();
        master->Close();
    }
    if (!importTables(scratch.path(), WorkPath, {QStringLiteral("Information")}, ProgressBar))
        return false;
    auto work = dao::Database::Open(WorkPath, true, false);
    setVersionOfEveryRecord(*work, CurrentVersion);
    work->Close();
    return true;
}

bool clsBFileVersionUp::CleanupMeisai(const QString &WorkPath, ui::Progress *)
{
    std::unique_ptr<dao::Database> db;
    try {
        db = dao::Database::Open(WorkPath, true, false);
        db->BeginTrans();
        CleanupMeisai(*db);
        db->CommitTrans();
        db->Close();
        return true;
    } catch (const VbError &e) {
        try {
            if (db)
                db->Close();
        } catch (const VbError &) {
        }
        projectfile_ui::cleanupFailed(e.description());
        return false;
    }
}

void clsBFileVersionUp::CleanupMeisai(dao::Database &db)
{
    int32_t editType = 2;
    {
        auto info = db.OpenTable(QStringLiteral("Information"));
        if (info->RecordCount() > 0) {
            info->MoveFirst();
            editType = info->value(QStringLiteral("EditTypeID")).toInt();
        }
        info->Close();
    }

    // Rows that a drawing object names: (system, row).
    std::set<std::pair<int32_t, int32_t>> referenced;
    if (editType == 1) {
        auto index = db.OpenTable(QStringLiteral("アイソメ図Index"));
        index->setIndex(QStringLiteral("MainKey"));
        auto zu = db.OpenTable(QStringLiteral("アイソメ図"));
        zu->setIndex(QStringLiteral("MainKey"));
        if (index->RecordCount() > 0) {
            index->MoveFirst();
            while (!index->Eof()) {
                const int32_t kind = index->value(QStringLiteral("種類")).toInt();
                const int32_t system = index->value(QStringLiteral("系統番号")).toInt();
                const bool named = kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 5 ||
                                   kind == 8 || kind == 9 || kind == 10;
                if (named) {
                    zu->Seek(QStringLiteral("="), {index->value(QStringLiteral("RecNum"))});
                    if (!zu->NoMatch()) {
                        const int32_t row = zu->value(QStringLiteral("明細番号")).toInt();
                        if (row >= 300)
                            referenced.insert({system, row});
                        int positions[3] = {0, 0, 0};
                        if (kind == 2)
                            positions[0] = 82, positions[1] = 87, positions[2] = 92;
                        else if (kind == 8)
                            positions[0] = 57, positions[1] = 62, positions[2] = 67;
                        else if (kind == 9)
                            positions[0] = 53, positions[1] = 58, positions[2] = 63;
                        if (positions[0] != 0) {
                            const QByteArray data = cp932::encode(zu->value(QStringLiteral("Data")).toString());
                            for (int position : positions) {
                                const int32_t linked = rowNumberAt(data, position);
                                if (linked >= 300)
                                    referenced.insert({system, linked});
                            }
                        }
                    }
                }
                index->MoveNext();
            }
        }
        zu->Close();
        index->Close();
    }

    // The rows and their index are read with one statement each, in stored
    // order: on a project of 30,000 rows a walk record by record costs more
    // than the rest of the open.
    //
    // A blank row is one that holds nothing: no type and every other field
    // as a new row has it. A row without a type can still hold what the user
    // typed into the grid (a section mark, an air volume, a remark); the
    // grid creates the row for it, so the row stays.
    std::set<int32_t> blank;
    {
        dao::TableReader rows(db, QStringLiteral("明細"));
        const int type = rows.Ordinal(QStringLiteral("KyokubuTeikouBangou"));
        const int recNum = rows.Ordinal(QStringLiteral("RecNum"));
        const int count = int(rows.Fields().size());
        while (rows.Next()) {
            if (rows.Whole(type) != 0)
                continue;
            bool empty = true;
            for (int f = 0; f < count && empty; ++f)
                if (f != recNum)
                    empty = holdsNothing(rows, f);
            if (empty)
                blank.insert(rows.Whole(recNum));
        }
    }

    struct Entry
    {
        int32_t system, row, recNum;
    };
    std::vector<Entry> doomed;
    {
        dao::TableReader entries(
            db, QStringLiteral("明細Index"), QString(),
            {QStringLiteral("KeitouBangou"), QStringLiteral("MeisaiBangou"), QStringLiteral("RecNum")});
        const int system = 0;
        const int row = 1;
        const int recNum = 2;
        while (entries.Next()) {
            const Entry e{entries.Whole(system), entries.Whole(row), entries.Whole(recNum)};
            const bool ruleA = e.row >= 1 && e.row <= 300 && blank.count(e.recNum) != 0;
            // Row 300 is the last row the table shows; a row typed there,
            // or moved there behind a route, is the user's even when no
            // drawing object owns it. Only the numbers rows are parked at
            // (301 on) hold rows that nothing may need any more.
            const bool ruleB = editType == 1 && e.row > 300 && referenced.count({e.system, e.row}) == 0;
            if (ruleA || ruleB)
                doomed.push_back(e);
        }
    }
    if (doomed.empty())
        return;
    auto meisai = db.OpenTable(QStringLiteral("明細"));
    meisai->setIndex(QStringLiteral("MainKey"));
    auto index = db.OpenTable(QStringLiteral("明細Index"));
    index->setIndex(QStringLiteral("MainKey"));
    for (const Entry &e : doomed) {
        meisai->Seek(QStringLiteral("="), {e.recNum});
        if (!meisai->NoMatch())
            meisai->Delete();
        index->Seek(QStringLiteral("="), {e.system, e.row});
        if (!index->NoMatch())
            index->Delete();
    }
    index->Close();
    meisai->Close();
}
